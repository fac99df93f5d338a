/*
 * Turns the decoration names of the campaign tables into pictures. Each known name maps to a Look
 * that fixes its outline, its metals, its ribbon style and its stripe colours. DrawMedalSheet
 * first fills the sheet with the well colour. Then for each 45-pixel cell it reads the nation's
 * name in the matching row, finds its Look and paints it in layers: ribbon, outline, inner layer,
 * scroll writing, then oak leaves. The outline tables are given at radius 60, and
 * FillDecorationOutline scales them to whatever radius it is asked for.
 */
#include "tools/art/Decorations.h"

#include <array>
#include <vector>

#include "tools/art/ArtDrawing.h"
#include "tools/art/LauncherArt.h"

namespace art {
namespace {

    using platform::Point;
    using platform::Rect;
    using platform::gfx::Brush;
    using platform::gfx::Canvas;
    using platform::gfx::Pen;
    using platform::gfx::Pixel;
    using platform::gfx::Rgb;
    using platform::gfx::Surface;

    // A rolled document, taller than the others' devices so that it fills
    // the place of a medal's ribbon as well.
    constexpr Point kScroll[] = { { -54, -56 }, { 54, -56 }, { 54, 56 }, { -54, 56 } };
    // Sixteen points on a circle of radius 50, 22.5 degrees apart (50·cos 22.5° ≈ 46, 50·sin 22.5°
    // ≈ 19). The disc therefore stays a little inside the 60 scale the other shapes fill.
    constexpr Point kDisc[]
        = { { 50, 0 }, { 46, 19 }, { 35, 35 }, { 19, 46 }, { 0, 50 }, { -19, 46 }, { -35, 35 }, { -46, 19 }, { -50, 0 },
              { -46, -19 }, { -35, -35 }, { -19, -46 }, { 0, -50 }, { 19, -46 }, { 35, -35 }, { 46, -19 } };
    // Five points, the top one up.
    constexpr Point kStar[] = { { 0, -60 }, { 14, -19 }, { 57, -19 }, { 23, 7 }, { 35, 49 }, { 0, 24 }, { -35, 49 },
        { -23, 7 }, { -57, -19 }, { -14, -19 } };
    // Four flaring arms.
    constexpr Point kCross[] = { { -14, -12 }, { -24, -56 }, { 24, -56 }, { 14, -12 }, { 56, -24 }, { 56, 24 },
        { 14, 12 }, { 24, 56 }, { -24, 56 }, { -14, 12 }, { -56, 24 }, { -56, -24 } };

    // None draws nothing above the device; Bar and Neck pick BarRibbon or NeckRibbon in DrawMedal.
    enum class Ribbon { None, Bar, Neck };

    // A decoration as its sheet pictures it: the shape in its metal (an
    // inner layer of the same shape at `innerPercent` of its size), its
    // ribbon (stripes from the edge in: edge, field, centre) and, for the
    // oak leaves, leaves where the ribbon meets the cross.
    struct Look {
        std::string_view name;
        DecorationShape shape;
        Pixel metal;
        Pixel inner;
        // Zero skips the inner layer entirely, as the scrolls do; otherwise it is the inner radius
        // as a percentage of kMedalRadius.
        int innerPercent;
        Ribbon ribbon;
        std::array<Pixel, 3> stripes;
        bool oakLeaves = false;
    };

    constexpr Pixel kGold = Rgb(222, 184, 72);
    constexpr Pixel kSilver = Rgb(206, 206, 216);
    constexpr Pixel kBronze = Rgb(184, 118, 60);
    constexpr Pixel kIron = Rgb(44, 44, 48);
    constexpr Pixel kPaper = Rgb(236, 226, 196);
    constexpr Pixel kWhite = Rgb(236, 236, 236);
    constexpr Pixel kRed = Rgb(190, 36, 44);
    constexpr Pixel kBlue = Rgb(40, 64, 150);
    constexpr Pixel kBlack = Rgb(36, 36, 40);
    constexpr Pixel kSky = Rgb(110, 160, 224);
    // All zero pixels; it is only paired with Ribbon::None, where no stripe is read.
    constexpr std::array<Pixel, 3> kNoStripes {};
    // The German ribbon: black edges, white, red in the middle.
    constexpr std::array<Pixel, 3> kGerman { kBlack, kWhite, kRed };

