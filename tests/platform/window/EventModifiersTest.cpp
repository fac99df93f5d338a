// The modifier keys an event's handling sees: the event's own until a nested
// loop runs under it (a modal box, a file dialog, a pump, a wait), the
// keyboard as it is from then on; an event handled inside the loop has its
// own; input held while a picture played runs under the keys it came with.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/testing/HeadlessServices.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBoxes.h"

using namespace platform;
using namespace platform::testing;

namespace {

TEST(EventModifiers, AKeysCtrlHoldsForItsOwnHandlingUntilANestedLoopThenTheKeyboardCounts)
{
    struct Case {
        const char* loop;
        // Runs the loop, with `inside` run while it runs.
        std::function<void(HeadlessServices&, std::function<void()> inside)> run;
    };
    const Case cases[] = {
        { "a message box",
            [](HeadlessServices& s, std::function<void()> inside) {
                s.boxes.whileShown = std::move(inside);
                s.boxes.Answer(ui::kAnswerOk);
                s.boxes.Show("text", "caption", ui::kBoxOk);
            } },
        { "a file dialog",
            [](HeadlessServices& s, std::function<void()> inside) {
                s.fileDialogs.Cancel();
                s.fileDialogs.Run({});
                // Nothing runs while a scripted one is up: what follows it.
                inside();
            } },
        { "a pump",
            [](HeadlessServices& s, std::function<void()> inside) {
                s.dispatcher.Post(std::move(inside));
                s.pump.PumpPending();
            } },
        { "a wait",
            [](HeadlessServices& s, std::function<void()> inside) {
                s.pump.DuringNextWait(std::move(inside));
                s.pump.WaitFor(100);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loop);
        HeadlessServices services;
        KeyState& keys = services.Get().keys;
        services.keys.Set({ .ctrl = true });
        std::vector<std::string> seen;
        const auto note = [&](const char* when) {
            const Modifiers now = keys.Current();
            seen.push_back(std::string(when) + (now.ctrl ? " ctrl" : "") + (now.alt ? " alt" : ""));
        };
        {
            const EventModifiersScope key(keys, { .ctrl = true });
            // Let go at once: the key's handling still sees its Ctrl.
            services.keys.Set({});
            note("the key's handling");
            c.run(services, [&] {
                note("inside the loop");
                {
                    const EventModifiersScope click(keys, { .alt = true });
                    note("an event in the loop");
                }
                note("after it");
                services.keys.Set({ .ctrl = true });
                note("Ctrl held in the loop");
                services.keys.Set({});
            });
            note("the rest of the key's handling");
        }
        note("after the key");
        const std::vector<std::string> expected
            = { "the key's handling ctrl", "inside the loop", "an event in the loop alt", "after it",
                  "Ctrl held in the loop ctrl", "the rest of the key's handling", "after the key" };
        EXPECT_EQ(seen, expected);
    }
}

// An event handled inside a loop that ran under another leaves the outer
// one's moment ended; two events one after the other each have their own.
TEST(EventModifiers, NestedEventsPutBackOnlyWhatStillHeld)
{
    HeadlessServices services;
    KeyState& keys = services.Get().keys;
    {
        const EventModifiersScope outer(keys, { .shift = true });
        {
            const EventModifiersScope inner(keys, { .alt = true });
            EXPECT_TRUE(keys.Alt());
        }
        EXPECT_TRUE(keys.Shift()) << "no loop ran: the outer event's keys";
        services.pump.PumpPending();
        EXPECT_FALSE(keys.Shift());
    }
    const EventModifiersScope next(keys, { .ctrl = true });
    EXPECT_TRUE(keys.Ctrl());
}

} // namespace
