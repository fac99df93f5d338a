/*
 * Tests WindowHost inside a real toolkit frame. The fixture builds a frame holding one host child
 * of 320x200 at the client origin, shows it, and pumps events until it is on screen. Each test
 * then drives the host directly, through synthetic scroll events, simulated X input or the
 * services' timers, dispatcher, pump and window factory. It checks what the Logic window recorded
 * or what a screen grab of the client shows. TearDown destroys the frame and runs one more pass of
 * pending events.
 */
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/gfx/Surface.h"
#include "platform/window/BlockingPresentScope.h"
#include "platform/window/Window.h"
#include "platform/wx/App.h"
#include "platform/wx/ScreenGrab.h"
#include "platform/wx/WindowHost.h"
#include "platform/wx/WxServices.h"
#include "tests/platform/wx/ToolkitTestSupport.h"

using namespace platform;
using namespace platform::wx;

namespace {

// Records every callback in arrival order so tests can check counts and sequences; pointer moves
// are dropped so that only presses and releases land in mice.
class Logic : public Window {
public:
    void OnTimer(int id) override
    {
        timers.push_back(id);
        // Timer 1 stops itself from inside its own handler, so
        // TimersAndPostedTasksRunOnTheGuiThread expects exactly one entry for id 1.
        if (id == 1)
            Host()->GetServices().timers.Stop(*this, 1); // a handler stops its own timer
    }
    void OnScroll(Axis axis, ScrollCode code, int position) override { scrolls.push_back({ axis, code, position }); }
    void OnSize(Size client) override { sizes.push_back(client); }
    void OnMouse(const MouseEvent& event) override
    {
        if (event.kind != MouseKind::Move)
            mice.push_back(event);
    }
    void OnKey(const KeyEvent& event) override { keys.push_back(event); }

    struct Scroll {
        Axis axis;
        ScrollCode code;
        int position;
    };
    std::vector<int> timers;
    std::vector<Scroll> scrolls;
    std::vector<Size> sizes;
    std::vector<MouseEvent> mice;
    std::vector<KeyEvent> keys;
};

using platform::wx::testing::PumpUntil;

// Unlike PumpUntil, this has no condition: it keeps processing events for the whole span, sleeping
// 5 ms between passes, for when there is nothing to poll.
void PumpFor(int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        ToolkitSession::ProcessPending();
        wxMilliSleep(5);
    }
}

class WindowHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "gui test", wxPoint(40, 40), wxSize(400, 300));
        m_host = new WindowHost(m_logic, m_services);
        // Rect values elsewhere are left, top, right, bottom, but CreateHost takes a point and a
        // size: here 320x200 at the frame's client origin.
        ASSERT_TRUE(m_host->CreateHost(m_frame, wxPoint(0, 0), wxSize(320, 200)));
        m_frame->Show();
        // PumpUntil gives up after its default of five seconds, which fails SetUp.
        ASSERT_TRUE(PumpUntil([&] { return m_host->IsShownOnScreen(); }));
        // Let the server map and expose it (no window manager under Xvfb).
        PumpFor(300);
    }
    void TearDown() override
    {
        if (m_frame)
            m_frame->Destroy();
        // The pass after Destroy lets the toolkit finish tearing the frame down before the next
        // test builds its own.
        ToolkitSession::ProcessPending();
    }

    // The client area on screen.
    gfx::Surface GrabClient()
    {
        const Size client = m_host->ClientSize();
        const Point at = m_host->ClientToScreen({ 0, 0 });
        // The client rectangle is converted to screen coordinates, since the grab reads the screen
        // and not the window.
        auto grab = ScreenGrab::Grab(Rect::FromPointSize(at, client));
        // A failed grab gives a default-constructed Surface, so the size assertion in the callers
        // fails rather than the test stopping on a missing value.
        return grab ? *grab : gfx::Surface();
    }

    WxServices m_services;
    Logic m_logic;
    wxFrame* m_frame = nullptr;
    WindowHost* m_host = nullptr;
};

