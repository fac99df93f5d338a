/*
 * Draws the extended information screen for a platoon type as a single off-screen surface. The
 * layers are the map behind, a region-specific backdrop, the type's picture, its names, its
 * organisation chain, its movement costs and ranges, a scrolling description and six painted
 * buttons. Pictures and descriptions are found by a name built from the type id, first in the
 * asset folder and then in a CD folder taken from the profile. Clicks on the painted buttons and
 * the Page Up, Page Down and Return keys become the command ids OnCommand handles, which step to
 * another type, scroll eight lines, close, or open the range dialog. Every change repaints the
 * whole surface and hands it to the controls, and the map view's edge scrolling is toggled on init
 * and toggled back on destroy.
 */
#include "frame/ExtInfoDialog.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "ai/Game.h"
#include "frame/RangeDialog.h"
#include "frame/ShadowText.h"
#include "mapview/MapView.h"
#include "mapview/graphics/FontObjects.h"
#include "model/GameWeapons.h"
#include "model/TextScan.h"
#include "platform/core/AssetFiles.h"
#include "platform/core/Profile.h"
#include "platform/core/Screen.h"
#include "platform/core/Services.h"
#include "platform/gfx/Bmp.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Dialog.h"

using namespace platform;

namespace {

// Builds P followed by the id padded with zeros to five digits, so 42 gives P00042. The same name
// serves as the description's header line and as the picture's file name.
std::string PictureName(std::uint32_t id)
{
    char name[32];
    std::snprintf(name, sizeof name, "P%05u", id);
    return name;
}

// A picture of the asset folder with its corner colour transparent; empty
// when missing or unreadable.
gfx::Surface LoadKeyed(const AssetFiles& assets, const std::string& name, bool keyFromCorner)
{
    gfx::Surface picture;
    const auto path = assets.Resolve(name);
    if (!path || gfx::ReadBmpFile(*path, picture) != gfx::BmpError::None)
        return {};
    // With keyFromCorner false, white becomes transparent instead of the corner pixel.
    picture.SetKey(keyFromCorner ? picture.GetPixel(0, 0) : gfx::Rgb(255, 255, 255));
    return picture;
}

const char* RegionPrefix(int region)
{
    static constexpr std::array<const char*, 5> kPrefixes { "Nwe-", "Med-", "Des-", "Tro-", "Tem-" };
    // A region outside 0-4 gets an empty prefix, so only the plain backdrop name is tried.
    return region >= 0 && region < 5 ? kPrefixes[std::size_t(region)] : "";
}

// The buttons: their ids and places, and their faces' cells in the sheet
// (one column each, up and pressed rows).
struct ButtonPlace {
    int id;
    Point at;
    Size size;
};
// A button's index in this array is also its column in the face sheet, so the order matters to
// PaintButtons.
constexpr std::array<ButtonPlace, 6> kButtons { {
    { CExtInfoDialog::kOk, { 561, 356 }, { 56, 20 } },
    { CExtInfoDialog::kRange, { 481, 356 }, { 56, 20 } },
    { CExtInfoDialog::kLeft, { 440, 140 }, { 40, 20 } },
    { CExtInfoDialog::kRight, { 530, 140 }, { 40, 20 } },
    { CExtInfoDialog::kUp, { 380, 214 }, { 24, 40 } },
    { CExtInfoDialog::kDown, { 380, 290 }, { 24, 40 } },
} };
constexpr int kFaceCell = 56; // the face sheet's cells: 56 wide, 40 high
constexpr int kFaceRow = 40;

} // namespace

CExtInfoDialog::CExtInfoDialog(Services& services, CGame* game, const PlacedUnit& unit, CMapView* view)
    : Dialog("ExtInfoDialog")
    , m_services(services)
    , m_game(game)
    , m_unit(unit)
    , m_mapView(view)
    , m_smallFont(CreateFontObject("MS Sans Serif", 12, 700))
    , m_largeFont(CreateFontObject("MS Sans Serif", 14, 700))
{
    // Loaded here, before OnInitDialog; a unit without a type gets neither a picture nor a
    // description.
    LoadPicture();
    m_description = m_unit.m_type ? ReadDescription(kTextFile, m_unit.m_type->m_id) : std::string();
}

