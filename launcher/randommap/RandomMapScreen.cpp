/*
 * Lets the player set up a random map and then has the generator write it. On entry it asks for a
 * region, loads that region's backdrop and builds the buttons and the sliders placed for that
 * region. Press, release and timer handlers drive the button faces, the size arrows, the slider
 * drags and the toggles. Generate copies every setting into the generator's RandomMap, writes the
 * map file, then opens the map editor or says where the map is. OnLeave drops every control, and
 * painting, clicks and timers skip controls that are missing.
 */
#include "launcher/randommap/RandomMapScreen.h"

#include <filesystem>
#include <string>

#include "launcher/campaign/NationTables.h"
#include "launcher/generator/RandomMapParameters.h"
#include "launcher/randommap/RegionDialog.h"
#include "launcher/shell/Blitters.h"
#include "launcher/shell/LauncherOverlay.h"
#include "launcher/shell/LauncherShell.h"
#include "platform/ui/MessageBoxes.h"

using platform::Point;

namespace {

// The faces' top-left corners on the controls sheet.
constexpr Point kArrowUp { 58, 180 }, kArrowUpLit { 70, 180 };
constexpr Point kArrowDown { 31, 180 }, kArrowDownLit { 43, 180 };
constexpr Point kSmallButton { 60, 148 }, kSmallButtonLit { 89, 148 };
constexpr Point kToggle { 0, 144 }, kToggleLit { 28, 144 };

constexpr Colour16 kSizeColour = MakeColour16(200, 200, 0);
constexpr platform::gfx::Pixel kNameColour = platform::gfx::Rgb(200, 200, 0);

// Indexed by m_region as set in OnEnter.
constexpr const char* kBackdrops[] = { "Nwe-MapEdit.bmp", "Med-MapEdit.bmp", "Des-MapEdit.bmp" };

// Parameters no region offers: always passed as 0.
constexpr std::int8_t RandomMap::*kWithoutSlider[]
    = { &RandomMap::m_mapRicePaddy, &RandomMap::m_mapFloodedPaddy, &RandomMap::m_mapPalmTrees,
          &RandomMap::m_mapLightJungle, &RandomMap::m_mapJungle, &RandomMap::m_mapKunai, &RandomMap::m_mapReef };

// Looks the parameter up in the parameter table and dereferences the result unchecked, so each
// slider place must name a parameter the table has.
std::int8_t RandomMap::*MemberOf(const TerrainSliderPlace& place)
{
    return FindRandomMapParameter(place.parameter)->member;
}

} // namespace

// Set numbers 1 and 16, and any number not listed, fall to the default label.
std::string_view GetPlaceNameSetName(int set)
{
    switch (set) {
    case 2:
        return "Poland";
    case 3:
        return "W Pact";
    case 4:
        return "Baltic States";
    case 5:
        return "Balkan Countries";
    case 6:
        return "Finland";
    case 7:
        return "France";
    case 8:
        return "Belgium";
    case 9:
        return "Netherlands";
    case 10:
        return "Norway";
    case 11:
        return "Italy/Sicily";
    case 12:
        return "Greece";
    case 13:
        return "Middle East";
    case 14:
        return "Libya/Egypt";
    case 15:
        return "Tunisia/Morroco/Algeria";
    case 17:
        return "Burma";
    case 18:
        return "India";
    case 19:
        return "Philippines";
    case 20:
        return "Malaya";
    case 21:
        return "New Guinea";
    case 22:
        return "Japan";
    case 23:
        return "Pacific Islands";
    default:
        return "Chinese";
    }
}

RandomMapScreen::RandomMapScreen(LauncherShell& shell)
    : m_shell(shell)
{
}

RandomMapScreen::~RandomMapScreen() = default;

// Face 0 is the normal look and face 1 the lit one, both cut from the controls sheet. The new
// button replaces whatever the slot held.
void RandomMapScreen::MakeButton(Control control, int x, int y, int w, int h, Point normal, Point lit)
{
    auto button = std::make_unique<ImageButton>(x, y, w, h);
    button->CopyFace(0, m_shell.ControlsSheet(), normal.x, normal.y);
    button->CopyFace(1, m_shell.ControlsSheet(), lit.x, lit.y);
    Slot(control) = std::move(button);
}

// A button counts as lit when its state is 1. A missing button is never lit.
bool RandomMapScreen::IsLit(Control control)
{
    const ImageButton* button = Button(control);
    return button && button->State() == 1;
}

bool RandomMapScreen::Hits(Control control, int x, int y)
{
    const ImageButton* button = Button(control);
    return button && button->HitTest(x, y);
}

