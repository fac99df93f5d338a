#include "frame/UnitsFrame.h"

#include "model/Callback.h"

CUnitsFrame::CUnitsFrame(platform::Services& services, FrameResources resources)
    : CTurnFrame(services, std::move(resources))
{
    Game().SetMoveCallback(MakeMemberCallback(this, &CUnitsFrame::OnGameMoveStep));
    Game().SetPlacementCallback(MakeMemberCallback(this, &CUnitsFrame::OnGamePictureStep));
}

void CUnitsFrame::OnGameMoveStep()
{
    if (Game().m_lastMove)
        ShowMoveStep(*Game().m_lastMove);
    SendLastMove();
}

void CUnitsFrame::OnGamePictureStep()
{
    if (Game().m_placement)
        ShowPictureStep(*Game().m_placement);
}