    // Every decoration a shipped sheet's nation is granted in the campaign
    // tables. The United States' are named in English, Germany's in German.
    const Look kLooks[] = {
        { "Commendation", DecorationShape::Scroll, kPaper, kPaper, 0, Ribbon::None, kNoStripes },
        { "Bronze Star", DecorationShape::Star, kBronze, Shade(kBronze, -30), 40, Ribbon::Bar,
            { kWhite, kRed, kBlue } },
        { "Silver Star", DecorationShape::Star, kGold, kSilver, 40, Ribbon::Bar, { kBlue, kWhite, kRed } },
        { "Distinguished Service Cross", DecorationShape::Cross, kBronze, Shade(kBronze, -30), 70, Ribbon::Bar,
            { kRed, kBlue, kBlue } },
        { "Distinguished Service Medal", DecorationShape::Disc, kGold, Shade(kGold, -35), 70, Ribbon::Bar,
            { kRed, kWhite, kBlue } },
        { "Medal of Honor", DecorationShape::Star, kGold, Rgb(60, 120, 60), 45, Ribbon::Neck,
            { Rgb(70, 120, 190), kSky, kWhite } },
        { "Belobigung", DecorationShape::Scroll, kPaper, kPaper, 0, Ribbon::None, kNoStripes },
        { "Eisernes Kreuz 2. Klasse", DecorationShape::Cross, kSilver, kIron, 70, Ribbon::Bar, kGerman },
        // Worn pinned on: no ribbon.
        { "Eisernes Kreuz 1. Klasse", DecorationShape::Cross, kSilver, kIron, 70, Ribbon::None, kNoStripes },
        { "Deutsches Kreuz in Gold", DecorationShape::Cross, kGold, Shade(kGold, -45), 70, Ribbon::None, kNoStripes },
        // Worn at the neck.
        { "Ritterkreuz", DecorationShape::Cross, kSilver, kIron, 70, Ribbon::Neck, kGerman },
        { "Eichenlaub zum Ritterkreuz", DecorationShape::Cross, kSilver, kIron, 70, Ribbon::Neck, kGerman, true },
    };

    // Linear search with an exact, case-sensitive match against kLooks; a name not listed there
    // gives null.
    const Look* FindLook(std::string_view name)
    {
        for (const Look& look : kLooks)
            if (look.name == name)
                return &look;
        return nullptr;
    }

    constexpr Pixel kRim = Rgb(60, 40, 20);

    // A ribbon hanging straight from the top: stripes mirrored about its
    // middle.
    void BarRibbon(Surface& s, Point origin, const std::array<Pixel, 3>& stripes)
    {
        // With the cell at x 0, the ribbon spans x 13 to 32 and y 1 down to kMedalDeviceTop (20).
        // Each later fill paints over the earlier ones, so the field goes first, then the 3-pixel
        // edges, then the centre stripe.
        const Rect ribbon { origin.x + 13, origin.y + 1, origin.x + 32, origin.y + kMedalDeviceTop };
        s.Fill(ribbon, stripes[1]);
        s.Fill({ ribbon.left, ribbon.top, ribbon.left + 3, ribbon.bottom }, stripes[0]);
        s.Fill({ ribbon.right - 3, ribbon.top, ribbon.right, ribbon.bottom }, stripes[0]);
        // For origin x 0 the middle is (13 + 32) / 2 = 22, so the centre stripe covers 20 to 25.
        const int middle = (ribbon.left + ribbon.right) / 2;
        s.Fill({ middle - 2, ribbon.top, middle + 3, ribbon.bottom }, stripes[2]);
        Canvas canvas(s);
        canvas.SetPen(Pen { kRim, 1 });
        canvas.SetBrush(Brush::None());
        // The outline is drawn last so that it sits on top of every stripe.
        canvas.Rectangle(ribbon);
    }

    // A ribbon round the neck: two bands from the top corners meeting
    // above the device.
    void NeckRibbon(Surface& s, Point origin, const std::array<Pixel, 3>& stripes)
    {
        Canvas canvas(s);
        // One row above the device top, so both bands end just before the device is drawn over
        // them.
        const int bottom = origin.y + kMedalDeviceTop - 1;
        // Mirrors one band: with kMedalCentre.x 22, the left band runs from x 5..13 at the top to
        // x 16..21 at the bottom. A line in stripes[2] runs down its middle.
        for (const int side : { -1, 1 }) {
            const int c = origin.x + kMedalCentre.x;
            const Point band[] = { { c + side * 17, origin.y }, { c + side * 9, origin.y }, { c + side * 1, bottom },
                { c + side * 6, bottom } };
            canvas.SetPen(Pen { stripes[0], 1 });
            canvas.SetBrush(Brush { stripes[1] });
            canvas.Polygon(band);
            Line(canvas, { c + side * 13, origin.y }, { c + side * 4, bottom }, stripes[2], 1);
        }
    }

    // Oak leaves where the neck ribbon meets the cross.
    void OakLeaves(Surface& s, Point origin)
    {
        Canvas canvas(s);
        const Pixel leaf = Rgb(196, 200, 180);
        const int c = origin.x + kMedalCentre.x;
        // Five rows above the device top, which is y 15 for a cell at y 0. Three diamonds sit 5
        // pixels apart, and the middle one is raised 2 pixels.
        const int y = origin.y + kMedalDeviceTop - 5;
        for (const int dx : { -5, 0, 5 }) {
            const int lift = dx == 0 ? 2 : 0;
            const Point shape[] = { { c + dx, y - 4 - lift }, { c + dx + 2, y - lift }, { c + dx, y + 4 - lift },
                { c + dx - 2, y - lift } };
            canvas.SetPen(Pen { kRim, 1 });
            canvas.SetBrush(Brush { leaf });
            canvas.Polygon(shape);
        }
    }

