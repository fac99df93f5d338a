#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "TempDir.h"
#include "platform/core/SessionBus.h"

using platform::SessionBusAnswers;

namespace {

// A listening Unix socket at a path, for the scope's life.
class Listener {
public:
    explicit Listener(const std::string& path)
    {
        m_fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        m_ok = m_fd >= 0 && bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0
            && listen(m_fd, 4) == 0;
    }
    ~Listener()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    bool Ok() const { return m_ok; }

private:
    int m_fd = -1;
    bool m_ok = false;
};

} // namespace

// A bus answers only where a socket takes the connection: a stale address
// (the socket gone, or a file that is no socket) counts as no bus, as does
// an address that would have a bus started; other transports are trusted.
TEST(SessionBus, AnswersOnlyWhereASocketListens)
{
    TempDir dir;
    const std::string live = (dir.Path() / "live").string();
    const std::string gone = (dir.Path() / "gone").string();
    Listener listener(live);
    ASSERT_TRUE(listener.Ok());
    dir.Write("plain", "no socket");
    const std::string plain = (dir.Path() / "plain").string();
    struct Case {
        std::string address;
        bool answers;
    };
    const Case cases[] = {
        { "unix:path=" + live, true },
        { "unix:path=" + live + ",guid=0123456789abcdef", true },
        { "unix:guid=1,path=" + live, true },
        { "unix:path=" + gone, false },
        { "unix:path=" + plain, false },
        { "unix:path=" + gone + ";unix:path=" + live, true },
        { "unix:abstract=/vl-test-no-such-bus-" + std::to_string(getpid()), false },
        { "autolaunch:", false },
        { "tcp:host=localhost,port=1", true },
        { "unix:", false },
        { "nonsense", false },
        { ";;", false },
        { "unix:path=%zz", false },
        { "unix:path=%00", false },
        { "unix:path=%2", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SessionBusAnswers(c.address, ""), c.answers) << c.address;
    // An escaped path: its %2f is a '/'.
    std::string escaped = "unix:path=";
    for (char ch : live)
        escaped += ch == '/' ? std::string("%2f") : std::string(1, ch);
    EXPECT_TRUE(SessionBusAnswers(escaped, ""));
}

// With no address, the runtime folder's "bus" socket, as the toolkit looks
// there; none without a runtime folder.
TEST(SessionBus, WithoutAnAddressTheRuntimeFoldersBus)
{
    TempDir dir;
    EXPECT_FALSE(SessionBusAnswers("", ""));
    EXPECT_FALSE(SessionBusAnswers("", dir.Path().string()));
    Listener listener((dir.Path() / "bus").string());
    ASSERT_TRUE(listener.Ok());
    EXPECT_TRUE(SessionBusAnswers("", dir.Path().string()));
}

// The memory backend only without a bus and only when the user chose none.
TEST(SessionBus, MemorySettingsOnlyWithoutABusAndWithoutTheUsersChoice)
{
    TempDir dir;
    const std::string live = (dir.Path() / "live").string();
    Listener listener(live);
    ASSERT_TRUE(listener.Ok());
    const auto backend = [] {
        const char* value = std::getenv("GSETTINGS_BACKEND");
        return std::string(value ? value : "(unset)");
    };
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("GSETTINGS_BACKEND");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    platform::KeepToolkitSettingsInMemoryWithoutSessionBus();
    EXPECT_EQ(backend(), "memory");

    unsetenv("GSETTINGS_BACKEND");
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + live).c_str(), 1);
    platform::KeepToolkitSettingsInMemoryWithoutSessionBus();
    EXPECT_EQ(backend(), "(unset)");

    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    setenv("GSETTINGS_BACKEND", "dconf", 1);
    platform::KeepToolkitSettingsInMemoryWithoutSessionBus();
    EXPECT_EQ(backend(), "dconf");
    unsetenv("GSETTINGS_BACKEND");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}
