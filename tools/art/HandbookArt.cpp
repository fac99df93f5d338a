#include "tools/art/HandbookArt.h"

#include <array>
#include <string>

#include "platform/gfx/Canvas.h"
#include "tools/art/LauncherArt.h"
#include "tools/art/UnitPictures.h"

using namespace platform;
using namespace platform::gfx;

namespace art {
namespace {

    constexpr Pixel kWhite = 0xFFFFFF;
    constexpr Pixel kPanel = 0x3A4230;
    constexpr Pixel kInset = 0x262C20;
    constexpr Pixel kEdge = 0x8C7A48;
    constexpr Pixel kLabel = 0xD8CFA8;

    void Box(Surface& s, Rect r, Pixel fill)
    {
        s.Fill(r, kEdge);
        s.Fill({ r.left + 1, r.top + 1, r.right - 1, r.bottom - 1 }, fill);
    }

    // The page: a panel with inset boxes where the game writes, and the row
    // labels left of the values (NWE rows; one glyph is 8 pixels).
    void DrawBackdrop(Surface& s)
    {
        s.Fill(kWhite);
        Box(s, { 4, 4, s.Width() - 4, s.Height() - 4 }, kPanel);
        Box(s, { 112, 12, 396, 82 }, kInset); // the name
        // The picture, down to its ground's lowest row; Left and Right page
        // through the types under it, "Type" between them.
        Box(s, { 400, 12, 628, 138 }, kInset);
        Box(s, { 4, 96, 232, 444 }, kInset); // movement
        Box(s, { 236, 110, 372, 310 }, kInset); // chain of command, apart from the scroll arrows
        // The description, with a strip on its left that holds its scroll
        // arrows (Up and Down at x 380): one box, its inner seam painted over.
        // The Down arrow's foot stands on the strip's end, above the bridge
        // classes' text.
        const Rect description { 404, 160, 594, 360 };
        const Rect strip { 378, 204, 406, 326 };
        Box(s, description, kInset);
        Box(s, strip, kInset);
        s.Fill({ strip.left + 1, strip.top + 1, description.left + 2, strip.bottom - 1 }, kInset);
        const std::array<const char*, 15> left { "Open", "Field", "Orchard", "Forest", "Village", "Suburb", "City",
            "Industry", "Building", "Rough", "Swamp", "Marsh", "Water", "Shallows", "Beach" };
        for (std::size_t i = 0; i < left.size(); ++i)
            DrawStrokeText(s, { 10, 105 + 20 * int(i) }, left[i], kLabel);
        const std::array<std::pair<const char*, int>, 12> right { { { "Climb", 105 }, { "Embankmt", 125 },
            { "Hedge", 145 }, { "Gully", 165 }, { "Stream", 185 }, { "River", 205 }, { "Wall", 225 }, { "Bocage", 245 },
            { "Path", 365 }, { "Unpaved", 385 }, { "Road", 405 }, { "Rail", 425 } } };
        for (const auto& [text, y] : right)
            DrawStrokeText(s, { 124, y }, text, kLabel);
        DrawStrokeText(s, { 244, 92 }, "Command", kLabel);
        DrawStrokeText(s, { 270, 325 }, "Bridge", kLabel);
        const std::array<std::pair<const char*, int>, 5> stats { { { "Value", 345 }, { "Strength", 365 },
            { "Range", 385 }, { "Vs Hard", 405 }, { "Vs Soft", 425 } } };
        for (const auto& [text, y] : stats)
            DrawStrokeText(s, { 270, y }, text, kLabel);
        DrawStrokeText(s, { 489, 145 }, "Type", kLabel);
    }

    // Six faces in 56 x 40 cells, raised on row 0 and pressed on row 1: OK,
    // Range, Left, Right (56 x 20 and 40 x 20), Up, Down (24 x 40).
    void DrawButtons(Surface& s)
    {
        s.Fill(0xFF00FF);
        const std::array<Size, 6> sizes { { { 56, 20 }, { 56, 20 }, { 40, 20 }, { 40, 20 }, { 24, 40 }, { 24, 40 } } };
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < 6; ++i) {
                const Rect r = Rect::FromPointSize({ i * 56, row * 40 }, sizes[std::size_t(i)]);
                s.Fill(r, row ? 0x4A4030 : 0x6E6044);
                s.Fill({ r.left, r.top, r.right, r.top + 1 }, row ? 0x2A2418 : 0xC8B480);
                s.Fill({ r.left, r.top, r.left + 1, r.bottom }, row ? 0x2A2418 : 0xC8B480);
                s.Fill({ r.left, r.bottom - 1, r.right, r.bottom }, row ? 0xC8B480 : 0x2A2418);
                s.Fill({ r.right - 1, r.top, r.right, r.bottom }, row ? 0xC8B480 : 0x2A2418);
                const Point middle { r.left + r.Width() / 2 + row, r.top + r.Height() / 2 + row };
                Canvas canvas(s);
                canvas.SetPen({ kLabel, 1 });
                canvas.SetBrush({ kLabel });
                switch (i) {
                case 0:
                    DrawStrokeText(s, { middle.x - 8, r.top + 3 + row }, "OK", kLabel);
                    break;
                case 1:
                    DrawStrokeText(s, { middle.x - 20, r.top + 3 + row }, "Range", kLabel);
                    break;
                case 2: {
                    const Point arrow[3] = { { middle.x - 8, middle.y }, { middle.x + 6, middle.y - 6 },
                        { middle.x + 6, middle.y + 6 } };
                    canvas.Polygon(arrow);
                    break;
                }
                case 3: {
                    const Point arrow[3] = { { middle.x + 8, middle.y }, { middle.x - 6, middle.y - 6 },
                        { middle.x - 6, middle.y + 6 } };
                    canvas.Polygon(arrow);
                    break;
                }
                case 4: {
                    const Point arrow[3] = { { middle.x, middle.y - 8 }, { middle.x - 6, middle.y + 6 },
                        { middle.x + 6, middle.y + 6 } };
                    canvas.Polygon(arrow);
                    break;
                }
                default: {
                    const Point arrow[3] = { { middle.x, middle.y + 8 }, { middle.x - 6, middle.y - 6 },
                        { middle.x + 6, middle.y - 6 } };
                    canvas.Polygon(arrow);
                    break;
                }
                }
            }
    }

