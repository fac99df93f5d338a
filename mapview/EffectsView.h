#pragma once
// The effects layer: the short sequences that show what happens on the map
// (shots, impacts, bursts, explosions, starshells, drops, unit moves,
// picture flights and air strikes), played in the middle of an order. Each
// draws straight into the back buffer over what it saved, presents every
// frame before the next, paces itself on the services' clock and puts the
// map back as it was when it ends. Its waits run the event loop (a menu,
// help and the menu bar answer), with the player's input to the battle and
// the map held until the sequence ended, so nothing changes under it.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "mapview/AnimationView.h"
#include "mapview/graphics/TracerLine.h"
#include "model/GameRecords.h"
#include "model/Random.h"
#include "platform/window/BlockingPresentScope.h"

class PlatoonType;
struct PlacedUnit;

class CEffectsView : public CAnimationView {
public:
    static constexpr int kEffectCell = 64; // full-size cell of the effect sheet
    static constexpr int kSheetColumns = 12;
    static constexpr int kRowFrames = 12;
    static constexpr int kFlashCell = 32;
    static constexpr int kFlashFrames = 7;
    static constexpr int kNoSide = 64;
    static constexpr int kFirstNation = 2;
    static constexpr int kLastNation = 28;
    // Effect rows.
    static constexpr int kRowExplosion = 0;
    static constexpr int kRowMine = 2;
    static constexpr int kRowBomb = 3;
    static constexpr int kRowDirect = 4;
    static constexpr int kRowAssault = 9;
    static constexpr int kRowWaterBurst = 10;
    static constexpr int kRowBigExplosion = 13;
    // Paces in ms.
    static constexpr int kRowMs = 100;
    static constexpr int kShotMs = 50;
    static constexpr int kPauseMs = 100;
    static constexpr int kPauseSteps = 20;
    static constexpr int kStarshellMs = 200;
    static constexpr int kDropMs = 166;
    static constexpr int kDropSteps = 24;
    static constexpr int kMoveMs = 83;
    static constexpr int kMoveSteps = 20;
    static constexpr int kPictureSteps = 48;
    static constexpr int kFlightSteps = 96;
    static constexpr int kPictureSleepMs = 1000 / 48;
    static constexpr int kFlightSleepMs = 1000 / 60;
    // Placement record flags.
    static constexpr std::uint32_t kPlacementAirDrop = 0x1;
    static constexpr std::uint32_t kPlacementSecondPicture = 0x4;
    static constexpr std::uint32_t kStatusNotDrawn = 0x10;

    explicit CEffectsView(CGame* game);
    ~CEffectsView() override;

    int OnCreate() override;

    // Picture points of view hexes where a shot leaves and strikes: in the 3D
    // views the corner of the fire trace's direction mark, raised by a
    // quarter effect cell; in the 2D views the hex centre.
    platform::Point GetLaunchPoint(int column, int row) const;
    platform::Point GetImpactPoint(int column, int row) const;

    // The sequences, in map coordinates.
    void PlayEffectRow(int firstCell, int x, int y, int hexside);
    void AnimateShot(const PlacedUnit& firer, int x1, int y1, int x2, int y2);
    void PlayImpact(const PlatoonType* type, int x, int y, bool explosion);
    void AnimateStarshell(int x, int y);
    void PlayMineAnimation(int x, int y, int hexside);
    void PlayBombExplosion(int x, int y);
    void PlayAssaultAnimation(int x, int y);
    void AnimatePicture(const PlacementRecord& record);
    void AnimateAirStrike(const PlatoonType* aircraft, int x, int y);
    void AnimateMove(const LastMove& step);

    // The effects' own random choices (burst rows and points, impact
    // variants): never the battle's generator, so what a view shows cannot
    // change a battle's results.
    CRandomGenerator& EffectsRandom() { return m_random; }
    void SetFastSide(int side, bool fast)
    {
        if (side >= 0 && side < 2)
            m_fastSide[side] = fast;
    }
    bool IsFastSide(int side) const { return side >= 0 && side < 2 && m_fastSide[side]; }
    // Unpaced, no sequence waits between its pictures, whatever the sides
    // (the gui tests' windows, which wait on what is shown).
    void SetPaced(bool paced) { m_paced = paced; }

