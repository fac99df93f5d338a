// The players of network play: each side's list, who commands which units,
// and the control messages that keep the lists of every copy equal.

#include "special/MultiPlayerDialog.h"
#include "special/NetSession.h"
#include "special/SpecialFrame.h"

std::uint32_t CSpecialFrame::OwnPlayerId() const { return m_netSession ? m_netSession->OwnPlayerId() : 0; }

void CSpecialFrame::SetLocalSide(int side) { m_localSide = side == 1 ? 1 : 0; }

bool CSpecialFrame::IsFirstPlayerOfSide(int /*side*/) const { return false; }

std::int64_t CSpecialFrame::FindCommandingPlayer(const OrgNode* /*node*/) const { return -1; }

void CSpecialFrame::AddPlayer(const String& /*name*/, int /*side*/, std::uint32_t /*id*/) { }

void CSpecialFrame::RemovePlayer(std::uint32_t /*id*/) { }

void CSpecialFrame::ResetPlayerLists() { }

void CSpecialFrame::SwapPlayerLists() { }

void CSpecialFrame::ResetAssignments(int /*side*/) { }

void CSpecialFrame::AssignSideOrganisations(GamePlayer& /*player*/, int /*side*/) const { }

void CSpecialFrame::SetPlayerAssignments(std::uint32_t /*id*/, int /*side*/, const std::vector<int>& /*nodeIds*/) { }

void CSpecialFrame::MarkPlayerDone(std::uint32_t /*id*/, int /*side*/) { }

void CSpecialFrame::MarkLocalPlayerDone() { }

void CSpecialFrame::PromoteToCommander(int /*position*/, int /*side*/) { }

void CSpecialFrame::OnAssign() { }

void CSpecialFrame::OnDeassign() { }

void CSpecialFrame::OnPromote() { }

void CSpecialFrame::OnSwitch() { }

void CSpecialFrame::HighlightSelectedOrganisation() { }

void CSpecialFrame::OnMultiPlayerDialog() { }

void CSpecialFrame::OnNetworkTimer() { }

bool CSpecialFrame::IsAllowedSender(std::string_view /*text*/, std::uint32_t /*senderId*/) const { return true; }

bool CSpecialFrame::DispatchControlMessage(std::string_view /*text*/, std::uint32_t /*senderId*/) { return false; }
