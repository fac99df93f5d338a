// Input held while a picture plays: a window's clicks, keys, scrolls and
// sizes wait in the order they came, each under the modifier keys it came
// with, a run of pointer moves as its last; a timer's tick is skipped; what
// a window kept goes with it; the release comes once the outermost hold
// ended, and a wait runs the loop (here the headless pump's) with the input
// held.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/HeadlessServices.h"
#include "platform/testing/HeadlessWindowHost.h"
#include "platform/window/Window.h"

using namespace platform;
using namespace platform::testing;

namespace {

class InputLog : public Window {
public:
    explicit InputLog(std::vector<std::string>& log)
        : m_log(log)
    {
    }
    void OnSize(Size client) override { Add("size " + std::to_string(client.width)); }
    void OnTimer(int id) override { Add("timer " + std::to_string(id)); }
    void OnMouse(const MouseEvent& event) override
    {
        Add("mouse " + std::to_string(static_cast<int>(event.kind)) + " at " + std::to_string(event.point.x));
    }
    void OnKey(const KeyEvent& event) override { Add("key " + std::to_string(event.key)); }
    void OnScroll(Axis, ScrollCode, int position) override { Add("scroll " + std::to_string(position)); }

private:
    void Add(std::string what)
    {
        const Modifiers keys = Host()->GetServices().keys.Current();
        m_log.push_back(std::move(what) + (keys.ctrl ? " ctrl" : "") + (keys.shift ? " shift" : ""));
    }
    std::vector<std::string>& m_log;
};

MouseEvent Mouse(MouseKind kind, int x)
{
    MouseEvent event;
    event.kind = kind;
    event.point = { x, 5 };
    return event;
}

TEST(InputHold, KeptInOrderUnderTheirKeysMovesAsTheirLastTimerTicksSkippedReleasedOnceAtTheEnd)
{
    HeadlessServices services;
    std::vector<std::string> log;
    InputLog first(log);
    InputLog second(log);
    HeadlessWindowHost firstHost(first, services, { 100, 100 });
    HeadlessWindowHost secondHost(second, services, { 100, 100 });
    ASSERT_TRUE(firstHost.Create());
    ASSERT_TRUE(secondHost.Create());
    log.clear();
    int releases = 0;
    services.inputHold.SetRelease(&log, [&](std::function<void()> replay) {
        ++releases;
        services.dispatcher.Post(std::move(replay));
    });
    services.timers.Start(first, 7, 30);

    {
        InputHoldScope outer(services.inputHold);
        services.pump.DuringNextWait([&] {
            services.keys.Set({ true, false, false });
            firstHost.SendMouse(Mouse(MouseKind::LeftDown, 10));
            services.keys.Set({});
            firstHost.SendMouse(Mouse(MouseKind::Move, 11));
            firstHost.SendMouse(Mouse(MouseKind::Move, 12));
            KeyEvent key;
            key.key = 'A';
            secondHost.SendKey(key);
            firstHost.SendMouse(Mouse(MouseKind::Move, 13));
            firstHost.Resize({ 80, 80 });
            firstHost.Resize({ 90, 90 });
            secondHost.SendScroll(Axis::Vertical, ScrollCode::LineDown, 4);
        });
        {
            InputHoldScope inner(services.inputHold);
            // The loop runs: the input comes, the timer falls due twice.
            EXPECT_TRUE(services.inputHold.WaitFor(100));
        }
        EXPECT_EQ(releases, 0) << "released inside the outer hold";
        EXPECT_TRUE(log.empty()) << log.front();
        EXPECT_EQ(services.clock.NowMs(), 100);
    }
    EXPECT_EQ(releases, 1);
    EXPECT_TRUE(log.empty()) << "run before the release";
    services.Pump();
    const std::vector<std::string> expected { "mouse 1 at 10 ctrl", "mouse 0 at 12", "key 65", "mouse 0 at 13",
        "size 90", "scroll 4" };
    EXPECT_EQ(log, expected);

    // Not held: at once; a window that goes loses what it kept.
    log.clear();
    firstHost.SendMouse(Mouse(MouseKind::LeftUp, 20));
    EXPECT_EQ(log, std::vector<std::string> { "mouse 2 at 20" });
    log.clear();
    {
        InputHoldScope hold(services.inputHold);
        firstHost.SendMouse(Mouse(MouseKind::LeftDown, 30));
        secondHost.SendMouse(Mouse(MouseKind::LeftDown, 31));
        firstHost.Destroy();
    }
    services.Pump();
    EXPECT_EQ(log, std::vector<std::string> { "mouse 1 at 31" });
    EXPECT_EQ(services.inputHold.KeptCount(), 0u);
    services.inputHold.ClearRelease(&log);
}

} // namespace