TEST_F(WindowHostTest, PresentsShowOnScreenAfterUpdate)
{
    const Size client = m_host->ClientSize();
    ASSERT_GT(client.width, 100);
    // The back buffer is 50 pixels larger each way than the client, and the dirty rectangle below
    // reaches far beyond both. Present must clip to what exists: the yellow block spans x 10..59
    // and y 10..39, so (30,20) is yellow, (80,60) is blue, and the far client corner is blue.
    gfx::Surface back(client.width + 50, client.height + 50, gfx::Rgb(20, 120, 220));
    back.Fill({ 10, 10, 60, 40 }, gfx::Rgb(250, 200, 0));
    m_host->Present(back, { -20, -20, 5000, 5000 });
    // Update forces the pending paint before the grab reads the screen.
    m_host->Update();
    const gfx::Surface shown = GrabClient();
    ASSERT_EQ(shown.GetSize(), client);
    EXPECT_EQ(shown.GetPixel(30, 20), gfx::Rgb(250, 200, 0));
    EXPECT_EQ(shown.GetPixel(80, 60), gfx::Rgb(20, 120, 220));
    EXPECT_EQ(shown.GetPixel(client.width - 1, client.height - 1), gfx::Rgb(20, 120, 220));
    // Saves a picture of the client only when VL_SCREENSHOT_DIR is set.
    if (const char* dir = std::getenv("VL_SCREENSHOT_DIR"))
        ScreenGrab::SavePng(Rect::FromPointSize(m_host->ClientToScreen({ 0, 0 }), client),
            std::filesystem::path(dir) / "platform-window-host.png");
}

// Effects present and sleep without returning to the loop: inside the
// scope each present is on screen before the next.
TEST_F(WindowHostTest, BlockingPresentsAreOnScreenWithoutTheLoop)
{
    const Size client = m_host->ClientSize();
    gfx::Surface back(client.width, client.height);
    // Inside the scope nothing pumps or calls Update, so each grab straight after Present must
    // already show that colour at the client's centre.
    BlockingPresentScope scope(*m_host);
    for (gfx::Pixel colour : { gfx::Rgb(255, 0, 0), gfx::Rgb(0, 255, 0), gfx::Rgb(0, 0, 255) }) {
        back.Fill(colour);
        m_host->Present(back, back.Bounds());
        EXPECT_EQ(GrabClient().GetPixel(client.width / 2, client.height / 2), colour);
    }
}

TEST_F(WindowHostTest, ScrollingMovesTheFrontPicture)
{
    const Size client = m_host->ClientSize();
    gfx::Surface back(client.width, client.height, 0);
    // White square at x and y 40..49. Scrolling by (-20,-10) moves it to x 20..29 and y 30..39, so
    // (25,35) turns white and (45,45), once inside the square, is black.
    back.Fill({ 40, 40, 50, 50 }, gfx::Rgb(255, 255, 255));
    m_host->Present(back, back.Bounds());
    m_host->ScrollClient(-20, -10);
    m_host->Update();
    const gfx::Surface shown = GrabClient();
    EXPECT_EQ(shown.GetPixel(25, 35), gfx::Rgb(255, 255, 255));
    EXPECT_EQ(shown.GetPixel(45, 45), 0u);
}

TEST_F(WindowHostTest, ScrollBarsTakePositionsUpToTheirMaximum)
{
    // Arguments are axis, maximum, position and shown. A maximum of 40 gives a toolkit range of
    // 41, positions 0..40, and a position equal to the maximum (7 of 7) is kept.
    m_host->SetScrollBar(Axis::Horizontal, 40, 12, true);
    m_host->SetScrollBar(Axis::Vertical, 7, 7, true);
    EXPECT_EQ(m_host->GetScrollRange(wxHORIZONTAL), 41);
    EXPECT_EQ(m_host->GetScrollPos(wxHORIZONTAL), 12);
    EXPECT_EQ(m_host->GetScrollPos(wxVERTICAL), 7);
    // A hidden bar is left with a range of at most one.
    m_host->SetScrollBar(Axis::Vertical, 7, 0, false);
    EXPECT_LE(m_host->GetScrollRange(wxVERTICAL), 1);
}

