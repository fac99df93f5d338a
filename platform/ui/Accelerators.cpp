/*
 * Parses the key table into entries, converts key names to codes and back, picks the key a menu
 * shows for a command, and matches key events to commands. Parse reads each resource line, strips
 * the '+'-joined modifiers before the key name and resolves that name with KeyOfName, marking Plus
 * and Minus as characters. Lookup scans the entries in table order and returns the first match.
 * KeyText names keys through KeyName and prefers main-keyboard keys to keypad ones.
 */
#include "platform/ui/Accelerators.h"

#include <array>
#include <charconv>
#include <sstream>
#include <utility>

#include "platform/ui/ResourceLines.h"

namespace platform::ui {

namespace {

    // The names the table accepts. Plus and Minus map to the characters themselves, not to key
    // codes.
    constexpr std::array<std::pair<std::string_view, int>, 19> kNamedKeys { {
        { "Left", kKeyLeft },
        { "Right", kKeyRight },
        { "Up", kKeyUp },
        { "Down", kKeyDown },
        { "PageUp", kKeyPageUp },
        { "PageDown", kKeyPageDown },
        { "Home", kKeyHome },
        { "End", kKeyEnd },
        { "Insert", kKeyInsert },
        { "Delete", kKeyDelete },
        { "Space", kKeySpace },
        { "Tab", kKeyTab },
        { "Return", kKeyReturn },
        { "Escape", kKeyEscape },
        { "Back", kKeyBack },
        { "Plus", '+' },
        { "Minus", '-' },
        { "Shift", kKeyShift },
        { "Control", kKeyControl },
    } };

    // A key as the menus and the manual name it.
    constexpr std::array<std::pair<int, std::string_view>, 15> kShownKeys { {
        { kKeyLeft, "Left" },
        { kKeyRight, "Right" },
        { kKeyUp, "Up" },
        { kKeyDown, "Down" },
        { kKeyPageUp, "Page Up" },
        { kKeyPageDown, "Page Down" },
        { kKeyHome, "Home" },
        { kKeyEnd, "End" },
        { kKeyInsert, "Insert" },
        { kKeyDelete, "Delete" },
        { kKeySpace, "Space" },
        { kKeyTab, "Tab" },
        { kKeyReturn, "Enter" },
        { kKeyEscape, "Esc" },
        { kKeyBack, "Backspace" },
    } };

} // namespace

std::string KeyName(int key, bool character)
{
    // Letters, digits and character entries ('+', '-') are named by their own character.
    if (character || (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return std::string(1, static_cast<char>(key));
    std::string name;
    // F keys are named by their offset from kKeyF1, so kKeyF1 + 4 gives "F5".
    if (key >= kKeyF1 && key <= kKeyF12)
        return name.append("F").append(std::to_string(key - kKeyF1 + 1));
    if (key >= kKeyPad0 && key <= kKeyPad9)
        return name.append("Keypad ").append(std::to_string(key - kKeyPad0));
    for (const auto& [shown, name] : kShownKeys)
        if (shown == key)
            return std::string(name);
    return {};
}

int KeyOfName(std::string_view name)
{
    // A one-character name is a letter or a digit; lowercase folds to uppercase ("n" gives 'N').
    // Any other single character is unknown, so '+' must be written "Plus".
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'A' && c <= 'Z')
            return c;
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 'A';
        if (c >= '0' && c <= '9')
            return c;
        return kKeyNone;
    }
    for (const auto& [keyName, key] : kNamedKeys)
        if (keyName == name)
            return key;
    // The whole rest must be a number from 1 to 12: "F5" gives kKeyF1 + 4, while "F13" and "F5x"
    // fall through.
    int number = 0;
    if (name.size() >= 2 && name[0] == 'F') {
        const auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), number);
        if (ec == std::errc() && end == name.data() + name.size() && number >= 1 && number <= 12)
            return kKeyF1 + number - 1;
    }
    // "Pad7" gives kKeyPad0 + 7.
    if (name.size() == 4 && name.starts_with("Pad") && name[3] >= '0' && name[3] <= '9')
        return kKeyPad0 + (name[3] - '0');
    return kKeyNone;
}

