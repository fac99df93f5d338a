#pragma once
// The Turn menu: the end of a phase and the start of the next (its report,
// the air strikes and plotted fire that land, the phase box), continuous
// mode's phase box, the end of the scenario and a campaign battle's result.

#include <memory>

#include "ai/TurnLanding.h"
#include "frame/PhaseDialog.h"
#include "frame/TargetDialog.h"
#include "frame/StatusFrame.h"

class CTurnFrame : public CStatusFrame {
public:
    static constexpr const char* kNextPhaseCaption = "Next Phase Report";
    static constexpr const char* kLeavingSetup = "Leaving campaign setup mode";
    static constexpr const char* kRemoteRefusal = "Cannot advance phase while under Remote Control";
    static constexpr const char* kAskText = "OK to advance Turn?";
    static constexpr const char* kAskCaption = "Turn Advance Message";
    static constexpr const char* kTimeLimitText = "Time limit reached in scenario";
    static constexpr const char* kPbemEndText = "End of Play-by-E-Mail local control";
    static constexpr const char* kPbemCaption = "Play By E-Mail";

    CTurnFrame(platform::Services& services, FrameResources resources);
    ~CTurnFrame() override;

    bool OnCommand(int id) override;
    bool OnUpdateCommand(platform::ui::CmdUI& ui) override;

    // ---- hooks ----
    bool BeginPlayerTurn(const String& text) override;
    // False when the battle is over or the phase box was cancelled.
    bool EndPhase(bool flag) override;
    bool AdvancePhase(bool flag) override;
    void OnBattleLoaded() override;
    // A phase start that a request stopped goes on from where it stood, with
    // every box it has yet to show, then the computer; else the computer
    // goes on where it was.
    void ResumeComputerTurn() override;

    // ---- commands ----
    void OnNextTurn(int id);
    void OnContinuousMode(int id);

    // The music, the phase box, then the computer when it plays the side
    // to move (with the flag); false when the box was cancelled.
    bool FinishPhaseStart(bool flag);
    // One arrived air strike sent to the hex; false when it was recalled.
    bool ResolveAirStrikeAtHex(int x, int y);
    // False when stopped with missions left (see CTurnLanding).
    bool LandPlottedFires(const CTurnLanding::GoOn& goOn = {});
    bool ExecutePlottedFire(PlacedUnit& unit, int x, int y, int tx, int ty, bool smoke);
    // The player's indirect fire at once by the listed units of (x, y).
    void ExecuteIndirectFire(const int* positions, int count, int x, int y, int tx, int ty);
    // A starshell of the listed units of (x, y), or of one unit's artillery
    // mission; the impact hex may scatter first.
    void FireStarshellFromHex(const int* positions, int count, int x, int y, int tx, int ty);
    void FireStarshellMission(const PlacedUnit& unit, int x, int y, int tx, int ty);
    // The target dialog shows no unit pictures when the map shows none.
    void PrepareTargetDialog(CTargetDialog& dialog);
    void EndScenario();
    // A play-by-e-mail player's turn ends with the battle saved for the other.
    void EndPbemLocalControl();

    CPhaseDialog& PhaseBox() { return *m_phaseBox; }

private:
    // The phase box when the local user is in control; true when it ended
    // with OK or was not shown.
    bool RunPhaseBox();
    void ComputeCampaignResult();

    // What is left of the phase start once the game has begun the phase.
    enum class PhaseStartStep { HqReport, AirStrikes, PlottedFires, PhaseBox, Done };
    // From the step it stands at on: false when the phase box was cancelled,
    // or when a request that the computer's going on waits behind (a close,
    // a new battle) stopped it before its next box or landing; it then waits
    // at that step for the request to be taken back.
    bool GoOnWithPhaseStart(bool flag);

    std::unique_ptr<CPhaseDialog> m_phaseBox;
    CTurnLanding m_landing;
    PhaseStartStep m_phaseStartStep = PhaseStartStep::Done;
    // The headquarters report of the phase start, until it is shown.
    String m_phaseStartReport;
};
