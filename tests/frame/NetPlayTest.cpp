// Network play between frames in one process, on the fake transport: the
// receive queue, the transport's records, a joining caller's catch-up.

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/ui/MessageBoxes.h"
#include "special/CommDialog.h"
#include "special/MultiPlayerDialog.h"
#include "special/PlayerDialog.h"
#include "special/PlayerListBox.h"
#include "tests/frame/ModeFrame.h"
#include "tests/TempDir.h"
#include "tests/frame/NetFrame.h"

namespace {

using platform::testing::HeadlessFrameHost;

// Views the string's characters as bytes without copying, so the span is valid only while `text`
// lives; `Send` hands it to the transport within the same call.
std::span<const std::byte> Bytes(const std::string& text)
{
    return { reinterpret_cast<const std::byte*>(text.data()), text.size() };
}

// The frame under test with shortcuts for the tests below. It adds no behaviour of its own beyond
// asserting on `Join` and exposing members.
class NetFrame : public NetFrameOf<ModeFrame> {
public:
    using NetFrameOf<ModeFrame>::NetFrameOf;
    // ASSERT_TRUE inside a void helper returns from this helper only, not from the calling test,
    // so a failed join is recorded and the test goes on.
    void Join(std::uint16_t port, const char* name = "Caller", bool hostSide = false)
    {
        ASSERT_TRUE(NetFrameOf<ModeFrame>::Join(port, name, hostSide));
    }
    // The first unit limit of the battle. The tests read it as the value that a "q0 0 0 N" order
    // sets to N, so a changed value shows that an order was applied.
    int& Limit() { return Game().m_unitLimits[0][0][0]; }
    CMultiPlayerDialog& MultiPlayer() { return *m_multiPlayerDialog; }
    CCommDialog& Chat() { return *m_commDialog; }
};

// A bare transport standing for a host or caller of another program copy.
struct Peer {
    // The transport is made with a callback that does nothing, so the peer is never woken; its
    // messages are read only by polling in `Texts` or `SystemRecords`.
    explicit Peer(platform::testing::HeadlessServices& services)
        : transport(services.fakeNetwork.Create([] {}, {}))
    {
    }
    // Without `to` the text goes to every copy; with a player id it goes to that player alone.
    // EXPECT_TRUE lets the test go on after a refused send.
    void Send(const std::string& text, std::uint32_t to = 0) { EXPECT_TRUE(transport->SendTo(to, Bytes(text))); }
    // Drains the whole receive queue and keeps only messages from players. Sender 0 carries the
    // transport's system records (see `SystemRecords`), which are dropped here. Calling it with
    // the result unused therefore empties the queue before a later check.
    std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        while (auto message = transport->Receive())
            if (message->from != 0)
                texts.emplace_back(reinterpret_cast<const char*>(message->bytes.data()), message->bytes.size());
        return texts;
    }
    std::unique_ptr<platform::net::Transport> transport;
};

class NetPlayTest : public ModeFrameFixture {
protected:
    // Another copy of the program playing the demo, nothing shown yet.
    NetFrame& StartCopy()
    {
        ConfirmChooseDialog();
        // Each call starts a further copy from the same demo scenario, so two fresh copies start
        // with equal battles until a test changes one of them.
        return copies.Start(services, Resources(), Scenario("demo.scn"));
    }
    // A caller frame joined to a bare host that has sent it its battle.
    NetFrame& CallerWithItsBattle(Peer& hostPeer)
    {
        // Port 0 lets the transport choose the port, so the join reads the real one back from
        // `BoundPort`.
        EXPECT_TRUE(hostPeer.transport->Host("Velmora", "Host", 0));
        NetFrame& caller = StartCopy();
        caller.Join(hostPeer.transport->BoundPort());
        // This pump delivers the join, so the caller has its player id before the catch-up is
        // addressed to it.
        services.Pump();
        // The catch-up goes to the newcomer alone.
        hostPeer.Send("s0\n" + caller.Battle(), caller.OwnPlayerId());
        services.Pump();
        EXPECT_FALSE(caller.IsAwaitingBattle());
        return caller;
    }
    // Texts of every box shown through the shared services, in the order shown, since the fixture
    // began or since `shown` was last cleared.
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : services.boxes.shown)
            texts.push_back(box.text);
        return texts;
    }
    NetCopies<NetFrame> copies;
};

TEST_F(NetPlayTest, AJoiningCallerTakesTheHostsBattleAndSide)
{
    NetFrame& host = StartCopy();
    // Changing one limit makes the battles differ, so equal battles after the join can only come
    // from the host's catch-up.
    host.Limit() = 77; // the host's battle differs from the caller's
    // `Host` returns the bound port, and the test treats 0 as a failed start.
    const std::uint16_t port = host.Host();
    ASSERT_NE(port, 0);
    NetFrame& caller = StartCopy();
    ASSERT_NE(host.Battle(), caller.Battle());
    caller.Join(port);
    // The caller waits until the pump below delivers the host's catch-up.
    EXPECT_TRUE(caller.IsAwaitingBattle());
    services.Pump();
    EXPECT_FALSE(caller.IsAwaitingBattle());
    EXPECT_EQ(caller.Battle(), host.Battle());
    EXPECT_EQ(host.StatusBar().GetPaneText(0), "Player 'Caller' has joined the game");
    EXPECT_EQ(host.GetSpecialMode(), CSpecialFrame::kModemHost);
    EXPECT_EQ(caller.GetSpecialMode(), CSpecialFrame::kModemCaller);
    // The host keeps side 0 and the joining caller is put on side 1.
    EXPECT_EQ(host.GetLocalSide(), 0);
    EXPECT_EQ(caller.GetLocalSide(), 1);
    // The battle went to the caller alone: a second caller sees no 's' but its own.
    Peer later(services);
    std::vector<platform::net::SessionInfo> found;
    // A bare transport finds the host's session through its address and port and joins it under
    // its own name.
    ASSERT_TRUE(later.transport->EnumSessions("127.0.0.1:" + std::to_string(port), port, found));
    ASSERT_TRUE(later.transport->Join(found.at(0), "Later"));
    services.Pump();
    const auto texts = later.Texts();
    ASSERT_FALSE(texts.empty());
    // The first three characters are the catch-up header, and the rest must be exactly the host's
    // battle.
    EXPECT_EQ(texts[0].substr(0, 3), "s0\n");
    EXPECT_EQ(texts[0].substr(3), host.Battle());
    // Boxes are shared by every copy in the process, so this one entry is the only box shown
    // across both joins.
    EXPECT_EQ(BoxTexts(), std::vector<std::string> { "You are the Commander for your side" });
}

