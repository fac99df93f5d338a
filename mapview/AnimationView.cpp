// The animation layer's pictures, fire, toggles, entry points and
// selection. The 3D unit drawing and hit test are in AnimationView3D.cpp.

#include "mapview/AnimationView.h"

#include <algorithm>

#include "ai/Game.h"
#include "platform/core/Services.h"
#include "platform/gfx/Region.h"
#include "platform/window/IWindowHost.h"

using platform::Point;
using platform::Rect;
using platform::gfx::Canvas;

// Runs CreateGraphicTables before OnCreate, so the picture table already has one empty slot per
// picture number of the game's platoon types when the window is built.
CAnimationView::CAnimationView(CGame* game)
    : CDisplayView(game)
{
    CreateGraphicTables();
    // The assault's defending hex is marked from the start; the assault
    // layer switches it around its sequences.
    SetAssaultMarker(true);
}

CAnimationView::~CAnimationView() = default;

int CAnimationView::OnCreate()
{
    // A failed base creation returns -1 at once, so no pictures are read and the fire timer is
    // never started.
    if (CDisplayView::OnCreate() == -1)
        return -1;
    // The pictures come through the host's file lookup, so they are read
    // once the window has one.
    for (int sheet = 0; sheet < 2; ++sheet) {
        // Each burning sheet is kept at three sizes in the order GetBurningImage reads them: index
        // 0 full, 1 half, 2 quarter, both smaller ones cut from the same full image.
        const auto full = LoadMaskedImage(sheet == 0 ? "burning0.bmp" : "burning1.bmp");
        m_burning[std::size_t(sheet)][0] = std::make_unique<CMaskedBitmap>(*full);
        m_burning[std::size_t(sheet)][1] = std::make_unique<CMaskedBitmap>(*full, 1, 2);
        m_burning[std::size_t(sheet)][2] = std::make_unique<CMaskedBitmap>(*full, 1, 4);
    }
    if (platform::AssetFiles* assets = Assets()) {
        const DibFile colours(*assets, GetPicturePath("colors.bmp"));
        // When colors.bmp cannot be read, the failure is reported with its working-folder path and
        // m_colourTable keeps its previous picture; the outline masks made by LoadFacingSheet are
        // cut with that table.
        if (colours.IsEmpty()) {
            const std::string full = (assets->WorkingFolder() / "colors.bmp").string();
            assets->ReportFailure(full, BitmapSurface::kLoadFailureText + full, BitmapSurface::kCaption);
        } else {
            m_colourTable = colours.Picture();
        }
    }
    m_smoke.sheets = { LoadSheet("smoke3d.bmp"), LoadSheet("smoke4d.bmp"), LoadSheet("smoke5d.bmp") };
    // The wreck and arrival marks are optional: without gwreck3d.bmp their sheet set stays
    // unfilled and DrawArrivalMark returns when it gets no sheet.
    if (PictureExists("gwreck3d.bmp"))
        m_wreckMarks.sheets = { LoadSheet("gwreck3d.bmp"), LoadSheet("gwreck4d.bmp"), LoadSheet("gwreck5d.bmp") };
    // Fires a kFireTimer tick every kFireMs (100) ms; OnTimer turns each tick into one fire step.
    Host()->GetServices().timers.Start(*this, kFireTimer, kFireMs);
    return 0;
}

void CAnimationView::OnTimer(int id)
{
    CDisplayView::OnTimer(id);
    // The display layer sees every tick first; only the fire timer, with at least one effect and a
    // host window, goes on to step and present.
    if (id != kFireTimer || m_fireEffects.empty() || !Host())
        return;
    auto dc = GetSurfaceCanvas();
    StepFireEffectsIfAllowed(dc);
    PresentClient();
}

// False when there is no asset service, as well as when the file is absent.
bool CAnimationView::PictureExists(std::string_view name) const
{
    platform::AssetFiles* assets = Assets();
    return assets && assets->Exists(GetPicturePath(name));
}

// ---- fire effects ----

const CMaskedBitmap* CAnimationView::GetBurningImage(int sheet, int scale) const
{
    // Only sheets 0 and 1 and scales 0 to 2 exist; for example GetUnitScale returning 2 in view
    // mode 4 gives sheet's quarter strip, anything outside gives null.
    if (sheet < 0 || sheet > 1 || scale < 0 || scale > 2)
        return nullptr;
    return m_burning[std::size_t(sheet)][std::size_t(scale)].get();
}

