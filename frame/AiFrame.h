#pragma once
// The A/I menu and the computer-turn driver. The driver plays here with the
// frame as its host: its texts go to the results window, its sounds to the
// sound player, the end of a computer phase is sent to a peer before the
// phase changes, and between two steps the frame's pending events run. The
// side menus and the advantage dialog come later; their commands show
// disabled until then.

#include "ai/ComputerTurn.h"
#include "special/SpecialFrame.h"

class CAiFrame : public CSpecialFrame {
public:
    CAiFrame(platform::Services& services, FrameResources resources);
    ~CAiFrame() override;

    // Plays while the side to move is computer-run. A top-level request
    // (a new battle, a close) arriving meanwhile stops it after the step in
    // hand and runs once the handler that started it has ended.
    CComputerTurn::Outcome RunComputerTurn();
    CComputerTurn& ComputerTurn() { return m_computer; }
    CComputerTurnHost& TurnHost() { return m_turnHost; }

private:
    // The frame seen by the driver.
    class CTurnHost : public CComputerTurnHost {
    public:
        explicit CTurnHost(CAiFrame& frame)
            : m_frame(frame)
        {
        }
        bool ShowReport(const String& text, const char* caption, int level, int pauseMs) override;
        void PlaySound(const char* name) override;
        // 'p' first, so that a record file or the peer changes phase too.
        bool EndPhase() override;
        void BetweenSteps() override;

    private:
        CAiFrame& m_frame;
    };

    CTurnHost m_turnHost { *this };
    CComputerTurn m_computer;
};
