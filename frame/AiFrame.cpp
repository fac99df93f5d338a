#include "frame/AiFrame.h"

CAiFrame::CAiFrame(platform::Services& services, FrameResources resources)
    : CSpecialFrame(services, std::move(resources))
    , m_computer(Game(), m_turnHost)
{
}

CAiFrame::~CAiFrame() = default;

CComputerTurn::Outcome CAiFrame::RunComputerTurn()
{
    if (m_computer.IsRunning())
        return m_computer.RunComputerTurn();
    Guard().SetStopRequest([this] { m_computer.RequestStop(); });
    const CComputerTurn::Outcome outcome = m_computer.RunComputerTurn();
    Guard().SetStopRequest(nullptr);
    return outcome;
}

bool CAiFrame::CTurnHost::ShowReport(const String& text, const char* caption, int level, int pauseMs)
{
    return m_frame.ShowResultReport(level, caption, text.str(), pauseMs);
}

void CAiFrame::CTurnHost::PlaySound(const char* name) { m_frame.PlayWave(name, false); }

bool CAiFrame::CTurnHost::EndPhase()
{
    m_frame.SendNextPhase();
    return m_frame.EndPhase(false);
}

void CAiFrame::CTurnHost::BetweenSteps()
{
    // Clicks and menu commands reach the frame here; a top-level one waits
    // for the driver's end and stops it.
    m_frame.Services().pump.PumpPending();
    m_frame.Guard().RunExclusiveAtSafePoint();
    m_frame.ClearUndoDisplay();
    m_frame.ClearAssaultDisplay();
    m_frame.ClearOrderAids();
}