TEST_F(NetPlayTest, AJoiningCallerAppliesNothingBeforeItsBattle)
{
    Peer hostPeer(services);
    ASSERT_TRUE(hostPeer.transport->Host("Velmora", "Host", 0));
    NetFrame& caller = StartCopy();
    const int before = caller.Limit();
    caller.Join(hostPeer.transport->BoundPort());
    services.Pump();
    // The caller announced itself to the host.
    const auto announced = hostPeer.Texts();
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], "B" + std::to_string(caller.OwnPlayerId()) + " 1 Caller");
    // An order before the battle, to all and to the caller alone.
    hostPeer.Send("q0 0 0 " + std::to_string(before + 4));
    hostPeer.Send("q0 0 0 " + std::to_string(before + 5), caller.OwnPlayerId());
    services.Pump();
    // Neither order reached the battle.
    EXPECT_EQ(caller.Limit(), before);
    EXPECT_TRUE(caller.IsAwaitingBattle());
    // The catch-up and an order after it arrive in the same pump, so the order is applied in the
    // same drain right after the battle it follows.
    hostPeer.Send("s0\n" + caller.Battle(), caller.OwnPlayerId());
    hostPeer.Send("q0 0 0 " + std::to_string(before + 6));
    services.Pump();
    EXPECT_EQ(caller.Limit(), before + 6);
}

TEST_F(NetPlayTest, OneDrainHandlesEveryQueuedMessageInArrivalOrder)
{
    Peer hostPeer(services);
    NetFrame& caller = CallerWithItsBattle(hostPeer);
    // Three orders for the same limit are queued before any drain. Only the last value, 13,
    // survives if they are handled in the order sent.
    for (int value : { 11, 12, 13 })
        hostPeer.Send("q0 0 0 " + std::to_string(value));
    // A direct call handles all three orders without a pump.
    caller.OnNetMessage();
    EXPECT_EQ(caller.Limit(), 13);
    // The wake-ups left find the queue empty.
    caller.Limit() = 3;
    services.Pump();
    caller.OnNetMessage();
    EXPECT_EQ(caller.Limit(), 3);
}

TEST_F(NetPlayTest, AFloodIsTakenABatchAtATimeWithTheWindowsEventsBetweenAndAllInOrder)
{
    Peer hostPeer(services);
    NetFrame& caller = CallerWithItsBattle(hostPeer);
    constexpr int kLines = 1000;
    for (int i = 0; i < kLines; ++i)
        hostPeer.Send("c00line " + std::to_string(i));
    hostPeer.Send("q0 0 0 77");
    // One drain takes a part and leaves the rest for later turns of the
    // event loop.
    caller.OnNetMessage();
    // After one drain the chat holds some lines, which are joined by CRLF, but not the last one,
    // and the order is still pending.
    const std::string first = caller.Chat().GetConversation();
    EXPECT_NE(first.find("\r\nline "), std::string::npos) << first;
    EXPECT_FALSE(first.ends_with("line " + std::to_string(kLines - 1))) << first;
    EXPECT_NE(caller.Limit(), 77);
    // The rest comes without a further message from the network, in order,
    // a part at each turn of the event loop.
    services.AdvanceMs(1000);
    EXPECT_TRUE(caller.Chat().GetConversation().ends_with("line " + std::to_string(kLines - 1)));
    // The order that came last is applied only after every chat line, which keeps the arrival
    // order.
    EXPECT_EQ(caller.Limit(), 77);
}

TEST_F(NetPlayTest, ABoxOpenedByAHandlerLetsNoSecondDrainRunInsideIt)
{
    Peer hostPeer(services);
    NetFrame& caller = CallerWithItsBattle(hostPeer);
    const std::string battle = caller.Battle();
    const int before = caller.Limit();
    int duringBox = -1;
    // Runs while the box is up. It clears itself first, so a box opened inside it does not run it
    // again. It then queues an order and pumps, as an event loop would while a box is shown.
    services.boxes.whileShown = [&] {
        services.boxes.whileShown = nullptr;
        hostPeer.Send("q0 0 0 " + std::to_string(before + 9));
        services.Pump();
        duringBox = caller.Limit();
    };
    // A battle that cannot be read opens a box.
    hostPeer.Send("s0\nnot a battle");
    services.Pump();
    ASSERT_EQ(BoxTexts(), std::vector<std::string> { "Error reading scenario file" });
    // Inside the box the limit is unchanged, so no second drain ran there. Once the box closed,
    // the queued order was applied.
    EXPECT_EQ(duringBox, before);
    EXPECT_EQ(caller.Limit(), before + 9);
}

TEST_F(NetPlayTest, HostileMessagesLeaveTheBattleAsItWas)
{
    Peer hostPeer(services);
    NetFrame& caller = CallerWithItsBattle(hostPeer);
    const std::string battle = caller.Battle();
    // Each case is meant to be refused: very long text, a leading NUL, indices out of range, a
    // missing value, negative numbers with junk, a bare 's', and very long text again.
    const std::string cases[] = {
        std::string(10000, 'Z'),
        std::string("\0q0 0 0 5", 9),
        "q9 9 9 5",
        "q0 0 0",
        "x-1 -1 99999 99999 junk",
        "s",
        std::string(20000, 'A'),
    };
    for (const std::string& text : cases) {
        // Only the first 20 characters are traced, which keeps the long cases readable in
        // failures.
        SCOPED_TRACE(text.substr(0, 20));
        hostPeer.Send(text);
        services.Pump();
        EXPECT_EQ(caller.Battle(), battle);
        EXPECT_EQ(caller.GetSpecialMode(), CSpecialFrame::kModemCaller);
    }
    // A NUL ends a message: what follows it is not read.
    hostPeer.Send(std::string("q0 0 0 41\0q0 0 0 42", 19));
    services.Pump();
    EXPECT_EQ(caller.Limit(), 41);
}

