// Chat lines between copies ('c'): what the chat window sends, and which
// received lines it shows.

#include "special/CommDialog.h"
#include "special/SpecialReportDialog.h"
#include "tests/frame/ModeFrame.h"

namespace {

// Opens the frame's chat and report windows to the cases and sets m_playsHostSide directly, which
// picks the second digit of the lines sent and filters the lines received.
class ChatFrame : public ModeFrame {
public:
    using ModeFrame::ModeFrame;
    CCommDialog& Chat() { return *m_commDialog; }
    CSpecialReportDialog& Reports() { return *m_reportDialog; }
    void SetPlaysHostSide(bool on) { m_playsHostSide = on; }
};

class ChatMessageTest : public ModeFrameFixture {
protected:
    ChatFrame& CreateChatFrame()
    {
        // The old host refers to the old frame, so it is destroyed before the frame is replaced
        // and never outlives the frame it points at.
        host.reset();
        auto own = std::make_unique<ChatFrame>(services.Get(), Resources(), CommandLine {});
        ChatFrame& made = *own;
        frame = std::move(own);
        host = std::make_unique<platform::testing::HeadlessFrameHost>(*frame, services.Get());
        EXPECT_TRUE(host->Create());
        return made;
    }
};

TEST_F(ChatMessageTest, ALineTypedGoesToThePlayersWithItsSideMarks)
{
    // From the rows: the first digit after 'c' is 1 for a side-only line, and the second follows
    // playsHostSide. So a host-side player writing to all sends "c01", and a caller's side-only
    // line sends "c10" or "c11". PBEM and no mode send nothing.
    const struct {
        int mode;
        bool playsHostSide;
        bool sideOnly;
        const char* sent; // nullptr: nothing
    } cases[] = {
        { CSpecialFrame::kModemHost, true, false, "c01Anna: hi" },
        { CSpecialFrame::kModemCaller, false, true, "c10*Anna: hi" },
        { CSpecialFrame::kModemCaller, true, true, "c11*Anna: hi" },
        { CSpecialFrame::kPbem, false, false, nullptr },
        { CSpecialFrame::kNone, false, false, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ChatFrame& frame = CreateChatFrame();
        MessageRecorder sink;
        frame.SetMode(c.mode);
        frame.SetPlaysHostSide(c.playsHostSide);
        // A player of this side and one of the other.
        frame.AddPlayer("Mate", frame.GetLocalSide(), 9);
        // 1 minus the local side gives the other of the two sides, 0 and 1.
        frame.AddPlayer("Enemy", 1 - frame.GetLocalSide(), 8);
        frame.SetMessageSink(&sink);
        frame.Chat().SetPlayerName("Anna");
        frame.Chat().Show();
        auto* controls = services.dialogs.ModelessControls(frame.Chat());
        ASSERT_NE(controls, nullptr);
        if (c.sideOnly)
            controls->Click(CCommDialog::kSideOnlyCheck);
        controls->Type(CCommDialog::kInputEdit, "hi");
        frame.Chat().OnOk();
        EXPECT_EQ(sink.messages, c.sent ? std::vector<std::string> { c.sent } : std::vector<std::string> {});
        // A line for the side goes to its players alone.
        if (c.sent) {
            // Addressee 0 for a line to all; a side-only line goes only to 9, the mate on the
            // local side, never to the enemy's 8.
            EXPECT_EQ(sink.addressees, std::vector<std::uint32_t> { c.sideOnly ? 9u : 0u });
        }
        // The sink lives only for this iteration while the frame stays in the fixture, so it is
        // detached before it goes out of scope.
        frame.SetMessageSink(nullptr);
    }
}

TEST_F(ChatMessageTest, AReceiverShowsLinesForAllAndForItsOwnSide)
{
    const std::string tooLong = "c00" + std::string(10000, 'z');
    // Per the rows, a host on the host side shows lines for all whatever their second digit, and
    // side-only lines only with second digit 1. A caller off the host side shows side-only lines
    // only with 0. PBEM shows nothing. "c", "c0", a digit 2 and a non-digit are all rejected.
    const struct {
        int mode;
        bool playsHostSide;
        std::string text;
        const char* shown; // nullptr: nothing shown
    } cases[] = {
        { CSpecialFrame::kModemHost, true, "c01Bo: all", "Bo: all" },
        { CSpecialFrame::kModemHost, true, "c00Bo: all", "Bo: all" },
        { CSpecialFrame::kModemHost, true, "c11*Bo: mine", "*Bo: mine" },
        { CSpecialFrame::kModemHost, true, "c10*Bo: theirs", nullptr },
        { CSpecialFrame::kModemCaller, false, "c10*Bo: ours", "*Bo: ours" },
        { CSpecialFrame::kModemCaller, false, "c11*Bo: not ours", nullptr },
        { CSpecialFrame::kPbem, false, "c00Bo: mail", nullptr },
        { CSpecialFrame::kModemHost, true, "c", nullptr },
        { CSpecialFrame::kModemHost, true, "c0", nullptr },
        { CSpecialFrame::kModemHost, true, "c27x", nullptr },
        { CSpecialFrame::kModemHost, true, "cx0x", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ChatFrame& frame = CreateChatFrame();
        frame.SetMode(c.mode);
        frame.SetPlaysHostSide(c.playsHostSide);
        frame.DispatchGameMessage(c.text, 2);
        EXPECT_EQ(frame.Chat().GetConversation(), c.shown ? c.shown : "");
        // The window is shown exactly when a line was accepted, and stays hidden otherwise.
        EXPECT_EQ(services.dialogs.IsToolDialogShown(frame.Chat()), c.shown != nullptr);
    }

    // A hostile length is cut to 400 bytes before the window keeps its
    // last 255.
    ChatFrame& frame = CreateChatFrame();
    frame.SetMode(CSpecialFrame::kModemCaller);
    frame.DispatchGameMessage(tooLong, 2);
    // The prefix carries no name, so only z's remain: 10000 cut to 400, then the last 255 kept.
    EXPECT_EQ(frame.Chat().GetConversation(), std::string(255, 'z'));
}

TEST_F(ChatMessageTest, ReportsOfTheOtherSideGoToTheHiddenReportWindow)
{
    ChatFrame& frame = CreateChatFrame();
    // The report window exists as soon as the frame does, before any report arrives.
    ASSERT_NE(services.dialogs.ModelessControls(frame.Reports()), nullptr) << "made with the frame";
    frame.SetMode(CSpecialFrame::kModemCaller);
    // The result of the sender's order.
    frame.DispatchGameMessage("q0 0 0 5", 2);
    frame.DispatchGameMessage("tEnemy fires", 2);
    EXPECT_EQ(frame.Reports().GetText(), "Enemy fires");
    // Reports fill the hidden window's text without showing it.
    EXPECT_FALSE(services.dialogs.IsToolDialogShown(frame.Reports()));
}

} // namespace
