#pragma once
// The Units menu and the move and fire orders. Its commands show disabled until the unit-order issues add them.
// It hands the game its two callbacks: each step of a stack move, and each
// unit a scattered placement lands.

#include "frame/TurnFrame.h"

class CUnitsFrame : public CTurnFrame {
public:
    CUnitsFrame(platform::Services& services, FrameResources resources);
    ~CUnitsFrame() override = default;

    // The game's move-step callback: the step shown, then sent to the other
    // machine in a network game.
    void OnGameMoveStep();
    // The game's picture callback: the landing unit shown at its hex.
    void OnGamePictureStep();
};
