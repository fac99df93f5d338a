/*
 * Appends unsigned integers to a byte vector most significant byte first, and reads them back in
 * the same order through ByteReader, which walks a span with a cursor. A reader that runs short
 * sets a failure flag that stays set. From then on every read gives 0 or an empty span, so a
 * parser can read all its fields and check Failed or AtEnd once at the end.
 */
#pragma once
// Big-endian integers in byte buffers, for the frames and system records.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace platform::net {

inline void PutU8(std::vector<std::byte>& out, std::uint8_t value) { out.push_back(std::byte { value }); }
inline void PutU16(std::vector<std::byte>& out, std::uint16_t value)
{
    // High byte first: 0x1234 appends 0x12, then 0x34.
    PutU8(out, static_cast<std::uint8_t>(value >> 8));
    PutU8(out, static_cast<std::uint8_t>(value));
}
inline void PutU32(std::vector<std::byte>& out, std::uint32_t value)
{
    PutU16(out, static_cast<std::uint16_t>(value >> 16));
    PutU16(out, static_cast<std::uint16_t>(value));
}
inline void PutText(std::vector<std::byte>& out, std::string_view text)
{
    for (char c : text)
        out.push_back(static_cast<std::byte>(c));
}

// Reads fields in turn; a read past the end leaves it failed and gives 0.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::byte> bytes)
        : m_bytes(bytes)
    {
    }
    // Has moves nothing, so a failed read leaves the cursor where it was.
    std::uint8_t U8() { return Has(1) ? std::to_integer<std::uint8_t>(m_bytes[m_at++]) : 0; }
    std::uint16_t U16()
    {
        const auto high = U8();
        return static_cast<std::uint16_t>(high << 8 | U8());
    }
    std::uint32_t U32()
    {
        // Held as 32 bits so that shifting the high half by 16 cannot overflow the int that a
        // 16-bit value would be promoted to.
        const std::uint32_t high = U16();
        return high << 16 | U16();
    }
    std::span<const std::byte> Take(std::size_t count)
    {
        if (!Has(count))
            return {};
        const auto taken = m_bytes.subspan(m_at, count);
        m_at += count;
        return taken;
    }
    std::string_view Text(std::size_t count)
    {
        // After a failed take the view is empty, with no bytes behind it.
        const auto taken = Take(count);
        return { reinterpret_cast<const char*>(taken.data()), taken.size() };
    }
    bool Failed() const { return m_failed; }
    // Every byte read and no read past the end.
    bool AtEnd() const { return !m_failed && m_at == m_bytes.size(); }
    std::size_t Left() const { return m_bytes.size() - m_at; }

private:
    bool Has(std::size_t count)
    {
        // Once failed, every later check fails too, even for a count that would fit; m_at never
        // passes the size, so the subtraction cannot wrap.
        if (m_failed || m_bytes.size() - m_at < count) {
            m_failed = true;
            return false;
        }
        return true;
    }
    std::span<const std::byte> m_bytes;
    std::size_t m_at = 0;
    bool m_failed = false;
};

} // namespace platform::net
