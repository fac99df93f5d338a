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
        // Only the row changes, where it stands, and is selected again: the
        // list is not written again, which would scroll it and put another
        // platoon under the pointer for the next click.
        const int row = m_session.Selected();
        Controls()->ListSetText(kPlatoonList, row, m_session.Rows()[std::size_t(row)].text);
        Controls()->SetListSelection(kPlatoonList, row);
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
