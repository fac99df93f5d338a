// Campaign names: which are usable as file stems, and which are taken.
#include <gtest/gtest.h>

#include <string>

#include "CampaignTestSupport.h"
#include "launcher/campaign/CampaignNames.h"

// The name's byte count goes into each failure message, so cases that differ only in length near
// the limit can be told apart.
TEST(CampaignNamesTest, UsableNamesAreFileStemsInAnyLanguage)
{
    // The limit is counted in bytes rather than characters, so the cases at limit and limit + 1
    // pin the exact boundary in both ASCII and multi-byte text.
    const std::size_t limit = kMaxUsableCampaignNameBytes;
    struct Case {
        std::string name;
        bool usable;
    };
    const Case cases[] = {
        { "Kasserine Run", true },
        { "1st Armored's Road-to_Tunis v1.2", true },
        { "Hans M\xc3\xbcller", true },
        { "Zo\xc3\xab O'Hara", true },
        { "\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd \xe6\x9d\x8e \xf0\x9f\x9a\x80", true }, // Cyrillic, CJK, emoji
        { "_under", true },
        { "'quoted'", true },
        { ".hidden", true },
        { "star* what? semi;colon", true },
        { std::string(66, 'a'), true },
        { std::string(limit, 'a'), true },
        { std::string(limit + 1, 'a'), false },
        // Counted in bytes: two-byte letters up to the limit, never one more.
        { [&] {
             // Two-byte letters are appended only while another whole one still fits. With the
             // limit of 226 this stops at exactly 226 bytes (113 letters), so the name sits on the
             // boundary without splitting a sequence.
             std::string name;
             while (name.size() + 2 <= limit)
                 name += "\xc3\xa9";
             return name;
         }(),
            true },
        { std::string(limit - 1, 'a') + "\xc3\xa9", false },
        { "", false },
        { "   ", false },
        { " lead", false },
        { "trail ", false },
        { "-k", false },
        { ".", false },
        { "..", false },
        { "a/b", false },
        { "a\\b", false },
        { "tab\there", false },
        { "line\nfeed", false },
        { std::string("nul\0byte", 8), false },
        { "del\x7f", false },
        { "c1\xc2\x85"
          "control",
            false },
        { "Caf\xe9", false }, // Latin-1, not UTF-8
        { "cut\xc3", false },
        { "overlong\xc0\xaf", false },
        { "surrogate\xed\xa0\x80", false },
        { "beyond\xf4\x90\x80\x80", false },
    };
    // Every case is checked even after one fails, so a single run reports all rejected or wrongly
    // accepted names.
    for (const Case& c : cases)
        EXPECT_EQ(IsUsableCampaignName(c.name), c.usable) << '"' << c.name << "\" (" << c.name.size() << " bytes)";
}

// 226 bytes of name, 4 for ".ccx" and the temporary-name extra must fit a 255-byte file name, so
// this holds only while kTemporaryNameExtraBytes is 25 or less.
TEST(CampaignNamesTest, TheLimitLeavesRoomForEveryFileTheCampaignWrites)
{
    // The longest: a save's temporary name for "<name>.ccx", here.
    EXPECT_EQ(kMaxUsableCampaignNameBytes, 226u);
    const std::string name(kMaxUsableCampaignNameBytes, 'n');
    EXPECT_LE(name.size() + 4 + kTemporaryNameExtraBytes, 255u);
    // And the rule's text names what is refused and the limit.
    const std::string rule = CampaignNameRuleText();
    // Only substrings are checked, so the rule text may be reworded as long as each of these
    // fragments stays in it.
    for (const char* part : { "/", "\\", "control character", "begin with -", "blank", "226 bytes" })
        EXPECT_NE(rule.find(part), std::string::npos) << part << " in: " << rule;
}

TEST(CampaignNamesTest, ANameIsInUseInAnyLetterCaseAndEitherKind)
{
    // The folder holds one file per extension, written in mixed letter case, to show that both the
    // name and the extension match without regard to case.
    CampaignTestFolder test;
    test.folder.Write("KASSERINE RUN.CCD", "");
    test.folder.Write("torch run.Ccl", "");
    test.folder.Write("Other.ccx", "");
    EXPECT_TRUE(IsCampaignNameInUse(test.context, "Kasserine Run"));
    // Blanks around the asked-for name are ignored here, although such a name is not usable for a
    // new campaign.
    EXPECT_TRUE(IsCampaignNameInUse(test.context, " kasserine run "));
    EXPECT_TRUE(IsCampaignNameInUse(test.context, "Torch Run"));
    // "Other" counts as free although "Other.ccx" exists, so that extension does not mark a name
    // as taken.
    EXPECT_FALSE(IsCampaignNameInUse(test.context, "Other"));
    // A prefix of a taken name is not a match: only the whole stem counts.
    EXPECT_FALSE(IsCampaignNameInUse(test.context, "Kasserine"));
}