    // A nation's colours: three bands from its number, never white.
    Pixel Band(int nation, int band)
    {
        const int v = (nation * 37 + band * 101) % 211;
        return Rgb(40 + (v * 7) % 200, 40 + (v * 13) % 200, 40 + (v * 5) % 200);
    }

    void DrawNations(Surface& s)
    {
        s.Fill(kWhite);
        Canvas canvas(s);
        // 0: the root, a tree of three boxes.
        s.Fill({ 6, 2, 12, 7 }, 0x204080);
        s.Fill({ 2, 11, 8, 16 }, 0x204080);
        s.Fill({ 10, 11, 16, 16 }, 0x204080);
        s.Fill({ 8, 7, 10, 11 }, 0x204080);
        // 1-8: level 0..7, a unit box with one bar per level above platoon.
        for (int level = 0; level < 8; ++level) {
            const int x = (level + 1) * 18;
            s.Fill({ x + 2, 7, x + 16, 16 }, 0x303030);
            s.Fill({ x + 3, 8, x + 15, 15 }, 0xA0B878);
            if (level == 0) {
                s.Fill({ x + 8, 3, x + 10, 5 }, 0x303030);
                continue;
            }
            for (int bar = 0; bar < level && bar < 5; ++bar)
                s.Fill({ x + 3 + bar * 3, 1, x + 4 + bar * 3, 6 }, 0x303030);
        }
        // 9-37: a flag of three bands per nation.
        for (int nation = 0; nation < 29; ++nation) {
            const int x = (nation + 9) * 18;
            s.Fill({ x + 2, 3, x + 3, 17 }, 0x404040);
            for (int band = 0; band < 3; ++band)
                s.Fill({ x + 3, 3 + band * 4, x + 16, 7 + band * 4 }, Band(nation, band));
        }
    }

    // The players' marks of the Multi-Player dialog, 18 x 12 each, white
    // transparent: 0 none (left empty), 1 the Commander (a gold badge), 2-8
    // the other players (blue badges), each with its number.
    void DrawPlayers(Surface& s)
    {
        s.Fill(kWhite);
        for (int position = 1; position <= 8; ++position) {
            const int x = position * 18;
            const Pixel fill = position == 1 ? 0xE0B030 : 0x4870C0;
            s.Fill({ x + 2, 0, x + 16, 12 }, 0x202020);
            s.Fill({ x + 3, 1, x + 15, 11 }, fill);
            DrawStrokeText(s, { x + 6, 1 }, std::to_string(position), position == 1 ? 0x202020 : 0xF8F8F8);
        }
    }

    // The type's picture: its kind's silhouette four times the counter's
    // size over a patch of ground, on a corner-coloured field.
    bool DrawPicture(Surface& s, int typeId, const IconKinds& kinds)
    {
        const UnitKind kind = kinds.KindOfType(std::uint32_t(typeId));
        if (kind == UnitKind::None)
            return false;
        const Pixel field = 0xFF00FF;
        s.Fill(field);
        Canvas canvas(s);
        canvas.SetPen(Pen::None());
        canvas.SetBrush({ 0x5A6A3A });
        canvas.Ellipse({ 8, s.Height() - 40, s.Width() - 8, s.Height() - 6 });
        const Surface sprite = UnitPicture(kind, 1);
        const int scale = 4;
        const int left = (s.Width() - kIconCell * scale) / 2;
        const int top = s.Height() - 20 - kIconCell * scale + 8;
        for (int y = 0; y < kIconCell; ++y)
            for (int x = 0; x < kIconCell; ++x) {
                const Pixel p = sprite.GetPixel(x, y);
                if (sprite.IsKey(p))
                    continue;
                s.Fill({ left + x * scale, top + y * scale, left + (x + 1) * scale, top + (y + 1) * scale }, p);
            }
        return true;
    }

} // namespace

bool IsHandbookRecipe(std::string_view recipe)
{
    return recipe == "handbook" || recipe == "handbookbuttons" || recipe == "nationstrip" || recipe == "unitpicture"
        || recipe == "playerstrip";
}

bool DrawHandbookArt(std::string_view recipe, Surface& s, int argument, const IconKinds& kinds)
{
    if (recipe == "handbook")
        DrawBackdrop(s);
    else if (recipe == "handbookbuttons")
        DrawButtons(s);
    else if (recipe == "nationstrip")
        DrawNations(s);
    else if (recipe == "playerstrip")
        DrawPlayers(s);
    else if (recipe == "unitpicture")
        return DrawPicture(s, argument, kinds);
    else
        return false;
    return true;
}

} // namespace art