TEST_F(WindowHostTest, ScrollBarEventsReachTheLogic)
{
    struct Case {
        wxEventType type;
        int orientation;
        ScrollCode code;
    };
    const Case cases[] = {
        { wxEVT_SCROLLWIN_LINEUP, wxVERTICAL, ScrollCode::LineUp },
        { wxEVT_SCROLLWIN_LINEDOWN, wxHORIZONTAL, ScrollCode::LineDown },
        { wxEVT_SCROLLWIN_PAGEUP, wxVERTICAL, ScrollCode::PageUp },
        { wxEVT_SCROLLWIN_PAGEDOWN, wxVERTICAL, ScrollCode::PageDown },
        { wxEVT_SCROLLWIN_THUMBTRACK, wxHORIZONTAL, ScrollCode::ThumbTrack },
        { wxEVT_SCROLLWIN_TOP, wxVERTICAL, ScrollCode::Top },
        { wxEVT_SCROLLWIN_BOTTOM, wxVERTICAL, ScrollCode::Bottom },
    };
    for (const Case& c : cases) {
        m_logic.scrolls.clear();
        // Each toolkit scroll type must give exactly one callback with its own code, the event's
        // position of 9 and the axis matching the orientation.
        wxScrollWinEvent event(c.type, 9, c.orientation);
        event.SetEventObject(m_host);
        m_host->GetEventHandler()->ProcessEvent(event);
        ASSERT_EQ(m_logic.scrolls.size(), 1u);
        EXPECT_EQ(m_logic.scrolls[0].code, c.code);
        EXPECT_EQ(m_logic.scrolls[0].axis, c.orientation == wxHORIZONTAL ? Axis::Horizontal : Axis::Vertical);
        EXPECT_EQ(m_logic.scrolls[0].position, 9);
    }
    // A released thumb gives its position, then the end of the scroll.
    m_logic.scrolls.clear();
    // A thumb release gives two callbacks, ThumbPosition then EndScroll.
    wxScrollWinEvent release(wxEVT_SCROLLWIN_THUMBRELEASE, 4, wxVERTICAL);
    m_host->GetEventHandler()->ProcessEvent(release);
    ASSERT_EQ(m_logic.scrolls.size(), 2u);
    EXPECT_EQ(m_logic.scrolls[0].code, ScrollCode::ThumbPosition);
    EXPECT_EQ(m_logic.scrolls[1].code, ScrollCode::EndScroll);
}

TEST_F(WindowHostTest, TimersAndPostedTasksRunOnTheGuiThread)
{
    // Timer 1 fires every 10 ms and timer 2 every 15 ms. Timer 1 stops itself after its first
    // tick, so the third entry must come from timer 2.
    m_services.timers.Start(m_logic, 1, 10);
    m_services.timers.Start(m_logic, 2, 15);
    EXPECT_TRUE(PumpUntil([&] { return m_logic.timers.size() >= 3; }));
    EXPECT_EQ(std::count(m_logic.timers.begin(), m_logic.timers.end(), 1), 1);
    EXPECT_FALSE(m_services.timers.IsRunning(m_logic, 1));
    // Timer 2 is stopped so it does not keep firing into the logic after the test.
    m_services.timers.Stop(m_logic, 2);

    std::atomic<int> ran { 0 };
    const auto gui = std::this_thread::get_id();
    bool onGui = false;
    // The worker only posts. Joining it before pumping makes sure the task is queued, and the task
    // reports whether it ran on the thread that runs the test.
    std::thread worker([&] {
        m_services.dispatcher.Post([&] {
            onGui = std::this_thread::get_id() == gui;
            ++ran;
        });
    });
    worker.join();
    EXPECT_TRUE(PumpUntil([&] { return ran.load() == 1; }));
    EXPECT_TRUE(onGui);
}

// Real input through the X server's test extension.
TEST_F(WindowHostTest, ClicksAndKeysReachTheLogicInClientCoordinates)
{
    wxUIActionSimulator input;
    const Point at = m_host->ClientToScreen({ 50, 40 });
    input.MouseMove(at.x, at.y);
    // The short pump lets the move arrive before the click, so the press lands at client (50,40).
    PumpFor(50);
    input.MouseClick(wxMOUSE_BTN_LEFT);
    ASSERT_TRUE(PumpUntil([&] { return m_logic.mice.size() >= 2; }));
    EXPECT_EQ(m_logic.mice[0].kind, MouseKind::LeftDown);
    EXPECT_EQ(m_logic.mice[0].point, (Point { 50, 40 }));
    EXPECT_EQ(m_logic.mice[0].buttons, unsigned(kMouseLeft));
    EXPECT_EQ(m_logic.mice[1].kind, MouseKind::LeftUp);

    input.KeyDown(WXK_LEFT);
    input.KeyUp(WXK_LEFT);
    // The wait is on any key release, not on a count, since other key events may come with the two
    // sent.
    ASSERT_TRUE(PumpUntil([&] {
        return std::any_of(
            m_logic.keys.begin(), m_logic.keys.end(), [](const KeyEvent& key) { return key.kind == KeyKind::Up; });
    }));
    EXPECT_EQ(m_logic.keys.front().kind, KeyKind::Down);
    EXPECT_EQ(m_logic.keys.front().key, kKeyLeft);
    EXPECT_FALSE(m_logic.keys.front().repeat);
}