TEST_F(NetPlayTest, TheTransportsRecordsAsThePlayerSeesThem)
{
    // A player leaving, with and without a name.
    NetFrame& host = StartCopy();
    const std::uint16_t port = host.Host();
    // The empty name checks that a nameless player is shown as "Unknown".
    for (const char* name : { "Anna", "" }) {
        SCOPED_TRACE(name);
        services.boxes.shown.clear();
        Peer peer(services);
        std::vector<platform::net::SessionInfo> found;
        ASSERT_TRUE(peer.transport->EnumSessions("127.0.0.1:" + std::to_string(port), port, found));
        ASSERT_TRUE(peer.transport->Join(found.at(0), name));
        services.Pump();
        // A non-empty C string is shown as given; an empty one is replaced by "Unknown".
        const std::string shown = *name ? name : "Unknown";
        EXPECT_EQ(host.StatusBar().GetPaneText(0), "Player '" + shown + "' has joined the game");
        // Closing the bare transport is what makes the host see the player leave.
        peer.transport->Close();
        services.Pump();
        // Told in the status bar and the chat window, not by a box.
        const std::string left = "Player '" + shown + "' has left the game";
        EXPECT_EQ(host.StatusBar().GetPaneText(0), left);
        const std::string chat = host.Chat().GetConversation();
        // Compares the tail of the chat with the message. The `min` keeps `substr` from throwing
        // out_of_range when the chat is shorter: with a 10-character chat and a 30-character
        // message the start is 0, so the whole chat is compared and the check fails cleanly.
        EXPECT_EQ(chat.substr(chat.size() - std::min(chat.size(), left.size())), left);
        EXPECT_TRUE(BoxTexts().empty());
        EXPECT_EQ(host.GetSpecialMode(), CSpecialFrame::kModemHost);
    }
    // The host moved to a caller; the session lost.
    Peer hostPeer(services);
    NetFrame& caller = CallerWithItsBattle(hostPeer);
    services.boxes.shown.clear();
    // The fake network reports that the host role moved to the caller itself.
    services.fakeNetwork.HostMoved(caller.OwnPlayerId(), caller.OwnPlayerId());
    services.Pump();
    EXPECT_EQ(BoxTexts(), std::vector<std::string> { "You are now the host computer" });
    EXPECT_EQ(caller.GetSpecialMode(), CSpecialFrame::kModemHost);
    // After the move the caller shows the host's controls in its multi-player dialog.
    EXPECT_TRUE(caller.MultiPlayer().HasHostControls());
    services.boxes.shown.clear();
    // Losing the session shows a box but keeps the host mode and the session object.
    services.fakeNetwork.LoseSession(caller.OwnPlayerId());
    services.Pump();
    EXPECT_EQ(BoxTexts(), std::vector<std::string> { "Connection to other players has been lost" });
    EXPECT_EQ(caller.GetSpecialMode(), CSpecialFrame::kModemHost);
    EXPECT_NE(caller.GetNetSession(), nullptr);
    // The box caption is the session name the bare host gave at `Host`.
    EXPECT_EQ(services.boxes.shown[0].caption, "Velmora");
    // Records of other types, or cut short, do nothing.
    services.boxes.shown.clear();
    // An encoded system record of a type the frame does not handle.
    const auto other = platform::net::EncodeSystemRecord({ 0x0042, 5, "X" });
    caller.OnSystemMessage(other);
    const auto joined = platform::net::EncodeSystemRecord({ platform::net::kSystemJoined, 5, "X" });
    // Only the first six bytes of an encoded joined record are passed, so the record is cut short.
    caller.OnSystemMessage(std::span(joined).first(6));
    EXPECT_TRUE(services.boxes.shown.empty());
    EXPECT_EQ(caller.GetSpecialMode(), CSpecialFrame::kModemHost);
}

TEST_F(NetPlayTest, CommandsThatNeedASessionRefuseWithoutOne)
{
    struct Case {
        int command;
        int mode;
        const char* refusal;
    };
    // Each command id comes with the status-bar refusal it must show when there is no session, and
    // the mode it must leave (0).
    const Case cases[] = {
        { 1008, 0, "Comm dialog only available when modem is being used" },
        { 1009, 0, "Timer can only be established under network play" },
        { 1010, 0, "Multi-Player dialog only available under network play" },
    };
    NetFrame& frame = StartCopy();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Clearing the pane first proves that the refusal text was written by this command.
        frame.StatusBar().SetPaneText(0, "");
        frame.OnCommand(c.command);
        EXPECT_EQ(frame.StatusBar().GetPaneText(0), c.refusal);
        EXPECT_EQ(frame.GetSpecialMode(), c.mode);
    }
    Peer hostPeer(services);
    NetFrame& caller = CallerWithItsBattle(hostPeer);
    // With a session a caller is still refused the timer, since only the host may set it.
    caller.OnCommand(1009);
    EXPECT_EQ(caller.StatusBar().GetPaneText(0), "Only the modem host can establish timer");
    // With a session the Multi-Player dialog opens (the bare host sent no
    // lists: both are empty).
    caller.OnCommand(1010);
    ASSERT_TRUE(caller.MultiPlayer().IsMade());
    EXPECT_EQ(caller.MultiPlayer().List(0)->GetCount(), 0);
    EXPECT_EQ(caller.StatusBar().GetPaneText(0), "Only the modem host can establish timer");
}

TEST_F(NetPlayTest, NoLobbyStartsThisProgram)
{
    NetFrame& frame = StartCopy();
    const std::string battle = frame.Battle();
    // No lobby started this copy. The two boxes follow in that order, and nothing of the mode, the
    // session or the battle changes.
    frame.StartFromLobby();
    ASSERT_EQ(BoxTexts(), (std::vector<std::string> { "Application not lobbied", "Error initializing Direct Play" }));
    EXPECT_EQ(services.boxes.shown[1].caption, "Direct Play Error");
    EXPECT_EQ(frame.GetSpecialMode(), 0);
    EXPECT_EQ(frame.GetNetSession(), nullptr);
    EXPECT_EQ(frame.Battle(), battle);
}