// While labels are shown the fire is frozen on its current frames.
void CAnimationView::StepFireEffectsIfAllowed(Canvas& dc)
{
    if (!AreLabelsShown())
        StepFireEffects(dc);
}

void CAnimationView::StepFireEffects(Canvas& dc)
{
    if (AreLabelsShown())
        return;
    // Fires overlap: every save holds the clean picture, so all are taken
    // away before any is drawn again.
    HideFireEffects(dc);
    // Every shown frame has been restored by now, so an effect whose Advance returns false is
    // erased with its pixels already put back.
    for (auto it = m_fireEffects.begin(); it != m_fireEffects.end();) {
        if (it->animation->Advance(dc))
            ++it;
        else
            it = m_fireEffects.erase(it);
    }
}

void CAnimationView::HideFireEffects(Canvas& dc)
{
    // Walks newest first, so each older save, which holds the picture under it before newer fires
    // drew, is put back last and wins where fires overlap.
    for (auto it = m_fireEffects.rbegin(); it != m_fireEffects.rend(); ++it) {
        const SpriteAnimation& a = *it->animation;
        // A fire at its first frame may show too (a paint drew it).
        if (a.IsSaved() && a.GetFrame() <= a.GetFrameCount())
            it->animation->RestoreBehind(dc);
    }
}

void CAnimationView::DrawFireEffectsNow(Canvas& dc)
{
    if (AreLabelsShown())
        return;
    for (const FireEffect& effect : m_fireEffects)
        effect.entry->Draw(dc);
}

// Restores every shown fire, moves this one past its last frame so later hides no longer put its
// save back, then draws the remaining fires again.
void CAnimationView::RestoreUnder(FireEffect& effect)
{
    // Its frame may overlap others': all go, then the others come back.
    if (!Host())
        return;
    auto dc = GetSurfaceCanvas();
    // Clears the clip so the whole saved rectangles come back, not only the part inside a paint's
    // clip.
    dc.SetClip(nullptr);
    HideFireEffects(dc);
    effect.animation->SetFrame(effect.animation->GetFrameCount() + 1);
    DrawFireEffectsNow(dc);
}

void CAnimationView::AddFireEffect(int column, int row, int sheet, bool randomStart)
{
    const CMaskedBitmap* strip = GetBurningImage(sheet, GetUnitScale());
    if (!strip || strip->IsEmpty() || !Host())
        return;
    // The strip holds kBurningFrames (32) frames side by side: a 1024-pixel strip gives 32-pixel
    // frames, all of the strip's height.
    const int w = strip->Width() / kBurningFrames;
    const int h = strip->Height();
    const Point c = Geometry().GetHexCentre(column, row);
    // Sheet 1 stands lower by half a half-row: with GetHalfRow 20 its bottom is 10 pixels below
    // the hex centre, sheet 0's bottom is at the centre.
    const int bottom = c.y + (sheet == 1 ? Geometry().GetHalfRow() / 2 : 0);
    const Rect rect { c.x - w / 2, bottom - h, c.x - w / 2 + w, bottom };
    // The cap keeps the newest: the oldest goes first, taking its pixels.
    while (static_cast<int>(m_fireEffects.size()) >= kMaxFireEffects) {
        // With 25 effects shown, the front (oldest) one is restored and dropped until 24 remain,
        // so the list stays ordered oldest to newest.
        RestoreUnder(m_fireEffects.front());
        m_fireEffects.pop_front();
    }
    FireEffect effect;
    effect.animation = std::make_unique<SpriteAnimation>(w, h);
    effect.column = column;
    effect.row = row;
    effect.sheet = sheet;
    auto dc = GetSurfaceCanvas();
    dc.SetClip(nullptr);
    // The new fire saves the picture without the others' frames over it.
    HideFireEffects(dc);
    // Burning loops from its first frame, as long as the wreck burns.
    effect.animation->Start(dc, rect, strip, { 0, 0 }, kBurningFrames, 0);
    if (randomStart)
        effect.animation->SetFrame(16 + (column + row) % 16);
    // The entry keeps a plain pointer to the animation; moving the unique_ptr into the list leaves
    // the animation where it is, so that pointer stays valid.
    effect.entry = std::make_unique<AnimationEntry>(effect.animation.get(), column, row);
    // The new effect is pushed only after this draw, so this redraws just the effects already in
    // the list.
    DrawFireEffectsNow(dc);
    m_fireEffects.push_back(std::move(effect));
}

