// The headless stand-ins keep the real hosts' rule for the keyboard: a box,
// a file dialog or a modal dialog takes it while it runs and gives it back
// to the window that had it when it opened (the frame, the chat beside it,
// another modeless dialog), unless that window went meanwhile.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/testing/HeadlessServices.h"
#include "tests/platform/ui/KeyboardProbes.h"

using namespace platform;
using platform::testing::HeadlessServices;

namespace {

using platform::ui::probes::ChatProbe;
using platform::ui::probes::ModalProbe;

TEST(HeadlessKeyboardTest, ABoxOrDialogGivesTheKeyboardBackToTheWindowThatHadIt)
{
    HeadlessServices services;
    services.dialogs.SetTemplateFolder(std::filesystem::path(VL_RESOURCE_DIR) / "dialogs");
    services.dialogs.ScriptEvery("ChooseDialog_AI", [](ui::Dialog&, auto&) { return ui::kEndCancel; });
    ChatProbe chat;
    ChatProbe modeless;
    struct Holder {
        const char* name;
        std::function<void()> take;
        std::string holder;
    };
    const Holder holders[] = {
        { "the frame", [&] { services.keyboard.Give("frame"); }, "frame" },
        { "the chat beside it",
            [&] {
                ASSERT_TRUE(services.dialogs.CreateToolDialog(chat));
                services.dialogs.ShowToolDialog(chat, true);
            },
            "CommDialog" },
        { "a modeless dialog",
            [&] {
                services.dialogs.ShowToolDialog(chat, false);
                ASSERT_TRUE(services.dialogs.ShowModeless(modeless));
            },
            "CommDialog" },
    };
    struct Box {
        const char* name;
        std::function<void(const std::function<void()>&)> run; // with what happens while it is up
        std::string holder;
    };
    const Box boxes[] = {
        { "a message box",
            [&](const std::function<void()>& meanwhile) {
                services.boxes.whileShown = meanwhile;
                services.boxes.Answer(ui::kAnswerOk);
                services.boxes.Show("You are the Commander for your side", "Velmora", ui::kBoxOk);
            },
            "box Velmora" },
        { "a file dialog",
            [&](const std::function<void()>& meanwhile) {
                services.fileDialogs.Cancel();
                services.fileDialogs.whileShown = meanwhile;
                services.fileDialogs.Run({});
            },
            "file dialog" },
        { "a modal dialog",
            [&](const std::function<void()>& meanwhile) {
                services.dialogs.Script("ChooseDialog_AI", [&](ui::Dialog&, auto&) {
                    meanwhile();
                    return ui::kEndCancel;
                });
                ModalProbe dialog;
                services.dialogs.RunModal(dialog);
            },
            "ChooseDialog_AI" },
    };
    for (const Holder& holder : holders) {
        holder.take();
        for (const Box& box : boxes) {
            SCOPED_TRACE(std::string(box.name) + " over " + holder.name);
            ASSERT_EQ(services.keyboard.Holder(), holder.holder);
            std::string during;
            box.run([&] { during = services.keyboard.Holder(); });
            EXPECT_EQ(during, box.holder);
            EXPECT_EQ(services.keyboard.Holder(), holder.holder);
        }
    }
    EXPECT_TRUE(services.boxes.AllAnswered());
    EXPECT_TRUE(services.dialogs.failures.empty());
}

// A window that goes while a box is up gets nothing back; the boxes nested
// in each other give back in turn.
TEST(HeadlessKeyboardTest, AWindowGoneMeanwhileGetsNothingAndNestedBoxesGiveBackInTurn)
{
    HeadlessServices services;
    services.dialogs.SetTemplateFolder(std::filesystem::path(VL_RESOURCE_DIR) / "dialogs");
    ChatProbe chat;
    ASSERT_TRUE(services.dialogs.CreateToolDialog(chat));
    services.dialogs.ShowToolDialog(chat, true);
    services.boxes.Answer(ui::kAnswerOk);
    services.boxes.whileShown = [&] { services.dialogs.ShowToolDialog(chat, false); };
    services.boxes.Show("Connection to other players has been lost", "Velmora", ui::kBoxOk);
    EXPECT_EQ(services.keyboard.Holder(), "");

    services.keyboard.Give("frame");
    std::string inner;
    services.boxes.Answer(ui::kAnswerOk);
    services.boxes.Answer(ui::kAnswerOk);
    services.boxes.whileShown = [&] {
        services.boxes.Show("Second", "Inner", ui::kBoxOk);
        inner = services.keyboard.Holder();
    };
    services.boxes.Show("First", "Outer", ui::kBoxOk);
    EXPECT_EQ(inner, "box Outer");
    EXPECT_EQ(services.keyboard.Holder(), "frame");
}

// As the real hosts do, a box gives the keyboard back again once the loop
// has run what is under way: a window merely shown meanwhile (raised as it
// comes up) loses it to that repeat; one the program gave the keyboard
// (as the chat that network play opens) keeps it, and the giving is
// recorded.
TEST(HeadlessKeyboardTest, ABoxsRepeatedReturnTakesTheKeyboardFromAWindowShownNotFromOneGivenIt)
{
    HeadlessServices services;
    services.dialogs.SetTemplateFolder(std::filesystem::path(VL_RESOURCE_DIR) / "dialogs");
    ChatProbe chat;
    ASSERT_TRUE(services.dialogs.CreateToolDialog(chat));
    for (const bool given : { false, true }) {
        SCOPED_TRACE(given ? "given the keyboard" : "shown");
        services.keyboard.Give("frame");
        services.boxes.Answer(ui::kAnswerOk);
        services.boxes.Show("Session", "Velmora", ui::kBoxOk);
        services.dialogs.ShowToolDialog(chat, true);
        if (given)
            services.dialogs.GiveToolDialogKeyboard(chat);
        EXPECT_EQ(services.keyboard.Holder(), "CommDialog");
        services.Pump();
        EXPECT_EQ(services.keyboard.Holder(), given ? "CommDialog" : "frame");
        services.dialogs.ShowToolDialog(chat, false);
    }
    EXPECT_EQ(services.dialogs.keyboardGiven, std::vector<std::string> { "CommDialog" });
    // A dialog not shown is given nothing.
    services.keyboard.Give("frame");
    services.dialogs.GiveToolDialogKeyboard(chat);
    EXPECT_EQ(services.keyboard.Holder(), "frame");
    EXPECT_EQ(services.dialogs.keyboardGiven.size(), 1u);
}

} // namespace
