#pragma once
// Draws the pictures of the layout table: the demo art from integer drawing
// recipes (one seeded generator per sheet, so two runs give identical
// bytes), or diagnostic art whose every cell is one colour that names the
// sheet, the cell's column and its row.

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "model/CampaignParameterFile.h"
#include "platform/gfx/Surface.h"
#include "tools/art/ArtLayout.h"
#include "tools/art/UnitKinds.h"

namespace art {

// The transparent colour of every sheet, pixel (0, 0) of each.
inline constexpr platform::gfx::Pixel kKey = 0xFF00FF;

// Diagnostic colours: the sheet number (1 up, the entry's place in the
// layout table) in red and the top two bits of green, the cell column (0..63)
// in the rest of green, the cell row in blue. Half- and quarter-size files
// carry their own sheet number and the full-size cell.
platform::gfx::Pixel DiagnosticColour(int sheet, int column, int row);
struct DiagnosticCell {
    int sheet = 0; // 0: not a diagnostic colour (the backdrop, say)
    int column = 0;
    int row = 0;
};
DiagnosticCell DecodeDiagnostic(platform::gfx::Pixel pixel);

// The full-size picture a scaled entry samples; null when it has none.
using SourceLookup = std::function<const platform::gfx::Surface*(const std::string& file)>;

// The picture of one entry; an empty surface for a "later" entry or an
// unknown recipe (with the reason in `error`). The icon sheets draw each
// picture icon as the kind of unit `kinds` gives it; the medal sheets
// picture the `decorations` of the campaign tables.
// Pictures shown whole on a black page (the end-of-battle pictures): no key.
bool IsUnkeyedRecipe(std::string_view recipe);

platform::gfx::Surface DrawArtEntry(const ArtEntry& entry, int sheet, bool diagnostic, const SourceLookup& sources,
    const IconKinds& kinds, std::string& error, std::span<const DecorationRow> decorations = {});

// A nation (2 and up) that has platoon types but lacks its two icon sheets
// in the layout; -1 when every nation has them.
int NationWithoutSheets(const ArtLayout& layout, const IconKinds& kinds);

} // namespace art