void CAnimationView::RebuildFireEffects()
{
    // Drops every effect without restoring its pixels; callers use this where the picture is made
    // anew or redrawn.
    m_fireEffects.clear();
    CGame* game = GetGame();
    if (!game || !Is3D())
        return;
    const auto& g = Geometry();
    const int width = g.GetMapWidth();
    const int height = g.GetMapHeight();
    // Loops run over view hexes; each is turned into its map hex, and a view hex off the map
    // counts as no wreck.
    auto wrecks = [&](int c, int r) {
        const HexPos m = RotateHex(c, r);
        return game->m_map.IsOnMap(m.column, m.row) ? game->GetWreckValue(m.column, m.row) : 0;
    };
    int count = 0;
    for (int c = 0; c < width; ++c)
        for (int r = 0; r < height; ++r)
            count += wrecks(c, r) != 0 ? 1 : 0;
    // The step keeps the count at or below kMaxFireEffects: 24 wrecks give step 1 (all 24), 25
    // give step 2 (13 fires), 60 give step 3 (20 fires), so the cap in AddFireEffect never evicts
    // here.
    const int step = (count + kMaxFireEffects) / kMaxFireEffects;
    int index = 0;
    for (int c = 0; c < width; ++c)
        for (int r = 0; r < height; ++r) {
            const int value = wrecks(c, r);
            if (value == 0)
                continue;
            // Wrecks at or above the game's burning threshold use the second strip.
            if (index++ % step == 0)
                AddFireEffect(c, r, value >= game->m_burningThreshold ? 1 : 0, true);
        }
}

void CAnimationView::UpdateHexFireEffect(int mapColumn, int mapRow)
{
    CGame* game = GetGame();
    if (!game || !Is3D() || !game->m_map.IsOnMap(mapColumn, mapRow))
        return;
    // A hex whose wreck value is 0 changes nothing, including any effect it already has.
    const int value = game->GetWreckValue(mapColumn, mapRow);
    if (value == 0)
        return;
    const int sheet = value >= game->m_burningThreshold ? 1 : 0;
    // Effects are stored by view hex, so the map hex is turned before the search.
    const HexPos v = RotateHex(mapColumn, mapRow);
    for (auto it = m_fireEffects.begin(); it != m_fireEffects.end(); ++it) {
        if (it->column != v.column || it->row != v.row)
            continue;
        // The same strip already burning there is left running untouched.
        if (it->sheet == sheet)
            return;
        // The other fire replaces it; its pixels go first.
        RestoreUnder(*it);
        // The erase ends this iterator, hence the break before the new effect is added.
        m_fireEffects.erase(it);
        break;
    }
    AddFireEffect(v.column, v.row, sheet, false);
}

void CAnimationView::DrawFireEffects(int /*firstColumn*/, int /*firstRow*/, int /*columns*/, int /*rows*/)
{
    if (m_fireEffects.empty() || AreLabelsShown())
        return;
    auto dc = GetSurfaceCanvas();
    // Every effect reaching into the painted area, whatever hex it stands
    // on: the paint has just covered part of it. All save before any draws,
    // so no save holds another fire's frame.
    const platform::gfx::Region* clip = dc.Clip();
    // Effect rectangles are in picture coordinates; offsetting by the canvas origin puts them in
    // the clip's space, and with no clip every effect counts as reached.
    const Point o = dc.Origin();
    std::vector<FireEffect*> reached;
    for (FireEffect& effect : m_fireEffects) {
        const Rect onSurface = effect.animation->GetRect().Offset(o.x, o.y);
        if (!clip || !onSurface.Intersect(clip->Bounds()).IsEmpty())
            reached.push_back(&effect);
    }
    // Two passes: all reached effects save what the paint left before any of them draws a frame.
    for (FireEffect* effect : reached)
        effect->animation->SaveBehind(dc);
    for (FireEffect* effect : reached)
        effect->entry->Draw(dc);
}

// ---- unit pictures ----

void CAnimationView::CreateGraphicTables()
{
    // Sizes the table to the highest picture index plus one: indices 0, 3 and 7 give 8 slots; no
    // game or no types gives none.
    m_graphics.clear();
    int count = 0;
    if (const CGame* game = GetGame())
        for (const PlatoonType* type : game->m_platoonTypes)
            count = std::max(count, type->m_pictureIndex + 1);
    m_graphics.resize(std::size_t(count));
}

// Empties every slot but keeps the table's size, the scaled-sheet cache and the decoded mask
// files.
void CAnimationView::FreeGraphics()
{
    for (auto& graphic : m_graphics)
        graphic.reset();
}

