#pragma once
// The pieces of text that the reinforcement and release lists share.

#include <string>

#include "ai/Game.h"
#include "model/Geometry.h"

// "<turn> (<chance>%)", the chance shown as "??" while the other side's
// information is hidden from the player.
inline std::string TurnAndChanceText(const CGame& game, int time, int chance, int side)
{
    const std::string shown = game.IsSideInfoHidden(OtherSide(side)) ? "??" : std::to_string(chance) + "%";
    return std::to_string(game.GetTurnOfTime(time)) + " (" + shown + ")";
}

// The side's name and the group's first unit, ", ..." for more.
inline std::string GroupSideAndUnitsText(const ReinforcementGroup& group)
{
    std::string text = SideName(group.GetSide());
    if (const UnitNode* first = group.m_units.Head()) {
        text += " " + first->value.GetName().str();
        if (first->next)
            text += ", ...";
    }
    return text;
}