CExtInfoDialog::~CExtInfoDialog() = default;

// Scans for a line exactly equal to the picture name. The lines after it, up to the first empty
// line, are joined with single spaces and end in a newline; the next block is then copied line by
// line until another empty line or the end. For example, a header followed by "A light", "tank",
// "", "Crew 3" gives "A light tank\nCrew 3\n". A missing file or header gives an empty string.
std::string CExtInfoDialog::ReadDescription(const std::string& fileName, std::uint32_t typeId)
{
    std::string text;
    if (ReadDataFileText(fileName, text) != DataFileRead::kRead)
        return {};
    LineReader reader(text);
    const std::string header = PictureName(typeId);
    std::string_view line;
    bool found = false;
    while (reader.Next(line))
        if (line == header) {
            found = true;
            break;
        }
    if (!found)
        return {};
    std::string description;
    // The paragraph up to an empty line, then the list up to the next.
    bool first = true;
    // Records whether the text ran out inside the paragraph, in which case no list can follow.
    bool ended = true;
    while ((ended = reader.Next(line)) && !line.empty()) {
        if (!first)
            description += ' ';
        description += line;
        first = false;
    }
    description += '\n';
    if (!ended)
        return description;
    while (reader.Next(line) && !line.empty()) {
        description += line;
        description += '\n';
    }
    return description;
}

// Lists the bridge classes the type may use, with heavy always listed. Flags with only
// kMoveNoLightBridge set give Med/Hvy.
std::string CExtInfoDialog::BridgeText(std::uint32_t moveFlags)
{
    std::string text;
    if (!(moveFlags & kMoveNoLightBridge))
        text += "Lt/";
    if (!(moveFlags & kMoveNoMediumBridge))
        text += "Med/";
    return text + "Hvy";
}

// Tries the type's picture in our own Pictures folder first, then on the CD, then the CD's picture
// for id 0. With no CD folder set, only the first lookup is made.
std::optional<std::filesystem::path> CExtInfoDialog::FindPicture(
    const AssetFiles& assets, const std::string& cdFolder, std::uint32_t typeId)
{
    if (auto own = assets.Resolve("Pictures/" + PictureName(typeId) + ".bmp"))
        return own;
    if (cdFolder.empty())
        return std::nullopt;
    // The folder stands for the CD's root; it is looked up like our own.
    const AssetFiles cd(cdFolder);
    if (auto onCd = cd.Resolve("Velmora/Pictures/" + PictureName(typeId) + ".bmp"))
        return onCd;
    return cd.Resolve("Velmora/Pictures/" + PictureName(0) + ".bmp");
}

