// The random map screen on the virtual display (1280 x 1024, the picture
// doubled below a 32-pixel band): for each region the real region dialog is
// answered (its list set, OK clicked), the region's backdrop shows, and a
// drag with the real pointer along a terrain slider moves its bar at the
// shell's tick, and a quick one released at a bar's right end, before any
// tick sees it there, fills the bar to 100; the dialog stands centred over
// the picture (under a window manager), the sliders' labels are whole and
// their values read on the bars. Screenshots of the dialog and of each
// region's screen.

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "launcher/wx/DialogOverPicture.h"
#include "launcher/generator/RandomMapParameters.h"
#include "launcher/randommap/RandomMapScreen.h"
#include "launcher/randommap/RegionDialog.h"
#include "launcher/shell/LauncherShell.h"
#include "mapview/wx/Pump.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/StreamPlayer.h"
#include "platform/wx/PictureFrame.h"
#include "platform/wx/ScreenGrab.h"
#include "platform/wx/WxServices.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

constexpr gfx::Pixel kMenuColour = gfx::Rgb(40, 60, 90);
const gfx::Pixel kSliderBack = Widen16(MakeColour16(0, 0, 64));
const gfx::Pixel kSliderBar = Widen16(MakeColour16(200, 200, 0));

class MenuScreen final : public LauncherScreen {
public:
    void OnPaint(gfx::Surface& back) override { back.Fill(kMenuColour); }
};

void Screenshot(const std::string& name)
{
    if (const char* dir = std::getenv("VL_SCREENSHOT_DIR"))
        wx::ScreenGrab::SavePng({ 0, 0, 1280, 1024 }, fs::path(dir) / name);
}

// Picture point to screen point: doubled, 32 pixels down.
wxPoint OnScreen(int x, int y) { return { 2 * x, 32 + 2 * y }; }

// Contrast of two colours as their relative luminances give it (1 to 21).
double Contrast(gfx::Pixel a, gfx::Pixel b)
{
    const auto luminance = [](gfx::Pixel p) {
        const auto linear = [](unsigned c) {
            const double v = c / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(gfx::RedOf(p)) + 0.7152 * linear(gfx::GreenOf(p)) + 0.0722 * linear(gfx::BlueOf(p));
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The picture points the launcher font inks for `text` written from (x, y).
std::set<std::pair<int, int>> FontInk(const Image16& sheet, int x, int y, std::string_view text)
{
    std::set<std::pair<int, int>> ink;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        for (int v = 0; v < 16; ++v)
            for (int u = 0; u < 16; ++u)
                if (sheet.Surface().GetPixel((c % 16) * 16 + u, (c / 16) * 16 + v) != 0)
                    ink.insert({ x + 8 * int(i) + u, y + v });
    }
    return ink;
}

// Each terrain slider's label is whole on the screen, in the backdrop's ink
// and above the slider's frame, and each value's letters stand out from what
// rims them on the bar (yellow where the bar has grown, its dark ground
// where not).
void ExpectLabelsAndValuesReadable(
    const gfx::Surface& grab, const Image16& backdrop, const Image16& font, RandomMapScreen& screen, int region)
{
    const auto shown = [&](std::pair<int, int> p) {
        const wxPoint at = OnScreen(p.first, p.second);
        return grab.GetPixel(at.x, at.y);
    };
    for (const TerrainSliderPlace& place : TerrainSliderPlaces()) {
        const Point at = place.at[std::size_t(region)];
        if (at.x < 0)
            continue;
        SCOPED_TRACE(std::string(place.label));
        const auto label = FontInk(
            font, at.x + kTerrainSliderWidth - 8 * int(place.label.size()), at.y - kTerrainLabelRise, place.label);
        ASSERT_FALSE(label.empty());
        const gfx::Pixel ink = backdrop.Surface().GetPixel(label.begin()->first, label.begin()->second);
        int whole = 0;
        for (const auto& p : label) {
            whole += shown(p) == ink && p.second < at.y - 1;
        }
        EXPECT_EQ(whole, int(label.size())) << "label pixels in their place";

        const Slider* slider = screen.TerrainSlider(FindRandomMapParameter(place.parameter)->member);
        ASSERT_NE(slider, nullptr);
        const auto value = FontInk(font, at.x, at.y - kTerrainValueRise, std::to_string(slider->Value()));
        int edges = 0, readable = 0;
        for (const auto& p : value)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const std::pair<int, int> q { p.first + dx, p.second + dy };
                    if (value.count(q))
                        continue;
                    ++edges;
                    readable += Contrast(shown(p), shown(q)) >= 7.0;
                }
        EXPECT_GT(edges, 0);
        EXPECT_EQ(readable, edges) << "value " << slider->Value() << ": letter edges that read";
    }
}

// Answers the region dialog from inside its modal loop: the entry set in its
// list, then a real click on OK.
class RegionDialogDriver final : public wxTimer {
public:
    RegionDialogDriver(const wx::PictureFrame& frame, int entry, std::string screenshot)
        : m_frame(frame)
        , m_entry(entry)
        , m_screenshot(std::move(screenshot))
    {
    }
    void Notify() override
    {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(window);
            if (!dialog || !dialog->IsShown() || dialog->GetTitle() != "Region Dialog" || m_clicked)
                continue;
            auto* list = dynamic_cast<wxChoice*>(dialog->FindWindow(RegionDialog::kRegionList));
            auto* ok = dynamic_cast<wxButton*>(dialog->FindWindow(wxID_OK));
            if (!list || !ok)
                return;
            // Drawn, and placed where it belongs (given a few seconds).
            ++m_seen;
            centred = launcher_dialogs::CentredOverPicture("Region Dialog", m_frame);
            if (m_seen < 3 || (!centred && m_seen < 50))
                return;
            items = list->GetCount();
            preselected = list->GetSelection();
            if (!m_screenshot.empty()) {
                Screenshot(m_screenshot);
                Screenshot("velmora-region.png");
            }
            list->SetSelection(m_entry);
            const wxRect button = ok->GetScreenRect();
            wxUIActionSimulator input;
            input.MouseMove(button.GetX() + button.GetWidth() / 2, button.GetY() + button.GetHeight() / 2);
            input.MouseClick();
            m_clicked = true;
        }
    }
    unsigned items = 0;
    int preselected = -2;
    bool centred = false;

private:
    const wx::PictureFrame& m_frame;
    int m_entry;
    std::string m_screenshot;
    int m_seen = 0;
    bool m_clicked = false;
};

