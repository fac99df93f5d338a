/*
 * Checks campaign names byte by byte. IsPlainFileName is the looser test, for names read back from
 * files; IsUsableCampaignName adds a tighter length, valid UTF-8, no C1 control, no blank at
 * either end and no leading '-'. CampaignNameRuleText words those rules for a refusal, and
 * IsCampaignNameInUse asks whether a ".ccd" or ".ccl" file of the trimmed name exists.
 */
#include "launcher/campaign/CampaignNames.h"

#include <string>

#include "launcher/campaign/CampaignRecord.h"
#include "model/TextScan.h"

namespace {

// The length of the UTF-8 sequence starting at `at`, 0 when none starts
// there: no overlong form, no surrogate, nothing above U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    // The second byte's allowed range, narrowed per lead: E0 needs A0..BF (no overlong), ED 80..9F
    // (no surrogate), F0 90..BF (no overlong), F4 80..8F (nothing above U+10FFFF). Example: E0 80
    // 80 fails at 0x80 < 0xA0.
    unsigned char low = 0x80, high = 0xBF;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else
        return 0;
    // The length is checked against the text before any following byte is read; `at` itself must
    // lie inside the text.
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    return length;
}

} // namespace

bool IsPlainFileName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxCampaignNameLength || name == "." || name == "..")
        return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

bool IsUsableCampaignName(std::string_view name)
{
    // The cheap whole-name tests come first; the byte walk below then steps a whole UTF-8 sequence
    // at a time.
    if (name.empty() || name.size() > kMaxUsableCampaignNameBytes || name == "." || name == ".." || name.front() == '-'
        || IsBlankChar(name.front()) || IsBlankChar(name.back()))
        return false;
    for (std::size_t at = 0; at < name.size();) {
        const char c = name[at];
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F)
            return false;
        const std::size_t length = Utf8SequenceLength(name, at);
        if (length == 0)
            return false;
        // C1 controls (U+0080..U+009F) are controls too.
        if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(name[at + 1]) < 0xA0)
            return false;
        at += length;
    }
    return true;
}

std::string CampaignNameRuleText()
{
    return "A campaign name may not hold / or \\ or a control character, begin with - or a blank, end with a "
           "blank, or be \".\" or \"..\"; it may be at most "
        + std::to_string(kMaxUsableCampaignNameBytes) + " bytes long (a letter with an accent takes two).";
}

bool IsCampaignNameInUse(const CampaignContext& context, std::string_view name)
{
    // Both ends are trimmed first, so " Alpha " is looked up as "Alpha".
    const std::string stem(TrimRight(TrimLeft(name)));
    return FileExists(context.folder, stem + ".ccd") || FileExists(context.folder, stem + ".ccl");
}