    // The writing and the seal of a commendation, inside its outline.
    void ScrollDetails(Surface& s, Point centre)
    {
        const Pixel roll = Shade(kPaper, -40);
        s.Fill({ centre.x - 11, centre.y - 12, centre.x + 12, centre.y - 10 }, roll);
        s.Fill({ centre.x - 11, centre.y + 10, centre.x + 12, centre.y + 12 }, roll);
        const Pixel ink = Rgb(110, 90, 60);
        for (int line = 0; line < 4; ++line)
            s.Fill({ centre.x - 8, centre.y - 7 + 4 * line, centre.x + (line == 3 ? 2 : 9), centre.y - 6 + 4 * line },
                ink);
        Canvas canvas(s);
        Disc(canvas, { centre.x + 6, centre.y + 6 }, 3, Rgb(176, 30, 36));
    }

    void DrawMedal(Surface& s, Point origin, const Look& look)
    {
        // The ribbon is drawn first so that the device covers its lower end.
        if (look.ribbon == Ribbon::Bar)
            BarRibbon(s, origin, look.stripes);
        else if (look.ribbon == Ribbon::Neck)
            NeckRibbon(s, origin, look.stripes);
        const Point centre { origin.x + kMedalCentre.x, origin.y + kMedalCentre.y };
        Canvas canvas(s);
        FillDecorationOutline(canvas, look.shape, centre, kMedalRadius, look.metal, kRim);
        // Integer percentages, so for example the Bronze Star's 40% of 13 comes out as 5. The
        // inner layer's rim is its own colour shaded 40 darker.
        if (look.innerPercent > 0)
            FillDecorationOutline(
                canvas, look.shape, centre, kMedalRadius * look.innerPercent / 100, look.inner, Shade(look.inner, -40));
        if (look.shape == DecorationShape::Scroll)
            ScrollDetails(s, centre);
        if (look.oakLeaves)
            OakLeaves(s, origin);
    }

} // namespace

std::span<const Point> DecorationOutline(DecorationShape shape)
{
    switch (shape) {
    case DecorationShape::Scroll:
        return kScroll;
    case DecorationShape::Disc:
        return kDisc;
    case DecorationShape::Star:
        return kStar;
    case DecorationShape::Cross:
        // Breaks out of the switch, so Cross, and any value outside the four named ones, gets
        // kCross.
        break;
    }
    return kCross;
}

void FillDecorationOutline(
    Canvas& canvas, DecorationShape shape, Point centre, int radius, Pixel fill, Pixel rim, int rimWidth)
{
    std::vector<Point> points;
    for (const Point p : DecorationOutline(shape))
        points.push_back({ centre.x + p.x * radius / 60, centre.y + p.y * radius / 60 });
    canvas.SetPen(Pen { rim, rimWidth });
    canvas.SetBrush(Brush { fill });
    canvas.Polygon(points);
}

std::optional<DecorationShape> ShapeOfDecoration(std::string_view name)
{
    // Uses the same kLooks table as the sheets, so a name has a shape here exactly when it can be
    // pictured.
    if (const Look* look = FindLook(name))
        return look->shape;
    return std::nullopt;
}

bool DrawMedalSheet(Surface& s, int nation, std::span<const DecorationRow> rows, std::string& error)
{
    if (rows.empty()) {
        error = "no decorations to picture (the layout's \"decorations\" line)";
        return false;
    }
    s.Fill(kLauncherWell);
    // Any width left over after the last whole 45-pixel cell stays as backdrop.
    const int cells = s.Width() / kMedalCellWidth;
    // Stops at whichever is fewer, cells or rows; rows beyond the last cell are not drawn.
    for (int i = 0; i < cells && i < int(rows.size()); ++i) {
        const DecorationRow& row = rows[std::size_t(i)];
        // A nation outside the row's names gives an empty name, which no Look matches, so that row
        // fails.
        const std::string name = nation >= 0 && nation < int(row.names.size()) ? row.names[std::size_t(nation)] : "";
        const Look* look = FindLook(name);
        if (!look) {
            error = "no picture of the decoration \"" + name + "\" (row " + std::to_string(i + 1) + ", nation "
                + std::to_string(nation) + ")";
            // Returns at the first unknown name, leaving the cells before it already drawn. The
            // row number in the message counts from 1.
            return false;
        }
        DrawMedal(s, { kMedalCellWidth * i, 0 }, *look);
    }
    return true;
}

} // namespace art