TEST_F(NetPlayTest, TogglingTheModeOffAsksToSaveAndClosesTheSession)
{
    NetFrame& host = StartCopy();
    host.Host();
    // A modified battle makes leaving network play ask whether to save.
    host.SetModified(true);
    // Answering Cancel aborts the toggle, so the mode, the session and the chat all stay.
    services.boxes.Answer(platform::ui::kAnswerCancel);
    host.OnCommand(1001);
    EXPECT_EQ(host.GetSpecialMode(), CSpecialFrame::kModemHost);
    EXPECT_NE(host.GetNetSession(), nullptr);
    ASSERT_TRUE(services.dialogs.IsToolDialogShown(host.Chat()));
    // Answering No leaves without saving. The mode and the session go, and the control icon is
    // cleared.
    services.boxes.Answer(platform::ui::kAnswerNo);
    host.OnCommand(1001);
    EXPECT_EQ(host.GetSpecialMode(), 0);
    EXPECT_EQ(host.GetNetSession(), nullptr);
    EXPECT_EQ(host.StatusBar().GetControlIcon(), 0);
    // The chat goes with the session.
    EXPECT_FALSE(services.dialogs.IsToolDialogShown(host.Chat()));
    // A caller leaves without being asked.
    Peer hostPeer(services);
    NetFrame& caller = CallerWithItsBattle(hostPeer);
    services.boxes.shown.clear();
    ASSERT_TRUE(services.dialogs.IsToolDialogShown(caller.Chat()));
    // Toggling the caller command off shows no question, even with the chat open.
    caller.OnCommand(1002);
    EXPECT_EQ(caller.GetSpecialMode(), 0);
    EXPECT_EQ(caller.GetNetSession(), nullptr);
    EXPECT_TRUE(services.boxes.shown.empty());
    EXPECT_FALSE(services.dialogs.IsToolDialogShown(caller.Chat()));
}

TEST_F(NetPlayTest, CallerStartedFromTheCommandLineSavesOnceItLeftALostSession)
{
    Peer hostPeer(services);
    NetFrame& caller = CallerWithItsBattle(hostPeer);
    // Marks the caller as started from the command line.
    caller.StartedAsCaller();
    services.boxes.shown.clear();
    TempDir dir;
    // While in the session a caller refuses to save and asks for no file.
    caller.OnCommand(104);
    EXPECT_EQ(caller.StatusBar().GetPaneText(0), "Modem host is responsible for saving battle file");
    EXPECT_TRUE(services.fileDialogs.requests.empty());
    // The host goes; the player leaves network play and saves alone.
    hostPeer.transport->Close();
    services.Pump();
    EXPECT_EQ(BoxTexts(), std::vector<std::string> { "Connection to other players has been lost" });
    caller.OnCommand(1002);
    ASSERT_EQ(caller.GetSpecialMode(), 0);
    // The file dialog's answer is queued before the save command asks for it.
    services.fileDialogs.Choose(dir.Path("alone.btl").string());
    caller.OnCommand(104);
    ASSERT_EQ(services.fileDialogs.requests.size(), 1u);
    // Once out of network play the save asks for one file and writes it.
    EXPECT_TRUE(std::filesystem::exists(dir.Path("alone.btl")));
}

} // namespace