TEST(RandomMapOnScreen, EachRegionAfterItsDialogAndADragAlongASlider)
{
    wx::WxServices services(VL_DATA_DIR, "Velmora");
    services.dialogs.SetTemplateFolder(fs::path(VELMORA_RESOURCE_DIR) / "dialogs");
    audio::NullAudioDevice device;
    audio::StreamPlayer player(device, services.dispatcher);
    LauncherShell shell(services, player);
    shell.RegisterScreen(LauncherShell::kMainMenu, std::make_unique<MenuScreen>());
    auto made = std::make_unique<RandomMapScreen>(shell);
    RandomMapScreen& screen = *made;
    shell.RegisterScreen(RandomMapScreen::kId, std::move(made));
    shell.Start("-i");
    ASSERT_TRUE(launcher_dialogs::WaitForWindowManager());

    auto* frame = new wx::PictureFrame(shell, services, { LauncherShell::kWidth, LauncherShell::kHeight });
    ASSERT_TRUE(frame->CreateFrame("Brindlewick"));
    wxTheApp->SetTopWindow(frame);
    frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    PumpFor(300);
    ASSERT_EQ(frame->CurrentLayout().factor, 2);
    ASSERT_EQ(frame->CurrentLayout().origin, (Point { 0, 32 }));

    struct Case {
        int entry;
        const char* backdrop;
        const char* screenshot;
        const char* dialogShot;
        Point slider; // a terrain slider of the region
    };
    for (const Case c : { Case { 0, "Nwe-MapEdit.bmp", "random-map-nwe.png", "region-dialog.png", { 356, 426 } },
             { 1, "Med-MapEdit.bmp", "random-map-med.png", "", { 356, 426 } },
             { 2, "Des-MapEdit.bmp", "random-map-des.png", "", { 190, 451 } } }) {
        SCOPED_TRACE(c.backdrop);
        RegionDialogDriver driver(*frame, c.entry, c.dialogShot);
        driver.Start(100);
        shell.RequestScreen(RandomMapScreen::kId);
        ASSERT_TRUE(PumpUntil([&] { return shell.CurrentScreen() == RandomMapScreen::kId; }, 3000));
        ASSERT_TRUE(PumpUntil([&] { return !screen.IsRegionDialogOpen(); }, 8000)) << "the dialog was not answered";
        driver.Stop();
        EXPECT_EQ(driver.items, 3u);
        EXPECT_EQ(driver.preselected, 0);
        EXPECT_TRUE(driver.centred);
        EXPECT_EQ(screen.Region(), c.entry);
        PumpFor(400);

        const Image16 backdrop(services, c.backdrop);
        const Image16& font = shell.Font().Sheet();
        auto grab = wx::ScreenGrab::Grab({ 0, 0, 1280, 1024 });
        ASSERT_TRUE(grab);
        const wxPoint title = OnScreen(300, 80);
        EXPECT_EQ(grab->GetPixel(title.x, title.y), backdrop.Surface().GetPixel(300, 80)) << "the region's backdrop";
        const wxPoint empty = OnScreen(c.slider.x + 100, c.slider.y + 4);
        EXPECT_EQ(grab->GetPixel(empty.x, empty.y), kSliderBack);

        // A drag with the real pointer: pressed near the left end, moved to
        // two thirds along; the bar follows at the next tick.
        wxUIActionSimulator input;
        const wxPoint from = OnScreen(c.slider.x + 6, c.slider.y + 4);
        const wxPoint to = OnScreen(c.slider.x + 100, c.slider.y + 4);
        input.MouseMove(from.x, from.y);
        PumpFor(50);
        input.MouseDown();
        PumpFor(100);
        input.MouseMove(to.x, to.y);
        PumpFor(1300);
        input.MouseUp();
        PumpFor(200);
        grab = wx::ScreenGrab::Grab({ 0, 0, 1280, 1024 });
        ASSERT_TRUE(grab);
        const wxPoint along = OnScreen(c.slider.x + 90, c.slider.y + 4);
        const wxPoint past = OnScreen(c.slider.x + 110, c.slider.y + 4);
        EXPECT_EQ(grab->GetPixel(along.x, along.y), kSliderBar) << "the bar reached the pointer";
        EXPECT_EQ(grab->GetPixel(past.x, past.y), kSliderBack) << "and stopped there";
        ExpectLabelsAndValuesReadable(*grab, backdrop, font, screen, c.entry);
        Screenshot(c.screenshot);
        if (c.entry == 0) {
            // A quick drag along another bar, released at its right end with
            // no rest: pressed at its left end, two moves, released.
            const Point bar { 22, 225 }; // hills
            const Slider* hills = screen.TerrainSlider(&RandomMap::m_mapHills);
            ASSERT_NE(hills, nullptr);
            const wxPoint start = OnScreen(bar.x + 2, bar.y + 4);
            const wxPoint end = OnScreen(bar.x + kTerrainSliderWidth, bar.y + 4);
            input.MouseMove(start.x, start.y);
            ASSERT_TRUE(PumpUntil([&] { return wxGetMousePosition() == start; }, 2000));
            input.MouseDown();
            ASSERT_TRUE(PumpUntil([&] { return hills->Value() == 1; }, 2000)) << "the press sets the bar";
            input.MouseMove((start.x + end.x) / 2, end.y);
            input.MouseMove(end.x, end.y);
            input.MouseUp();
            ASSERT_TRUE(PumpUntil([&] { return hills->Value() == 100; }, 3000)) << "value " << hills->Value();
            PumpFor(100);
            grab = wx::ScreenGrab::Grab({ 0, 0, 1280, 1024 });
            ASSERT_TRUE(grab);
            const wxPoint last = OnScreen(bar.x + kTerrainSliderWidth - 1, bar.y + 4);
            EXPECT_EQ(grab->GetPixel(last.x, last.y), kSliderBar) << "the bar drawn to its end";
            Screenshot("velmora-bar-dragged.png");
        }
        if (c.entry == 2)
            Screenshot("velmora-random-map.png");
        if (c.entry == 0)
            Screenshot("launcher-random-map.png");

        // Back to the menu with a real click.
        input.MouseMove(OnScreen(440, 30).x, OnScreen(440, 30).y);
        PumpFor(50);
        input.MouseClick();
        ASSERT_TRUE(PumpUntil([&] { return shell.CurrentScreen() == LauncherShell::kMainMenu; }, 3000));
    }
    frame->wxFrame::Close();
    PumpFor(100);
}

} // namespace