// Callers pass a non-negative number; LoadUnitGraphic returns before reaching this for negative
// indices.
CAnimationView::UnitGraphic& CAnimationView::GraphicAt(int graphic)
{
    // A later battle may bring higher numbers: the tables grow.
    if (graphic >= static_cast<int>(m_graphics.size()))
        m_graphics.resize(std::size_t(graphic) + 1);
    auto& slot = m_graphics[std::size_t(graphic)];
    if (!slot)
        slot = std::make_unique<UnitGraphic>();
    return *slot;
}

// Null both for a number outside the table and for a slot with nothing loaded yet.
const CAnimationView::UnitGraphic* CAnimationView::GetUnitGraphic(int graphic) const
{
    if (graphic < 0 || graphic >= static_cast<int>(m_graphics.size()))
        return nullptr;
    return m_graphics[std::size_t(graphic)].get();
}

// Map units first, then every reinforcement group's units.
void CAnimationView::LoadGraphicsForBattle()
{
    LoadGraphicsOnMap();
    LoadGraphicsOfReinforcements();
}

void CAnimationView::LoadGraphicsOnMap()
{
    CGame* game = GetGame();
    if (!game)
        return;
    const int width = game->m_map.GetWidth();
    const int height = game->m_map.GetHeight();
    for (int c = 0; c < width; ++c)
        for (int r = 0; r < height; ++r) {
            if (!game->m_stacks.Contains(c, r))
                continue;
            // Each type is loaded only while its picture number has no graphic, so types sharing a
            // picture load it once.
            for (const UnitNode* node = game->m_stacks.At(c, r).Head(); node; node = node->next)
                if (node->value.m_type && !GetUnitGraphic(node->value.m_type->m_pictureIndex))
                    LoadUnitGraphic(*node->value.m_type);
        }
}

void CAnimationView::LoadGraphicsOfReinforcements()
{
    CGame* game = GetGame();
    if (!game)
        return;
    for (const auto* group = game->m_reinforcements.Head(); group; group = group->next)
        for (const UnitNode* node = group->value.m_units.Head(); node; node = node->next)
            if (node->value.m_type && !GetUnitGraphic(node->value.m_type->m_pictureIndex))
                LoadUnitGraphic(*node->value.m_type);
}

std::shared_ptr<BitmapSurface> CAnimationView::Scaled(const std::shared_ptr<BitmapSurface>& full, int den)
{
    // Copies are cached by the full sheet's address, so every graphic sharing a sheet shares its
    // half and quarter copies.
    auto& cached = m_scaledSheets[full.get()];
    // Slot 0 holds the half copy; any other denominator uses slot 1, the quarter.
    auto& copy = cached[den == 2 ? 0 : 1];
    if (!copy)
        copy = std::make_shared<BitmapSurface>(*full, 1, den);
    return copy;
}

void CAnimationView::FillScales(
    std::array<std::shared_ptr<BitmapSurface>, 3>& scales, std::shared_ptr<BitmapSurface> full)
{
    // The smaller copies are made from full before full is moved into slot 0, which empties the
    // parameter.
    scales[1] = Scaled(full, 2);
    scales[2] = Scaled(full, 4);
    scales[0] = std::move(full);
}

void CAnimationView::FillMaskScales(
    std::array<std::unique_ptr<MaskSprite>, 3>& scales, std::unique_ptr<MaskSprite> full)
{
    // A missing mask leaves all three sizes as they were.
    if (!full)
        return;
    scales[1] = std::make_unique<MaskSprite>(*full, 1, 2, 1);
    scales[2] = std::make_unique<MaskSprite>(*full, 1, 4, 1);
    scales[0] = std::move(full);
}

std::unique_ptr<MaskSprite> CAnimationView::LoadFacingSheet(std::string_view name, bool report)
{
    platform::AssetFiles* assets = Assets();
    if (!assets)
        return nullptr;
    const std::string path = GetPicturePath(name);
    // Decoded files are cached by the asset key of the path, empty ones included, so a file is
    // decoded at most once per run.
    const std::string key = platform::AssetFiles::Key(path);
    auto it = m_maskFiles.find(key);
    if (it == m_maskFiles.end())
        it = m_maskFiles.emplace(key, std::make_shared<DibFile>(*assets, path)).first;
    const DibFile& dib = *it->second;
    if (dib.IsEmpty()) {
        if (report) {
            const std::string full = (assets->WorkingFolder() / path).string();
            assets->ReportFailure(full, BitmapSurface::kLoadFailureText + full, BitmapSurface::kCaption);
        }
        return nullptr;
    }
    // The mask's cell width is a sixth of the file's width, one cell per facing: a 240-pixel file
    // gives 40-pixel cells.
    return std::make_unique<MaskSprite>(&m_colourTable, dib, dib.Width() / kPositions, dib.Height());
}

