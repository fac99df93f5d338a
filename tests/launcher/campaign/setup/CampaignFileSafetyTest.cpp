// Campaign files from hostile or unusual sources: a campaign name that is no
// plain file name never leads a writer out of the campaign folder, and every
// file the readers accept saves back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "launcher/campaign/CampaignFileSupport.h"
#include "launcher/campaign/CampaignFile.h"
#include "launcher/campaign/CampaignNames.h"
#include "launcher/campaign/setup/LinkedBattleSetup.h"
#include "launcher/campaign/setup/NewCampaign.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, std::string_view text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The campaign folder inside a folder of its own, so that a file written
// outside it shows in the parent.
class CampaignFileSafetyTest : public ::testing::Test {
protected:
    CampaignFileSafetyTest()
        : campaignFolder((fs::create_directories(root.Path("campaign")), root.Path("campaign")))
        , context(campaignFolder, random)
    {
        random.SetTimeSource([] { return std::int64_t { 1700000000 }; });
        context.showMessage = [this](std::string_view text, std::string_view) { messages.emplace_back(text); };
    }

    // Every entry of the parent folder but the campaign folder, and every
    // entry of the campaign folder.
    std::set<std::string> Outside() const
    {
        std::set<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(root.Path()))
            if (entry.path() != campaignFolder && entry.path().parent_path() != campaignFolder)
                found.insert(entry.path().lexically_relative(root.Path()).string());
        return found;
    }
    std::set<std::string> Inside() const
    {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(campaignFolder))
            found.insert(entry.path().filename().string());
        return found;
    }

    TempDir root;
    fs::path campaignFolder;
    LauncherRandom random;
    CampaignContext context;
    std::vector<std::string> messages;
};

struct NameCase {
    std::string name;
    bool plain;
};

std::vector<NameCase> NameCases()
{
    return {
        { "Kasserine Run", true },
        { std::string(kMaxCampaignNameLength, 'k'), true },
        { std::string(kMaxCampaignNameLength + 1, 'k'), false },
        { "", false },
        { ".", false },
        { "..", false },
        { "...", true },
        { "../escaped", false },
        { "../../escaped", false },
        { "sub/escaped", false },
        { "/tmp/escaped", false },
        { "..\\escaped", false },
        { "tab\there", false },
        { "bell\a", false },
        { std::string("nul\0inside", 10), false },
        { "delete\x7F", false },
        { "caf\xC3\xA9", true },
    };
}

TEST_F(CampaignFileSafetyTest, APlainFileNameIsTheOnlyCampaignName)
{
    for (const NameCase& c : NameCases())
        EXPECT_EQ(IsPlainFileName(c.name), c.plain) << '"' << c.name << '"';
}

TEST_F(CampaignFileSafetyTest, AFileNamingItsCampaignOutsideTheFolderIsRefusedAndNothingIsWritten)
{
    std::vector<std::string> lines = kSampleCampaignLines;
    for (const NameCase& c : NameCases()) {
        if (c.name.find('\n') != std::string::npos || c.name.empty())
            continue;
        SCOPED_TRACE('"' + c.name + '"');
        lines[0] = c.name;
        WriteFile(campaignFolder / "hostile.ccd", JoinLines(lines));
        context.g_campaign.m_name = "untouched";
        const std::string refusal = ReadCampaign(context, context.g_campaign, "hostile.ccd");
        if (c.plain) {
            EXPECT_EQ(refusal, "");
            EXPECT_EQ(context.g_campaign.m_name, c.name);
        } else {
            EXPECT_EQ(refusal, "Error reading campaign file hostile.ccd, line 1");
            EXPECT_EQ(context.g_campaign.m_name, "untouched");
        }
    }
    EXPECT_EQ(Outside(), std::set<std::string> {});
}

TEST_F(CampaignFileSafetyTest, EveryWriterRefusesANameThatIsNoPlainFileName)
{
    for (const NameCase& c : NameCases()) {
        if (c.plain)
            continue;
        SCOPED_TRACE('"' + c.name + '"');
        CampaignRecord record;
        FillSampleCampaign(record);
        record.m_name = c.name;
        EXPECT_NE(SaveCampaign(context, record), "") << "single campaign";
        record.m_linked = 1;
        EXPECT_NE(SaveCampaign(context, record), "") << "linked campaign";
        record.m_linked = 0;
        // Undo with a backup lying under that name.
        EXPECT_NE(record.RestoreBackup(context), "");
        WriteFile(campaignFolder / "battle.cpn", "a battle\n");
        EXPECT_NE(CopyLinkedBattleFile(context, "battle.cpn", c.name + ".cpn", record.m_force.get()), "");
        // The new-campaign dialog says why, and stays (it takes 19
        // characters: a longer name is cut before).
        if (c.name.size() > LeaderDialog::kMaxNameLength)
            continue;
        LeaderDialog dialog(context, 10);
        dialog.SetName(c.name);
        messages.clear();
        EXPECT_FALSE(dialog.PressOk());
        EXPECT_EQ(messages.size(), 1u);
    }
    EXPECT_EQ(Outside(), std::set<std::string> {});
    EXPECT_EQ(Inside(), std::set<std::string> { "battle.cpn" });
}

} // namespace
