/*
 * Works out whether a D-Bus session bus can be reached and, when none can and no backend is
 * chosen, sets GSETTINGS_BACKEND to memory. KeepToolkitSettingsInMemoryWithoutSessionBus hands the
 * environment to SessionBusAnswers, which tries each ';'-separated transport through
 * TransportAnswers; that parses a unix entry's pairs, undoes escapes and probes the socket. The
 * first transport that answers settles it.
 */
#include "platform/core/SessionBus.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

    // A value of a bus address with its %xx escapes undone; empty when one
    // is broken.
    std::string Unescape(const std::string& value)
    {
        std::string out;
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i] != '%') {
                out += value[i];
                continue;
            }
            // A '%' needs two hex digits after it: "%4" at the end or "%zz" makes the whole value
            // empty, which UnixSocketAnswers then refuses.
            if (i + 2 >= value.size() || !std::isxdigit(static_cast<unsigned char>(value[i + 1]))
                || !std::isxdigit(static_cast<unsigned char>(value[i + 2])))
                return {};
            const long code = std::strtol(value.substr(i + 1, 2).c_str(), nullptr, 16);
            // An escaped zero byte ("%00") counts as broken too.
            if (code == 0)
                return {};
            out += static_cast<char>(code);
            i += 2;
        }
        return out;
    }

    // Whether a Unix socket at `path` (abstract: in the abstract namespace)
    // takes a connection.
    bool UnixSocketAnswers(const std::string& path, bool abstract)
    {
        sockaddr_un address {};
        // An abstract name is written after a leading zero byte, so it has one byte less room;
        // either way the name must end before the last byte of sun_path.
        const std::size_t room = sizeof(address.sun_path) - (abstract ? 1 : 0);
        if (path.empty() || path.size() >= room)
            return false;
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
        const socklen_t length
            = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) + path.size() + 1);
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        const bool answered = connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
        close(fd);
        return answered;
    }

    bool TransportAnswers(const std::string& entry)
    {
        const std::size_t colon = entry.find(':');
        if (colon == std::string::npos)
            return false;
        const std::string kind = entry.substr(0, colon);
        // Autolaunch would start a bus rather than find one.
        if (kind == "autolaunch")
            return false;
        if (kind != "unix")
            return true;
        std::size_t at = colon + 1;
        // Runs to one past the end so the last pair, with no comma after it, is still read; the
        // first path or abstract key decides, and a unix entry with neither gives false.
        while (at <= entry.size()) {
            std::size_t comma = entry.find(',', at);
            if (comma == std::string::npos)
                comma = entry.size();
            const std::string pair = entry.substr(at, comma - at);
            const std::size_t equals = pair.find('=');
            if (equals != std::string::npos) {
                const std::string key = pair.substr(0, equals);
                const std::string value = Unescape(pair.substr(equals + 1));
                if (key == "path" || key == "abstract")
                    return UnixSocketAnswers(value, key == "abstract");
            }
            at = comma + 1;
        }
        return false;
    }

} // namespace

bool SessionBusAnswers(const std::string& address, const std::string& runtimeDir)
{
    if (address.empty())
        return !runtimeDir.empty() && UnixSocketAnswers(runtimeDir + "/bus", false);
    std::size_t at = 0;
    while (at <= address.size()) {
        std::size_t end = address.find(';', at);
        if (end == std::string::npos)
            end = address.size();
        // Empty entries, from ";;" or a trailing ';', are skipped.
        if (end > at && TransportAnswers(address.substr(at, end - at)))
            return true;
        at = end + 1;
    }
    return false;
}

void KeepToolkitSettingsInMemoryWithoutSessionBus()
{
    const char* chosen = std::getenv("GSETTINGS_BACKEND");
    // An empty GSETTINGS_BACKEND counts as unset and is overwritten below.
    if (chosen && *chosen)
        return;
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    if (!SessionBusAnswers(address ? address : "", runtimeDir ? runtimeDir : ""))
        setenv("GSETTINGS_BACKEND", "memory", 1);
}

} // namespace platform
