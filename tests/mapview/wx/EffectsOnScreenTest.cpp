// The effect sequences on the real host in the normal 3D view: every wait
// of a sequence grabs the screen, which must show the frame just presented
// (each present is on screen before the next), then runs the event loop a
// moment; a click made while a sequence runs is taken there and held, and
// reaches the frame's callback once, after it.

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/Png.h"
#include "platform/wx/App.h"
#include "platform/wx/ScreenGrab.h"
#include "platform/wx/WindowHost.h"
#include "platform/wx/WxServices.h"
#include "tests/FunctionCallback.h"
#include "tests/mapview/wx/Pump.h"
#include "tools/render/HeadlessMap.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

// Virtual time whose every sleep runs the test's hook first.
class GrabbingClock final : public Clock {
public:
    std::int64_t NowMs() const override { return m_now; }
    void SleepMs(int ms) override
    {
        if (onSleep)
            onSleep();
        m_now += ms > 0 ? ms : 0;
    }
    std::int64_t WallSeconds() const override { return 1'000'000'000; }
    std::function<void()> onSleep;

private:
    std::int64_t m_now = 0;
};

class EffectsOnScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_source.ReadBattle(fs::path(VL_DATA_DIR) / "demo.scn", error)) << error;
        m_services.assets.SetReporter([](const std::string&, const std::string&) {});
        m_frame = new wxFrame(nullptr, wxID_ANY, "effects", wxPoint(20, 20), wxSize(840, 660));
        m_host = new wx::WindowHost(m_view, m_withClock);
        ASSERT_TRUE(m_host->CreateHost(m_frame, wxPoint(0, 0), wxSize(800, 600)));
        m_view.SetMap(&m_source.Game().m_map);
        m_frame->Show();
        ASSERT_TRUE(PumpUntil([&] { return m_host->IsShownOnScreen(); }));
        PumpFor(300);
        ShowBattle(m_view, m_source.Game(), 0, false, { 17, 12 });
        PumpFor(100);
        m_host->Update();
        m_view.SetCallback(CMouseView::kLeftDown, MakeFunctionCallback([this] { ++m_leftDowns; }));
        m_hold.SetWait([this](int ms) {
            m_clock.SleepMs(ms);
            return m_base.pump.WaitFor(kLoopMs);
        });
    }
    void TearDown() override
    {
        m_clock.onSleep = nullptr;
        if (m_frame)
            m_frame->Destroy();
        wx::ToolkitSession::ProcessPending();
    }

    Rect ClientOnScreen() const { return Rect::FromPointSize(m_host->ClientToScreen({ 0, 0 }), m_host->ClientSize()); }
    // Probes of the client on a grid where the screen differs from the back
    // buffer; -1 when the screen cannot be read.
    int Differing(const gfx::Surface& shown) const
    {
        const Size client = m_host->ClientSize();
        int differing = 0;
        for (int j = 0; j <= 24; ++j)
            for (int i = 0; i <= 24; ++i) {
                const int x = std::min(i * client.width / 24, client.width - 1);
                const int y = std::min(j * client.height / 24, client.height - 1);
                differing += !gfx::SameColour(shown.GetPixel(x, y), m_view.BackBuffer().GetPixel(x, y));
            }
        return differing;
    }
    // Plays a sequence; at each wait grabs the client and compares it with
    // the back buffer, clicks once at `click` at the first wait, and keeps
    // the grab of wait `shot` as a screenshot.
    void Play(const std::function<void()>& sequence, Point click, int shot, const std::string& name)
    {
        int sleeps = 0;
        int grabFailures = 0;
        std::vector<int> differing;
        const bool hasDir = std::getenv("VL_SCREENSHOT_DIR") != nullptr;
        m_clock.onSleep = [&] {
            const auto shown = wx::ScreenGrab::Grab(ClientOnScreen());
            if (!shown) {
                ++grabFailures;
                return;
            }
            differing.push_back(Differing(*shown));
            if (sleeps == 0) {
                m_input.MouseMove(click.x, click.y);
                m_input.MouseClick(wxMOUSE_BTN_LEFT);
            }
            if (sleeps == shot && hasDir) {
                EXPECT_TRUE(gfx::WritePngFile(fs::path(std::getenv("VL_SCREENSHOT_DIR")) / name, *shown));
            }
            EXPECT_EQ(m_leftDowns, 0) << "a click was dispatched inside the sequence";
            ++sleeps;
        };
        sequence();
        m_clock.onSleep = nullptr;
        EXPECT_EQ(grabFailures, 0);
        ASSERT_GT(sleeps, shot);
        for (std::size_t i = 0; i < differing.size(); ++i)
            EXPECT_EQ(differing[i], 0) << "sleep " << i << ": the screen is not the frame just presented";
        EXPECT_EQ(m_leftDowns, 0);
        EXPECT_TRUE(PumpUntil([&] { return m_leftDowns >= 1; }));
        PumpFor(200);
        EXPECT_EQ(m_leftDowns, 1);
    }
    Point ScreenOfHex(int x, int y) const
    {
        const HexPos v = m_view.RotateHex(x, y);
        const Point c = m_view.Geometry().GetHexCentre(v.column, v.row);
        const Point o = m_view.ScrollOrigin();
        return m_host->ClientToScreen({ c.x - o.x, c.y - o.y });
    }

    HeadlessMap m_source { fs::path(VL_DATA_DIR), fs::path(VL_DATA_DIR), { 800, 600 } };
    wx::WxServices m_services { fs::absolute(VL_DATA_DIR) };
    GrabbingClock m_clock;
    Services& m_base = m_services.Get();
    // The sequences' waits: on virtual time, grabbing, with a moment of the
    // real loop.
    InputHold m_hold { m_clock, m_base.dispatcher, m_base.keys };
    Services m_withClock { m_clock, m_base.timers, m_base.dispatcher, m_base.pump, m_base.keys, m_base.cursors,
        m_base.screen, m_base.assets, m_base.profile, m_base.processes, m_base.boxes, m_base.fileDialogs,
        m_base.dialogs, m_base.windows, m_base.help, m_base.audio, m_base.network, m_hold };
    CMapView m_view { &m_source.Game() };
    wxFrame* m_frame = nullptr;
    wx::WindowHost* m_host = nullptr;
    wxUIActionSimulator m_input;
    int m_leftDowns = 0;
    static constexpr int kLoopMs = 20;
};

TEST_F(EffectsOnScreenTest, EffectRowFramesAreOnScreenAtEachSleepAndAClickWaitsForTheEnd)
{
    Play([&] { m_view.PlayBombExplosion(17, 12); }, ScreenOfHex(15, 11), 5, "mapview-effect-row.png");
}

TEST_F(EffectsOnScreenTest, AirStrikeFramesAreOnScreenAtEachSleepAndAClickWaitsForTheEnd)
{
    const PlatoonType* aircraft = nullptr;
    for (int i = 0; const PlatoonType* t = m_source.Game().m_platoonTypes.GetAt(i); ++i)
        if (t->IsCategoryFive() && !aircraft)
            aircraft = t;
    ASSERT_NE(aircraft, nullptr);
    Play([&] { m_view.AnimateAirStrike(aircraft, 17, 12); }, ScreenOfHex(15, 11), 40, "mapview-air-strike.png");
}

} // namespace
