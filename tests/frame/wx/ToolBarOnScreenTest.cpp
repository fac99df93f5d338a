// Both tool-bar bitmaps on the virtual display, each on the button set it is
// drawn for: every button shows its own cell of the bitmap (the pressed row
// while checked or held down), a held button shows pressed and runs its
// command when released, and the two bars are kept as a screenshot.

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "frame/GameFrame.h"
#include "frame/GameToolBar.h"
#include "platform/gfx/Bmp.h"
#include "platform/wx/App.h"
#include "platform/wx/ScreenGrab.h"
#include "platform/wx/WindowHost.h"
#include "platform/wx/WxServices.h"
#include "tests/mapview/wx/Pump.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

class ToolBarOnScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "tool bars", wxPoint(20, 20), wxSize(720, 110));
        // The small screens' set on bitmap 1, the middle set on bitmap 2.
        const int widths[2] = { 640, 800 };
        for (int i = 0; i < 2; ++i) {
            CGameToolBar& bar = m_bars[i];
            bar.SetPicture(i == 0 ? "toolbar1.bmp" : "toolbar2.bmp");
            bar.SetButtonSet(CGameFrame::ToolBarButtons(widths[i]));
            bar.SetCallbacks(
                [](int id) {
                    ui::CmdUI state;
                    state.id = id;
                    state.checked = id == 1601 || id == 706;
                    return state;
                },
                [this](int id) { m_run.push_back(id); }, nullptr);
            m_hosts[i] = new wx::WindowHost(bar, m_services);
            ASSERT_TRUE(m_hosts[i]->CreateHost(m_frame, wxPoint(4, 4 + 40 * i), wxSize(700, 28)));
        }
        m_frame->Show();
        ASSERT_TRUE(PumpUntil([&] { return m_hosts[1]->IsShownOnScreen(); }));
        PumpFor(300);
        for (CGameToolBar& bar : m_bars)
            bar.UpdateButtons(true);
        PumpFor(100);
    }
    void TearDown() override
    {
        if (m_frame)
            m_frame->Destroy();
        wx::ToolkitSession::ProcessPending();
    }

    // Buttons whose place on the screen differs from their bitmap cell (row
    // 1 for the pressed ones); -1 when the screen cannot be read.
    int ButtonsDifferingFromTheirCells(int i, int pressedId)
    {
        m_hosts[i]->Update();
        PumpFor(50);
        const CGameToolBar& bar = m_bars[i];
        const auto shown = wx::ScreenGrab::Grab(Rect::FromPointSize(m_hosts[i]->ClientToScreen({ 0, 0 }), { 700, 28 }));
        gfx::Surface bitmap;
        if (!shown
            || gfx::ReadBmpFile(fs::path(VL_DATA_DIR) / (i == 0 ? "toolbar1.bmp" : "toolbar2.bmp"), bitmap)
                != gfx::BmpError::None)
            return -1;
        const Size size = bar.ButtonSize();
        int differing = 0;
        for (const CGameToolBar::Button& button : bar.Buttons()) {
            if (!button.id)
                continue;
            const bool down = button.id == pressedId || button.id == 1601 || button.id == 706;
            bool same = true;
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x) {
                    // The bitmap's corner is its transparent key.
                    if (button.image == 0 && x == 0 && y == 0 && !down)
                        continue;
                    same &= shown->GetPixel(button.place.left + x, button.place.top + y)
                        == bitmap.GetPixel(button.image * size.width + x, (down ? size.height : 0) + y);
                }
            differing += same ? 0 : 1;
        }
        return differing;
    }

    wx::WxServices m_services { fs::absolute(VL_DATA_DIR) };
    CGameToolBar m_bars[2];
    wx::WindowHost* m_hosts[2] = { nullptr, nullptr };
    wxFrame* m_frame = nullptr;
    wxUIActionSimulator m_input;
    std::vector<int> m_run;
};

TEST_F(ToolBarOnScreenTest, EveryButtonShowsItsOwnCellAndAHeldOnePressed)
{
    ASSERT_EQ(m_bars[0].ButtonSize(), (Size { 30, 28 }));
    ASSERT_EQ(m_bars[1].ButtonSize(), (Size { 30, 28 }));
    EXPECT_EQ(ButtonsDifferingFromTheirCells(0, 0), 0);
    EXPECT_EQ(ButtonsDifferingFromTheirCells(1, 0), 0);

    // Load/Unload of the wide set held down by the pointer.
    const CGameToolBar::Button* load = nullptr;
    for (const CGameToolBar::Button& button : m_bars[1].Buttons())
        if (button.id == 303)
            load = &button;
    ASSERT_NE(load, nullptr);
    const Point centre = m_hosts[1]->ClientToScreen(
        { load->place.left + load->place.Width() / 2, load->place.top + load->place.Height() / 2 });
    m_input.MouseMove(centre.x, centre.y);
    PumpFor(50);
    m_input.MouseDown(wxMOUSE_BTN_LEFT);
    PumpFor(100);
    EXPECT_EQ(ButtonsDifferingFromTheirCells(1, 303), 0);
    if (const char* dir = std::getenv("VL_SCREENSHOT_DIR")) {
        const Point corner = m_hosts[0]->ClientToScreen({ 0, 0 });
        EXPECT_TRUE(wx::ScreenGrab::SavePng(
            Rect::FromPointSize({ corner.x - 4, corner.y - 4 }, { 708, 76 }), fs::path(dir) / "vl-toolbar.png"));
    }
    m_input.MouseUp(wxMOUSE_BTN_LEFT);
    ASSERT_TRUE(PumpUntil([&] { return !m_run.empty(); }));
    EXPECT_EQ(m_run, std::vector<int> { 303 });
    EXPECT_EQ(ButtonsDifferingFromTheirCells(1, 0), 0);
}

} // namespace