// Lays out the movement table for a map region. Each row names what to cost (a terrain, a hexside
// layer or the climb cost) and where its number is drawn. The left column sits at x 105 from y
// 105, the right at x 225, and both step 20 down per row. In region 0, open terrain is at 105,105,
// the climb cost at 225,105, and the seven walls run from 225,125 to 225,245.
std::vector<CExtInfoDialog::MoveRow> CExtInfoDialog::MovementRows(int region)
{
    using K = MoveRow::Kind;
    std::vector<MoveRow> rows;
    const auto left = [&](std::initializer_list<int> terrains) {
        int y = 105;
        for (int terrain : terrains) {
            rows.push_back({ K::kTerrain, terrain, 105, y });
            y += 20;
        }
    };
    const auto right = [&](std::initializer_list<int> layers, int y) {
        for (int layer : layers) {
            rows.push_back({ K::kHexside, layer, 225, y });
            y += 20;
        }
    };
    // The path row's y varies by layout, while the other three road rows always sit at 385, 405
    // and 425.
    const auto roads = [&](int pathY) {
        rows.push_back({ K::kHexside, kLayerPath, 225, pathY });
        rows.push_back({ K::kHexside, kLayerUnpaved, 225, 385 });
        rows.push_back({ K::kHexside, kLayerRoad, 225, 405 });
        rows.push_back({ K::kHexside, kLayerRail, 225, 425 });
    };
    const std::initializer_list<int> western { kTerrainOpen, kTerrainField, kTerrainOrchard, kTerrainForest,
        kTerrainVillage, kTerrainSuburb, kTerrainCity, kTerrainIndustrial, kTerrainBuilding, kTerrainRough,
        kTerrainSwamp, kTerrainMarsh, kTerrainWater, kTerrainShallowWater, kTerrainBeach };
    const std::initializer_list<int> walls { kLayerEmbankment, kLayerHedge, kLayerGully, kLayerStream, kLayerRiver,
        kLayerStoneWall };
    switch (region) {
    case 0:
        left(western);
        rows.push_back({ K::kClimb, 0, 225, 105 });
        right({ kLayerEmbankment, kLayerHedge, kLayerGully, kLayerStream, kLayerRiver, kLayerStoneWall, kLayerBocage },
            125);
        roads(365);
        break;
    case 1:
        left(western);
        // The western list has 15 terrains, ending at y 385, so the vineyard continues that column
        // at 405.
        rows.push_back({ K::kTerrain, kTerrainVineyard, 105, 405 });
        rows.push_back({ K::kClimb, 0, 225, 105 });
        right(walls, 125);
        roads(365);
        break;
    case 2:
        left({ kTerrainOpen, kTerrainCactus, kTerrainOrchard, kTerrainHammada, kTerrainVillage, kTerrainSuburb,
            kTerrainCity, kTerrainScrub, kTerrainBuilding, kTerrainRough, kTerrainSoftSand, kTerrainMarsh,
            kTerrainWater, kTerrainShallowWater, kTerrainBeach, kTerrainVineyard, kTerrainWadi });
        rows.push_back({ K::kClimb, 0, 225, 105 });
        right({ kLayerEmbankment, kLayerHedge, kLayerGully, kLayerStream, kLayerRiver, kLayerStoneWall, kLayerDune,
                  kLayerEscarpment },
            125);
        roads(365);
        break;
    case 3:
    case 4:
        left({ kTerrainOpen, kTerrainField, kTerrainOrchard, region == 3 ? kTerrainKunai : kTerrainForest,
            kTerrainVillage, kTerrainSuburb, kTerrainCity, kTerrainIndustrial, kTerrainBuilding, kTerrainRough,
            kTerrainSwamp, kTerrainMarsh, kTerrainWater, kTerrainShallowWater, kTerrainPalmTrees, kTerrainRicePaddy,
            kTerrainFloodedPaddy });
        if (region == 3) {
            // The two jungle rows take the top of the right column, pushing the climb cost to 185
            // and the seven walls to 205-325.
            rows.push_back({ K::kTerrain, kTerrainLightJungle, 225, 105 });
            rows.push_back({ K::kTerrain, kTerrainJungle, 225, 125 });
            rows.push_back({ K::kClimb, 0, 225, 185 });
            right(
                { kLayerEmbankment, kLayerHedge, kLayerGully, kLayerStream, kLayerRiver, kLayerStoneWall, kLayerReef },
                205);
        } else {
            rows.push_back({ K::kClimb, 0, 225, 105 });
            right(walls, 125);
        }
        roads(365);
        break;
    // Any other region value uses the western layout, with the path row at 360.
    default:
        left(western);
        rows.push_back({ K::kClimb, 0, 225, 105 });
        right(walls, 125);
        roads(360);
        break;
    }
    return rows;
}

std::vector<CExtInfoDialog::Word> CExtInfoDialog::LayoutDescription(const std::string& text, const gfx::Font& font)
{
    std::vector<Word> words;
    int line = 1;
    int x = kDescriptionArea.left;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '\n') {
            ++line;
            x = kDescriptionArea.left;
            ++at;
            continue;
        }
        // A word with the blank after it.
        std::size_t end = text.find_first_of(" \n", at);
        if (end == std::string::npos)
            end = text.size();
        else if (text[end] == ' ')
            ++end;
        const std::string word = text.substr(at, end - at);
        const int width = font.Extent(word).width;
        if (x + width > kDescriptionArea.right && x != kDescriptionArea.left) {
            ++line;
            x = kDescriptionArea.left;
        }
        words.push_back({ line, x, word });
        x += width;
        at = end;
    }
    return words;
}

