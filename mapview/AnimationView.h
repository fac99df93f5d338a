#pragma once
// The animation layer: the unit pictures of the 3D views (six facings per
// picture name at three scales, with outline masks and the carriers' and
// special second and third pictures), the 3D unit drawing with its hex
// markers, outlines and thermometers, the 3D hit test, and the burning
// wrecks' fire animated by a 100 ms timer over save-under buffers. In the
// 2D views it draws the counters of the display layer.

#include <array>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mapview/DisplayView.h"
#include "mapview/graphics/AnimationEntry.h"
#include "mapview/graphics/BarGauge.h"
#include "mapview/graphics/DibFile.h"
#include "mapview/graphics/MaskSprite.h"
#include "mapview/graphics/MaskedBitmap.h"
#include "mapview/graphics/SpriteAnimation.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Surface.h"

class PlatoonType;
struct PlacedUnit;

class CAnimationView : public CDisplayView {
public:
    static constexpr int kFireTimer = 3;
    static constexpr int kFireMs = 100;
    static constexpr int kMaxFireEffects = 25;
    static constexpr int kBurningFrames = 32;
    static constexpr int kMarkedUnits = 8;
    static constexpr int kPositions = 6;
    // The outline colour table's strips.
    static constexpr int kStripSilhouette = 0;
    static constexpr int kStripHoverOwn = 100;
    static constexpr int kStripSelected = 200;
    static constexpr int kStripHighlighted = 400;
    static constexpr int kStripHoverOther = 700;
    // Icon cells of the 3D views.
    static constexpr int kCellFireMark = 4;
    static constexpr int kCellNoHolder = 4;
    static constexpr int kCellMineSign = 8;
    static constexpr int kCellAssault = 10;
    static constexpr int kCellObjectiveSide1 = 11;
    static constexpr int kCellStarshell = 16;
    static constexpr int kCellContactSide1 = 17;
    static constexpr int kCellContactSide0 = 18;
    static constexpr int kCellStrike = 20;
    static constexpr int kCellObjectiveSide0 = 23;

    // The pictures of one graphic number, each at full, half and quarter
    // size. Surfaces are shared with the sheet cache; masks are cut with the
    // colour table.
    struct UnitGraphic {
        std::array<std::shared_ptr<BitmapSurface>, 3> unit, second, third;
        std::array<std::unique_ptr<MaskSprite>, 3> facing, secondFacing, thirdFacing;
    };

    // A burning wreck's fire: its animation, the entry that steps it, the
    // view hex and which of the two strips it shows.
    struct FireEffect {
        std::unique_ptr<SpriteAnimation> animation;
        std::unique_ptr<AnimationEntry> entry;
        int column = 0;
        int row = 0;
        int sheet = 0; // 0 burning0, 1 burning1
    };

    // One drawn unit of a hex: its position slot (0 N .. 5 NW as drawn),
    // its stack index and the unit.
    struct SlotUnit {
        const PlacedUnit* unit = nullptr;
        int stackIndex = -1;
    };
    using Slots = std::array<SlotUnit, kPositions>;

    explicit CAnimationView(CGame* game);
    ~CAnimationView() override;

    int OnCreate() override;
    void OnTimer(int id) override;

    // ---- fire effects ----
    void StepFireEffectsIfAllowed(platform::gfx::Canvas& dc);
    void StepFireEffects(platform::gfx::Canvas& dc);
    // Draws every effect's frame on screen without stepping (not while
    // labels show).
    void DrawFireEffectsNow(platform::gfx::Canvas& dc);
    void RebuildFireEffects();
    // After fire and combat (map hex): a new or changed fire; paints nothing.
    void UpdateHexFireEffect(int mapColumn, int mapRow);
    // During a paint: every effect reaching into the painted area saves
    // what the paint left under it and draws its frame.
    void DrawFireEffects(int firstColumn, int firstRow, int columns, int rows);
    const std::list<FireEffect>& GetFireEffects() const { return m_fireEffects; }
    // The burning strip of a sheet (0, 1) at a scale (0 full, 1 half, 2 quarter).
    const CMaskedBitmap* GetBurningImage(int sheet, int scale) const;

