// The chat window and the report window of network play on their templates:
// lines typed and sent, the conversation kept to its end, the places they
// stand.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testing/ScriptedDialogHost.h"
#include "special/CommDialog.h"
#include "special/SpecialReportDialog.h"
#include "tests/FunctionCallback.h"

using namespace platform::ui;
using Controls = platform::testing::ScriptedDialogHost::Controls;

namespace {

// Drives the network chat window (CCommDialog) and the report window (CSpecialReportDialog)
// through a ScriptedDialogHost that loads the real dialog templates and reports a parent frame
// from (100, 50) to (900, 650), so 800 by 600. Each case gives a window the host, shows or creates
// it, drives its controls by id, and reads back the text, focus and screen rectangle the host
// recorded. The chat cases cover the name and side-mark prefix, the 255-byte caps and the
// placement at three quarters of the frame. The report case covers creation without showing,
// placement and the kMaxText cap.
class ChatDialogTest : public ::testing::Test {
protected:
    ChatDialogTest()
    {
        dialogs.SetTemplateFolder(std::filesystem::path(VL_RESOURCE_DIR) / "dialogs");
        dialogs.parent = { 100, 50, 900, 650 };
    }
    // Any failure the host recorded fails the case; gtest evaluates the streamed message only when
    // the expectation fails, so front() is never reached on an empty list.
    void TearDown() override { EXPECT_TRUE(dialogs.failures.empty()) << dialogs.failures.front(); }

