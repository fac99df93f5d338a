#include "frame/ArtilleryDialog.h"

bool CArtilleryDialog::Refill() { return false; }

std::optional<ArtilleryMission> CArtilleryDialog::GetPendingMission() { return std::nullopt; }

void CArtilleryDialog::RemoveSelectedMission() { }

void CArtilleryDialog::Close() { m_open = false; }
