/*
 * Checks and converts data that comes from peers. System records are read and written as two u32
 * fields followed by a name that ends in NUL. Names pass through CleanName, which drops control
 * bytes, repairs the UTF-8 with ValidUtf8 and trims the result at a character boundary.
 * ParseAddress splits "host[:port]" text and leaves the port check to ParsePort.
 */
#include "platform/net/Transport.h"

#include <charconv>

#include "platform/net/Bytes.h"

namespace platform::net {

std::optional<SystemRecord> DecodeSystemRecord(std::span<const std::byte> bytes)
{
    ByteReader reader(bytes);
    SystemRecord record;
    record.type = reader.U32();
    record.player = reader.U32();
    // Eight bytes or fewer cannot hold a NUL after the two fields, so such input is malformed.
    if (reader.Failed() || reader.Left() == 0)
        return std::nullopt;
    const std::string_view rest = reader.Text(reader.Left());
    const auto end = rest.find('\0');
    // Without a NUL the record is malformed; any bytes after the first NUL are ignored.
    if (end == std::string_view::npos)
        return std::nullopt;
    record.name = CleanName(rest.substr(0, end));
    return record;
}

std::vector<std::byte> EncodeSystemRecord(const SystemRecord& record)
{
    std::vector<std::byte> out;
    PutU32(out, record.type);
    PutU32(out, record.player);
    // CleanName removes every NUL, so the one appended next is the only terminator, and decoding
    // gives back the same name.
    PutText(out, CleanName(record.name));
    PutU8(out, 0);
    return out;
}

std::string ValidUtf8(std::string_view text)
{
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out += text[i++];
            continue;
        }
        // The length the lead byte announces and the range its second byte
        // must fall in (which rules out overlong forms, surrogates and code
        // points past U+10FFFF).
        std::size_t length = 0;
        // By default the second byte must be an ordinary continuation byte; only E0, ED, F0 and F4
        // narrow this.
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        }
        // good counts the bytes accepted, starting with the lead byte; it is 0 for a lead that can
        // never start a sequence (80–C1, F5–FF).
        std::size_t good = length == 0 ? 0 : 1;
        // Reaching the end of the text also stops the loop, so a cut-off sequence ends with good
        // below length.
        while (good > 0 && good < length && i + good < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + good]);
            const bool fits = good == 1 ? next >= low && next <= high : next >= 0x80 && next <= 0xBF;
            if (!fits)
                break;
            ++good;
        }
        if (length != 0 && good == length) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            // The lead byte and the continuation bytes that fitted: one piece.
            out.append(kReplacement);
            // E2 82 41 gives good 2, so one U+FFFD stands for E2 82 and 'A' is kept. E0 80 gives
            // two replacements: 80 fails the A0 lower bound, then stands alone.
            i += good == 0 ? 1 : good;
        }
    }
    return out;
}

std::string CleanName(std::string_view name)
{
    std::string kept;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // Drops C0 controls, NUL included, and DEL; bytes from 80 up are left for ValidUtf8.
        if (byte >= 0x20 && byte != 0x7F)
            kept += c;
    }
    std::string clean = ValidUtf8(kept);
    if (clean.size() > kMaxNameBytes) {
        // Cut before the character the limit falls in.
        std::size_t cut = kMaxNameBytes;
        // Walks back while clean[cut] is a continuation byte, so the whole character is dropped. A
        // three-byte character at 78..80 leaves 78 bytes.
        while (cut > 0 && (static_cast<unsigned char>(clean[cut]) & 0xC0) == 0x80)
            --cut;
        clean.resize(cut);
    }
    return clean;
}

namespace {

    std::optional<std::uint16_t> ParsePort(std::string_view text)
    {
        unsigned value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Rejects "80x", a leading sign or space, values that overflow, and 0.
        if (text.empty() || error != std::errc {} || end != text.data() + text.size() || value == 0 || value > 65535)
            return std::nullopt;
        return static_cast<std::uint16_t>(value);
    }

} // namespace

std::optional<Address> ParseAddress(std::string_view text, std::uint16_t defaultPort)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    Address address { {}, defaultPort };
    std::string_view port;
    // "[::1]" takes the default port; any text after ']' must be ':' and a port.
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        address.host = std::string(text.substr(1, close - 1));
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':')
                return std::nullopt;
            port = rest.substr(1);
            if (port.empty())
                return std::nullopt;
        }
    } else {
        const auto colon = text.find(':');
        // A second colon means a bare IPv6 address, such as "::1", which keeps the default port.
        if (colon != std::string_view::npos && text.find(':', colon + 1) == std::string_view::npos) {
            address.host = std::string(text.substr(0, colon));
            port = text.substr(colon + 1);
            if (port.empty())
                return std::nullopt;
        } else {
            address.host = std::string(text); // a name, IPv4, or a bare IPv6 address
        }
    }
    if (address.host.empty() || address.host.find_first_of(" \t[]") != std::string::npos)
        return std::nullopt;
    if (!port.empty()) {
        const auto value = ParsePort(port);
        if (!value)
            return std::nullopt;
        address.port = *value;
    }
    // A default port of 0 with no port in the text gives nullopt.
    if (address.port == 0)
        return std::nullopt;
    return address;
}

} // namespace platform::net
