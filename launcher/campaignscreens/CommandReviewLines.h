#pragma once
// The lines of the commander's review: the player's force as an indented
// tree of text lines with morale, strength and experience. Without a window.

#include <string>
#include <string_view>
#include <vector>

#include "launcher/campaign/CampaignRecord.h"
#include "platform/gfx/TextFit.h"

struct CommandReviewLines {
    static constexpr std::size_t kMaxLines = 1500;
    static constexpr std::size_t kMaxLineLength = 255;

    std::vector<std::string> lines;
    // Where each line's figures (" Morale(..) Str.(..) Exp.(..)") begin: the
    // line's length when it has none.
    std::vector<std::size_t> figuresAt;
    // The player's formation was met: the units below it are listed.
    bool found = false;

    // The unit, then (when it has subunits) its subunits one indent deeper
    // while listing, then its next siblings. Listing starts at the player's
    // formation (its id), the first time it is met; the lines stop at
    // kMaxLines.
    void BuildReviewLines(const UnitRecord* unit, int depth, std::string_view playerUnitId, bool listing);
};

// A review line for a field `width` pixels wide: as it is when it fits,
// else its name cut short ("...") before the figures, which stay whole (a
// field too narrow for the figures cuts them too).
std::string FitReviewLine(
    std::string_view line, std::size_t figuresAt, int width, const platform::gfx::TextMeasure& measure);

// The campaign's force: a single campaign lists what is below the player's
// formation, a linked one the whole force from the root.
CommandReviewLines BuildCommandReviewLines(const CampaignRecord& campaign);