    // ---- unit pictures ----
    void CreateGraphicTables();
    void FreeGraphics();
    void LoadGraphicsForBattle();
    void LoadGraphicsOnMap();
    void LoadGraphicsOfReinforcements();
    void LoadUnitGraphic(const PlatoonType& type);
    int GetGraphicCount() const { return static_cast<int>(m_graphics.size()); }
    // Null when the number has no pictures loaded.
    const UnitGraphic* GetUnitGraphic(int graphic) const;
    // A six-cell outline mask from a ".bit" file; null when the file is
    // missing or unreadable (reported once when `report`).
    std::unique_ptr<MaskSprite> LoadFacingSheet(std::string_view name, bool report = true);
    const platform::gfx::Surface& GetColourTable() const { return m_colourTable; }

    // ---- display toggles ----
    void RefreshThermometers();
    void SetThermometerMode(int mode);
    int GetThermometerMode() const { return m_thermometerMode; }
    const BarGauge& GetThermometerGauge() const { return m_gauge; }
    void ToggleUnitBases();
    bool AreUnitBasesShown() const { return m_unitBases; }
    // The percentage a unit's thermometer shows in the current mode.
    int ThermometerPercent(const PlacedUnit& unit) const;
    // A thermometer mode is chosen and the unit's side is not hidden on the
    // map.
    bool ShowsThermometer(const PlacedUnit& unit) const;

    // ---- 3D unit drawing ----
    // 2D: the display layer's counters. 3D: the hexes in the terrain's order
    // (rows top to bottom, odd columns before even ones), each followed by
    // its hex overlay, then the fire over the range.
    void DrawUnits(int firstColumn, int firstRow, int columns, int rows) override;
    void DrawHex3D(int column, int row);
    void DrawStack3D(int column, int row);
    void DrawStackBases3D(int column, int row, const Slots& slots, const std::array<bool, kPositions>& clipFront);
    void DrawStackUnits3D(int column, int row, const Slots& slots, const std::array<bool, kPositions>& clipFront);
    void DrawUnitSprite(int column, int row, int slot, const SlotUnit& unit);
    void DrawUnitOutline(
        platform::gfx::Canvas& dc, const MaskSprite& mask, platform::Point at, int facingIndex, int strip);
    void DrawUnitSilhouette(platform::gfx::Canvas& dc, const MaskSprite& mask, platform::Point at, int facingIndex);
    void DrawUnitThermometer(platform::gfx::Canvas& dc, const PlacedUnit& unit, const platform::Rect& sprite);
    void DrawUnitBase(int column, int row, int slot, const SlotUnit& unit);
    void DrawPontoon(int column, int row);
    void DrawWreckMarker(int column, int row);
    void DrawArrivalMark(int column, int row);
    void DrawSmoke(int column, int row);
    void DrawContactMarker(int column, int row);
    void DrawFireAndStarshellMarkers(int column, int row);
    void DrawMineMarker(int column, int row);
    void DrawStrikeMarker(int column, int row);
    void DrawObjectiveMarker(int column, int row);
    void DrawAssaultMarker(int column, int row);

    // The units of a view hex that are drawn, by position slot.
    Slots GetStackSlots(int column, int row) const;
    // Which front slots draw through the hex's clip: all of them once any
    // sprite in front meets a raised neighbour's face.
    std::array<bool, kPositions> GetFrontClip(int column, int row, const Slots& slots) const;
    // The sheet to draw a unit with at a scale (0 full, 1 half, 2 quarter)
    // in a view hex, loaded on first use; null when it has none.
    const BitmapSurface* GetUnitSurface(const PlacedUnit& unit, int scale, int column, int row);
    // The outline mask matching that sheet, at the view's scale.
    const MaskSprite* GetUnitOutline(const PlacedUnit& unit, int column, int row);
    // The cell (0..5) of a facing as drawn: N for anything but one side.
    int ScreenFacingIndex(HexSide facing) const;
    // The scale of the current view mode: 0 mode 0, 1 mode 3, 2 mode 4.
    int GetUnitScale() const;
    // The rectangle a unit's sprite covers at a slot point.
    static platform::Rect SpriteRect(platform::Point slot, const BitmapSurface& surface);

