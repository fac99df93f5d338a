#include "model/Scramble.h"

namespace {

constexpr int kFirst = 32;
constexpr int kCount = 95;

// The key: the length plus the key source's characters taken as signed bytes
// (so every compiler reads the same files alike); 95 becomes 96, since a
// rotation by 95 would leave the text unchanged.
int KeyOf(std::string_view text, std::string_view keySource)
{
    long long key = static_cast<long long>(text.size());
    for (char c : keySource)
        key += static_cast<signed char>(c);
    if (key == kCount)
        key = kCount + 1;
    return static_cast<int>(key);
}

// Rotates every printable character by `shift` within 32..126; the same as
// stepping by 95 until the value is back in range, without the loop.
void Rotate(std::span<char> text, long long shift)
{
    long long step = shift % kCount;
    if (step < 0)
        step += kCount;
    const auto offset = static_cast<unsigned char>(step);
    // In bytes and without branches, so that the loop runs many characters
    // at once: a whole map grid's lines pass through here.
    for (char& c : text) {
        const auto code = static_cast<unsigned char>(c);
        const auto place = static_cast<unsigned char>(code - kFirst); // 0..94 when printable
        auto v = static_cast<unsigned char>(place + offset); // at most 188
        v = static_cast<unsigned char>(v >= kCount ? v - kCount : v);
        c = place < kCount ? static_cast<char>(kFirst + v) : c;
    }
}

std::string Scramble(std::string_view text, std::string_view keySource)
{
    std::string out(text);
    Rotate(out, KeyOf(text, keySource));
    return out;
}

void Descramble(std::span<char> text, std::string_view keySource)
{
    const int key = KeyOf(std::string_view(text.data(), text.size()), keySource);
    Rotate(text, -static_cast<long long>(key));
}

} // namespace

int LineKey(std::string_view text) { return KeyOf(text, kScramblePassPhrase); }
std::string ScrambleLine(std::string_view text) { return Scramble(text, kScramblePassPhrase); }
void DescrambleLine(std::string& text) { Descramble(text, kScramblePassPhrase); }
void DescrambleInPlace(std::span<char> text) { Descramble(text, kScramblePassPhrase); }

int PasswordKey(std::string_view text) { return KeyOf(text, {}); }
std::string ScramblePassword(std::string_view text) { return Scramble(text, {}); }
void DescramblePassword(std::string& text) { Descramble(text, {}); }

void DescrambleLineX(std::string& text) { Descramble(text, {}); }
void DescrambleLineY(std::string& text) { Descramble(text, {}); }
void DescrambleInPlaceX(std::span<char> text) { Descramble(text, {}); }
void DescrambleInPlaceY(std::span<char> text) { Descramble(text, {}); }
std::string ScrambleLineX(std::string_view text) { return Scramble(text, {}); }
std::string ScrambleLineY(std::string_view text) { return Scramble(text, {}); }
