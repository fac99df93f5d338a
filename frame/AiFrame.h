#pragma once
// The A/I menu and the computer-turn driver. The driver plays here with the
// frame as its host: its texts go to the results window, its sounds to the
// sound player, each step shows on the map and goes to a peer, the end of a
// computer phase is sent to a peer before the phase changes, and between
// two steps the frame's pending events run.

#include <functional>
#include <limits>

#include "ai/ComputerTurn.h"
#include "special/SpecialFrame.h"

class CAiFrame : public CSpecialFrame {
public:
    static constexpr const char* kCampaignRefusal = "Cannot change AI setting during Campaign Game";
    static constexpr const char* kModemRefusal = "No A/I available when modem is being used";
    static constexpr const char* kAdvantageRefusal = "Advantage value cannot be changed during Special modes";

    CAiFrame(platform::Services& services, FrameResources resources);
    ~CAiFrame() override;

    bool OnCommand(int id) override;
    bool OnUpdateCommand(platform::ui::CmdUI& ui) override;

    // ---- hooks ----
    bool BeginPlayerTurn(const String& text) override;
    void OnBattleLoaded() override;
    bool IsComputerPlaying() const override { return m_computer.IsRunning() || m_computerPhases > 0; }

    // ---- commands ----
    // 900-905: manual, computer, computer with fog of war, NATO then Soviet Bloc.
    void OnSideMode(int id);
    void OnUpdateSideMode(platform::ui::CmdUI& ui);
    void OnActivateAi(int id);
    void OnUpdateActivateAi(platform::ui::CmdUI& ui);
    void OnSetAdvantage(int id);
    void OnContinuousMode(int id);
    // In a campaign game: the player's side manual, the other computer-run
    // under fog of war, as the campaign's start set them. Whether a side
    // changed.
    bool RestoreCampaignSides();
    // Continuous mode took the campaign player's side; off, it is his again
    // (no menu may give it back in a campaign game).
    bool GiveBackSides() override { return IsCampaignGame() && RestoreCampaignSides(); }
    void OnClearComputerFog(int id);

    // When the side to move is computer-run, the computer plays it (with
    // the flag; without it only the wait cursor shows).
    void StartComputerTurnIfNeeded(bool run);
    void StartComputerTurn(bool run);
    // Plays while the side to move is computer-run. A top-level request
    // (a new battle, opening a file, exit, a close) arriving meanwhile stops
    // it after the step in hand and runs once the handler that started it
    // has ended.
    CComputerTurn::Outcome RunComputerTurn();
    // After a request the player took back (Cancel on the question to save,
    // no file chosen), the computer goes on where it stopped (kept as a
    // top-level entry, so it runs once the request has run and nothing else
    // is on the stack).
    virtual void ResumeComputerTurn();
    // After every top-level request's kind and the close's, so that it
    // comes after them when the handler on the stack ends.
    static constexpr int kResumeComputerKind = std::numeric_limits<int>::max();
    // While it lives, the computer is to play the phase: from its start (the
    // headquarters report, what lands, the phase box) through its driver. A
    // top-level request arriving meanwhile, or kept from before, stops the
    // computer after the step in hand; a request the player then takes back
    // (Cancel on the question to save) lets it go on by itself once the
    // request has run, wherever in the phase it came. Inactive, it changes
    // nothing.
    class CComputerPhaseScope {
    public:
        CComputerPhaseScope(CAiFrame& frame, bool active);
        ~CComputerPhaseScope();
        CComputerPhaseScope(const CComputerPhaseScope&) = delete;
        CComputerPhaseScope& operator=(const CComputerPhaseScope&) = delete;

    private:
        CAiFrame& m_frame;
        bool m_active;
        std::function<void()> m_outer;
    };
    bool IsComputerSide(int side) { return Game().m_aiMode[side == 1 ? 1 : 0] != kAiManual; }
    bool IsComputerToMove() { return IsComputerSide(Game().m_map.GetSide()); }

    // Also for the player's orders and the landings at a phase start.
    bool ResolveOpportunityFire(int x, int y, bool airStrike);
    bool ExecuteOpportunityFire(bool airStrike);
    // Whether the mines attacked.
    bool ResolveMineAttack(const std::vector<int>& positions, int x, int y);
    bool ExecuteAirAttack(int x, int y, const PlatoonType* aircraft, int ordinal);

    CComputerTurn& ComputerTurn() { return m_computer; }
    CComputerTurnHost& TurnHost() { return m_turnHost; }

private:
    CComputerTurn::Outcome DriveComputer(bool resume);

    // The frame seen by the driver.
    class CTurnHost : public CComputerTurnHost {
    public:
        explicit CTurnHost(CAiFrame& frame)
            : m_frame(frame)
        {
        }
        bool ShowReport(const String& text, const char* caption, int level, int pauseMs) override;
        void ShowMessage(const String& text, const char* caption) override;
        void PlaySound(const char* name) override;
        // 'p' first, so that a record file or the peer changes phase too.
        bool EndPhase() override;
        void BetweenSteps() override;
        void OnEvent(Event event, const std::vector<HexPos>& hexes) override;
        void OnFiringUnit(const PlacedUnit* unit) override { m_firingUnit = unit; }
        void OnAircraft(const PlatoonType* aircraft) override { m_aircraft = aircraft; }
        void OnResolved(Event event, const std::vector<HexPos>& hexes, const String& report) override;
        void OnFirePlotted(HexPos firer, HexPos target, int position, int offMapPlace, bool smoke) override;
        void SetBusy(bool busy) override;
        void BeforeMove() override { m_frame.m_forceSound = true; }

    private:
        void RefreshPair(HexPos first, HexPos second);
        // The 'f' message of the unit that fires from `from`.
        void SendFire(HexPos from, HexPos target, bool smoke);

        CAiFrame& m_frame;
        const PlacedUnit* m_firingUnit = nullptr;
        // Told before an air strike; its id travels with the attack.
        const PlatoonType* m_aircraft = nullptr;
    };

    CTurnHost m_turnHost { *this };
    CComputerTurn m_computer;
    // Counts the battles read: a resume kept for one never plays another.
    int m_battlesLoaded = 0;
    // The active phase scopes: the computer's phase start counts as its
    // play before its driver runs.
    int m_computerPhases = 0;
};
