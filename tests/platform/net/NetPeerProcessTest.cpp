// Peers in another process (tests/platform/net_peer): killed outright, and
// breaking the rules from outside.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "platform/net/HostRelay.h"
#include "tests/platform/net/NetPeers.h"

namespace platform::net::testing {
namespace {

    // net_peer with its output on a pipe; killed when it goes.
    class PeerProcess {
    public:
        explicit PeerProcess(std::vector<std::string> args)
        {
            int out[2];
            if (pipe(out) != 0)
                return;
            // The peer's program path becomes argv[0]; the argv pointers point into `args`, which
            // lives until execv has run or the constructor returns.
            args.insert(args.begin(), VL_NET_PEER);
            std::vector<char*> argv;
            for (std::string& arg : args)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            // If pipe() failed we returned early with m_pid and m_out still -1; ReadLine then
            // polls a negative descriptor, which poll ignores, and returns empty at the deadline.
            m_pid = fork();
            if (m_pid == 0) {
                // In the child, stdout becomes the pipe's write end; both original ends are closed
                // so stdout holds the only write end on this side.
                dup2(out[1], STDOUT_FILENO);
                close(out[0]);
                close(out[1]);
                // Reached only when execv fails; _exit skips the parent's exit handlers that the
                // forked copy inherited.
                execv(argv[0], argv.data());
                _exit(127);
            }
            // The parent drops its write end so that read returns 0 once the child's stdout
            // closes; otherwise ReadLine would wait out the deadline instead of seeing the end.
            close(out[1]);
            m_out = out[0];
        }
        ~PeerProcess()
        {
            // Killing first means a test that stops on a failed ASSERT leaves no child running.
            Kill();
            if (m_out >= 0)
                close(m_out);
        }
        PeerProcess(const PeerProcess&) = delete;
        PeerProcess& operator=(const PeerProcess&) = delete;