// An id that is not in the table gives an empty Rect, which contains no point.
Rect CExtInfoDialog::ButtonRect(int id)
{
    for (const ButtonPlace& button : kButtons)
        if (button.id == id)
            return Rect::FromPointSize(button.at, button.size);
    return {};
}

void CExtInfoDialog::LoadPicture()
{
    // Cleared first, so a type whose picture is missing or unreadable shows none rather than the
    // previous one.
    m_picture = {};
    if (!m_unit.m_type)
        return;
    // An empty CD path limits the search to our own assets.
    const std::string cdFolder = m_services.profile.GetString("Install", "cdpath", "");
    if (const auto path = FindPicture(m_services.assets, cdFolder, m_unit.m_type->m_id)) {
        gfx::Surface picture;
        if (gfx::ReadBmpFile(*path, picture) == gfx::BmpError::None) {
            picture.SetKey(picture.GetPixel(0, 0));
            m_picture = std::move(picture);
        }
    }
}

void CExtInfoDialog::OnInitDialog()
{
    const std::string prefix = RegionPrefix(m_game->m_map.GetRegion());
    m_backdrop = LoadKeyed(m_services.assets, prefix + kBackdrop, false);
    // Falls back to the unprefixed backdrop, and to a 640 x 450 client area when neither loads.
    if (m_backdrop.IsEmpty())
        m_backdrop = LoadKeyed(m_services.assets, kBackdrop, false);
    m_buttons = LoadKeyed(m_services.assets, kButtonFaces, true);
    const Size size = m_backdrop.IsEmpty() ? Size { 640, 450 } : Size { m_backdrop.Width(), m_backdrop.Height() };
    Controls()->SetClientSize(size);
    Controls()->Centre(false);
    // Paired with the same toggle in OnDestroy.
    if (m_mapView)
        m_mapView->TogglePauseEdgeScroll();
    Paint();
}

void CExtInfoDialog::OnDestroy()
{
    if (m_mapView)
        m_mapView->TogglePauseEdgeScroll();
}

bool CExtInfoDialog::OnCommand(int id)
{
    const PlatoonTypeList& types = m_game->m_platoonTypes;
    // Is -1 when there is no type, so Left then shows index 0 and Right shows the last type.
    const int index = m_unit.m_type ? m_unit.m_type->m_index : -1;
    switch (id) {
    case kOk:
        OnOk();
        return true;
    case kRange:
        Range();
        return true;
    case kLeft:
        // Left moves to the next index and stops at the last one; Right moves to the previous
        // index and wraps from 0 to the last. With five types, Right at index 0 shows index 4.
        if (index + 1 < types.Count())
            ShowType(types.GetAt(index + 1));
        return true;
    case kRight:
        if (types.Count() > 0)
            ShowType(types.GetAt(index > 0 ? index - 1 : types.Count() - 1));
        return true;
    case kUp:
        if (m_firstLine > 1) {
            m_firstLine = std::max(1, m_firstLine - 8);
            Paint();
        }
        return true;
    case kDown:
        // Has no upper bound; once the first line passes the text's end, PaintDescription draws no
        // description.
        m_firstLine += 8;
        Paint();
        return true;
    default:
        return false;
    }
}

void CExtInfoDialog::Range()
{
    const PlatoonType* type = m_unit.m_type;
    // A type with no nominal firepower gets the beep, if one is set, instead of the range dialog.
    if (!type || CGameWeapons::GetNominalFirepower(type) == 0) {
        if (m_beep)
            m_beep();
        return;
    }
    CRangeDialog range(type);
    m_services.dialogs.RunModal(range);
}

void CExtInfoDialog::ShowType(const PlatoonType* type)
{
    if (!type)
        return;
    // The unit is replaced by one of the new type, and the description and picture are reloaded
    // for it before the repaint.
    m_unit = PlacedUnit(type, nullptr);
    m_description = ReadDescription(kTextFile, type->m_id);
    LoadPicture();
    Paint();
}

