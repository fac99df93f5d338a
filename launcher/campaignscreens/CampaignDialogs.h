#pragma once
// The new-campaign dialogs in front of the player: the leader dialog
// ("Dialog138"), the organisation dialog ("Dialog139"), the "no lower level"
// box, the linked campaign's save dialog and the please-wait box while a
// formation is built. Every dialog opens centred on the launcher.

#include <optional>
#include <string>
#include <vector>

#include "launcher/campaign/setup/NewCampaign.h"
#include "launcher/shell/Image16.h"
#include "launcher/shell/LeaderPortraits.h"
#include "platform/gfx/Surface.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialogs.h"

class LauncherShell;

// Centres the dialog on the launcher (on the screen when it has none).
inline void CentreDialog(platform::ui::IDialogControls& controls) { controls.Centre(true); }

// Name, portrait, organisation type and A/I level of the new commander. OK
// ends it only when the name is accepted; Esc does not end it.
class LeaderDialogWindow final : public platform::ui::Dialog {
public:
    static constexpr int kPortraitStepper = 1001;
    static constexpr int kNameEdit = 1002;
    static constexpr int kInfantry = 1003;
    static constexpr int kTank = 1004;
    static constexpr int kEasy = 1005;
    static constexpr int kAverage = 1006;
    static constexpr int kImpossible = 1007;
    static constexpr int kHard = 1008;
    static constexpr int kPortraitArea = 1009;

    // The sheet of the commander's nation; null shows no portrait.
    LeaderDialogWindow(LeaderDialog& leader, const Image16* portraits)
        : Dialog("Dialog138")
        , m_leader(leader)
        , m_portraits(portraits)
    {
    }

    void OnInitDialog() override;
    bool OnCommand(int id) override;
    void OnStepper(int id, platform::ScrollCode code) override;
    void OnOk() override;
    void OnCancel() override { }

    // The portrait cell as last shown (tests).
    const platform::gfx::Surface& Portrait() const { return m_picture; }

private:
    void PaintPortrait();

    LeaderDialog& m_leader;
    const Image16* m_portraits;
    platform::gfx::Surface m_picture { LeaderPortraits::kPortraitWidth, LeaderPortraits::kPortraitHeight, 0 };
};

// One list of formations: the first row selected, OK answers the selected
// row, a close -1.
class OrganizationDialogWindow final : public platform::ui::Dialog {
public:
    static constexpr int kFormationList = 1006;
    static constexpr int kStepText = 1007;

    explicit OrganizationDialogWindow(const std::vector<FormationListRow>& rows)
        : Dialog("Dialog139")
        , m_rows(rows)
    {
    }
    void OnInitDialog() override;
    void OnOk() override;
    int Chosen() const { return m_chosen; }

private:
    const std::vector<FormationListRow>& m_rows;
    int m_chosen = -1;
};

class LauncherCampaignDialogs final : public NewCampaignDialogs {
public:
    static constexpr std::string_view kNoLowerLevelText = "There are no lower level organizations for this selection, "
                                                          "you must reselect your organizations.";

    explicit LauncherCampaignDialogs(LauncherShell& shell)
        : m_shell(shell)
    {
    }
    bool RunLeaderDialog(LeaderDialog& dialog) override;
    int ChooseFormationRow(const std::vector<FormationListRow>& rows, bool topList) override;
    bool AnswerNoLowerLevel() override;
    std::optional<std::string> ChooseLinkedCampaignFile() override;
    void FormationLoadStarting() override;
    void FormationLoadEnded() override;

    // What the save dialog is asked.
    static platform::ui::FileDialogRequest LinkedCampaignRequest();

private:
    LauncherShell& m_shell;
};
