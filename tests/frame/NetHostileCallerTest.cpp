// A hosting frame over TCP on 127.0.0.1 and callers that speak the frames
// from a raw socket: a name that is not UTF-8 shows as one readable name in
// the player list, the chat and the status bar; a crowd that joins and
// leaves at once is told without a box each.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/Bytes.h"
#include "special/CommDialog.h"
#include "tests/frame/ModeFrame.h"
#include "tests/frame/NetFrame.h"
#include "tests/platform/net/NetPeers.h"

namespace {

using namespace platform::net;
using platform::net::testing::RawClient;

class HostFrame : public NetFrameOf<ModeFrame> {
public:
    using NetFrameOf<ModeFrame>::NetFrameOf;
    CCommDialog& Chat() { return *m_commDialog; }
};

// A caller from a raw socket: its HELLO name as bytes, unclean on the wire.
class RawCaller {
public:
    RawCaller(std::uint16_t port, std::uint32_t instance, std::string_view name)
        : m_client(port)
    {
        std::vector<std::byte> payload(kApplicationId.begin(), kApplicationId.end());
        PutU16(payload, kProtocolVersion);
        PutU32(payload, instance);
        PutU8(payload, static_cast<std::uint8_t>(name.size()));
        PutText(payload, name);
        EXPECT_TRUE(m_client.connected);
        EXPECT_TRUE(m_client.Write(EncodeFrame(FrameKind::kHello, 0, 0, payload)));
    }
    // The id the host's WELCOME gives; 0 when none came in time.
    std::uint32_t Welcome() { return m_client.ReadWelcome(); }
    // A game message to all.
    void Send(std::string_view text)
    {
        std::vector<std::byte> bytes;
        PutText(bytes, text);
        EXPECT_TRUE(m_client.Write(EncodeFrame(FrameKind::kData, 0, 0, bytes)));
    }
    void Close() { m_client.Close(); }

private:
    RawClient m_client;
};

class NetHostileCallerTest : public ModeFrameFixture {
protected:
    void SetUp() override
    {
        ModeFrameFixture::SetUp();
        services.network.useTcp = true;
        services.profile.SetString("Network", "bind", "127.0.0.1");
    }
    HostFrame& StartCopy()
    {
        ConfirmChooseDialog();
        return copies.Start(services, Resources(), Scenario("demo.scn"));
    }
    HostFrame& StartHost()
    {
        HostFrame& host = StartCopy();
        m_port = host.Host();
        EXPECT_NE(m_port, 0);
        std::vector<SessionInfo> sessions;
        EXPECT_TRUE(m_enquirer.transport->EnumSessions("127.0.0.1:" + std::to_string(m_port), m_port, sessions));
        m_instance = sessions.empty() ? 0 : sessions[0].instance;
        return host;
    }
    // Runs what the network brings until `done` holds; false when it never did.
    bool WaitFor(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (services.dispatcher.RunPending() + services.timers.FireDue() == 0) {
                if (done())
                    return true;
                // The program's time goes on with the test's: a drain left
                // for the next turn of the event loop runs.
                services.clock.SetNowMs(services.clock.NowMs() + 1);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return false;
    }
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : services.boxes.shown)
            texts.push_back(box.text);
        return texts;
    }
    static std::size_t Players(const HostFrame& frame)
    {
        return frame.PlayerList(0).size() + frame.PlayerList(1).size();
    }

    NetCopies<HostFrame> copies;
    platform::net::testing::Player m_enquirer;
    std::uint16_t m_port = 0;
    std::uint32_t m_instance = 0;
};