void CAnimationView::LoadUnitGraphic(const PlatoonType& type)
{
    const int g = type.m_pictureIndex;
    if (g < 0)
        return;
    const std::string name = type.m_pictureName.str();
    // The nation's sheets are loaded before the unit's own sheets.
    LoadNationSheets(type.GetNation());
    UnitGraphic& graphic = GraphicAt(g);
    FillScales(graphic.unit, LoadSheet(GetUnitPicturePath(type, "U" + name + ".bmp")));
    FillMaskScales(graphic.facing, LoadFacingSheet("O" + name + ".bit"));
    // The M sheet and its mask are loaded only when the M picture exists; the X sheet and the X
    // mask are each checked on their own.
    if (PictureExists("M" + name + ".bmp")) {
        FillScales(graphic.second, LoadSheet("M" + name + ".bmp"));
        FillMaskScales(graphic.secondFacing, LoadFacingSheet("M" + name + ".bit"));
    }
    if (PictureExists("X" + name + ".bmp"))
        FillScales(graphic.third, LoadSheet("X" + name + ".bmp"));
    if (PictureExists("X" + name + ".bit"))
        FillMaskScales(graphic.thirdFacing, LoadFacingSheet("X" + name + ".bit"));
}

// ---- display toggles ----

void CAnimationView::RefreshThermometers()
{
    // Mode 0 draws no bars, so only a highlight that depends on state needs a redraw.
    if (m_thermometerMode == 0)
        RedrawIfHighlightDependsOnState();
    else
        Redraw();
}

void CAnimationView::SetThermometerMode(int mode)
{
    // Choosing the current mode again turns bars off; other values are held to 0 to 3, so 5 gives
    // 3 and -1 gives 0.
    m_thermometerMode = mode == m_thermometerMode ? 0 : std::clamp(mode, 0, 3);
    static constexpr platform::gfx::Pixel kBars[4] = { 0xFF0000, 0xFF0000, 0x00FF00, 0x0000FF };
    m_gauge.SetColour(kBars[m_thermometerMode]);
    Redraw();
}

void CAnimationView::ToggleUnitBases()
{
    m_unitBases = !m_unitBases;
    Redraw();
}

int CAnimationView::ThermometerPercent(const PlacedUnit& unit) const
{
    // Mode 1 shows action points as the percentage itself (7 points give 7), mode 2 strength of
    // full strength (30 of 40 give 75), mode 3 rating of the node's rating (3 of 6 give 50).
    long long value = 0;
    long long divisor = 100;
    switch (m_thermometerMode) {
    case 1:
        value = 100LL * unit.m_actionPoints;
        break;
    case 2:
        value = 100LL * unit.m_strength;
        divisor = unit.m_type ? unit.m_type->m_fullStrength : 0;
        break;
    case 3:
        // The full morale the info box shows: the node's rating, 6 without.
        value = 100LL * unit.m_rating;
        divisor = unit.m_node ? unit.m_node->m_rating : 6;
        break;
    default:
        return 0;
    }
    // No type, a zero full strength or a zero node rating shows an empty bar instead of dividing.
    if (divisor <= 0)
        return 0;
    // Results are held to 0..100, so a unit above its full value shows a full bar.
    return static_cast<int>(std::clamp(value / divisor, 0LL, 100LL));
}

// ---- entry points ----

void CAnimationView::RotateMap()
{
    // The old fire stood on the old picture: it goes with it.
    m_fireEffects.clear();
    // Keeps the hot spot's hex in place on the turned picture, then shows the new picture's fire.
    RotateKeepingHotSpot();
    ShowRebuiltFire();
}

void CAnimationView::SetViewMode(int mode)
{
    m_fireEffects.clear();
    SetViewModeKeepingHotSpot(mode);
    ShowRebuiltFire();
}

void CAnimationView::SetViewMode(int mode, int centreColumn, int centreRow)
{
    m_fireEffects.clear();
    CDisplayView::SetViewMode(mode, centreColumn, centreRow);
    ShowRebuiltFire();
}

