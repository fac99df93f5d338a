#pragma once
// The Reinforcements menu: the schedule of reinforcement groups, the groups
// of the side to move that have arrived (placed from their dialog) and the
// formations' releases, each in a dialog on a list.

#include <memory>

#include "frame/AiFrame.h"
#include "frame/ArrivedDialog.h"
#include "frame/ScheduleDialog.h"

class CReinforceFrame : public CAiFrame {
public:
    CReinforceFrame(platform::Services& services, FrameResources resources);
    ~CReinforceFrame() override;

    bool OnCommand(int id) override;
    bool OnUpdateCommand(platform::ui::CmdUI& ui) override;
    void OnScheduled(int id);
    // Refused in campaign set-up, under remote control and to a player who
    // is not the side's commander; then RunArrivedDialog.
    void OnArrived(int id);
    void OnReleases(int id);

    // Shows the arrived groups; true only when the dialog was shown and
    // ended with OK, the frame then repainted and the selected group placed.
    bool RunArrivedDialog();
    // In the Initial Phase a group of the side to move has arrived.
    bool HasArrivedGroupDue() const;
    // Places the group of the Arrived dialog's selected line (nothing
    // without one); a refusal goes to the status bar and leaves the
    // group's units as they were.
    void PlaceArrivedGroup();
    // A schedule line was selected: the map goes to its entry hex.
    void OnScheduleSelection(HexPos hex);
    // A release line was selected: its formation is highlighted and the map
    // goes to the middle of its units on the map.
    void OnReleaseSelection(const OrgNode* node);

    CScheduleDialog& ScheduleDialog() { return *m_schedule; }
    CArrivedDialog& ArrivedDialog() { return *m_arrived; }

private:
    std::unique_ptr<CScheduleDialog> m_schedule;
    std::unique_ptr<CArrivedDialog> m_arrived;
};