TEST_F(NetHostileCallerTest, ANameThatIsNotUtf8ShowsAsOneReadableNameEverywhere)
{
    HostFrame& host = StartHost();
    const std::string sent = "\xFF\xFE\xC3\x28\xE2\x82\x62\x61\x64\xED\xA0\x80";
    const std::string bad = "\xEF\xBF\xBD";
    const std::string shown = bad + bad + bad + "(" + bad + "bad" + bad + bad + bad;

    RawCaller raw(m_port, m_instance, sent);
    const std::uint32_t id = raw.Welcome();
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(
        WaitFor([&] { return host.StatusBar().GetPaneText(0) == "Player '" + shown + "' has joined the game"; }));
    // It announces itself on the other side and says hello in the chat.
    raw.Send("B" + std::to_string(id) + " 1 " + sent);
    raw.Send("c00" + sent + ": hello");
    ASSERT_TRUE(WaitFor([&] { return host.PlayerList(1).size() == 1 && !host.Chat().GetConversation().empty(); }));
    EXPECT_EQ(host.PlayerList(1)[0].name.str(), shown);
    EXPECT_EQ(host.Chat().GetConversation(), shown + ": hello");

    raw.Close();
    const std::string left = "Player '" + shown + "' has left the game";
    ASSERT_TRUE(WaitFor([&] { return host.PlayerList(1).empty(); }));
    EXPECT_EQ(host.StatusBar().GetPaneText(0), left);
    EXPECT_EQ(host.Chat().GetConversation(), shown + ": hello\r\n" + left);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(NetHostileCallerTest, ACallerThatNeverAnnouncesItselfIsDroppedAndAPlayerWhoDidStays)
{
    services.profile.SetInt("Network", "admitMs", 300);
    HostFrame& host = StartHost();
    RawCaller player(m_port, m_instance, "Player");
    const std::uint32_t playerId = player.Welcome();
    ASSERT_NE(playerId, 0u);
    player.Send("B" + std::to_string(playerId) + " 1 Player");
    RawCaller quiet(m_port, m_instance, "Quiet");
    ASSERT_NE(quiet.Welcome(), 0u);

    // The quiet one goes; the player, whose time passed first, waits on.
    ASSERT_TRUE(WaitFor([&] { return host.StatusBar().GetPaneText(0) == "Player 'Quiet' has left the game"; }));
    ASSERT_EQ(host.PlayerList(1).size(), 1u);
    EXPECT_EQ(host.PlayerList(1)[0].name.str(), "Player");
    player.Send("c00Player: still here");
    EXPECT_TRUE(WaitFor([&] { return host.Chat().GetConversation().ends_with("Player: still here"); }));
    EXPECT_EQ(host.PlayerList(1).size(), 1u);
}

TEST_F(NetHostileCallerTest, ACrowdJoiningAndLeavingAtOnceRaisesNoBox)
{
    HostFrame& host = StartHost();
    HostFrame& caller = StartCopy();
    ASSERT_TRUE(caller.Join(m_port, "Stays"));
    ASSERT_TRUE(WaitFor([&] { return !caller.IsAwaitingBattle() && Players(host) == 2 && Players(caller) == 2; }));
    services.boxes.shown.clear();

    // Fifty try at once: those the game has room for join, each announcing
    // itself, the others are refused at HELLO; then all go at once.
    constexpr int kCrowd = 50;
    const int room = static_cast<int>(platform::net::TransportOptions().maxCallers) - 1;
    std::vector<std::unique_ptr<RawCaller>> crowd;
    for (int i = 0; i < kCrowd; ++i)
        crowd.push_back(std::make_unique<RawCaller>(m_port, m_instance, "Crowd" + std::to_string(i)));
    int joined = 0;
    for (int i = 0; i < kCrowd; ++i) {
        const std::uint32_t id = crowd[static_cast<std::size_t>(i)]->Welcome();
        if (id == 0)
            continue;
        ++joined;
        crowd[static_cast<std::size_t>(i)]->Send(
            "B" + std::to_string(id) + " " + std::to_string(i % 2) + " Crowd" + std::to_string(i));
    }
    EXPECT_EQ(joined, room);
    const auto all = static_cast<std::size_t>(2 + joined);
    ASSERT_TRUE(WaitFor([&] { return Players(host) == all && Players(caller) == all; }));
    for (auto& raw : crowd)
        raw->Close();
    ASSERT_TRUE(WaitFor([&] { return Players(host) == 2 && Players(caller) == 2; }));
    EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
    const std::string status = host.StatusBar().GetPaneText(0);
    EXPECT_EQ(status.rfind("Player 'Crowd", 0), 0u) << status;
    EXPECT_NE(status.find("' has left the game"), std::string::npos) << status;

    // The one who stayed still talks to the host.
    caller.SendGameMessage("c00Stays: still here");
    EXPECT_TRUE(WaitFor([&] { return host.Chat().GetConversation().ends_with("Stays: still here"); }));
}

} // namespace