    platform::testing::ScriptedDialogHost dialogs;
};

TEST_F(ChatDialogTest, ALineTypedIsShownAndSentWithTheNameAndTheSideMark)
{
    // Longer than the 255 bytes the input keeps: the last case sends "B: " plus 255 x's, 258 bytes
    // in all.
    const std::string longLine(300, 'x');
    const struct {
        const char* name;
        bool sideOnly;
        std::string typed;
        std::string sent;
    } cases[] = {
        { "Anna", false, "hello", "Anna: hello" },
        { "Anna", true, "flank left", "*Anna: flank left" },
        { "", false, "no name", "no name" },
        { "", true, "quiet", "*quiet" },
        { "Anna", false, "", "Anna: " },
        { "B", false, longLine, "B: " + std::string(255, 'x') },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        CCommDialog chat;
        chat.SetHost(&dialogs);
        chat.SetPlayerName(c.name);
        std::vector<std::string> sent;
        // The callback reads GetOutgoingText while the send is under way, so the vector gets one
        // entry per Enter.
        chat.SetSendCallback(MakeFunctionCallback([&] { sent.push_back(chat.GetOutgoingText()); }));
        chat.Show();
        ASSERT_TRUE(dialogs.IsToolDialogShown(chat));
        Controls& controls = *dialogs.ModelessControls(chat);
        EXPECT_EQ(controls.Caption(), "Comm Dialog");
        EXPECT_EQ(controls.Focus(), CCommDialog::kInputEdit);
        if (c.sideOnly)
            controls.Click(CCommDialog::kSideOnlyCheck);
        controls.Type(CCommDialog::kInputEdit, c.typed);
        chat.OnOk(); // Enter in the input line
        EXPECT_EQ(sent, std::vector<std::string> { c.sent });
        EXPECT_EQ(controls.GetText(CCommDialog::kInputEdit), "");
        // The conversation keeps the last 255 bytes of what was sent: the 258-byte case loses "B:
        // " and shows 255 x's, and shorter lines show whole.
        EXPECT_EQ(controls.GetText(CCommDialog::kConversationEdit),
            c.sent.substr(c.sent.size() - std::min<std::size_t>(c.sent.size(), 255)));
        EXPECT_TRUE(dialogs.IsToolDialogShown(chat)) << "Enter does not close the window";
        dialogs.CloseModeless(chat);
    }
}

TEST_F(ChatDialogTest, TheConversationKeepsItsLast255BytesScrolledToTheEnd)
{
    CCommDialog chat;
    chat.SetHost(&dialogs);
    // Received text makes and shows the window, centred at 3/4 of the frame.
    chat.AddText("first");
    ASSERT_TRUE(dialogs.IsToolDialogShown(chat));
    const Controls& controls = *dialogs.ModelessControls(chat);
    const platform::Rect placed = controls.ScreenRect();
    // Expected centre is 100 + 800 * 3 / 4 = 700 across and 50 + 600 * 3 / 4 = 500 down; the
    // tolerance of 1 covers integer halving.
    EXPECT_NEAR((placed.left + placed.right) / 2, 100 + 800 * 3 / 4, 1);
    EXPECT_NEAR((placed.top + placed.bottom) / 2, 50 + 600 * 3 / 4, 1);
    chat.AddText("second");
    EXPECT_EQ(controls.GetText(CCommDialog::kConversationEdit), "first\r\nsecond");
    EXPECT_TRUE(controls.Find(CCommDialog::kConversationEdit)->atEnd);

    // Past 255 bytes the oldest go; a cut never splits a character ("é" is
    // two bytes).
    std::string line;
    for (int i = 0; i < 60; ++i)
        line += "\xC3\xA9";
    chat.AddText(line);
    chat.AddText(line);
    chat.AddText("last");
    const std::string shown = controls.GetText(CCommDialog::kConversationEdit);
    EXPECT_LE(shown.size(), 255u);
    // 254 is allowed because a cut that would land inside a two-byte character drops the whole
    // character.
    EXPECT_GE(shown.size(), 254u);
    EXPECT_EQ(shown.substr(shown.size() - 6), "\r\nlast");
    // Masking with 0xC0 and getting 0x80 marks a UTF-8 continuation byte, which would mean the
    // text starts inside a character.
    EXPECT_NE(static_cast<unsigned char>(shown.front()) & 0xC0, 0x80) << "starts inside a character";
    EXPECT_EQ(chat.GetConversation(), shown);

    // Hidden by its close box, shown again by the next line.
    dialogs.ModelessControls(chat)->CloseBox();
    // The close box only hides the window: the same object shows again on the next AddText.
    EXPECT_FALSE(dialogs.IsToolDialogShown(chat));
    chat.AddText("again");
    EXPECT_TRUE(dialogs.IsToolDialogShown(chat));
}

TEST_F(ChatDialogTest, TheReportWindowStandsAtAQuarterAndKeepsTheLast32KiB)
{
    CSpecialReportDialog reports;
    reports.AddReport("before the window");
    ASSERT_TRUE(reports.Create(dialogs));
    EXPECT_FALSE(dialogs.IsToolDialogShown(reports)) << "nothing shows it";
    const Controls& controls = *dialogs.ModelessControls(reports);
    EXPECT_EQ(controls.Caption(), "Report Dialog");
    EXPECT_EQ(controls.GetText(CSpecialReportDialog::kReportEdit), "before the window");
    const platform::Rect placed = controls.ScreenRect();
    // Expected centre is 100 + 800 / 4 = 300 across and, as for the chat window, 500 down.
    EXPECT_NEAR((placed.left + placed.right) / 2, 100 + 800 / 4, 1);
    EXPECT_NEAR((placed.top + placed.bottom) / 2, 50 + 600 * 3 / 4, 1);

    // Four 10000-byte blocks and their separators go past the cap, so the oldest text is cut;
    // every byte is ASCII, so the length lands exactly on kMaxText.
    const std::string block(10000, 'r');
    for (int i = 0; i < 4; ++i)
        reports.AddReport(block);
    reports.AddReport("newest");
    const std::string& shown = controls.GetText(CSpecialReportDialog::kReportEdit);
    EXPECT_EQ(shown.size(), CSpecialReportDialog::kMaxText);
    EXPECT_EQ(shown.substr(shown.size() - 8), "\r\nnewest");
    EXPECT_TRUE(controls.Find(CSpecialReportDialog::kReportEdit)->atEnd);
}

} // namespace