void RandomMapScreen::SetNormal(Control control)
{
    if (ImageButton* button = Button(control))
        button->SetState(0);
}

// Up and down arrows share a member pointer and differ in the sign of the step.
const RandomMapScreen::Arrow RandomMapScreen::kArrows[4] = {
    { Control::WidthUp, &RandomMapScreen::m_width, kSizeStep },
    { Control::HeightUp, &RandomMapScreen::m_height, kSizeStep },
    { Control::WidthDown, &RandomMapScreen::m_width, -kSizeStep },
    { Control::HeightDown, &RandomMapScreen::m_height, -kSizeStep },
};

// Up is allowed only below kMaxSize and down only above kMinSize.
bool RandomMapScreen::CanStep(int value, int by) { return by > 0 ? value < kMaxSize : value > kMinSize; }

void RandomMapScreen::Step(const Arrow& arrow)
{
    this->*arrow.value = static_cast<std::int16_t>(this->*arrow.value + arrow.by);
}

// Visits the terrain sliders first and then the elevation slider, if it exists.
template <class Visit> void RandomMapScreen::ForEachSlider(Visit visit)
{
    for (PlacedSlider& terrain : m_terrain)
        visit(terrain.slider);
    if (m_elevation)
        visit(*m_elevation);
}

const Slider* RandomMapScreen::TerrainSlider(std::int8_t RandomMap::*member) const
{
    for (const auto& terrain : m_terrain)
        if (terrain.member == member)
            return &terrain.slider;
    return nullptr;
}

// Shares the lookup of the const overload and returns the same slider as writable.
Slider* RandomMapScreen::TerrainSlider(std::int8_t RandomMap::*member)
{
    return const_cast<Slider*>(std::as_const(*this).TerrainSlider(member));
}

void RandomMapScreen::OnEnter()
{
    // While the dialog is open, OnTimer returns at once, so neither arrows nor sliders move.
    m_regionDialogOpen = true;
    m_region = ChooseRegion(m_shell.Services().dialogs) + 1;
    m_regionDialogOpen = false;

    m_shell.Backdrop().LoadFile(m_shell.Services(), kBackdrops[m_region]);

    m_elevation = std::make_unique<Slider>(585, 91, 12, 115);
    MakeButton(Control::WidthUp, 195, 106, 11, 11, kArrowUp, kArrowUpLit);
    MakeButton(Control::WidthDown, 195, 129, 11, 11, kArrowDown, kArrowDownLit);
    MakeButton(Control::HeightUp, 195, 145, 11, 11, kArrowUp, kArrowUpLit);
    MakeButton(Control::HeightDown, 195, 168, 11, 11, kArrowDown, kArrowDownLit);
    MakeButton(Control::CommandLevel, 413, 109, 20, 20, kSmallButton, kSmallButtonLit);
    MakeButton(Control::PlaceNames, 496, 148, 20, 20, kSmallButton, kSmallButtonLit);
    m_terrain.clear();
    // A region gets a slider only where its position has x >= 0. Other parameters have no slider
    // and are passed as 0.
    for (const TerrainSliderPlace& place : TerrainSliderPlaces()) {
        const Point at = place.at[static_cast<std::size_t>(m_region)];
        if (at.x >= 0)
            m_terrain.push_back({ MemberOf(place), at, Slider(at.x, at.y, kTerrainSliderWidth, kTerrainSliderHeight) });
    }
    MakeButton(Control::Back, 416, 21, 97, 27, { 0, 54 }, { 97, 54 });
    MakeButton(Control::MapEditor, 445, 50, 164, 30, { 226, 112 }, { 226, 172 });
    MakeButton(Control::Quit, 523, 21, 97, 27, { 194, 0 }, { 291, 0 });
    // A new slider is ready to track; a drag starts only with a press here,
    // or a pointer resting on a slider would move it at the first tick.
    ForEachSlider([](Slider& slider) { slider.SetTracking(false); });

    // Each entry resets the size, command level and place-name set, whatever the last visit left.
    m_width = 40;
    m_height = 40;
    m_commandLevel = 1;
    m_placeNameSet = kPlaceNameSet;
    m_elevation->SetRange(0, RandomMap::kMaxLevel);

    MakeButton(Control::Lake, 592, 257, 28, 29, kToggle, kToggleLit);
    MakeButton(Control::RiverCrossing, 592, 313, 28, 29, kToggle, kToggleLit);
    MakeButton(Control::Coast, 592, 369, 28, 29, kToggle, kToggleLit);
    MakeButton(Control::Generate, 522, 422, 69, 46, { 138, 246 }, { 207, 246 });
}