void CExtInfoDialog::OnSurfaceMouse(int /*id*/, const MouseEvent& event)
{
    if (event.kind == MouseKind::LeftDown) {
        for (const ButtonPlace& button : kButtons)
            if (Rect::FromPointSize(button.at, button.size).Contains(event.point)) {
                // The button is recorded on press and repainted with its pressed face.
                m_pressed = button.id;
                Paint();
            }
        return;
    }
    if (event.kind != MouseKind::LeftUp || m_pressed == 0)
        return;
    const int pressed = m_pressed;
    // Cleared before Paint, so the button is drawn up again before its command runs. The command
    // fires only when the release falls inside the button that was pressed.
    m_pressed = 0;
    const bool inside = ButtonRect(pressed).Contains(event.point);
    Paint();
    if (inside)
        OnCommand(pressed);
}

bool CExtInfoDialog::OnSurfaceKey(const KeyEvent& event)
{
    if (event.kind != KeyKind::Down)
        return false;
    if (event.key == kKeyPageUp)
        return OnCommand(kUp);
    if (event.key == kKeyPageDown)
        return OnCommand(kDown);
    if (event.key == kKeyReturn)
        return OnCommand(kOk);
    return false;
}

void CExtInfoDialog::Paint()
{
    // Nothing is drawn while the dialog has no controls.
    if (!Controls())
        return;
    const Rect screen = Controls()->ScreenRect();
    // The surface matches the dialog on screen, at least 1 x 1, and starts grey.
    m_frame = gfx::Surface(std::max(1, screen.Width()), std::max(1, screen.Height()), 0x404040);
    gfx::Canvas canvas(m_frame);
    // The map is drawn first, so the backdrop's transparent white lets it show through.
    if (m_mapView)
        m_mapView->DrawMapUnderDialog(canvas, screen);
    if (!m_backdrop.IsEmpty())
        canvas.DrawSurface({ 0, 0 }, m_backdrop, Rect::FromSize({ m_backdrop.Width(), m_backdrop.Height() }), true);
    if (!m_picture.IsEmpty())
        canvas.DrawSurface({ 404, 20 }, m_picture, Rect::FromSize({ m_picture.Width(), m_picture.Height() }), true);
    const PlatoonType* type = m_unit.m_type;
    if (type) {
        canvas.SetFont(m_largeFont.get());
        canvas.SetTextAlign(gfx::HAlign::Left, gfx::VAlign::Top);
        // The name's three comma-separated parts, as the type keeps them.
        const std::string* parts[3] = { &type->m_name.str(), &type->m_shortName.str(), &type->m_thirdName.str() };
        // The three names are drawn at y 18, 38 and 58.
        for (int part = 0; part < 3; ++part)
            DrawShadowText(canvas, 121, 18 + 20 * part, *parts[part], kYellow);
        canvas.SetFont(m_smallFont.get());
        // The chain and movement appear only for a type; the description and buttons are always
        // drawn.
        PaintChain(canvas);
        PaintMovement(canvas);
    }
    PaintDescription(canvas);
    PaintButtons(canvas);
    Controls()->ShowSurface(kArea, m_frame);
}

// Walks up from the unit's node through its parents, one entry every 24 pixels from y 120. A name
// that would reach x 381 wraps once, indented to 253 and 12 pixels lower, which fits inside the 24
// pixels before the next entry; words after that wrap run on along the same line.
void CExtInfoDialog::PaintChain(gfx::Canvas& canvas)
{
    canvas.SetTextAlign(gfx::HAlign::Left, gfx::VAlign::Top);
    int y = 120;
    for (const OrgNode* node = m_unit.m_node; node; node = node->m_parent, y += 24) {
        int x = 241;
        int lineY = y;
        bool wrapped = false;
        const std::string& name = node->m_nodeName.str();
        std::size_t at = 0;
        while (at < name.size()) {
            std::size_t end = name.find(' ', at);
            end = end == std::string::npos ? name.size() : end + 1;
            const std::string word = name.substr(at, end - at);
            const int width = m_smallFont->Extent(word).width;
            if (x + width >= 381 && x != 241 && !wrapped) {
                wrapped = true;
                x = 253;
                lineY += 12;
            }
            DrawShadowText(canvas, x, lineY, word, kYellow);
            x += width;
            at = end;
        }
    }
}

