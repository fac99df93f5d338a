/*
 * Implements the leader and organisation dialog windows and LauncherCampaignDialogs, which runs
 * them modally through the shell's services for new-campaign setup. The leader window writes into
 * its LeaderDialog as soon as a radio button or the stepper is used. Only the name is read back on
 * OK, and the LeaderDialog decides whether OK is accepted. The organisation window lists the rows
 * it was given and reports the selected index. The please-wait box is shown and hidden around
 * formation loading.
 */
#include "launcher/campaignscreens/CampaignDialogs.h"

#include "launcher/shell/Blitters.h"
#include "launcher/shell/LauncherShell.h"
#include "platform/ui/MessageBoxes.h"

void LeaderDialogWindow::OnInitDialog()
{
    auto& controls = *Controls();
    CentreDialog(controls);
    controls.SetTextLimit(kNameEdit, static_cast<int>(LeaderDialog::kMaxNameLength));
    controls.SetText(kNameEdit, m_leader.m_name);
    controls.SetFocus(kNameEdit);
    // Organisation type 0 checks Tank and any other value checks Infantry, which matches OnCommand
    // storing 2 for Infantry.
    controls.SetChecked(m_leader.m_organisationType == 0 ? kTank : kInfantry, true);
    static constexpr int kLevels[] = { kEasy, kAverage, kHard, kImpossible };
    // AI levels outside 0..3 leave all four level buttons unchecked. kLevels follows the level
    // value, not the control ids, because the Hard and Impossible ids are in reverse order.
    if (m_leader.m_aiLevel >= 0 && m_leader.m_aiLevel <= 3)
        controls.SetChecked(kLevels[m_leader.m_aiLevel], true);
    // Tank stays disabled when the LeaderDialog does not offer it, even if the stored type is 0
    // and Tank is checked.
    controls.EnableControl(kTank, m_leader.IsTankOffered());
    PaintPortrait();
}

bool LeaderDialogWindow::OnCommand(int id)
{
    // Each radio id updates the LeaderDialog at once. Any other id returns false.
    switch (id) {
    case kInfantry:
        m_leader.SetOrganisationType(2);
        return true;
    case kTank:
        m_leader.SetOrganisationType(0);
        return true;
    case kEasy:
        m_leader.SetAiLevel(0);
        return true;
    case kAverage:
        m_leader.SetAiLevel(1);
        return true;
    case kHard:
        m_leader.SetAiLevel(2);
        return true;
    case kImpossible:
        m_leader.SetAiLevel(3);
        return true;
    default:
        return false;
    }
}

void LeaderDialogWindow::OnStepper(int id, platform::ScrollCode code)
{
    // Other controls and other scroll codes change nothing and do not repaint.
    if (id != kPortraitStepper)
        return;
    // Line right is the next portrait, line left the one before.
    if (code == platform::ScrollCode::LineDown)
        m_leader.StepPortrait(1);
    else if (code == platform::ScrollCode::LineUp)
        m_leader.StepPortrait(-1);
    else
        return;
    PaintPortrait();
}

void LeaderDialogWindow::OnOk()
{
    m_leader.SetName(Controls()->GetText(kNameEdit));
    // A refused name has been told; the dialog stays for another.
    if (m_leader.PressOk())
        EndDialog(platform::ui::kEndOk);
}

void LeaderDialogWindow::PaintPortrait()
{
    // The cell is cleared first, so a missing portrait sheet leaves it blank rather than showing
    // the previous portrait.
    m_picture.Fill(0);
    if (m_portraits) {
        const platform::Point from = GetPortraitOrigin(m_leader.m_portrait);
        BlitToTarget(m_picture, 0, 0, *m_portraits, from.x, from.y, LeaderPortraits::kPortraitWidth,
            LeaderPortraits::kPortraitHeight);
    }
    Controls()->ShowSurface(kPortraitArea, m_picture);
    // The stepper's field shows which of the nation's portraits this is.
    Controls()->SetSliderPos(kPortraitStepper, m_leader.m_portrait + 1);
}

void OrganizationDialogWindow::OnInitDialog()
{
    auto& controls = *Controls();
    CentreDialog(controls);
    controls.SetText(kStepText, OrganizationStepText(m_rows));
    controls.ListClear(kFormationList);
    for (const FormationListRow& row : m_rows)
        controls.ListAdd(kFormationList, row.name);
    // The first row is selected up front, so OK without a click answers row 0.
    controls.SetListSelection(kFormationList, 0);
}

void OrganizationDialogWindow::OnOk()
{
    m_chosen = Controls()->GetListSelection(kFormationList);
    EndDialog(platform::ui::kEndOk);
}

bool LauncherCampaignDialogs::RunLeaderDialog(LeaderDialog& dialog)
{
    LeaderDialogWindow window(dialog, m_shell.Portraits().Portraits(dialog.Nation()));
    // True needs both a modal OK and the dialog's own acceptance.
    return m_shell.Services().dialogs.RunModal(window) == platform::ui::kEndOk && dialog.Accepted();
}

int LauncherCampaignDialogs::ChooseFormationRow(const std::vector<FormationListRow>& rows, bool /*topList*/)
{
    OrganizationDialogWindow window(rows);
    // Any end other than OK, such as a close, answers -1.
    if (m_shell.Services().dialogs.RunModal(window) != platform::ui::kEndOk)
        return -1;
    return window.Chosen();
}

bool LauncherCampaignDialogs::AnswerNoLowerLevel()
{
    // OK answers true, and any other answer gives false.
    return m_shell.Services().boxes.Show(std::string(kNoLowerLevelText), "", platform::ui::kBoxOkCancel)
        == platform::ui::kAnswerOk;
}

// Builds a save request that asks before overwriting and offers campaign.ccl with the .ccl filter.
platform::ui::FileDialogRequest LauncherCampaignDialogs::LinkedCampaignRequest()
{
    platform::ui::FileDialogRequest request;
    request.save = true;
    request.title = "Save the Linked Campaign As";
    request.filter = "Linked Campaign Files (*.ccl)|*.ccl|";
    request.defaultExtension = "ccl";
    request.fileName = "campaign.ccl";
    request.overwritePrompt = true; // in the request's own folder, "."
    return request;
}

std::optional<std::string> LauncherCampaignDialogs::ChooseLinkedCampaignFile()
{
    return m_shell.Services().fileDialogs.Run(LinkedCampaignRequest());
}

// This call and FormationLoadEnded bracket the formation load with the shell's please-wait box.
void LauncherCampaignDialogs::FormationLoadStarting() { m_shell.ShowPleaseWait(kGeneratingPleaseWait); }

void LauncherCampaignDialogs::FormationLoadEnded() { m_shell.HidePleaseWait(); }
