/*
 * Turns the campaign's force tree into indented text rows for the command review. Each row
 * remembers where its morale and strength figures begin, so a width fitter can shorten the name
 * and keep the figures. For a linked campaign every unit is listed; otherwise listing starts with
 * the subunits of the first unit whose id matches the campaign's formation id.
 */
#include "launcher/campaignscreens/CommandReviewLines.h"

#include <utility>

#include "model/TextScan.h"

namespace {

struct ReviewLine {
    std::string text;
    std::size_t figuresAt = 0;
};

ReviewLine MakeReviewLine(const UnitRecord& unit, int depth)
{
    std::string name = unit.m_name;
    if (!name.empty() && name.back() == '\n')
        name.pop_back();
    // Three blanks a level plus one more: at depth 2 the name starts at column 7.
    std::string line(std::size_t(depth) * 3, ' ');
    line += ' ';
    line += TrimRight(name);
    std::string figures;
    // Only ids whose fourth character is '4' get morale and strength, and ids starting with 'P'
    // also get the leader and experience; other units have no figures.
    if (unit.m_id.size() > 3 && unit.m_id[3] == '4') {
        figures = " Morale(" + std::to_string(unit.m_morale) + ") Str.(" + std::to_string(unit.m_strength) + ")";
    } else if (!unit.m_id.empty() && unit.m_id[0] == 'P') {
        line += ' ';
        line += TrimRight(unit.m_leader);
        figures = " Morale(" + std::to_string(unit.m_morale) + ") Str.(" + std::to_string(unit.m_strength) + ") Exp.("
            + std::to_string(unit.m_experience) + ")";
    }
    // A line too long for the table loses the end of its name, never the
    // figures, and no letter is split.
    const std::size_t room = CommandReviewLines::kMaxLineLength - figures.size();
    if (line.size() > room) {
        std::size_t cut = room;
        // Bytes 0x80 to 0xBF continue a UTF-8 letter, so the cut backs up to a letter's first
        // byte.
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        line.resize(cut);
    }
    // figuresAt is the length of the name part, which is where the figures begin.
    return { line + figures, line.size() };
}

} // namespace

void CommandReviewLines::BuildReviewLines(
    const UnitRecord* unit, int depth, std::string_view playerUnitId, bool listing)
{
    // Siblings in a loop, subunits by recursion: a long chain of siblings
    // costs no stack.
    for (; unit; unit = unit->m_nextSibling.get()) {
        // Past kMaxLines nothing more is listed, but the walk goes on.
        if (listing && lines.size() < kMaxLines) {
            ReviewLine line = MakeReviewLine(*unit, depth);
            lines.push_back(std::move(line.text));
            figuresAt.push_back(line.figuresAt);
        }
        if (unit->m_firstChild) {
            bool childListing = listing;
            // Only the first match opens the listing, and depth grows only for listed levels, so
            // in a single campaign the player's subunits start at indent level 1.
            if (unit->m_id == playerUnitId && !found) {
                childListing = true;
                found = true;
            }
            BuildReviewLines(unit->m_firstChild.get(), childListing ? depth + 1 : depth, playerUnitId, childListing);
        }
    }
}

std::string FitReviewLine(
    std::string_view line, std::size_t figuresAt, int width, const platform::gfx::TextMeasure& measure)
{
    if (measure(line) <= width || figuresAt >= line.size())
        return platform::gfx::FitTextToWidth(line, width, measure);
    const std::string_view figures = line.substr(figuresAt);
    const int figuresWidth = measure(figures);
    // Figures as wide as the row leave no room for a name, so the row is cut as plain text.
    if (figuresWidth >= width)
        return platform::gfx::FitTextToWidth(line, width, measure);
    // The name takes what the figures leave, measured again joined: the
    // name's last glyph may reach into the figures' first blank.
    for (int room = width - figuresWidth; room >= 0; room -= 2) {
        // The name's room shrinks by two pixels a step: with width 300 and figures 120 wide, the
        // tries are 180, 178 and so on down to 0.
        std::string fitted
            = platform::gfx::FitTextToWidth(line.substr(0, figuresAt), room, measure) + std::string(figures);
        if (measure(fitted) <= width)
            return fitted;
    }
    return platform::gfx::FitTextToWidth(line, width, measure);
}

CommandReviewLines BuildCommandReviewLines(const CampaignRecord& campaign)
{
    CommandReviewLines review;
    // A linked campaign lists from the top of the tree; a single one waits for its formation.
    review.BuildReviewLines(campaign.m_force.get(), 0, campaign.m_formationId, campaign.m_linked != 0);
    return review;
}
