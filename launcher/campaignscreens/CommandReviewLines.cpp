#include "launcher/campaignscreens/CommandReviewLines.h"

#include "model/TextScan.h"

namespace {

std::string ReviewLine(const UnitRecord& unit, int depth)
{
    std::string name = unit.m_name;
    if (!name.empty() && name.back() == '\n')
        name.pop_back();
    std::string line(std::size_t(depth) * 3, ' ');
    line += ' ';
    line += TrimRight(name);
    if (unit.m_id.size() > 3 && unit.m_id[3] == '4') {
        line += " Morale(" + std::to_string(unit.m_morale) + ") Str.(" + std::to_string(unit.m_strength) + ")";
    } else if (!unit.m_id.empty() && unit.m_id[0] == 'P') {
        line += ' ';
        line += TrimRight(unit.m_leader);
        line += " Morale(" + std::to_string(unit.m_morale) + ") Str.(" + std::to_string(unit.m_strength) + ") Exp.("
            + std::to_string(unit.m_experience) + ")";
    }
    if (line.size() > CommandReviewLines::kMaxLineLength)
        line.resize(CommandReviewLines::kMaxLineLength);
    return line;
}

} // namespace

void CommandReviewLines::BuildReviewLines(
    const UnitRecord* unit, int depth, std::string_view playerUnitId, bool listing)
{
    // Siblings in a loop, subunits by recursion: a long chain of siblings
    // costs no stack.
    for (; unit; unit = unit->m_nextSibling.get()) {
        if (listing && lines.size() < kMaxLines)
            lines.push_back(ReviewLine(*unit, depth));
        if (unit->m_firstChild) {
            bool childListing = listing;
            if (unit->m_id == playerUnitId && !found) {
                childListing = true;
                found = true;
            }
            BuildReviewLines(unit->m_firstChild.get(), childListing ? depth + 1 : depth, playerUnitId, childListing);
        }
    }
}

CommandReviewLines BuildCommandReviewLines(const CampaignRecord& campaign)
{
    CommandReviewLines review;
    review.BuildReviewLines(campaign.m_force.get(), 0, campaign.m_formationId, campaign.m_linked != 0);
    return review;
}