TEST_F(WindowHostTest, CursorKindsAndSizes)
{
    m_host->SetCursorKind(kCursorCross);
    EXPECT_EQ(m_host->CursorKind(), kCursorCross);
    m_host->SetCursorKind(kCursorHand);
    EXPECT_EQ(m_host->CursorKind(), kCursorHand);
    // The frame's one child fills its client: the logic heard of the new size.
    ASSERT_FALSE(m_logic.sizes.empty());
    // The first size is the one the host was created with; the last follows the frame's layout,
    // which stretches its lone child over the client.
    EXPECT_EQ(m_logic.sizes.front(), (Size { 320, 200 }));
    EXPECT_EQ(m_logic.sizes.back(), m_host->ClientSize());
    m_host->SetSize(wxSize(200, 150));
    // This wait's result is not checked; the expectations after it report a size that never
    // arrived.
    PumpUntil([&] { return m_logic.sizes.back() == m_host->ClientSize(); });
    EXPECT_EQ(m_logic.sizes.back(), m_host->ClientSize());
    // The front picture is resized along with the client.
    EXPECT_EQ(m_host->Front().GetSize(), m_host->ClientSize());
    EXPECT_FALSE(m_host->IsParentMinimised());
    EXPECT_EQ(m_services.screen.Depth(), 24);
}

} // namespace

namespace {

class Child : public Window {
public:
    // A negative return refuses creation, which makes CreateChild return false and leave the child
    // without a host.
    int OnCreate() override { return refuse ? -1 : 0; }
    void OnDestroy() override { ++destroyed; }
    bool refuse = false;
    int destroyed = 0;
};

// Children through the services' factory lie inside their parent's host.
TEST_F(WindowHostTest, FactoryChildrenLieInTheirParent)
{
    Child child;
    Child refusing;
    refusing.refuse = true;
    WindowFactory& windows = m_services.Get().windows;
    // The rectangle 30,20,130,80 gives a child at (30,20) in its parent's client, 100 wide and 60
    // high.
    ASSERT_TRUE(windows.CreateChild(m_logic, child, { { 30, 20, 130, 80 }, true }));
    WindowHost* host = m_services.windows.ChildHost(child);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GetParent(), m_host);
    EXPECT_EQ(child.Host()->ClientToScreen({ 0, 0 }), m_host->ClientToScreen({ 30, 20 }));
    EXPECT_EQ(child.Host()->ClientSize(), (Size { 100, 60 }));
    EXPECT_FALSE(windows.CreateChild(m_logic, refusing, { { 0, 0, 10, 10 }, true }));
    EXPECT_EQ(refusing.Host(), nullptr);
    // Placing with false hides the host and also applies the new size of 40x30.
    windows.PlaceChild(child, { 0, 0, 40, 30 }, false);
    EXPECT_FALSE(host->IsShown());
    EXPECT_EQ(child.Host()->ClientSize(), (Size { 40, 30 }));
    // Destroying calls OnDestroy exactly once and clears both the child's host and the factory's
    // record of it.
    windows.DestroyChild(child);
    EXPECT_EQ(child.destroyed, 1);
    EXPECT_EQ(child.Host(), nullptr);
    EXPECT_EQ(m_services.windows.ChildHost(child), nullptr);
}

// The pump and the waits dispatch posted tasks as they come; a task that
// interrupts (a close asked for) ends the wait at once, and an interrupted
// wait does not start.
TEST_F(WindowHostTest, PumpAndWaitsDispatch)
{
    int ran = 0;
    m_services.dispatcher.Post([&] { ++ran; });
    // PumpPending runs an already posted task before it returns.
    m_services.pump.PumpPending();
    EXPECT_EQ(ran, 1);
    m_services.dispatcher.Post([&] { ++ran; });
    EXPECT_TRUE(m_services.pump.WaitFor(30));
    EXPECT_EQ(ran, 2);
    // The interrupting task makes the 5 s wait return false well inside 2 s. The flag stays set,
    // so the next wait fails at once until it is cleared.
    m_services.dispatcher.Post([&] { m_services.pump.SetInterrupted(true); });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(m_services.pump.WaitFor(5000));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(m_services.pump.WaitFor(5000));
    m_services.pump.SetInterrupted(false);
}

} // namespace