namespace {

using platform::ui::Dialog;
using Controls = platform::testing::ScriptedDialogHost::Controls;

// How far a start goes: the dialogs answered in turn until one cancels.
enum class Step { kPlayer, kConnection, kAddress, kSession, kDone };

// Starts network play through the scripted dialogs that choose the player, the connection, the
// address and the session.
class NetStartTest : public NetPlayTest {
protected:
    // The start's dialogs answered OK up to `cancelAt`, which cancels;
    // `whileChoosing` runs in the session dialog before it ends.
    void Answer(Step cancelAt, std::function<void()> whileChoosing = {})
    {
        // The start's dialogs by name, each with the step that can cancel it.
        const std::pair<const char*, Step> dialogs[]
            = { { "PlayerDialog", Step::kPlayer }, { "ConnectionDialog", Step::kConnection },
                  { "NetAddressDialog", Step::kAddress }, { "SessionDialog", Step::kSession } };
        for (const auto& entry : dialogs)
            services.dialogs.ScriptEvery(
                entry.first, [step = entry.second, cancelAt, whileChoosing](Dialog& d, Controls&) {
                    if (step == Step::kSession && whileChoosing)
                        whileChoosing();
                    step == cancelAt ? d.OnCancel() : d.OnOk();
                    return 0;
                });
    }
};

TEST_F(NetStartTest, HostAndCallerStartThroughTheirDialogs)
{
    // Sets the address a caller's address dialog uses, which points at this process.
    services.profile.SetString("Network", "address", "127.0.0.1");
    NetFrame& host = StartCopy();
    Answer(Step::kDone);
    host.OnCommand(1001);
    ASSERT_EQ(host.GetSpecialMode(), CSpecialFrame::kModemHost);
    // A host started through the dialogs binds the default port.
    EXPECT_EQ(host.GetNetSession()->BoundPort(), platform::net::kDefaultPort);
    ASSERT_EQ(host.PlayerList(0).size(), 1u);
    EXPECT_EQ(host.PlayerList(0)[0].name.str(), "Host");
    NetFrame& caller = StartCopy();
    Answer(Step::kDone);
    caller.OnCommand(1002);
    services.Pump();
    EXPECT_EQ(caller.GetSpecialMode(), CSpecialFrame::kModemCaller);
    // The caller starts on side 1.
    EXPECT_EQ(caller.GetLocalSide(), 1);
    // The caller's battle equals the host's after the join.
    EXPECT_EQ(caller.Battle(), host.Battle());
    // Both copies list both players, the caller on the other side.
    for (NetFrame* copy : { &host, &caller }) {
        ASSERT_EQ(copy->PlayerList(0).size(), 1u);
        ASSERT_EQ(copy->PlayerList(1).size(), 1u);
        EXPECT_EQ(copy->PlayerList(1)[0].name.str(), "Caller");
    }
    // The checked menu states follow the mode: host on the host copy, caller on the caller copy,
    // and not host on the caller.
    EXPECT_TRUE(host.QueryCommand(1001).checked);
    EXPECT_TRUE(caller.QueryCommand(1002).checked);
    EXPECT_FALSE(caller.QueryCommand(1001).checked);
    EXPECT_EQ(BoxTexts(), std::vector<std::string> { "You are the Commander for your side" });
}

TEST_F(NetStartTest, ACallerThatJoinsAgainIsOfferedTheNameItGaveAsItsAddress)
{
    services.profile.SetString("Network", "address", "127.0.0.1");
    NetFrame& host = StartCopy();
    Answer(Step::kDone);
    host.OnCommand(1001);
    NetFrame& caller = StartCopy();
    std::vector<std::string> offered;
    // Records the name each player dialog offers. On the first showing it replaces the name with
    // "Anna" before OK.
    services.dialogs.ScriptEvery("PlayerDialog", [&offered](Dialog& d, Controls& controls) {
        offered.push_back(controls.GetText(CPlayerDialog::kNameEdit));
        if (offered.size() == 1)
            controls.SetText(CPlayerDialog::kNameEdit, "Anna");
        d.OnOk();
        return 0;
    });
    caller.OnCommand(1002);
    services.Pump();
    EXPECT_EQ(host.StatusBar().GetPaneText(0), "Player 'Anna' has joined the game");
    // It leaves and joins again, taking what it is offered.
    caller.OnCommand(1002);
    services.Pump();
    ASSERT_EQ(caller.GetSpecialMode(), 0);
    caller.OnCommand(1002);
    services.Pump();
    ASSERT_EQ(caller.GetSpecialMode(), CSpecialFrame::kModemCaller);
    // The second join offers "Anna", the name the caller gave the first time.
    EXPECT_EQ(offered, (std::vector<std::string> { "Caller", "Anna" }));
    EXPECT_EQ(host.StatusBar().GetPaneText(0), "Player 'Anna' has joined the game");
    EXPECT_EQ(host.PlayerList(1).back().name.str(), "Anna");
    // The rejoined caller's chat also carries the name "Anna".
    EXPECT_EQ(caller.Chat().GetPlayerName().str(), "Anna");
}

// The chat that network play opens has the keyboard once the start's
// dialogs have gone (their own returns, repeated once what is under way has
// run, do not take it back), and each box of a join gives it back there: the
// phase's box when the caller's side moves, the box telling it it commands
// its side when it waits; on a first join and on a join after leaving. The
// chat's command gives it the keyboard again after the player clicked the
// battle window. The host's chat as well.
TEST_F(NetStartTest, TheChatThatNetworkPlayOpensKeepsTheKeyboardThroughTheJoinsBoxes)
{
    services.profile.SetString("Network", "address", "127.0.0.1");
    NetFrame& host = StartCopy();
    Answer(Step::kDone);
    // Giving the keyboard to the frame first means the chat must take it during the start.
    services.keyboard.Give("frame");
    host.OnCommand(1001);
    services.Pump();
    ASSERT_EQ(host.GetSpecialMode(), CSpecialFrame::kModemHost);
    EXPECT_EQ(services.keyboard.Holder(), "CommDialog") << "the host's chat";

    bool hostSide = false;
    // Reads `hostSide` by reference at each showing, so each row's value decides whether the
    // caller asks for the host's side.
    services.dialogs.ScriptEvery("PlayerDialog", [&hostSide](Dialog& d, Controls& controls) {
        controls.SetChecked(CPlayerDialog::kSameSideCheck, hostSide);
        d.OnOk();
        return 0;
    });
    // The rows cover a first join and a join after leaving, each with the caller's side either to
    // move or waiting.
    const struct {
        const char* name;
        bool firstJoin;
        bool hostSide;
    } rows[] = {
        { "first join, its side waiting", true, false },
        { "join after leaving, its side to move", false, true },
        { "first join, its side to move", true, true },
        { "join after leaving, its side waiting", false, false },
    };
    NetFrame* caller = nullptr;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.firstJoin) {
            // The last caller leaves its side to this one.
            if (caller) {
                caller->OnCommand(1002);
                services.Pump();
            }
            // A new copy starts for a first join.
            caller = &StartCopy();
        } else {
            // For a join after leaving, the same caller first leaves network play.
            caller->OnCommand(1002);
            services.Pump();
            ASSERT_EQ(caller->GetSpecialMode(), 0);
        }
        hostSide = row.hostSide;
        // The player last clicked a battle window.
        services.keyboard.Give("frame");
        // Counts taken before the join, so that only the boxes and dialogs of this join are
        // checked below.
        const std::size_t boxes = services.boxes.shown.size();
        const std::size_t dialogs = services.dialogs.shown.size();
        caller->OnCommand(1002);
        services.Pump();
        ASSERT_EQ(caller->GetSpecialMode(), CSpecialFrame::kModemCaller);
        ASSERT_FALSE(caller->IsAwaitingBattle());
        // The join's boxes: the phase's box, or the Commander's box.
        const std::vector<std::string> shown(
            services.dialogs.shown.begin() + std::ptrdiff_t(dialogs), services.dialogs.shown.end());
        const std::vector<std::string> texts = BoxTexts();
        // Joining the side to move shows a single phase dialog and no Commander box. Joining the
        // waiting side shows the Commander box and no phase dialog.
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "BlankDialog"), row.hostSide ? 1 : 0);
        EXPECT_EQ(std::vector<std::string>(texts.begin() + std::ptrdiff_t(boxes), texts.end()),
            row.hostSide ? std::vector<std::string> {}
                         : std::vector<std::string> { "You are the Commander for your side" });
        // Whichever box the join showed, the chat has the keyboard once it is gone.
        EXPECT_EQ(services.keyboard.Holder(), "CommDialog");

        // The player clicks the battle window, then gives the chat's command.
        services.keyboard.Give("frame");
        // The chat command gives the keyboard back to the chat after the frame took it.
        caller->OnCommand(1008);
        services.Pump();
        EXPECT_EQ(services.keyboard.Holder(), "CommDialog") << "the chat's command";
    }
}

struct FailedStart {
    const char* name;
    int command;
    Step cancelAt;
    // Optional hook that prepares the services before the start, such as refusing transports or
    // setting an address.
    std::function<void(platform::testing::HeadlessServices&)> before;
    const char* box; // null: none
    const char* caption;
};

