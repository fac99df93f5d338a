#pragma once
// Texts typed by players go into fixed-size fields and across the network:
// cuts that never leave half a UTF-8 sequence behind.

#include <cstddef>
#include <string>
#include <string_view>

namespace utf8cut {

inline bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The longest head of `text` of at most `maxBytes` bytes that ends between
// two characters.
inline std::string Head(std::string_view text, std::size_t maxBytes)
{
    std::size_t end = text.size() < maxBytes ? text.size() : maxBytes;
    if (end == 0)
        return {};
    // The last character's lead byte, and whether all of it is in.
    std::size_t lead = end - 1;
    while (lead > 0 && IsContinuation(text[lead]))
        --lead;
    const unsigned char c = static_cast<unsigned char>(text[lead]);
    const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (lead + length > end)
        end = lead;
    return std::string(text.substr(0, end));
}

// The longest tail of `text` of at most `maxBytes` bytes that starts at a
// character.
inline std::string Tail(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return std::string(text);
    std::size_t start = text.size() - maxBytes;
    while (start < text.size() && IsContinuation(text[start]))
        ++start;
    return std::string(text.substr(start));
}

} // namespace utf8cut