// Emptying the slots makes Button return nothing, so later paints and clicks pass them by.
void RandomMapScreen::OnLeave()
{
    for (auto& button : m_buttons)
        button.reset();
    m_elevation.reset();
    m_terrain.clear();
}

void RandomMapScreen::OnPaint(platform::gfx::Surface& back)
{
    // The region dialog's loop may paint before anything is made: what is
    // missing is skipped.
    BlitToTarget(back, 0, 0, m_shell.Backdrop(), 0, 0, m_shell.Backdrop().Width(), m_shell.Backdrop().Height());
    const auto draw = [&](Control control) {
        if (const ImageButton* button = Button(control))
            button->Draw(back);
    };
    draw(Control::Back);
    draw(Control::MapEditor);
    draw(Control::Quit);
    const BitmapFont& font = m_shell.Font();
    // The sizes are drawn as numbers in kSizeColour. Each terrain slider's value is drawn
    // kTerrainValueRise above its position.
    font.DrawText(back, 95, 113, std::to_string(m_width), kSizeColour);
    font.DrawText(back, 95, 151, std::to_string(m_height), kSizeColour);
    for (const PlacedSlider& terrain : m_terrain) {
        terrain.slider.Draw(back);
        font.DrawRimmedText(back, terrain.at.x, terrain.at.y - kTerrainValueRise,
            std::to_string(terrain.slider.Value()), kSliderValueColour, kSliderValueRim);
    }
    if (m_elevation)
        m_elevation->Draw(back);
    draw(Control::Lake);
    draw(Control::RiverCrossing);
    draw(Control::Coast);
    draw(Control::Generate);
    // An arrow shows only while it can step.
    for (const Arrow& arrow : kArrows)
        if (CanStep(this->*arrow.value, arrow.by))
            draw(arrow.control);
    draw(Control::CommandLevel);
    draw(Control::PlaceNames);
}

void RandomMapScreen::OnOverlay(LauncherOverlay& overlay)
{
    // Each name in its field of the backdrop.
    overlay.DrawTextLine(307, 113, GetCommandLevelName(m_commandLevel), kNameColour, { 303, 109, 410, 131 });
    overlay.DrawTextLine(307, 151, GetPlaceNameSetName(m_placeNameSet), kNameColour, { 303, 147, 492, 169 });
}

// Back, MapEditor, Quit, Generate and PlaceNames only light here and act on release. Toggles flip
// their state on the press. An arrow steps once at once and keeps stepping in OnTimer while lit. A
// press on a slider starts its drag and jumps it to the point.
void RandomMapScreen::OnPress(std::int16_t x, std::int16_t y)
{
    for (Control control : { Control::Back, Control::MapEditor, Control::Quit })
        if (Hits(control, x, y))
            Button(control)->SetState(1);
    ForEachSlider([&](Slider& slider) {
        if (slider.HitTest(x, y)) {
            slider.SetTracking(true);
            slider.SetFromPoint(x, y);
        }
    });
    for (Control control : { Control::Lake, Control::RiverCrossing, Control::Coast })
        if (Hits(control, x, y))
            Button(control)->SetState(Button(control)->State() == 1 ? 0 : 1);
    if (Hits(Control::Generate, x, y))
        Button(Control::Generate)->SetState(1);
    for (const Arrow& arrow : kArrows) {
        if (Hits(arrow.control, x, y) && CanStep(this->*arrow.value, arrow.by)) {
            Button(arrow.control)->SetState(1);
            Step(arrow);
        }
    }
    if (Hits(Control::PlaceNames, x, y))
        Button(Control::PlaceNames)->SetState(1);
    if (Hits(Control::CommandLevel, x, y))
        m_commandLevel = static_cast<std::int8_t>(m_commandLevel >= 1 && m_commandLevel < 5 ? m_commandLevel + 1 : 1);
}

