#pragma once
// What lands at the start of a phase, without windows: the air strikes of
// the side to move that arrive (Initial and Final Phases) and its plotted
// fire (Initial Phase). A strike falls near the hex it was sent to or is
// recalled, takes an aircraft from the pool, meets the enemy's fire at
// aircraft and attacks with what is left; a plotted mission whose firer is
// gone is dropped, one of the side to move may drift and lands, the other
// side's wait. The host shows the reports and the effects; a frame and the
// headless tests share the rest.

#include <cstddef>
#include <functional>

#include "ai/ComputerTurn.h"
#include "model/HexSide.h"

class CGame;
struct PlacedUnit;

class CTurnLanding {
public:
    static constexpr const char* kRecalledText = "Air strike has been recalled";
    static constexpr const char* kSmokeCaption = "Smoke Fire Report";
    static constexpr int kReportPause = 2000;

    CTurnLanding(CGame& game, CComputerTurnHost& host, CComputerTurn& computer)
        : m_game(game)
        , m_host(host)
        , m_computer(computer)
    {
    }

    // Asked before each landing: false stops the landings there, before
    // anything more is drawn, and the next call goes on from that point as
    // if they had not stopped.
    using GoOn = std::function<bool()>;

    // What the phase just started brings, after its report: the arriving
    // air strikes (Initial and Final Phases), then the plotted fire (Initial
    // Phase).
    void LandPhaseStart();
    // A new phase start lands from the first: nothing is kept of landings
    // stopped and never gone on with.
    void StartLandings();
    // Every strike of the side to move that arrives, each landed in turn;
    // then the computer's enemy distances are made again from the units as
    // the strikes left them. False when stopped with strikes left to try.
    bool LandAirStrikes(const GoOn& goOn = {});
    // One arrived strike sent to the hex; false when it was recalled.
    bool ResolveAirStrikeAtHex(HexPos hex);
    // The pending missions, front to back; then the enemy distances again.
    // False when stopped with missions left to try.
    bool LandPlottedFires(const GoOn& goOn = {});
    // One mission of the side to move landing on the target (it may drift
    // first); false when its report was cancelled.
    bool ExecutePlottedFire(PlacedUnit& unit, HexPos firer, HexPos target, bool smoke);

private:
    CGame& m_game;
    CComputerTurnHost& m_host;
    CComputerTurn& m_computer;
    // The missions in front of the list that stopped landings passed over
    // (the other side's, kept): where they go on.
    std::size_t m_firesPassed = 0;
};