// One frame runs every case in turn, and each failure must leave nothing that would change the
// next case.
TEST_F(NetStartTest, EachFailedStepLeavesModeListsAndSessionAsTheyWere)
{
    services.profile.SetString("Network", "address", "127.0.0.1");
    // Holding the default port makes a host start there fail, and gives callers one session to
    // find.
    Peer other(services); // a session of another copy on the default port
    ASSERT_TRUE(other.transport->Host("Velmora", "Other", platform::net::kDefaultPort));
    const auto noNetwork = [](platform::testing::HeadlessServices& s) { s.fakeNetwork.refuseCreate = true; };
    const auto address = [](const char* text) {
        return [text](platform::testing::HeadlessServices& s) { s.profile.SetString("Network", "address", text); };
    };
    const FailedStart cases[] = {
        { "host: name cancelled", 1001, Step::kPlayer, {}, nullptr, nullptr },
        { "host: no network", 1001, Step::kDone, noNetwork, "Error initializing Direct Play", "Direct Play Error" },
        { "host: connection cancelled", 1001, Step::kConnection, {}, nullptr, nullptr },
        { "host: port taken", 1001, Step::kDone, {}, "Error establishing system as host", "Direct Play Error" },
        { "caller: name cancelled", 1002, Step::kPlayer, {}, nullptr, nullptr },
        { "caller: no network", 1002, Step::kDone, noNetwork, "Error initializing Direct Play", "Direct Play Error" },
        { "caller: connection cancelled", 1002, Step::kConnection, {}, nullptr, nullptr },
        { "caller: address cancelled", 1002, Step::kAddress, {}, nullptr, nullptr },
        { "caller: address unreadable", 1002, Step::kDone, address("[::1"), "Error establishing system as caller",
            "Direct Play Error" },
        { "caller: nobody there", 1002, Step::kDone, address("127.0.0.1:26102"),
            "No valid sessions exist on specified connection", "Direct Play Error" },
        { "caller: session cancelled", 1002, Step::kSession, {}, nullptr, nullptr },
    };
    NetFrame& frame = StartCopy();
    const std::string battle = frame.Battle();
    for (const FailedStart& c : cases) {
        SCOPED_TRACE(c.name);
        services.boxes.shown.clear();
        // Both are reset on every pass so that the hook of one case does not leak into the next.
        services.fakeNetwork.refuseCreate = false;
        services.profile.SetString("Network", "address", "127.0.0.1");
        if (c.before)
            c.before(services);
        Answer(c.cancelAt);
        frame.OnCommand(c.command);
        services.Pump();
        // A case either shows exactly one box with the given text and caption, or shows none.
        if (c.box) {
            ASSERT_EQ(services.boxes.shown.size(), 1u);
            EXPECT_EQ(services.boxes.shown[0].text, c.box);
            EXPECT_EQ(services.boxes.shown[0].caption, c.caption);
        } else {
            EXPECT_TRUE(services.boxes.shown.empty());
        }
        EXPECT_EQ(frame.GetSpecialMode(), 0);
        EXPECT_EQ(frame.GetNetSession(), nullptr);
        EXPECT_TRUE(frame.PlayerList(0).empty());
        EXPECT_TRUE(frame.PlayerList(1).empty());
        EXPECT_EQ(frame.Battle(), battle);
    }
    // The session gone between the list and the join.
    services.boxes.shown.clear();
    // The session is closed while the session dialog is open, after it was listed but before the
    // join.
    Answer(Step::kDone, [&] { other.transport->Close(); });
    frame.OnCommand(1002);
    ASSERT_EQ(services.boxes.shown.size(), 1u);
    EXPECT_EQ(services.boxes.shown[0].text, "join session error");
    EXPECT_EQ(frame.GetSpecialMode(), 0);
    EXPECT_EQ(frame.GetNetSession(), nullptr);
}

// The system records a bare peer received, by type.
std::vector<std::uint32_t> SystemRecords(Peer& peer)
{
    // Drains the whole receive queue. It keeps the types of system records (sender 0) that decode
    // and drops player messages and undecodable records. Called with the result unused, it empties
    // the queue.
    std::vector<std::uint32_t> types;
    while (auto message = peer.transport->Receive())
        if (message->from == 0)
            if (const auto record = platform::net::DecodeSystemRecord(message->bytes))
                types.push_back(record->type);
    return types;
}

TEST_F(NetStartTest, StartingNetworkPlayClosesTheLogOfTheModeInForce)
{
    services.profile.SetString("Network", "address", "127.0.0.1");
    NetFrame& frame = StartCopy();
    for (const int mode : { CSpecialFrame::kPbem, CSpecialFrame::kHotSeat, CSpecialFrame::kRecord }) {
        SCOPED_TRACE(mode);
        // Each mode writes to its own log file under the fixture's temporary directory.
        const std::string path = (dir.Path() / ("log" + std::to_string(mode))).string();
        frame.SetMode(mode);
        // The stream is binary, so "\n" is written unchanged and the file compares byte for byte.
        frame.SetLogStream(std::make_unique<std::ofstream>(path, std::ios::binary));
        *frame.LogStream() << "entry|\n";
        Answer(Step::kDone);
        frame.OnCommand(1001);
        EXPECT_EQ(frame.GetSpecialMode(), CSpecialFrame::kModemHost);
        // Starting host mode closes the log of the mode in force and clears the stream.
        EXPECT_EQ(frame.LogStream(), nullptr);
        // Closed, so what was written is in the file.
        std::ifstream written(path, std::ios::binary);
        // The file holds the entry, which shows the stream was flushed when it closed.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "entry|\n");
        // Ends the session so the next mode starts from no network play.
        frame.CloseNetworkSession();
    }
}

TEST_F(NetStartTest, StartingNetworkPlayClosesTheSessionInForce)
{
    NetFrame& frame = StartCopy();
    // Hosting, a caller joined; then joining another host.
    services.profile.SetString("Network", "address", "127.0.0.1");
    Answer(Step::kDone);
    frame.OnCommand(1001);
    ASSERT_EQ(frame.GetSpecialMode(), CSpecialFrame::kModemHost);
    Peer caller(services);
    std::vector<platform::net::SessionInfo> found;
    ASSERT_TRUE(caller.transport->EnumSessions("127.0.0.1", platform::net::kDefaultPort, found));
    ASSERT_TRUE(caller.transport->Join(found.at(0), "Caller"));
    services.Pump();
    EXPECT_EQ(frame.StatusBar().GetPaneText(0), "Player 'Caller' has joined the game");
    // Empties the bare caller's queue, so only records caused by the switch below are counted.
    SystemRecords(caller);
    Peer otherHost(services);
    ASSERT_TRUE(otherHost.transport->Host("Velmora", "Other", 0));
    const std::uint16_t otherPort = otherHost.transport->BoundPort();
    services.profile.SetString("Network", "address", "127.0.0.1:" + std::to_string(otherPort));
    Answer(Step::kDone);
    frame.OnCommand(1002);
    services.Pump();
    EXPECT_EQ(frame.GetSpecialMode(), CSpecialFrame::kModemCaller);
    // As a caller the frame's session holds no bound port.
    EXPECT_EQ(frame.GetNetSession()->BoundPort(), 0);
    // The bare caller of the old session receives exactly one system record, that its session was
    // lost.
    EXPECT_EQ(SystemRecords(caller), std::vector<std::uint32_t> { platform::net::kSystemSessionLost });
    // The old session's port is free again.
    Peer reuse(services);
    // Hosting on the default port works again, which shows the old session released it.
    EXPECT_TRUE(reuse.transport->Host("Velmora", "Reuse", platform::net::kDefaultPort));
    reuse.transport->Close();

    // A caller hosting: the host it left sees it go.
    SystemRecords(otherHost);
    services.profile.SetString("Network", "address", "127.0.0.1");
    Answer(Step::kDone);
    frame.OnCommand(1001);
    services.Pump();
    EXPECT_EQ(frame.GetSpecialMode(), CSpecialFrame::kModemHost);
    const auto records = SystemRecords(otherHost);
    // Among the records the other host receives when the frame hosts is one saying that a player
    // left.
    EXPECT_NE(std::find(records.begin(), records.end(), platform::net::kSystemLeft), records.end());
}

