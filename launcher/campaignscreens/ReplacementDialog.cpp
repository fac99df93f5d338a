#include "launcher/campaignscreens/ReplacementDialog.h"

#include "launcher/campaignscreens/CampaignDialogs.h"
#include "launcher/shell/LauncherShell.h"

void ReplacementDialogWindow::OnInitDialog()
{
    CentreDialog(*Controls());
    FillReplacementList();
    if (m_session.Rows().empty()) {
        EndDialog(platform::ui::kEndOk);
        return;
    }
    m_session.Select(0);
    Controls()->SetListSelection(kPlatoonList, 0);
    ShowSelectedPlatoon();
}

void ReplacementDialogWindow::FillReplacementList()
{
    auto& controls = *Controls();
    controls.ListClear(kPlatoonList);
    for (const ReplacementSession::Row& row : m_session.Rows())
        controls.ListAdd(kPlatoonList, row.text);
}

void ReplacementDialogWindow::ShowSelectedPlatoon()
{
    auto& controls = *Controls();
    controls.SetText(kStrengthLabel, m_session.StrengthLabel());
    controls.SetText(kMoraleLabel, m_session.MoraleLabel());
    controls.SetText(kPointsLabel, m_session.PointsLabel());
}

void ReplacementDialogWindow::OnListNotice(int id, platform::ui::ListNotice notice)
{
    if (id != kPlatoonList || notice != platform::ui::ListNotice::SelectionChanged)
        return;
    m_session.Select(Controls()->GetListSelection(kPlatoonList));
    ShowSelectedPlatoon();
}

void ReplacementDialogWindow::OnStepper(int id, platform::ScrollCode code)
{
    // Only the up arrow adds; a replacement is never taken back.
    if (id != kStepper || code != platform::ScrollCode::LineUp)
        return;
    if (m_session.AddReplacement()) {
        // The lists have no way to change one row's text: all are written
        // again and the row selected again.
        FillReplacementList();
        Controls()->SetListSelection(kPlatoonList, m_session.Selected());
    }
    ShowSelectedPlatoon();
}

ReplacementChooser MakeReplacementChooser(LauncherShell& shell)
{
    return [&shell](ReplacementSession& session) {
        ReplacementDialogWindow window(session);
        shell.Services().dialogs.RunModal(window);
    };
}