        // The next line it prints, within the deadline (empty: none, or it ended).
        std::string ReadLine(int withinMs = 30000)
        {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(withinMs);
            while (true) {
                const auto end = m_buffer.find('\n');
                // A whole line already buffered is returned first and the rest kept: buffer "id
                // 5\nx" gives "id 5" and keeps "x".
                if (end != std::string::npos) {
                    std::string line = m_buffer.substr(0, end);
                    m_buffer.erase(0, end + 1);
                    return line;
                }
                if (std::chrono::steady_clock::now() > deadline)
                    return {};
                pollfd entry { m_out, POLLIN, 0 };
                // The short 10 ms poll lets the deadline be checked often.
                if (poll(&entry, 1, 10) <= 0)
                    continue;
                char chunk[256];
                const auto count = read(m_out, chunk, sizeof chunk);
                // Zero bytes means end of file: the child ended.
                if (count <= 0)
                    return {};
                m_buffer.append(chunk, static_cast<std::size_t>(count));
            }
        }
        void Kill()
        {
            if (m_pid <= 0)
                return;
            // SIGKILL cannot be caught, and waitpid reaps the child; m_pid -1 then makes further
            // Kill and Wait calls do nothing.
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
        // Waits for it to end by itself; its exit status, or -1.
        int Wait()
        {
            int status = 0;
            if (m_pid <= 0 || waitpid(m_pid, &status, 0) != m_pid)
                return -1;
            m_pid = -1;
            // A child ended by a signal counts as -1, not as an exit code.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }

    private:
        pid_t m_pid = -1;
        int m_out = -1;
        std::string m_buffer;
    };

    TEST(NetPeerProcessTest, ACallerKilledOutrightHasLeftTheHost)
    {
        Player host;
        ASSERT_TRUE(host.transport->Host("Velmora", "Host", 0));
        // The host enumerates itself to learn the port and instance a caller needs.
        const SessionInfo session = Find(*host.transport, *host.transport);
        PeerProcess caller(
            { "join", std::to_string(session.port), std::to_string(session.instance), "Doomed", "hello" });
        const std::string line = caller.ReadLine();
        // The peer's first line is "id N"; substr(3) is N.
        ASSERT_EQ(line.rfind("id ", 0), 0u) << line;
        const auto id = static_cast<std::uint32_t>(std::stoul(line.substr(3)));
        // The one data message is the peer's "hello", whose sender must be that id.
        ASSERT_TRUE(WaitUntil({ &host }, [&] { return host.Data().size() == 1; }));
        EXPECT_EQ(host.Data()[0].from, id);
        caller.Kill();
        EXPECT_TRUE(WaitUntil({ &host }, [&] { return host.HasRecord(kSystemLeft, id); }));
    }

    TEST(NetPeerProcessTest, AHostKilledOutrightLosesTheCallersSession)
    {
        PeerProcess host({ "host", "welcome" });
        std::istringstream line(host.ReadLine());
        std::string word;
        unsigned port = 0, instance = 0;
        // The line reads as word, port, word, instance; both words are discarded.
        line >> word >> port >> word >> instance;
        // Port stays 0 when no line came or it did not parse.
        ASSERT_NE(port, 0u);
        Player caller;
        ASSERT_TRUE(
            caller.transport->Join({ instance, "Velmora", "127.0.0.1", static_cast<std::uint16_t>(port) }, "C"));
        ASSERT_TRUE(WaitUntil({ &caller }, [&] { return caller.Data().size() == 1; }));
        EXPECT_EQ(AsText(caller.Data()[0].bytes), "welcome");
        EXPECT_EQ(caller.Data()[0].from, HostRelay::kHostId);
        host.Kill();
        EXPECT_TRUE(WaitUntil({ &caller }, [&] { return caller.HasRecord(kSystemSessionLost, 0); }));
    }

    TEST(NetPeerProcessTest, RuleBreakersFromAnotherProcessAreCutOffAndTheOthersGoOn)
    {
        // Each case runs a raw peer that breaks one rule; the caller that stays must still reach
        // the host afterwards.
        struct Case {
            const char* mode;
            const char* firstLine; // what the peer prints first
            bool joins; // its HELLO was good: the others see it join and leave
        };
        const Case cases[] = {
            { "hello-version", "closed", false },
            { "hello-app", "closed", false },
            { "enum-version", "reply version 1", false }, // answered with our version, then closed
            { "enum-app", "closed", false },
            { "over-cap", "closed", true },
            { "cut-short", "closed myself", true },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.mode);
            // New players for every case, so records from one case never reach the next.
            Player host, stays;
            ASSERT_TRUE(host.transport->Host("Velmora", "Host", 0));
            const SessionInfo session = Find(*stays.transport, *host.transport);
            ASSERT_TRUE(stays.transport->Join(session, "Stays"));
            ASSERT_TRUE(host.transport->SendTo(stays.transport->LocalPlayerId(), Text("catch-up")));
            std::vector<Player*> all { &host, &stays };
            {
                PeerProcess peer({ "raw", std::to_string(session.port), std::to_string(session.instance), c.mode });
                EXPECT_EQ(peer.ReadLine(), c.firstLine);
                // Exit status 0: the peer ran its script to the end rather than crashing or being
                // killed.
                EXPECT_EQ(peer.Wait(), 0);
            }
            ASSERT_TRUE(stays.transport->SendTo(0, Text("still here")));
            // When the peer joined, `stays` should hold exactly two records, its Joined and then
            // its Left; otherwise it should hold none.
            ASSERT_TRUE(
                WaitUntil(all, [&] { return host.Data().size() == 1 && (!c.joins || stays.Records().size() == 2); }));
            const auto records = stays.Records();
            if (c.joins) {
                EXPECT_EQ(records[0].type, kSystemJoined);
                EXPECT_EQ(records[1].type, kSystemLeft);
            } else {
                EXPECT_TRUE(records.empty());
            }
        }
    }

} // namespace
} // namespace platform::net::testing