std::optional<Accelerators> Accelerators::Parse(std::string_view text, std::string& error)
{
    Accelerators table;
    const bool read = ForEachResourceLine(text, [&](std::string_view line, int number) {
        std::istringstream words { std::string(line) };
        std::string keys;
        int command = 0;
        std::string rest;
        const auto fail = [&](const std::string& why) {
            error = ResourceLineError(number, why);
            return false;
        };
        // A line needs exactly two words, and its command id must be positive.
        if (!(words >> keys >> command) || (words >> rest) || command <= 0)
            return fail("not \"<keys> <command id>\"");
        Entry entry;
        entry.command = command;
        std::size_t start = 0;
        // Each '+' closes a modifier. The loop stops when no '+' is left or the '+' is the last
        // character, and what remains is the key name: "Ctrl+Shift+F" sets ctrl and shift and
        // leaves "F".
        while (true) {
            const auto plus = keys.find('+', start);
            if (plus == std::string::npos || plus == keys.size() - 1)
                break;
            const std::string_view modifier = std::string_view(keys).substr(start, plus - start);
            if (modifier == "Ctrl")
                entry.modifiers.ctrl = true;
            else if (modifier == "Shift")
                entry.modifiers.shift = true;
            else if (modifier == "Alt")
                entry.modifiers.alt = true;
            else
                return fail("unknown modifier " + std::string(modifier));
            start = plus + 1;
        }
        const std::string_view keyName = std::string_view(keys).substr(start);
        entry.key = KeyOfName(keyName);
        if (entry.key == kKeyNone)
            return fail("unknown key " + std::string(keyName));
        // Character entries are matched in Lookup by the typed character rather than by the key
        // code.
        entry.character = entry.key == '+' || entry.key == '-';
        table.m_entries.push_back(entry);
        return true;
    });
    // One bad line rejects the whole table, and error names that line.
    if (!read)
        return std::nullopt;
    return table;
}

std::string Accelerators::KeyText(int command) const
{
    // A key of the main keyboard before one of the keypad: every keyboard
    // has it.
    const Entry* chosen = nullptr;
    // Entries with no shown name are skipped. The first usable entry is kept and is replaced only
    // when it is a keypad key and a main-keyboard key follows: with Pad0 listed before Insert,
    // Insert is chosen.
    for (const Entry& entry : m_entries) {
        if (entry.command != command || KeyName(entry.key, entry.character).empty())
            continue;
        const bool pad = entry.key >= kKeyPad0 && entry.key <= kKeyPad9;
        if (!chosen || (!pad && chosen->key >= kKeyPad0 && chosen->key <= kKeyPad9))
            chosen = &entry;
    }
    if (!chosen)
        return {};
    std::string text;
    // Modifiers are always written in the order Ctrl, Shift, Alt, whatever order the table used.
    if (chosen->modifiers.ctrl)
        text.append("Ctrl+");
    if (chosen->modifiers.shift)
        text.append("Shift+");
    if (chosen->modifiers.alt)
        text.append("Alt+");
    return text.append(KeyName(chosen->key, chosen->character));
}

int Accelerators::Lookup(const KeyEvent& event) const
{
    if (event.kind == KeyKind::Up)
        return 0;
    for (const Entry& entry : m_entries) {
        // For a character entry Shift is ignored, but Ctrl and Alt must match, and the event's
        // kind may be anything except Up.
        if (entry.character) {
            // The character itself, whatever shift it took to type it.
            if (event.character == static_cast<char32_t>(entry.key) && event.modifiers.ctrl == entry.modifiers.ctrl
                && event.modifiers.alt == entry.modifiers.alt)
                return entry.command;
            continue;
        }
        // Every other entry needs a key-down with exactly its modifiers, and the first entry in
        // table order that matches wins.
        if (event.kind != KeyKind::Down || !(event.modifiers == entry.modifiers))
            continue;
        if (event.key == entry.key)
            return entry.command;
    }
    return 0;
}

} // namespace platform::ui