    // The kind of mark a direct hit of a type's weapon leaves (platoon-file
    // column 17): 0 small arms, 1 guns.
    static int ImpactClass(const PlatoonType& type);
    // Which figure a unit moves as: the running sheet, or its own picture.
    bool MovesAsRunningFigure(const PlatoonType& type, int fromX, int fromY) const;
    // The point an effect row plays at: the hex centre, or on a side.
    platform::Point EffectRowPoint(int column, int row, int hexside) const;
    // Where the aircraft of a flight stands at distance step k of a view
    // direction index (0 N .. 5 NW) from a view hex's centre.
    platform::Point FlightPoint(int column, int row, int direction, int k) const;
    // The map direction an aircraft of a side comes from, as a view index.
    int FlightDirection(int side) const;
    // The muzzle point of a firer in a view hex.
    platform::Point MuzzlePoint(const PlacedUnit& firer, int column, int row) const;
    // The effect cell size of the current view (64, 32, 16).
    int EffectCellSize() const { return kEffectCell >> GetUnitScale(); }

    // Per side: the sequences do not wait between frames (the frame keeps
    // them in step with the fast-player options).
    bool m_fastSide[2] = { false, false };
    bool m_paced = true;

private:
    using SpriteScales = std::array<std::shared_ptr<CMaskedBitmap>, 3>;
    struct RunningSheets {
        bool loaded = false;
        SpriteScales running, leader;
    };
    struct PictureSet {
        bool loaded = false;
        SpriteScales picture;
        std::array<std::unique_ptr<MaskSprite>, 3> shadow;
    };
    struct NationPictures {
        PictureSet first, second;
        bool hasSecond = false;
    };
    // A flying picture: its six-cell sheet, its shadow and whether it flies
    // 60 scaled pixels up.
    struct Flight {
        const CMaskedBitmap* picture = nullptr;
        const MaskSprite* shadow = nullptr;
        int steps = 0;
        int sleepMs = 0;
        bool raised = false;
        bool fast = false;
    };

    // Edge scrolling pauses for a sequence that moves pictures, and comes
    // back as it was.
    class EdgeScrollPause {
    public:
        explicit EdgeScrollPause(CScrollWnd& window)
            : m_window(window)
            , m_toggled(!window.IsEdgeScrollPaused())
        {
            if (m_toggled)
                m_window.TogglePauseEdgeScroll();
        }
        ~EdgeScrollPause()
        {
            if (m_toggled)
                m_window.TogglePauseEdgeScroll();
        }
        EdgeScrollPause(const EdgeScrollPause&) = delete;
        EdgeScrollPause& operator=(const EdgeScrollPause&) = delete;

    private:
        CScrollWnd& m_window;
        bool m_toggled;
    };

    // One sequence on the screen: each present shown before the next, and
    // the input held until it ends.
    class Sequence {
    public:
        explicit Sequence(platform::IWindowHost& host)
            : m_blocking(host)
            , m_hold(host.GetServices().inputHold)
        {
        }

    private:
        platform::BlockingPresentScope m_blocking;
        platform::InputHoldScope m_hold;
    };

    bool AnyFast() const { return m_fastSide[0] || m_fastSide[1]; }
    platform::Clock& EffectClock();
    void Pause(int ms, bool fast);
    void WaitFromStep(std::int64_t start, int ms, bool fast);
    void PresentPicture(const platform::Rect& picture);
    platform::Rect VisibleArea() const;
    // Thirteen steps of twelve effect cells at a picture point.
    void PlayRowAt(int firstCell, platform::Point point, int ms);
    void PlayBursts(int x, int y);
    void PlayDirectImpact(const PlatoonType& type, int x, int y);
    void PlayShotPause();
    void AnimateDrop(const PlacementRecord& record);
    void FlyPicture(const Flight& flight, int column, int row, int direction);
    void LoadScales(SpriteScales& scales, const std::string& name);
    const RunningSheets* GetRunningSheets(int nation);
    const NationPictures* GetNationPictures(int nation);
    void LoadPictureSet(PictureSet& set, const std::string& picture, const std::string& shadow);
    void DrawMovingUnit(platform::gfx::Canvas& dc, const PlacedUnit& unit, platform::Point at, int facing, int frame,
        bool running, int column, int row);
    // The picture of the corner a unit holds in a view hex (the centre for
    // anything but one side).
    platform::Point CornerPoint(int column, int row, HexSide mapSide) const;
    bool IsUnfrozenWater(int x, int y) const;
    platform::Point TraceCorner(int column, int row, HexSide mapSide) const;

    TracerLine m_shotLine;
    std::array<std::unique_ptr<SpriteAnimation>, 3> m_spritePlayers;
    SpriteScales m_runningSprite, m_runningLeaderSprite;
    SpriteScales m_paratrooperSprite;
    SpriteScales m_starshellImage;
    std::array<RunningSheets, kLastNation - kFirstNation + 1> m_nationRunning;
    std::map<int, NationPictures> m_nationPictures;
    std::map<std::string, PictureSet> m_aircraft;
    CRandomGenerator m_random { 0 };
};