void CAnimationView::ShowRebuiltFire()
{
    RebuildFireEffects();
    // Draws the new fire over the present picture and shows it at once, when there is a window and
    // anything burns.
    if (Host() && !m_fireEffects.empty()) {
        auto dc = GetSurfaceCanvas();
        DrawFireEffectsNow(dc);
        PresentClient();
    }
}

void CAnimationView::AttachBattle(const TerrainConditions& conditions, bool redraw)
{
    // Fire is cleared before the pictures are freed and rebuilt only after the new battle's
    // pictures and terrain are in place.
    m_fireEffects.clear();
    // The base attach is told not to redraw, so this method redraws at most once, at its end.
    CDisplayView::AttachBattle(conditions, false);
    FreeGraphics();
    LoadGraphicsForBattle();
    RebuildFireEffects();
    if (redraw)
        Redraw();
}

void CAnimationView::AttachBattle()
{
    // Uses the game's own terrain conditions and always redraws.
    if (CGame* game = GetGame())
        AttachBattle(game->m_terrain, true);
}

// ---- selection ----

void CAnimationView::SetHotSpot(int column, int row)
{
    // Moving the hot spot clears the unit marks of the old hex.
    ClearSelectedStackUnits();
    CDisplayView::SetHotSpot(column, row);
    if (AreVisibleHexesShown())
        Redraw();
}

void CAnimationView::SetHotSpotWithUnits(int column, int row, const int* indices, int count)
{
    ClearSelectedStackUnits();
    // Indices outside 0..7 are skipped; a count of 0 leaves no unit marked.
    for (int i = 0; i < count; ++i)
        if (indices[i] >= 0 && indices[i] < kMarkedUnits)
            m_selectedUnits[std::size_t(indices[i])] = true;
    CDisplayView::SetHotSpot(column, row);
    if (AreVisibleHexesShown())
        Redraw();
}

void CAnimationView::SelectHex(int mapColumn, int mapRow)
{
    const HexPos v = RotateHex(mapColumn, mapRow);
    SetHotSpot(v.column, v.row);
}

void CAnimationView::SelectHexAndUnits(int mapColumn, int mapRow, const int* indices, int count)
{
    const HexPos v = RotateHex(mapColumn, mapRow);
    SetHotSpotWithUnits(v.column, v.row, indices, count);
}

void CAnimationView::SetSelectedStackUnits(const int* indices, int count)
{
    // Adds to the existing marks without clearing them first.
    for (int i = 0; i < count; ++i)
        if (indices[i] >= 0 && indices[i] < kMarkedUnits)
            m_selectedUnits[std::size_t(indices[i])] = true;
    // In 2D only the marks change: no current index and no repaint.
    if (!Is3D())
        return;
    // The first index passed becomes the current one as it stands.
    if (count > 0)
        m_selectionIndex = indices[0];
    if (Host()) {
        const HexPos hot = GetHotSpot();
        RepaintHexRect(hot.column, hot.row);
    }
}

// ---- the jump map ----

void CAnimationView::DrawMiniature(Canvas& canvas, int width, int height)
{
    // Scales each hex centre from map pixels to the miniature: centre x 1200 on a 2400-pixel map
    // into a 200-pixel miniature gives 100, and the dot spans 97 to 103. The long long product
    // keeps large maps from overflowing.
    CDisplayView::DrawMiniature(canvas, width, height);
    CGame* game = GetGame();
    const auto& g = Geometry();
    if (!game || g.GetMapPixelWidth() <= 0 || g.GetMapPixelHeight() <= 0)
        return;
    const int mapWidth = game->m_map.GetWidth();
    const int mapHeight = game->m_map.GetHeight();
    for (int x = 0; x < mapWidth; ++x)
        for (int y = 0; y < mapHeight; ++y) {
            // Only hexes with units or contacted occupied hexes get a dot, blue-ish for side 0 and
            // red otherwise.
            if (!game->HexHasUnits(x, y) && !game->IsOccupiedHexContacted(x, y))
                continue;
            const HexPos v = RotateHex(x, y);
            const Point c = g.GetHexCentre(v.column, v.row);
            const int left = static_cast<int>(static_cast<long long>(c.x) * width / g.GetMapPixelWidth()) - 3;
            const int top = static_cast<int>(static_cast<long long>(c.y) * height / g.GetMapPixelHeight()) - 3;
            canvas.FillRect({ left, top, left + 6, top + 6 }, game->SideInHex(x, y) == 0 ? 0x6699FF : 0xFF0000);
        }
}
