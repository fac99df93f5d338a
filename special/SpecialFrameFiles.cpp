#include "special/SpecialFrame.h"

#include <array>
#include <sstream>
#include <string>

#include "special/GameMessage.h"

bool CSpecialFrame::IsPrintableText(const char* text, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Tested without the locale: bytes from 0x80 up are a title's
        // accented letters in any 8-bit code page.
        const bool printable = byte >= 0x20 && byte != 0x7f;
        const bool blank = byte == ' ' || (byte >= '\t' && byte <= '\r');
        if (!printable && !blank)
            return false;
    }
    return true;
}

bool CSpecialFrame::ReadWholeFile(std::istream& in, std::string& content)
{
    // In pieces: a buffer the size of the cap would be cleared for every
    // small file.
    content.clear();
    std::array<char, 64 * 1024> piece;
    for (;;) {
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (content.size() + got > kMaxBattleFileBytes)
            return false;
        content.append(piece.data(), got);
        if (!in)
            return !in.bad();
    }
}

std::string CSpecialFrame::ReadErrorReason() const
{
    return UsesPlainBattleFiles() ? COptionsFrame::ReadErrorReason() : m_readRefusal;
}

bool CSpecialFrame::WriteEncryptedBattle(std::ostream& out)
{
    std::ostringstream text;
    text << m_localSide << '\n';
    if (!Game().WriteBattle(text))
        return false;
    const std::string content = text.str();
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return out.good();
}

bool CSpecialFrame::ReadEncryptedBattle(std::istream& in)
{
    m_readRefusal.clear();
    std::string content;
    if (!ReadWholeFile(in, content) || !IsPrintableText(content.data(), content.size())) {
        m_readRefusal = "The file is damaged";
        return false;
    }
    // The writer's side alone on the first line, then the battle.
    const std::size_t lineEnd = content.find('\n');
    std::string side = content.substr(0, lineEnd);
    if (!side.empty() && side.back() == '\r')
        side.pop_back();
    if (lineEnd == std::string::npos || (side != "0" && side != "1")) {
        m_readRefusal = "The file is damaged";
        return false;
    }
    const std::string_view battle = std::string_view(content).substr(lineEnd + 1);
    if (!game_message::IsSafeBattleText(battle)) {
        m_readRefusal = "The file is damaged";
        return false;
    }
    {
        CGame scratch;
        std::istringstream trial { std::string(battle) };
        if (!scratch.ReadBattle(trial, true)) {
            m_readRefusal = scratch.m_battleReadError.str();
            if (m_readRefusal.empty())
                m_readRefusal = "The file is damaged";
            return false;
        }
    }
    // A host with callers keeps them and tells them of its side; alone it
    // starts its lists afresh.
    if (m_netSession && HasOtherPlayers()) {
        SetLocalSide(side == "1" ? 1 : 0);
    } else {
        m_localSide = side == "1" ? 1 : 0;
        ResetPlayerLists();
    }
    std::istringstream text { std::string(battle) };
    return Game().ReadBattle(text, true);
}