// A bare transport joined as another caller of the session on `port`.
void JoinAsCaller(Peer& peer, std::uint16_t port, const char* name)
{
    std::vector<platform::net::SessionInfo> found;
    ASSERT_TRUE(peer.transport->EnumSessions("127.0.0.1:" + std::to_string(port), port, found));
    ASSERT_EQ(found.size(), 1u);
    ASSERT_TRUE(peer.transport->Join(found.at(0), name));
}

TEST_F(NetPlayTest, AHexChangedByAnotherCopyIsShownAtOnceInThePanelsThatShowIt)
{
    // The stack window beside the map, and the docked info box.
    for (const int list : { 0, 1 }) {
        SCOPED_TRACE(list ? "info box" : "stack window");
        // The profile option picks which panel shows the current hex: 0 the stack window, 1 the
        // info box.
        services.profile.SetInt("Options", "list", list);
        Peer hostPeer(services);
        NetFrame& caller = CallerWithItsBattle(hostPeer);
        const CGame& game = caller.Game();
        HexPos hex { -1, -1 };
        // Scans columns, then rows, for the first hex holding units. The negative column stops
        // both loops as soon as one is found.
        for (int c = 0; c < game.m_map.GetWidth() && hex.column < 0; ++c)
            for (int r = 0; r < game.m_map.GetHeight() && hex.column < 0; ++r)
                if (game.HexHasUnits(c, r))
                    hex = { c, r };
        ASSERT_GE(hex.column, 0);
        caller.SetCurrentHex(hex.column, hex.row);
        const platform::Window& panel = list ? static_cast<platform::Window&>(caller.InfoBox()) : caller.StackWindow();
        const auto shown = [&] {
            // The pixels are copied, so each capture keeps the panel as it was at that moment.
            const auto pixels = copies.HostOf(caller).ChildHost(panel)->ScreenSurface().Pixels();
            return std::vector<platform::gfx::Pixel>(pixels.begin(), pixels.end());
        };
        const auto before = shown();

        // The host's fire spent the top unit's action points: it tells the hex.
        const auto topUnit
            = [&]() -> PlacedUnit& { return caller.Game().m_stacks.At(hex.column, hex.row).Head()->value; };
        // Lowers the top unit's action points by 30, builds the hex message from that state, then
        // restores them. With 100 points the message says 70, the game goes back to 100, and
        // receiving the message must bring it to 70.
        const int spent = topUnit().m_actionPoints - 30;
        topUnit().m_actionPoints = spent;
        const std::string text = caller.BuildHexMessage(hex);
        topUnit().m_actionPoints = spent + 30;
        hostPeer.Send(text);
        services.Pump();
        ASSERT_EQ(topUnit().m_actionPoints, spent);
        // Taken before `RefreshPanels`. If it equals the repainted picture, the panel was already
        // updated when the message arrived.
        const auto after = shown();
        caller.RefreshPanels();
        const auto repainted = shown();
        EXPECT_NE(repainted, before) << "the panel shows the action points";
        EXPECT_EQ(after, repainted) << "the panel showed the unit as it was";
    }
}

// A move another copy sends, its step ('j') and its arrival ('x') each taken
// alone: after each the map is what a full repaint of it draws, in each of
// the five views, so that nothing of the counters stays on the hex they left.
TEST_F(NetPlayTest, AReceivedMoveLeavesTheMapAsAFullRepaintDrawsIt)
{
    Peer hostPeer(services);
    NetFrame& caller = CallerWithItsBattle(hostPeer);
    // The host's copy, on which the moves are made and their messages built.
    NetFrame& mover = StartCopy();
    {
        // The mover copy reads the caller's battle, so both start from the same game.
        std::istringstream battle(caller.Battle());
        ASSERT_TRUE(mover.Game().ReadBattle(battle, true));
    }
    mover.OnBattleLoaded();
    CGame& game = mover.Game();
    const int side = game.m_map.GetSide();
    // The caller plays the side that waits while the mover's side moves.
    ASSERT_EQ(caller.GetLocalSide(), 1 - side);
    auto* map = copies.HostOf(caller).ChildHost(caller.MapView());
    ASSERT_NE(map, nullptr);
    const auto expectAsRepainted = [&](const char* what) {
        SCOPED_TRACE(what);
        // The screen is copied before the redraw, so it can be compared with what a full repaint
        // draws.
        const platform::gfx::Surface shown = map->ScreenSurface();
        caller.MapView().Redraw();
        const platform::gfx::Surface& repainted = map->ScreenSurface();
        int differing = 0;
        for (int y = 0; y < shown.Height(); ++y)
            for (int x = 0; x < shown.Width(); ++x)
                differing += shown.Row(y)[x] != repainted.Row(y)[x];
        EXPECT_EQ(differing, 0) << "points that a full repaint draws otherwise";
    };
    // A unit of the side to move that can step to a hex of another column
    // (half a hex across from where it stood), and back.
    const auto stepAcross = [&](HexPos& from, HexPos& to) {
        // Finds the first stack of the side to move with a diagonal neighbour that `MoveSelection`
        // accepts, using the selection at position 0. An empty refusal means the move was made on
        // the mover's game. Returns false when no unit can step.
        for (int c = 0; c < game.m_map.GetWidth(); ++c)
            for (int r = 0; r < game.m_map.GetHeight(); ++r) {
                if (game.m_stacks.At(c, r).Count() == 0 || game.SideInHex(c, r) != side)
                    continue;
                for (const HexSide direction :
                    { HexSide::NorthEast, HexSide::SouthEast, HexSide::SouthWest, HexSide::NorthWest }) {
                    HexPos next;
                    if (!game.m_map.GetNeighbour(direction, c, r, next))
                        continue;
                    String refusal;
                    int positions[1] = { 0 };
                    game.MoveSelection(refusal, c, r, next.column, next.row, positions, 1);
                    if (refusal.IsEmpty()) {
                        from = { c, r };
                        to = next;
                        return true;
                    }
                }
            }
        return false;
    };
    // The commands of the five map views.
    for (const int view : { 716, 717, 712, 718, 719 }) {
        SCOPED_TRACE(view);
        ASSERT_TRUE(copies.HostOf(caller).Command(view));
        services.Pump();
        // The picture centred on the hex the unit leaves.
        HexPos from;
        HexPos to;
        ASSERT_TRUE(stepAcross(from, to));
        // Centres the caller's map on the hex the unit leaves.
        caller.ScrollToHex(from.column, from.row, true);
        services.Pump();
        // The step message comes from the mover's last move, and the arrival message from its
        // start and end hexes.
        const std::string step = mover.BuildLastMoveMessage();
        const std::string arrival = mover.BuildMoveMessage(from, to);
        ASSERT_FALSE(step.empty());
        hostPeer.Send(step);
        services.Pump();
        expectAsRepainted("after the step");
        hostPeer.Send(arrival);
        services.Pump();
        expectAsRepainted("after the arrival");
        // After both messages the caller's stack count on the left hex matches the mover's.
        EXPECT_EQ(
            caller.Game().m_stacks.At(from.column, from.row).Count(), game.m_stacks.At(from.column, from.row).Count());
    }
}