    // The sprite under the pointer wins in 3D: a raised unit of the hex in
    // front covers the hex behind it.
    HexPos HitTest(int x, int y, int& stackIndex) const override;

    // ---- entry points of the frame ----
    void RotateMap();
    // The mode with the hot spot kept in the centre, then the fire rebuilt.
    void SetViewMode(int mode);
    // The same with a view hex in the centre.
    void SetViewMode(int mode, int centreColumn, int centreRow);
    // The display layer's attach, then the unit pictures, the fire, and the
    // redraw when asked.
    void AttachBattle(const TerrainConditions& conditions, bool redraw);
    void AttachBattle();

    // ---- selection ----
    // The visible hexes are seen from the hot spot: moving it changes the
    // shading of the whole map. The selected-unit marks go with it.
    void SetHotSpot(int column, int row) override;
    void SetHotSpotWithUnits(int column, int row, const int* indices, int count);
    void SelectHex(int mapColumn, int mapRow);
    void SelectHexAndUnits(int mapColumn, int mapRow, const int* indices, int count);
    // Marks the given stack indices (0..7; others ignored) selected; in 3D
    // the first becomes the current one and the hot spot's hex is repainted.
    void SetSelectedStackUnits(const int* indices, int count);
    void ClearSelectedStackUnits() { m_selectedUnits.fill(false); }
    bool IsStackUnitSelected(int index) const
    {
        return index >= 0 && index < kMarkedUnits && m_selectedUnits[std::size_t(index)];
    }
    int GetSelectionIndex() const { return m_selectionIndex; }

    // The jump map: the miniature, then a dot per hex with units shown.
    void DrawMiniature(platform::gfx::Canvas& canvas, int width, int height) override;

protected:
    bool PictureExists(std::string_view name) const;

private:
    const BitmapSurface* FindUnitSurface(const PlacedUnit& unit, int scale, int column, int row, int* family) const;
    bool SpriteCovers(const SlotUnit& unit, platform::Point slot, platform::Point picture, int column, int row) const;
    // A sheet's centred icon cell at a point (picture coordinates).
    void DrawIconAt(const BitmapSurface* sheet, int cell, platform::Point centre);
    void AddFireEffect(int column, int row, int sheet, bool randomStart);
    // Puts back what an effect covered before it goes.
    void RestoreUnder(FireEffect& effect);
    // After the picture was made anew: the fire of the new picture, shown.
    void ShowRebuiltFire();
    // Puts back what every shown fire frame covered, newest first.
    void HideFireEffects(platform::gfx::Canvas& dc);
    const BitmapSurface* GetNationSheetFor(int nation);
    int SideToMove() const;
    std::shared_ptr<BitmapSurface> Scaled(const std::shared_ptr<BitmapSurface>& full, int den);
    void FillScales(std::array<std::shared_ptr<BitmapSurface>, 3>& scales, std::shared_ptr<BitmapSurface> full);
    void FillMaskScales(std::array<std::unique_ptr<MaskSprite>, 3>& scales, std::unique_ptr<MaskSprite> full);
    UnitGraphic& GraphicAt(int graphic);

    bool m_unitBases = false;
    std::array<bool, kMarkedUnits> m_selectedUnits {};
    int m_selectionIndex = -1;
    std::vector<std::unique_ptr<UnitGraphic>> m_graphics;
    SheetSet m_smoke;
    SheetSet m_wreckMarks;
    platform::gfx::Surface m_colourTable;
    std::array<std::array<std::unique_ptr<CMaskedBitmap>, 3>, 2> m_burning;
    std::list<FireEffect> m_fireEffects;
    int m_thermometerMode = 0;
    BarGauge m_gauge { platform::Size { 14, 4 } };
    // Decoded masks by file, kept for the run: a battle's attach reads none again.
    std::map<std::string, std::shared_ptr<DibFile>> m_maskFiles;
    // Half and quarter copies by full-size sheet.
    std::map<const BitmapSurface*, std::array<std::shared_ptr<BitmapSurface>, 2>> m_scaledSheets;
};