void CExtInfoDialog::PaintMovement(gfx::Canvas& canvas)
{
    const PlatoonType* type = m_unit.m_type;
    char text[32];
    // The numbers are right-aligned on each row's x.
    canvas.SetTextAlign(gfx::HAlign::Right, gfx::VAlign::Top);
    for (const MoveRow& row : MovementRows(m_game->m_map.GetRegion())) {
        int value = 0;
        switch (row.kind) {
        case MoveRow::kTerrain:
            value = m_game->GetTerrainMoveCost(type, row.index);
            break;
        case MoveRow::kHexside:
            value = m_game->GetHexsideMoveCost(type, row.index);
            break;
        case MoveRow::kClimb:
            value = m_game->GetMoveTableExtraCost(type);
            break;
        }
        std::snprintf(text, sizeof text, "%d", value);
        DrawShadowText(canvas, row.x, row.y, text, kGreen);
    }
    canvas.SetTextAlign(gfx::HAlign::Centre, gfx::VAlign::Top);
    // Reached only through Paint, which has checked that the type is present.
    DrawShadowText(canvas, 354, 325, BridgeText(type->m_moveFlags), kGreen);
    canvas.SetTextAlign(gfx::HAlign::Left, gfx::VAlign::Top);
    // These four are drawn at y 345, 365, 385 and 405. The soft range follows at 425, with the
    // smoke range after a slash when it is nonzero, as in 8/3.
    const int values[4] = { type->m_unitValue, type->m_fullStrength, CGameWeapons::GetMaximumRange(type),
        CGameWeapons::GetMaxRangeVsHard(type) };
    for (int i = 0; i < 4; ++i) {
        std::snprintf(text, sizeof text, "%d", values[i]);
        DrawShadowText(canvas, 354, 345 + 20 * i, text, kYellow);
    }
    const int soft = CGameWeapons::GetMaxRangeVsSoft(type);
    const int smoke = CGameWeapons::GetSmokeRange(type);
    if (smoke != 0)
        std::snprintf(text, sizeof text, "%d/%d", soft, smoke);
    else
        std::snprintf(text, sizeof text, "%d", soft);
    DrawShadowText(canvas, 354, 425, text, kYellow);
}

void CExtInfoDialog::PaintDescription(gfx::Canvas& canvas)
{
    m_shownLines.clear();
    canvas.SetFont(m_smallFont.get());
    canvas.SetTextAlign(gfx::HAlign::Left, gfx::VAlign::Top);
    int shownLine = 0;
    for (const Word& word : LayoutDescription(m_description, *m_smallFont)) {
        if (word.line < m_firstLine)
            continue;
        const int y = kDescriptionArea.top + 14 * (word.line - m_firstLine);
        if (y > 341)
            break;
        if (word.line != shownLine) {
            m_shownLines.emplace_back();
            shownLine = word.line;
        }
        m_shownLines.back() += word.text;
        DrawShadowText(canvas, word.x, y, word.text, kYellow);
    }
}

void CExtInfoDialog::PaintButtons(gfx::Canvas& canvas)
{
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        const ButtonPlace& button = kButtons[i];
        // Without the face sheet, each button is a flat rectangle, darker while pressed.
        if (m_buttons.IsEmpty()) {
            canvas.FillRect(Rect::FromPointSize(button.at, button.size), m_pressed == button.id ? 0x606060 : 0xA0A0A0);
            continue;
        }
        // Cuts column i at 56 pixels per cell, in row 0 when up or row 40 when pressed, to the
        // button's size. The pressed Up button, index 4, is taken from 224,40 at 24 x 40.
        const Point from { int(i) * kFaceCell, m_pressed == button.id ? kFaceRow : 0 };
        canvas.DrawSurface(button.at, m_buttons, Rect::FromPointSize(from, button.size), true);
    }
}
