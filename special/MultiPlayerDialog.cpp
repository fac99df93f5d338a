#include "special/MultiPlayerDialog.h"

void CMultiPlayerDialog::SetHostControls(bool on) { m_hostControls = on; }

void CMultiPlayerDialog::SetCommanderControls(bool on) { m_commanderControls = on; }

void CMultiPlayerDialog::RefreshTrees() { }

void CMultiPlayerDialog::RefreshPlayerLists() { }

void CMultiPlayerDialog::AddPlayerRow(const GamePlayer& /*player*/, int /*side*/) { }

void CMultiPlayerDialog::MarkAssignments(const GamePlayer& /*player*/, int /*position*/, int /*side*/) { }

void CMultiPlayerDialog::ClearAssignments(const std::vector<int>& /*nodeIds*/, int /*side*/) { }

void CMultiPlayerDialog::RemovePlayerRow(const GamePlayer& /*player*/, int /*position*/, int /*side*/) { }

void CMultiPlayerDialog::RefreshDoneMarks() { }