// Lit buttons act wherever the pointer is released, except PlaceNames, which needs the release
// over it. All four arrows return to normal, ending their repeat.
void RandomMapScreen::OnRelease(std::int16_t x, std::int16_t y)
{
    if (IsLit(Control::Back)) {
        m_shell.RequestScreen(LauncherShell::kMainMenu);
        SetNormal(Control::Back);
    }
    if (IsLit(Control::MapEditor)) {
        SetNormal(Control::MapEditor);
        // Without the editor the player stays here (the shell has said why).
        if (m_shell.StartProgram(kMapEditor, { "-f" }))
            m_shell.RequestScreen(LauncherShell::kQuit);
    }
    if (IsLit(Control::Quit)) {
        m_shell.RequestScreen(LauncherShell::kQuit);
        SetNormal(Control::Quit);
    }
    if (IsLit(Control::Generate)) {
        SetNormal(Control::Generate);
        Generate();
    }
    if (IsLit(Control::PlaceNames)) {
        SetNormal(Control::PlaceNames);
        if (Hits(Control::PlaceNames, x, y))
            m_placeNameSet = kPlaceNameSet;
    }
    for (Control control : { Control::WidthUp, Control::WidthDown, Control::HeightUp, Control::HeightDown })
        SetNormal(control);
    // The drag's last point on its bar counts: a quick drag released at a
    // bar's end gives that end's value, not where the last tick saw it.
    ForEachSlider([&](Slider& slider) {
        if (slider.IsTracking() && slider.HitTest(x, y))
            slider.SetFromPoint(x, y);
        slider.SetTracking(false);
    });
}

// The place-name file and the settings are stored before generation. A non-empty string from
// GenerateRandomMap means no map was written.
void RandomMapScreen::Generate()
{
    RandomMap& map = m_shell.Generator().map;
    map.m_placeNameFile = static_cast<std::int8_t>(m_placeNameSet);
    CopyRandomMapParameters();
    const std::filesystem::path path = m_shell.Campaign().PathOf(kMapFileName);
    const std::string failure = map.GenerateRandomMap(path);
    if (!failure.empty()) {
        // No map: nothing to open, and the player may try again.
        m_shell.Services().boxes.Show(failure, "Error", platform::ui::kBoxOk | platform::ui::kBoxIconExclamation);
        return;
    }
    if (!m_shell.HasProgram(kMapEditor)) {
        // The map is there all the same: say where, and how to open it.
        m_shell.Services().boxes.Show(MapWrittenText(std::filesystem::absolute(path).lexically_normal().string()),
            std::string(kMapWrittenCaption), platform::ui::kBoxOk | platform::ui::kBoxIconInformation);
        return;
    }
    if (m_shell.StartProgram(kMapEditor, { "-f", kMapFileName }))
        m_shell.RequestScreen(LauncherShell::kQuit);
}

// A parameter whose slider is missing in this region is passed as 0. The toggles pass 1 when lit
// and 0 otherwise.
void RandomMapScreen::CopyRandomMapParameters()
{
    RandomMap& map = m_shell.Generator().map;
    map.m_mapTheme = static_cast<std::int8_t>(m_region);
    map.m_mapWidth = m_width;
    map.m_mapHeight = m_height;
    map.m_mapBaseElevation = static_cast<std::int8_t>(m_elevation ? m_elevation->Value() : 0);
    for (const TerrainSliderPlace& place : TerrainSliderPlaces()) {
        const Slider* slider = TerrainSlider(MemberOf(place));
        map.*MemberOf(place) = static_cast<std::int8_t>(slider ? slider->Value() : 0);
    }
    for (const auto member : kWithoutSlider)
        map.*member = 0;
    map.m_mapLakeFlag = IsLit(Control::Lake) ? 1 : 0;
    map.m_mapRiverCrossing = IsLit(Control::RiverCrossing) ? 1 : 0;
    map.m_mapCoastFlag = IsLit(Control::Coast) ? 1 : 0;
}

// Returns true when an arrow stepped or a slider moved. A drag ends as soon as the pointer leaves
// its bar.
bool RandomMapScreen::OnTimer()
{
    if (m_regionDialogOpen)
        return false;
    bool changed = false;
    for (const Arrow& arrow : kArrows) {
        if (IsLit(arrow.control) && CanStep(this->*arrow.value, arrow.by)) {
            Step(arrow);
            changed = true;
        }
    }
    const Point pointer = m_shell.PointerInPicture();
    ForEachSlider([&](Slider& slider) {
        if (!slider.HitTest(pointer.x, pointer.y)) {
            slider.SetTracking(false);
        } else if (slider.IsTracking()) {
            slider.SetFromPoint(pointer.x, pointer.y);
            changed = true;
        }
    });
    return changed;
}

// The message names the written path and the program entry the shell looks for.
std::string RandomMapScreen::MapWrittenText(std::string_view path)
{
    return "The random map was written to " + std::string(path) + ".\n\nTo edit it, name a map editor as \""
        + kMapEditor + "\" in section \"" + std::string(LauncherShell::kProgramsSection) + "\" of Velmora.ini.";
}