TEST_F(NetPlayTest, AChangeAddressedToOneCallerAloneIsRefusedAndAssignmentsAreToldOnce)
{
    Peer hostPeer(services);
    NetFrame& caller = CallerWithItsBattle(hostPeer);
    Peer other(services);
    JoinAsCaller(other, hostPeer.transport->BoundPort(), "Other");
    // The other caller's player id, used to make it Commander below.
    const std::uint32_t otherId = other.transport->LocalPlayerId();
    const std::string own = std::to_string(caller.OwnPlayerId());
    // The host made the other caller the Commander of the side to move.
    const std::string toMove = std::to_string(caller.Game().m_map.GetSide());
    // The host assigns the side to move to the other caller.
    hostPeer.Send("A" + toMove + " " + std::to_string(otherId) + " Other");
    services.Pump();
    const int before = caller.Limit();
    // An order the other caller addresses to this caller alone is refused.
    other.Send("q0 0 0 " + std::to_string(before + 1), caller.OwnPlayerId());
    services.Pump();
    EXPECT_EQ(caller.Limit(), before);
    // The same order to every copy is taken.
    other.Send("q0 0 0 " + std::to_string(before + 2));
    services.Pump();
    EXPECT_EQ(caller.Limit(), before + 2);

    // Many changes of this player's assignments in one go: one box.
    hostPeer.Send("A1 " + own + " Caller");
    for (int i = 0; i < 21; ++i)
        hostPeer.Send("F1 " + own + " 0");
    services.Pump();
    const auto boxes = BoxTexts();
    // All of the changes together show a single box.
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), "Your org assignments have been changed"), 1);
}

TEST_F(NetPlayTest, TheHostTakesNoChangeAddressedToItAlone)
{
    NetFrame& host = StartCopy();
    const std::uint16_t port = host.Host();
    ASSERT_NE(port, 0);
    Peer peer(services);
    JoinAsCaller(peer, port, "Peer");
    services.Pump();
    const std::uint32_t id = peer.transport->LocalPlayerId();
    // The peer announces itself on side 0, so the host lists it beside itself.
    peer.Send("B" + std::to_string(id) + " 0 Peer");
    services.Pump();
    ASSERT_EQ(host.PlayerList(0).size(), 2u);
    // A player of the side to move with organisations of it.
    ASSERT_EQ(host.Game().m_map.GetSide(), 0);
    // Gives the peer the host's own assignments on side 0, which is the side to move.
    host.SetPlayerAssignments(id, 0, host.PlayerList(0).front().assignments);
    const int before = host.Limit();
    // An order addressed to the host alone is refused.
    peer.Send("q0 0 0 " + std::to_string(before + 1), host.OwnPlayerId());
    services.Pump();
    EXPECT_EQ(host.Limit(), before);
    // The same order sent to every copy is applied on the host.
    peer.Send("q0 0 0 " + std::to_string(before + 2));
    services.Pump();
    EXPECT_EQ(host.Limit(), before + 2);
}

TEST_F(NetPlayTest, ALineForTheSideGoesToThatSidesPlayersAlone)
{
    NetFrame& host = StartCopy();
    const std::uint16_t port = host.Host();
    ASSERT_NE(port, 0);
    Peer friendPeer(services);
    Peer enemyPeer(services);
    JoinAsCaller(friendPeer, port, "Friend");
    JoinAsCaller(enemyPeer, port, "Enemy");
    services.Pump();
    // Friend asks for side 0 and Enemy for side 1.
    friendPeer.Send("B" + std::to_string(friendPeer.transport->LocalPlayerId()) + " 0 Friend");
    enemyPeer.Send("B" + std::to_string(enemyPeer.transport->LocalPlayerId()) + " 1 Enemy");
    services.Pump();
    ASSERT_EQ(host.PlayerList(0).size(), 2u);
    ASSERT_EQ(host.PlayerList(1).size(), 1u);
    // Empties both queues, so only the chat line is counted below.
    friendPeer.Texts();
    enemyPeer.Texts();

    auto* controls = services.dialogs.ModelessControls(host.Chat());
    ASSERT_NE(controls, nullptr);
    // Ticks the side-only box before typing and sending the line.
    controls->Click(CCommDialog::kSideOnlyCheck);
    controls->Type(CCommDialog::kInputEdit, "flank left");
    host.Chat().OnOk();
    services.Pump();
    const auto chat = [](const std::vector<std::string>& texts) {
        // Counts the messages that start with 'c', which mark chat lines.
        return std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.starts_with('c'); });
    };
    // Only the player on the host's side receives the line.
    EXPECT_EQ(chat(friendPeer.Texts()), 1);
    EXPECT_EQ(chat(enemyPeer.Texts()), 0);
}

} // namespace
