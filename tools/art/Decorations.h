#pragma once
// The decorations of the campaign tables as the pictures show them. The
// status screen shows a nation's medal sheet cut in 45 x 48 cells, cell i
// for the decoration of row i + 1, so each sheet is drawn from the rows'
// names for its nation: a scroll for a commendation, a disc for a medal, a
// star for a star, a cross for a cross, each in its metal under its ribbon.
// The fate screen's medal is drawn from the same outlines.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/CampaignParameterFile.h"
#include "platform/core/Point.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Surface.h"

namespace art {

enum class DecorationShape { Scroll, Disc, Star, Cross };

// The shape's outline about its centre, for a radius of 60.
std::span<const platform::Point> DecorationOutline(DecorationShape shape);

// The outline about `centre` at `radius` (60 its own size), filled and
// rimmed: the first layer of every decoration drawn, and the shape an art
// test looks for in a cell.
void FillDecorationOutline(platform::gfx::Canvas& canvas, DecorationShape shape, platform::Point centre, int radius,
    platform::gfx::Pixel fill, platform::gfx::Pixel rim, int rimWidth = 1);

// A medal sheet's cell: the ribbon above row kMedalDeviceTop, the device
// below it about kMedalCentre, within kMedalRadius.
inline constexpr int kMedalCellWidth = 45;
inline constexpr int kMedalCellHeight = 48;
inline constexpr int kMedalDeviceTop = 20;
inline constexpr platform::Point kMedalCentre { 22, 33 };
inline constexpr int kMedalRadius = 13;

// The shape of a decoration the sheets picture; nothing for a name they do
// not know.
std::optional<DecorationShape> ShapeOfDecoration(std::string_view name);

// A nation's medal sheet: cell i pictures the decoration of row i + 1 by its
// name for the nation, on the status screen's well. False, with the reason, when there are no rows or a
// row names a decoration without a picture.
bool DrawMedalSheet(platform::gfx::Surface& s, int nation, std::span<const DecorationRow> rows, std::string& error);

} // namespace art
