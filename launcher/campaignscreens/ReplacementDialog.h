#pragma once
// The replacement dialog ("Dialog140") before a campaign battle: the
// platoons below their full strength, the selected one's strength and
// morale, and the points left; the up arrow of the stepper gives the
// selected platoon one replacement. What it shows and does is the session's;
// this is its window.

#include "launcher/campaign/PlatoonRoster.h"
#include "platform/ui/Dialog.h"

class LauncherShell;

class ReplacementDialogWindow final : public platform::ui::Dialog {
public:
    static constexpr int kPlatoonList = 1008;
    static constexpr int kStrengthLabel = 1009;
    static constexpr int kMoraleLabel = 1010;
    static constexpr int kPointsLabel = 1011;
    static constexpr int kStepper = 1012;

    explicit ReplacementDialogWindow(ReplacementSession& session)
        : Dialog("Dialog140")
        , m_session(session)
    {
    }

    // ReplacementDialogProc's messages.
    void OnInitDialog() override;
    void OnListNotice(int id, platform::ui::ListNotice notice) override;
    void OnStepper(int id, platform::ScrollCode code) override;

private:
    void FillReplacementList();
    // The selected row's strength and morale, and the points left.
    void ShowSelectedPlatoon();

    ReplacementSession& m_session;
};

// The chooser the campaign screens hand to a battle's set-up: the dialog,
// modal over the launcher.
ReplacementChooser MakeReplacementChooser(LauncherShell& shell);
