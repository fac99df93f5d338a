#pragma once
// The screens of a running campaign on the headless picture host: status,
// briefing, history, review and fate registered for real, the replacement
// dialog's part played by a recording chooser (or the dialog itself), the
// shell's random source on a fixed clock, and campaigns made as the new
// campaign screen makes them.

#include <cstdint>
#include <memory>
#include <string>

#include "CampaignScreensSupport.h"
#include "launcher/campaign/setup/NewCampaign.h"
#include "launcher/campaign/setup/SetupTestSupport.h"
#include "launcher/campaignscreens/BriefingScreen.h"
#include "launcher/campaignscreens/CampaignHistoryScreen.h"
#include "launcher/campaignscreens/CampaignStatusScreen.h"
#include "launcher/campaignscreens/CommandReviewScreen.h"
#include "launcher/campaignscreens/FateScreen.h"
#include "launcher/campaignscreens/ReplacementDialog.h"

class CampaignPlayTest : public CampaignScreensTest {
protected:
    static constexpr std::int64_t kTime = 1700000000;
    static constexpr const char* kName = "Hal Brenner";

    // The shell with every campaign screen; `useDialog` lets the set-up ask
    // the replacement dialog (scripted through services.dialogs).
    void OpenCampaignScreens(bool useDialog = false, const std::string& commandLine = "-i")
    {
        shell = std::make_unique<LauncherShell>(services, player);
        shell->Random().SetTimeSource([this] { return now; });
        shell->RegisterScreen(
            LauncherShell::kMainMenu, std::make_unique<StandInScreen>(platform::gfx::Rgb(10, 20, 30)));
        ReplacementChooser chooser;
        if (!useDialog)
            chooser = [this](ReplacementSession& session) {
                ++choosersAsked;
                if (!buyReplacements)
                    return;
                for (int row = 0; row < static_cast<int>(session.Rows().size()); ++row) {
                    session.Select(row);
                    while (session.AddReplacement())
                        ++pointsSpent;
                }
            };
        auto status = std::make_unique<CampaignStatusScreen>(*shell, chooser);
        statusScreen = status.get();
        shell->RegisterScreen(CampaignStatusScreen::kId, std::move(status));
        auto briefing = std::make_unique<BriefingScreen>(*shell);
        briefingScreen = briefing.get();
        shell->RegisterScreen(BriefingScreen::kId, std::move(briefing));
        auto history = std::make_unique<CampaignHistoryScreen>(*shell);
        historyScreen = history.get();
        shell->RegisterScreen(CampaignHistoryScreen::kId, std::move(history));
        auto review = std::make_unique<CommandReviewScreen>(*shell);
        reviewScreen = review.get();
        shell->RegisterScreen(CommandReviewScreen::kId, std::move(review));
        auto fate = std::make_unique<FateScreen>(*shell);
        fateScreen = fate.get();
        shell->RegisterScreen(FateScreen::kId, std::move(fate));
        host = std::make_unique<platform::testing::HeadlessPictureHost>(*shell, services,
            platform::Size { LauncherShell::kWidth, LauncherShell::kHeight }, platform::Size { 1280, 1024 });
        shell->Start(commandLine);
        ASSERT_TRUE(host->Create());
        services.screen.SetPointer({ 0, 0 });
    }

    // The demo's single campaign with a tank battalion, as Create makes it.
    void CreateSingleCampaign()
    {
        NewCampaignChoices choices(shell->Campaign());
        ScriptedDialogs answers;
        answers.leaderName = kName;
        answers.organisationType = 0;
        answers.rowIds = { "K1050001", "D1040001", "R1020001", "B1010001" };
        ASSERT_TRUE(CreateNewCampaign(shell->Campaign(), choices, shell->Generator().levelRolls, answers));
    }

    // The demo's linked chain, saved as "<name>.ccl" and read.
    void CreateLinkedCampaign(const std::string& name)
    {
        NewCampaignChoices choices(shell->Campaign());
        while (!choices.IsLinked() && choices.m_selected + 1 < static_cast<int>(choices.m_names.size()))
            choices.ChoiceDown();
        ASSERT_TRUE(choices.IsLinked());
        ScriptedDialogs answers;
        answers.linkedFile = name + ".ccl";
        ASSERT_TRUE(CreateNewCampaign(shell->Campaign(), choices, shell->Generator().levelRolls, answers));
    }

    bool Exists(const std::string& name) const { return FileExists(dir.Path(), name); }

    std::int64_t now = kTime;
    int choosersAsked = 0;
    int pointsSpent = 0;
    // Whether the recording chooser buys what it can.
    bool buyReplacements = true;
    CampaignStatusScreen* statusScreen = nullptr;
    BriefingScreen* briefingScreen = nullptr;
    CampaignHistoryScreen* historyScreen = nullptr;
    CommandReviewScreen* reviewScreen = nullptr;
    FateScreen* fateScreen = nullptr;
};
