#include "tools/art/LauncherArt.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "platform/gfx/Canvas.h"
#include "tools/art/ArtDrawing.h"
#include "tools/art/Decorations.h"
#include "tools/art/MapEditArt.h"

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

    constexpr Rect Shown(int x, int y, int w, int h) { return { x, y, x + w - 1, y + h - 1 }; }
    constexpr Rect Whole(int x, int y, int w, int h) { return { x, y, x + w, y + h }; }

    // In drawing order: a later cell draws over an earlier one where they
    // must share pixels (the lit arrow one column apart from its other use;
    // the badges' top row under the map editor's lit face).
    constexpr LauncherCell kControls[] = {
        { Shown(194, 0, 97, 28), FaceKind::Label, false, "QUIT" },
        { Shown(291, 0, 97, 28), FaceKind::Label, true, "QUIT" },
        { Shown(0, 54, 97, 28), FaceKind::Label, false, "BACK" },
        { Shown(97, 54, 97, 28), FaceKind::Label, true, "BACK" },
        { Shown(0, 81, 97, 27), FaceKind::Label, false, "START" },
        { Shown(97, 81, 97, 27), FaceKind::Label, true, "START" },
        { Shown(0, 111, 32, 32), FaceKind::Lamp, false, "" },
        { Shown(32, 111, 32, 32), FaceKind::Lamp, true, "" },
        { Shown(0, 144, 28, 29), FaceKind::Check, false, "" },
        { Shown(28, 144, 28, 29), FaceKind::Check, true, "" },
        { Shown(193, 145, 97, 27), FaceKind::Label, false, "MENU" },
        { Shown(290, 145, 97, 27), FaceKind::Label, true, "MENU" },
        { Shown(117, 148, 21, 21), FaceKind::ArrowUp, false, "" },
        { Shown(145, 148, 21, 21), FaceKind::ArrowUp, true, "" },
        { Shown(60, 148, 21, 21), FaceKind::ArrowDown, false, "" },
        { Shown(88, 148, 20, 20), FaceKind::ArrowDown, true, "" },
        { Shown(89, 148, 21, 21), FaceKind::ArrowDown, true, "" },
        { Shown(142, 173, 25, 27), FaceKind::PageUp, false, "" },
        { Shown(198, 173, 25, 27), FaceKind::PageUp, true, "" },
        { Shown(117, 173, 25, 27), FaceKind::PageDown, false, "" },
        { Shown(173, 173, 25, 27), FaceKind::PageDown, true, "" },
        { Shown(226, 112, 164, 30), FaceKind::Label, false, "MAP EDITOR" },
        { Shown(226, 172, 164, 30), FaceKind::Label, true, "MAP EDITOR" },
        { Shown(138, 246, 69, 46), FaceKind::Label, false, "GENERATE" },
        { Shown(207, 246, 69, 46), FaceKind::Label, true, "GENERATE" },
        { Shown(31, 180, 11, 11), FaceKind::SmallDown, false, "" },
        { Shown(43, 180, 11, 11), FaceKind::SmallDown, true, "" },
        { Shown(58, 180, 11, 11), FaceKind::SmallUp, false, "" },
        { Shown(70, 180, 11, 11), FaceKind::SmallUp, true, "" },
        // Nation badges, 46 x 48: nation 1, the shared one, then rows.
        { Whole(286, 200, 46, 48), FaceKind::Badge, false, "" },
        { Whole(357, 200, 46, 48), FaceKind::Badge, false, "" },
        { Whole(0, 292, 46, 48), FaceKind::Badge, false, "" },
        { Whole(46, 292, 46, 48), FaceKind::Badge, false, "" },
        { Whole(92, 292, 46, 48), FaceKind::Badge, false, "" },
        { Whole(138, 292, 46, 48), FaceKind::Badge, false, "" },
        { Whole(184, 292, 46, 48), FaceKind::Badge, false, "" },
        { Whole(230, 292, 46, 48), FaceKind::Badge, false, "" },
        { Whole(276, 292, 46, 48), FaceKind::Badge, false, "" },
        { Whole(322, 292, 46, 48), FaceKind::Badge, false, "" },
        { Whole(368, 292, 46, 48), FaceKind::Badge, false, "" },
        { Whole(0, 338, 46, 48), FaceKind::Badge, false, "" },
        { Whole(46, 338, 46, 48), FaceKind::Badge, false, "" },
        { Whole(92, 338, 46, 48), FaceKind::Badge, false, "" },
        { Whole(138, 338, 46, 48), FaceKind::Badge, false, "" },
        { Whole(184, 338, 46, 48), FaceKind::Badge, false, "" },
        { Whole(230, 338, 46, 48), FaceKind::Badge, false, "" },
        { Whole(276, 338, 46, 48), FaceKind::Badge, false, "" },
        { Whole(322, 338, 46, 48), FaceKind::Badge, false, "" },
        { Whole(368, 338, 46, 48), FaceKind::Badge, false, "" },
        { Whole(0, 384, 46, 48), FaceKind::Badge, false, "" },
        { Whole(46, 384, 46, 48), FaceKind::Badge, false, "" },
        { Whole(92, 384, 46, 48), FaceKind::Badge, false, "" },
        { Whole(138, 384, 46, 48), FaceKind::Badge, false, "" },
        { Whole(184, 384, 46, 48), FaceKind::Badge, false, "" },
        { Whole(230, 384, 46, 48), FaceKind::Badge, false, "" },
        { Whole(276, 384, 46, 48), FaceKind::Badge, false, "" },
    };

    // The scenario chooser's sort buttons.
    constexpr LauncherCell kControls4[] = {
        { Shown(0, 0, 32, 32), FaceKind::Lamp, false, "" },
        { Shown(32, 0, 32, 32), FaceKind::Lamp, true, "" },
    };

    // Characters 32..126.
    constexpr std::array<std::string_view, 95> kStrokes = {
        "", // space
        "2,0 2,4; 2,6 2,6",
        "1,0 1,2; 3,0 3,2",
        "1,0 1,6; 3,0 3,6; 0,2 4,2; 0,4 4,4",
        "4,1 3,0 1,0 0,1 0,2 1,3 3,3 4,4 4,5 3,6 1,6 0,5; 2,0 2,6",
        "0,6 4,0; 0,0 1,0 1,1 0,1 0,0; 3,5 4,5 4,6 3,6 3,5",
        "4,6 1,2 1,1 2,0 3,1 3,2 0,4 0,5 1,6 2,6 4,4",
        "2,0 2,2",
        "3,0 1,2 1,4 3,6",
        "1,0 3,2 3,4 1,6",
        "2,1 2,5; 0,2 4,4; 0,4 4,2",
        "2,1 2,5; 0,3 4,3",
        "2,5 2,6 1,7",
        "0,3 4,3",
        "2,6 2,6",
        "0,6 4,0",
        // 0..9
        "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0; 0,5 4,1",
        "1,1 2,0 2,6; 1,6 3,6",
        "0,1 1,0 3,0 4,1 4,2 0,6 4,6",
        "0,0 4,0 2,2 3,2 4,3 4,5 3,6 1,6 0,5",
        "3,6 3,0 0,4 4,4",
        "4,0 0,0 0,2 3,2 4,3 4,5 3,6 0,6",
        "3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,3 3,2 0,2",
        "0,0 4,0 1,6",
        "1,3 0,2 0,1 1,0 3,0 4,1 4,2 3,3 1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3",
        "4,4 1,4 0,3 0,1 1,0 3,0 4,1 4,5 3,6 1,6",
        "2,2 2,2; 2,5 2,5",
        "2,2 2,2; 2,5 2,6 1,7",
        "4,0 0,3 4,6",
        "0,2 4,2; 0,4 4,4",
        "0,0 4,3 0,6",
        "0,1 1,0 3,0 4,1 4,2 2,3 2,4; 2,6 2,6",
        "3,4 3,2 1,2 1,4 3,4 4,3 4,1 3,0 1,0 0,1 0,5 1,6 4,6",
        // A..Z
        "0,6 0,2 2,0 4,2 4,6; 0,3 4,3",
        "0,6 0,0 3,0 4,1 4,2 3,3 0,3; 3,3 4,4 4,5 3,6 0,6",
        "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5",
        "0,0 0,6 3,6 4,5 4,1 3,0 0,0",
        "4,0 0,0 0,6 4,6; 0,3 3,3",
        "4,0 0,0 0,6; 0,3 3,3",
        "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,3 2,3",
        "0,0 0,6; 4,0 4,6; 0,3 4,3",
        "1,0 3,0; 2,0 2,6; 1,6 3,6",
        "1,0 4,0; 3,0 3,5 2,6 1,6 0,5",
        "0,0 0,6; 4,0 0,4; 1,3 4,6",
        "0,0 0,6 4,6",
        "0,6 0,0 2,3 4,0 4,6",
        "0,6 0,0 4,6 4,0",
        "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0",
        "0,6 0,0 3,0 4,1 4,2 3,3 0,3",
        "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0; 2,4 4,6",
        "0,6 0,0 3,0 4,1 4,2 3,3 0,3; 2,3 4,6",
        "4,1 3,0 1,0 0,1 0,2 1,3 3,3 4,4 4,5 3,6 1,6 0,5",
        "0,0 4,0; 2,0 2,6",
        "0,0 0,5 1,6 3,6 4,5 4,0",
        "0,0 2,6 4,0",
        "0,0 1,6 2,3 3,6 4,0",
        "0,0 4,6; 4,0 0,6",
        "0,0 2,3 4,0; 2,3 2,6",
        "0,0 4,0 0,6 4,6",
        // [ \ ] ^ _ `
        "3,0 1,0 1,6 3,6",
        "0,0 4,6",
        "1,0 3,0 3,6 1,6",
        "0,2 2,0 4,2",
        "0,7 4,7",
        "1,0 2,1",
        // a..z
        "1,2 3,2 4,3 4,6; 4,4 1,4 0,5 1,6 4,6",
        "0,0 0,6 3,6 4,5 4,3 3,2 0,2",
        "4,2 1,2 0,3 0,5 1,6 4,6",
        "4,0 4,6 1,6 0,5 0,3 1,2 4,2",
        "0,4 4,4 4,3 3,2 1,2 0,3 0,5 1,6 4,6",
        "4,0 3,0 2,1 2,6; 1,3 3,3",
        "4,2 4,7 3,8 1,8; 4,2 1,2 0,3 0,4 1,5 4,5",
        "0,0 0,6; 0,3 1,2 3,2 4,3 4,6",
        "2,2 2,6; 2,0 2,0",
        "3,2 3,7 2,8 1,8; 3,0 3,0",
        "0,0 0,6; 4,2 0,5; 1,4 4,6",
        "1,0 2,0 2,6; 1,6 3,6",
        "0,6 0,2; 0,3 1,2 2,3 2,6; 2,3 3,2 4,3 4,6",
        "0,6 0,2; 0,3 1,2 3,2 4,3 4,6",
        "1,2 3,2 4,3 4,5 3,6 1,6 0,5 0,3 1,2",
        "0,8 0,2 3,2 4,3 4,4 3,5 0,5",
        "4,8 4,2 1,2 0,3 0,4 1,5 4,5",
        "0,6 0,2; 0,4 2,2 4,2",
        "4,2 1,2 0,3 1,4 3,4 4,5 3,6 0,6",
        "2,0 2,5 3,6 4,6; 0,2 4,2",
        "0,2 0,5 1,6 3,6 4,5; 4,2 4,6",
        "0,2 2,6 4,2",
        "0,2 1,6 2,4 3,6 4,2",
        "0,2 4,6; 4,2 0,6",
        "0,2 2,6; 4,2 1,8",
        "0,2 4,2 0,6 4,6",
        // { | } ~
        "3,0 2,1 2,2 1,3 2,4 2,5 3,6",
        "2,0 2,7",
        "1,0 2,1 2,2 3,3 2,4 2,5 1,6",
        "0,3 1,2 3,4 4,3",
    };

    // A grid point's pixel in an 8 x 16 letter cell; condensed, in a cell
    // 7 wide (letters 6 wide, one column apart).
    Point GlyphPixel(int x, int y, bool condensed = false)
    {
        return { 1 + (condensed ? x * 5 / 4 : x * 3 / 2), 2 + y * 3 / 2 };
    }

    void Block(Surface& s, Point p, int scale, Pixel colour)
    {
        s.Fill(Rect::FromPointSize(p, { scale, scale }), colour);
    }

    // Both ends drawn, blocks of scale x scale.
    void StrokeLine(Surface& s, Point a, Point b, int scale, Pixel colour)
    {
        const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
        const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
        int error = dx + dy;
        while (true) {
            Block(s, a, scale, colour);
            if (a == b)
                break;
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                a.x += sx;
            }
            if (twice <= dx) {
                error += dx;
                a.y += sy;
            }
        }
    }

    std::vector<std::vector<Point>> ParseStrokes(std::string_view strokes)
    {
        std::vector<std::vector<Point>> lines(1);
        std::size_t at = 0;
        while (at < strokes.size()) {
            const char c = strokes[at];
            if (c == ';') {
                lines.emplace_back();
                ++at;
            } else if (c >= '0' && c <= '9') {
                const int x = c - '0';
                const int y = strokes[at + 2] - '0';
                lines.back().push_back({ x, y });
                at += 3;
            } else {
                ++at;
            }
        }
        return lines;
    }

    constexpr int kBevel = 2;
    constexpr int kLabelMargin = 3;
    constexpr int kCondensedAdvance = 7;
    constexpr Pixel kFace = Rgb(96, 72, 40);
    constexpr Pixel kFaceLit = Rgb(176, 136, 56);
    constexpr Pixel kInk = Rgb(232, 216, 160);
    constexpr Pixel kInkLit = Rgb(255, 248, 208);

    Pixel Lighter(Pixel c, int by)
    {
        return Rgb(std::min(platform::gfx::RedOf(c) + by, 255), std::min(platform::gfx::GreenOf(c) + by, 255),
            std::min(platform::gfx::BlueOf(c) + by, 255));
    }
    // Darker, but never near black (red kept at 24 at least).
    Pixel Darker(Pixel c, int by)
    {
        return Rgb(std::max(platform::gfx::RedOf(c) - by, 24), std::max(platform::gfx::GreenOf(c) - by, 16),
            std::max(platform::gfx::BlueOf(c) - by, 8));
    }

    void Bevel(Surface& s, Rect r, Pixel face)
    {
        s.Fill(r, face);
        s.Fill({ r.left, r.top, r.right, r.top + 2 }, Lighter(face, 48));
        s.Fill({ r.left, r.top, r.left + 2, r.bottom }, Lighter(face, 48));
        s.Fill({ r.left, r.bottom - 2, r.right, r.bottom }, Darker(face, 48));
        s.Fill({ r.right - 2, r.top, r.right, r.bottom }, Darker(face, 48));
    }

    void Triangle(Surface& s, Rect r, bool up, Pixel colour)
    {
        Canvas canvas(s);
        canvas.SetPen(Pen::None());
        canvas.SetBrush(Brush { colour });
        const int cx = (r.left + r.right) / 2;
        const std::vector<Point> points = up
            ? std::vector<Point> { { cx, r.top }, { r.right, r.bottom }, { r.left, r.bottom } }
            : std::vector<Point> { { r.left, r.top }, { r.right, r.top }, { cx, r.bottom } };
        canvas.Polygon(points);
    }

    void DrawBadge(Surface& s, Rect r, int index)
    {
        static constexpr Pixel kFields[] = { Rgb(150, 30, 30), Rgb(40, 70, 150), Rgb(60, 110, 50), Rgb(170, 140, 40),
            Rgb(90, 90, 100), Rgb(120, 60, 130), Rgb(30, 120, 130) };
        const Pixel field = kFields[index % 7];
        const int w = r.Width(), h = r.Height();
        const std::vector<Point> shield { { r.left + 4, r.top + 3 }, { r.left + w - 4, r.top + 3 },
            { r.left + w - 4, r.top + h * 3 / 5 }, { r.left + w / 2, r.top + h - 3 },
            { r.left + 4, r.top + h * 3 / 5 } };
        Canvas canvas(s);
        canvas.SetPen(Pen { Rgb(210, 190, 120), 2 });
        canvas.SetBrush(Brush { field });
        canvas.Polygon(shield);
        // A band whose slope and colour tell the badges apart.
        canvas.SetPen(Pen { Lighter(field, 90), 3 });
        const int shift = (index * 5) % 13 - 6;
        canvas.MoveTo({ r.left + 9, r.top + 20 + shift });
        canvas.LineTo({ r.left + w - 9, r.top + 20 - shift });
    }

    void DrawCell(Surface& s, const LauncherCell& cell, int index)
    {
        const Rect r = cell.shown;
        const Pixel face = cell.lit ? kFaceLit : kFace;
        const Pixel ink = cell.lit ? kInkLit : kInk;
        switch (cell.kind) {
        case FaceKind::Label: {
            Bevel(s, r, face);
            // Letters a bevel and a margin in from the face's edges: a label
            // too wide at full width is drawn condensed.
            const bool condensed = int(cell.label.size()) * 8 > r.Width() - 2 * (kBevel + kLabelMargin);
            const int width = int(cell.label.size()) * (condensed ? kCondensedAdvance : 8) - (condensed ? 1 : 0);
            DrawStrokeText(s, { r.left + (r.Width() - width) / 2, r.top + (r.Height() - 16) / 2 + 1 }, cell.label, ink,
                1, condensed);
            break;
        }
        case FaceKind::Lamp: {
            Canvas canvas(s);
            canvas.SetPen(Pen { Rgb(200, 176, 110), 2 });
            canvas.SetBrush(Brush { cell.lit ? Rgb(240, 72, 32) : Rgb(104, 32, 24) });
            canvas.Ellipse({ r.left + 1, r.top + 1, r.right - 1, r.bottom - 1 });
            if (cell.lit)
                s.Fill({ r.left + 9, r.top + 8, r.left + 13, r.top + 12 }, Rgb(255, 200, 160));
            break;
        }
        case FaceKind::Check:
            Bevel(s, r, kFace);
            s.Fill({ r.left + 5, r.top + 5, r.right - 5, r.bottom - 5 }, Rgb(40, 32, 24));
            if (cell.lit) {
                StrokeLine(s, { r.left + 7, r.top + 14 }, { r.left + 11, r.top + 19 }, 2, Rgb(250, 220, 80));
                StrokeLine(s, { r.left + 11, r.top + 19 }, { r.right - 8, r.top + 7 }, 2, Rgb(250, 220, 80));
            }
            break;
        case FaceKind::ArrowUp:
        case FaceKind::ArrowDown:
            Bevel(s, r, face);
            Triangle(s, { r.left + 5, r.top + 5, r.right - 5, r.bottom - 6 }, cell.kind == FaceKind::ArrowUp, ink);
            break;
        case FaceKind::PageUp:
        case FaceKind::PageDown: {
            Bevel(s, r, face);
            const bool up = cell.kind == FaceKind::PageUp;
            Triangle(s, { r.left + 5, r.top + 4, r.right - 5, r.top + 11 }, up, ink);
            Triangle(s, { r.left + 5, r.top + 14, r.right - 5, r.top + 21 }, up, ink);
            break;
        }
        case FaceKind::SmallUp:
        case FaceKind::SmallDown:
            Triangle(s, { r.left, r.top + 1, r.right - 1, r.bottom - 2 }, cell.kind == FaceKind::SmallUp,
                cell.lit ? Rgb(255, 224, 96) : Rgb(184, 160, 96));
            break;
        case FaceKind::Badge:
            DrawBadge(s, r, index);
            break;
        }
    }

    void DrawSheet(Surface& s, std::span<const LauncherCell> cells)
    {
        int index = 0;
        for (const LauncherCell& cell : cells)
            DrawCell(s, cell, index++);
    }

    void DrawFontSheet(Surface& s)
    {
        for (int c = 33; c < 127; ++c)
            DrawStrokeText(s, { (c % 16) * 16, (c / 16) * 16 }, std::string(1, char(c)), Rgb(255, 255, 255));
    }

    // The splash picture of the scenario chooser: sky, hills, fields, the
    // title.
    void DrawSplash(Surface& s)
    {
        const int w = s.Width(), h = s.Height();
        for (int y = 0; y < h; ++y)
            s.Fill({ 0, y, w, y + 1 }, Rgb(70 + y / 2, 100 + y / 2, 170 + y / 4));
        for (int x = 0; x < w; ++x) {
            const int far = h * 11 / 20 + std::abs((x * 7) % 90 - 45) / 5;
            const int near = h * 7 / 10 + std::abs((x * 3) % 128 - 64) / 6;
            s.Fill({ x, far, x + 1, h }, Rgb(86, 120, 80));
            s.Fill({ x, near, x + 1, h }, ((x / 24) % 2) ? Rgb(118, 150, 64) : Rgb(140, 160, 72));
        }
        const std::string title = "BRINDLEWICK";
        const int width = int(title.size()) * 16;
        DrawStrokeText(s, { (w - width) / 2 + 2, 14 }, title, Rgb(60, 40, 24), 2);
        DrawStrokeText(s, { (w - width) / 2, 12 }, title, Rgb(250, 220, 120), 2);
    }

    void DrawIcon(Surface& s)
    {
        Canvas canvas(s);
        canvas.SetPen(Pen { Rgb(220, 190, 100), 2 });
        canvas.SetBrush(Brush { Rgb(60, 90, 60) });
        const std::vector<Point> shield { { 4, 3 }, { 28, 3 }, { 28, 19 }, { 16, 29 }, { 4, 19 } };
        canvas.Polygon(shield);
        DrawStrokeText(s, { 8, 4 }, "V", Rgb(250, 220, 120), 2);
    }

    // The screens' backdrops: a dark olive ground with a bevelled border,
    // labels in stroke letters beside the spots where the buttons sit, and
    // flat panels under the text the launcher writes. The panels' colour
    // becomes (49, 41, 41) in the launcher's colours, the nearest it has to
    // the text's own back colour (44, 39, 38).
    constexpr Pixel kGround = Rgb(74, 66, 44);
    constexpr Pixel kPanel = kLauncherWell;
    constexpr Pixel kLabel = Rgb(224, 200, 128);
    constexpr Pixel kTitle = Rgb(250, 220, 120);
    constexpr Pixel kTitleShadow = Rgb(40, 32, 24);

    // The screens' frame: a bevelled edge 4 pixels wide and a line 10 in,
    // inside which every field, button and label keeps 4 pixels clear. A
    // picture filled edge to edge (the briefing's map) has a bevel of 3 and
    // no line.
    constexpr int kFrameLine = 10;
    constexpr int kFrameInside = kFrameLine + 2;
    constexpr int kFrameMargin = 4;

    int TextWidth(std::string_view text, int scale) { return int(text.size()) * 8 * scale; }

    void Title(Surface& s, int y, std::string_view text, int scale)
    {
        const int x = (s.Width() - TextWidth(text, scale)) / 2;
        DrawStrokeText(s, { x + scale, y + scale }, text, kTitleShadow, scale);
        DrawStrokeText(s, { x, y }, text, kTitle, scale);
    }

    // A label at double size, or at single size where that would run off the
    // picture; vertically centred on a spot `height` pixels high.
    void Label(Surface& s, Point at, int height, std::string_view text)
    {
        const int scale = at.x + TextWidth(text, 2) <= s.Width() - kFrameInside - kFrameMargin ? 2 : 1;
        const int textHeight = 14 * scale;
        DrawStrokeText(s, { at.x, at.y + (height - textHeight) / 2 }, text, kLabel, scale);
    }

    // A sunken panel: the rectangle itself in the panel colour, its rim just
    // outside.
    void Panel(Surface& s, Rect r)
    {
        s.Fill({ r.left - 2, r.top - 2, r.right + 2, r.bottom + 2 }, Darker(kGround, 30));
        s.Fill({ r.left, r.bottom, r.right + 2, r.bottom + 2 }, Lighter(kGround, 40));
        s.Fill({ r.right, r.top, r.right + 2, r.bottom + 2 }, Lighter(kGround, 40));
        s.Fill(r, kPanel);
    }

    void Ground(Surface& s, bool withLine = true)
    {
        const int w = s.Width(), h = s.Height();
        for (int y = 0; y < h; ++y) {
            // Faint horizontal bands, like a canvas map case.
            const int shade = (y / 3) % 2 == 0 ? 0 : 4;
            s.Fill({ 0, y, w, y + 1 }, Lighter(kGround, shade));
        }
        const int bevel = withLine ? 4 : 3;
        s.Fill({ 0, 0, w, bevel }, Lighter(kGround, 60));
        s.Fill({ 0, 0, bevel, h }, Lighter(kGround, 60));
        s.Fill({ 0, h - bevel, w, h }, Darker(kGround, 40));
        s.Fill({ w - bevel, 0, w, h }, Darker(kGround, 40));
        if (!withLine)
            return;
        const int near = kFrameLine, far = kFrameInside;
        s.Fill({ near, near, w - near, far }, Darker(kGround, 30));
        s.Fill({ near, h - far, w - near, h - near }, Darker(kGround, 30));
        s.Fill({ near, near, far, h - near }, Darker(kGround, 30));
        s.Fill({ w - far, near, w - near, h - near }, Darker(kGround, 30));
    }

    // A small hex-and-arrow emblem, to give the menu a centre.
    void Emblem(Surface& s, Point centre, int radius)
    {
        Canvas canvas(s);
        canvas.SetPen(Pen { Rgb(200, 176, 110), 3 });
        canvas.SetBrush(Brush { Rgb(96, 104, 64) });
        std::vector<Point> hex;
        static constexpr int kX[] = { 2, 1, -1, -2, -1, 1 };
        static constexpr int kY[] = { 0, 2, 2, 0, -2, -2 };
        for (int i = 0; i < 6; ++i)
            hex.push_back({ centre.x + kX[i] * radius / 2, centre.y + kY[i] * radius * 7 / 16 });
        canvas.Polygon(hex);
        canvas.SetPen(Pen { Rgb(240, 80, 40), 4 });
        canvas.MoveTo({ centre.x - radius / 2, centre.y + radius / 4 });
        canvas.LineTo({ centre.x + radius / 2, centre.y - radius / 4 });
        canvas.LineTo({ centre.x + radius / 4, centre.y - radius / 4 });
    }

    void DrawMainMenu(Surface& s)
    {
        Ground(s);
        Title(s, 30, "VELMORA", 5);
        Title(s, 118, "TACTICAL BATTLES", 2);
        Label(s, { 115, 193 }, 32, "BATTLE");
        Label(s, { 115, 254 }, 32, "CAMPAIGN");
        Label(s, { 360, 162 }, 32, "SCENARIO EDITOR");
        Label(s, { 360, 223 }, 32, "RANDOM MAP");
        // Too long for one line at double size.
        DrawStrokeText(s, { 360, 282 }, "ORGANISATION", kLabel, 2);
        DrawStrokeText(s, { 362, 312 }, "EDITOR", kLabel, 2);
        Emblem(s, { 160, 370 }, 60);
    }

    void DrawGameType(Surface& s)
    {
        Ground(s);
        Title(s, 30, "GAME TYPE", 4);
        Label(s, { 115, 105 }, 32, "NEW SCENARIO");
        Label(s, { 375, 105 }, 32, "SAVED BATTLE");
        static constexpr std::string_view kTypes[]
            = { "AGAINST THE COMPUTER", "HOST A NETWORK GAME", "JOIN A NETWORK GAME", "PLAY BY E-MAIL", "HOT SEAT" };
        for (int i = 0; i < 5; ++i)
            Label(s, { 300, 171 + 50 * i }, 29, kTypes[i]);
        Label(s, { 40, 171 }, 29, "HOW TO PLAY:");
    }

    void DrawChooser(Surface& s)
    {
        Ground(s);
        DrawStrokeText(s, { 24, 30 }, "CHOOSE A BATTLE", kTitle, 2);
        DrawStrokeText(s, { 24, 84 }, "BATTLES", kLabel, 1);
        Panel(s, { 24, 102, 298, 236 });
        DrawStrokeText(s, { 24, 249 }, "DESCRIPTION", kLabel, 1);
        Panel(s, { 24, 269, 298, 405 });
        // The picture's frame, and the facts beside their sort keys.
        Panel(s, { 338, 106, 594, 232 });
        Label(s, { 420, 43 }, 32, "SIZE");
        Panel(s, { 336, 48, 376, 68 });
        static constexpr std::string_view kFacts[] = { "LENGTH", "DATE", "SIDE", "FILE", "NOTE" };
        static constexpr int kFactY[] = { 248, 290, 330, 371, 411 };
        static constexpr int kTextY[] = { 260, 301, 342, 381, 423 };
        for (int i = 0; i < 5; ++i) {
            Label(s, { 344, kFactY[i] }, 32, kFacts[i]);
            Panel(s, { 453, kTextY[i] - 2, 580, kTextY[i] + 18 });
        }
    }

    // The pictures of the two demonstration battles: a river crossing by a
    // village, and a road between hedges under a grey sky.
    void Sky(Surface& s, Pixel top, Pixel bottom)
    {
        const int h = s.Height();
        for (int y = 0; y < h; ++y) {
            const auto mix = [&](int a, int b) { return a + (b - a) * y / h; };
            s.Fill({ 0, y, s.Width(), y + 1 },
                Rgb(mix(platform::gfx::RedOf(top), platform::gfx::RedOf(bottom)),
                    mix(platform::gfx::GreenOf(top), platform::gfx::GreenOf(bottom)),
                    mix(platform::gfx::BlueOf(top), platform::gfx::BlueOf(bottom))));
        }
    }

    void House(Surface& s, int x, int ground, int w, Pixel wall)
    {
        s.Fill({ x, ground - w * 2 / 3, x + w, ground }, wall);
        Canvas canvas(s);
        canvas.SetPen(Pen::None());
        canvas.SetBrush(Brush { Rgb(150, 60, 40) });
        const std::vector<Point> roof { { x - 2, ground - w * 2 / 3 }, { x + w / 2, ground - w * 2 / 3 - w / 2 },
            { x + w + 2, ground - w * 2 / 3 } };
        canvas.Polygon(roof);
        s.Fill({ x + w / 3, ground - w / 3, x + w / 3 + 4, ground }, Rgb(70, 50, 30));
    }

    void DrawDemoPicture(Surface& s)
    {
        const int w = s.Width(), h = s.Height();
        Sky(s, Rgb(90, 130, 200), Rgb(200, 210, 230));
        for (int x = 0; x < w; ++x) {
            const int hill = 52 + std::abs((x * 5) % 120 - 60) / 6;
            s.Fill({ x, hill, x + 1, h }, Rgb(96, 136, 72));
            s.Fill({ x, 74, x + 1, h }, ((x / 20) % 2) ? Rgb(128, 160, 72) : Rgb(150, 170, 80));
        }
        // The river, across the fields, and the bridge over it.
        s.Fill({ 0, 92, w, 106 }, Rgb(60, 100, 170));
        s.Fill({ 0, 94, w, 96 }, Rgb(110, 150, 210));
        s.Fill({ 150, 88, 190, 94 }, Rgb(150, 140, 120));
        s.Fill({ 150, 94, 154, 108 }, Rgb(120, 110, 100));
        s.Fill({ 186, 94, 190, 108 }, Rgb(120, 110, 100));
        s.Fill({ 164, 74, 176, 88 }, Rgb(170, 150, 110));
        House(s, 40, 80, 20, Rgb(220, 210, 180));
        House(s, 66, 82, 16, Rgb(200, 190, 160));
        House(s, 92, 80, 22, Rgb(210, 200, 170));
        // A church tower.
        s.Fill({ 120, 46, 130, 82 }, Rgb(190, 180, 160));
        Canvas canvas(s);
        canvas.SetPen(Pen::None());
        canvas.SetBrush(Brush { Rgb(90, 90, 110) });
        const std::vector<Point> spire { { 118, 46 }, { 125, 30 }, { 132, 46 } };
        canvas.Polygon(spire);
        DrawStrokeText(s, { 8, 108 }, "SAINT-OVRIN", Rgb(250, 240, 200), 1);
        DrawStrokeText(s, { 200, 108 }, "1944", Rgb(250, 240, 200), 1);
    }

    void DrawDelayingPicture(Surface& s)
    {
        const int w = s.Width(), h = s.Height();
        Sky(s, Rgb(120, 130, 140), Rgb(190, 190, 190));
        for (int x = 0; x < w; ++x) {
            const int hill = 60 + std::abs((x * 3) % 160 - 80) / 8;
            s.Fill({ x, hill, x + 1, h }, Rgb(90, 120, 70));
        }
        // The road, running into the distance between two hedges.
        Canvas canvas(s);
        canvas.SetPen(Pen::None());
        canvas.SetBrush(Brush { Rgb(150, 130, 100) });
        const std::vector<Point> road { { 120, 66 }, { 136, 66 }, { 200, h }, { 56, h } };
        canvas.Polygon(road);
        canvas.SetBrush(Brush { Rgb(50, 90, 40) });
        const std::vector<Point> left { { 112, 64 }, { 118, 64 }, { 48, h }, { 24, h } };
        const std::vector<Point> right { { 138, 64 }, { 144, 64 }, { 232, h }, { 208, h } };
        canvas.Polygon(left);
        canvas.Polygon(right);
        // Two trees.
        canvas.SetBrush(Brush { Rgb(60, 100, 50) });
        canvas.Ellipse({ 20, 30, 52, 62 });
        canvas.Ellipse({ 200, 36, 228, 64 });
        s.Fill({ 34, 60, 38, 72 }, Rgb(90, 60, 40));
        s.Fill({ 212, 62, 216, 72 }, Rgb(90, 60, 40));
        DrawStrokeText(s, { 8, 8 }, "DELAYING ACTION", Rgb(250, 240, 200), 1);
    }

    // The linked campaign's two battles: Les Aulnettes, a farm among
    // hedged fields and alders along a stream on a summer morning; and
    // Saint-Ovrin at dusk, the town on its ridge across the river, its
    // bridge broken and smoke rising over the roofs.
    void Tree(Canvas& canvas, Surface& s, Point foot, int r, Pixel crown)
    {
        s.Fill({ foot.x - 1, foot.y - r, foot.x + 2, foot.y }, Rgb(80, 60, 40));
        canvas.SetPen(Pen::None());
        canvas.SetBrush(Brush { crown });
        canvas.Ellipse({ foot.x - r, foot.y - r * 2 - r / 2, foot.x + r + 1, foot.y - r / 2 + 1 });
    }

    void DrawCampaignBattlePicture(Surface& s, int battle)
    {
        const int w = s.Width(), h = s.Height();
        Canvas canvas(s);
        if (battle == 1) {
            Sky(s, Rgb(120, 170, 220), Rgb(230, 226, 200));
            for (int x = 0; x < w; ++x) {
                const int far = 56 + std::abs((x * 4) % 140 - 70) / 7;
                s.Fill({ x, far, x + 1, h }, Rgb(104, 140, 84));
            }
            // Fields in a patchwork, hedges between them.
            const Pixel fields[] = { Rgb(196, 180, 96), Rgb(132, 168, 76), Rgb(170, 176, 90), Rgb(120, 156, 70) };
            for (int band = 0; band < 4; ++band) {
                const int top = 68 + band * 12 + band * band * 3;
                for (int x = 0; x < w; ++x) {
                    const int piece = (x + band * 37) / (60 - band * 8);
                    s.Fill({ x, top, x + 1, h }, fields[(piece + band) % 4]);
                }
                s.Fill({ 0, top, w, top + 2 }, Rgb(60, 96, 50));
            }
            // The stream and the alders along it.
            canvas.SetPen(Pen { Rgb(70, 120, 180), 5 });
            canvas.MoveTo({ 0, 118 });
            canvas.LineTo({ 90, 100 });
            canvas.LineTo({ 170, 108 });
            canvas.LineTo({ w, 92 });
            for (int i = 0; i < 7; ++i)
                Tree(canvas, s, { 20 + i * 36, 108 - (i % 3) * 6 }, 7 + i % 3, Rgb(50 + i * 4, 96, 52));
            // The farm: a long house and a barn under an orchard.
            House(s, 150, 80, 26, Rgb(214, 200, 170));
            House(s, 182, 81, 18, Rgb(190, 170, 140));
            for (int i = 0; i < 4; ++i)
                Tree(canvas, s, { 132 + i * 22, 86 }, 5, Rgb(84, 140, 60));
            DrawStrokeText(s, { 8, 8 }, "LES AULNETTES", Rgb(60, 50, 30), 1);
            DrawStrokeText(s, { 208, 8 }, "1944", Rgb(60, 50, 30), 1);
            return;
        }
        Sky(s, Rgb(70, 60, 110), Rgb(236, 150, 80));
        // The ridge and the town on it, dark against the evening sky.
        const Pixel dusk = Rgb(56, 50, 62);
        for (int x = 0; x < w; ++x) {
            const int ridge = 66 - (x > 60 && x < 200 ? (std::min(x - 60, 200 - x) / 5) : 0);
            s.Fill({ x, ridge, x + 1, h }, Rgb(70, 76, 60));
        }
        canvas.SetPen(Pen::None());
        canvas.SetBrush(Brush { dusk });
        for (int i = 0; i < 9; ++i) {
            const int x = 70 + i * 14;
            const int ground = 64 - std::min(i, 8 - i) * 2;
            const int tall = 10 + (i * 7) % 6;
            s.Fill({ x, ground - tall, x + 12, ground + 2 }, dusk);
            const std::vector<Point> roof { { x - 1, ground - tall }, { x + 6, ground - tall - 6 },
                { x + 13, ground - tall } };
            canvas.Polygon(roof);
            if (i % 3 == 1)
                s.Fill({ x + 4, ground - tall + 4, x + 7, ground - tall + 7 }, Rgb(250, 200, 90)); // a lit window
        }
        s.Fill({ 126, 22, 134, 52 }, dusk); // the church tower and its spire
        const std::vector<Point> spire { { 124, 22 }, { 130, 8 }, { 136, 22 } };
        canvas.Polygon(spire);
        // Smoke over the roofs.
        for (int i = 0; i < 6; ++i) {
            canvas.SetBrush(Brush { Rgb(110 + i * 10, 100 + i * 10, 104 + i * 10) });
            canvas.Ellipse({ 168 + i * 6, 40 - i * 7, 184 + i * 8, 52 - i * 6 });
        }
        // The river in front, the bridge broken in its middle.
        s.Fill({ 0, 86, w, 104 }, Rgb(60, 70, 110));
        for (int x = 0; x < w; x += 9)
            s.Fill({ x, 90 + (x / 9) % 3 * 4, x + 5, 91 + (x / 9) % 3 * 4 }, Rgb(220, 140, 90));
        s.Fill({ 40, 82, 110, 88 }, Rgb(96, 90, 86));
        s.Fill({ 140, 82, 214, 88 }, Rgb(96, 90, 86));
        for (int x : { 48, 96, 150, 200 })
            s.Fill({ x, 88, x + 6, 104 }, Rgb(80, 76, 72));
        s.Fill({ 0, 104, w, h }, Rgb(54, 70, 44));
        DrawStrokeText(s, { 8, 108 }, "SAINT-OVRIN", Rgb(250, 230, 190), 1);
        DrawStrokeText(s, { 168, 108 }, "JULY 1944", Rgb(250, 230, 190), 1);
    }

    // The campaign select screen: the commander's portrait and badge frames
    // on the left with his rank, name, formation and date below, the
    // campaign files on the right with the campaign's title under them, and
    // the labels of the new, continue and delete buttons.
    void DrawCampaignSelect(Surface& s)
    {
        Ground(s);
        Title(s, 30, "CAMPAIGNS", 4);
        DrawStrokeText(s, { 100, 119 }, "NEW", kLabel, 1);
        DrawStrokeText(s, { 235, 119 }, "CONTINUE", kLabel, 1);
        DrawStrokeText(s, { 365, 119 }, "DELETE", kLabel, 1);
        Panel(s, { 52, 170, 184, 275 });
        Panel(s, { 236, 200, 282, 248 });
        static constexpr std::string_view kFacts[] = { "RANK", "NAME", "UNIT", "DATE" };
        static constexpr int kFactY[] = { 303, 346, 388, 431 };
        for (int i = 0; i < 4; ++i) {
            DrawStrokeText(s, { 30, kFactY[i] + 3 }, kFacts[i], kLabel, 1);
            Panel(s, { 102, kFactY[i] - 2, 320, kFactY[i] + 18 });
        }
        DrawStrokeText(s, { 336, 160 }, "CAMPAIGN FILES", kLabel, 1);
        Panel(s, { 334, 178, 594, 404 });
        DrawStrokeText(s, { 336, 412 }, "CAMPAIGN", kLabel, 1);
        Panel(s, { 334, 429, 620, 449 });
    }

    // The new campaign screen: nation and command level with their arrows,
    // the campaigns offered, the description, the two sides, the region and
    // the dates.
    void DrawNewCampaign(Surface& s)
    {
        Ground(s);
        Title(s, 30, "NEW CAMPAIGN", 4);
        DrawStrokeText(s, { 30, 113 }, "NATION", kLabel, 1);
        Panel(s, { 140, 108, 286, 128 });
        DrawStrokeText(s, { 30, 160 }, "COMMAND", kLabel, 1);
        Panel(s, { 140, 155, 286, 175 });
        DrawStrokeText(s, { 342, 100 }, "CAMPAIGNS", kLabel, 1);
        Panel(s, { 340, 121, 600, 235 });
        DrawStrokeText(s, { 33, 212 }, "DESCRIPTION", kLabel, 1);
        Panel(s, { 31, 230, 288, 394 });
        DrawStrokeText(s, { 340, 274 }, "ENEMY", kLabel, 1);
        Panel(s, { 338, 293, 476, 313 });
        DrawStrokeText(s, { 482, 274 }, "SIDE", kLabel, 1);
        Panel(s, { 480, 293, 620, 313 });
        DrawStrokeText(s, { 340, 342 }, "REGION", kLabel, 1);
        Panel(s, { 393, 337, 620, 357 });
        DrawStrokeText(s, { 340, 389 }, "DATES", kLabel, 1);
        Panel(s, { 393, 384, 503, 404 });
        Panel(s, { 507, 384, 620, 404 });
    }

    // A nation's commanders, 132 x 105 each, twelve to a row: head and
    // shoulders in the nation's uniform before a plain ground, each face,
    // cap and collar a little different.
    void DrawLeaderSheet(Surface& s, int nation)
    {
        // Field grey, British khaki, American olive.
        const Pixel coat = nation == 1 ? Rgb(104, 112, 96) : nation == 9 ? Rgb(150, 128, 84) : Rgb(124, 112, 72);
        const Pixel cap = nation == 1 ? Rgb(84, 92, 80) : nation == 9 ? Rgb(118, 100, 66) : Rgb(104, 94, 60);
        Canvas canvas(s);
        canvas.SetPen(Pen::None());
        for (int n = 0; n < (s.Width() / 132) * (s.Height() / 105); ++n) {
            const int x = (n % 12) * 132;
            const int y = (n / 12) * 105;
            const int vary = (n * 37 + nation * 11) % 29;
            s.Fill({ x, y, x + 132, y + 105 }, Rgb(150 + vary, 140 + vary / 2, 110));
            s.Fill({ x + 2, y + 2, x + 130, y + 103 }, Rgb(176 - vary / 2, 164, 130 + vary));
            // Shoulders, collar tabs, face, cap.
            canvas.SetBrush(Brush { coat });
            canvas.Ellipse({ x + 22, y + 70, x + 110, y + 130 });
            canvas.SetBrush(Brush { Rgb(200, 60 + vary * 3, 50) });
            canvas.Ellipse({ x + 48, y + 74, x + 60, y + 84 });
            canvas.Ellipse({ x + 72, y + 74, x + 84, y + 84 });
            const Pixel skin = Rgb(224 - vary, 184 - vary, 150 - vary);
            canvas.SetBrush(Brush { skin });
            const int face = 18 + n % 4;
            canvas.Ellipse({ x + 66 - face, y + 26, x + 66 + face, y + 78 });
            canvas.SetBrush(Brush { cap });
            canvas.Ellipse({ x + 40, y + 14, x + 92, y + 38 });
            s.Fill({ x + 46, y + 32, x + 90, y + 38 }, Rgb(60, 52, 40));
            // Eyes and mouth.
            s.Fill({ x + 56, y + 48, x + 61, y + 52 }, Rgb(60, 50, 40));
            s.Fill({ x + 71, y + 48, x + 76, y + 52 }, Rgb(60, 50, 40));
            s.Fill({ x + 58 + n % 3, y + 64, x + 74 - n % 3, y + 66 }, Rgb(150, 70, 60));
        }
    }

    // The demo's linked campaign's patch: a shield with the town's name.
    void DrawOrvettePatch(Surface& s)
    {
        const int w = s.Width(), h = s.Height();
        s.Fill({ 0, 0, w, h }, Rgb(60, 70, 110));
        Canvas canvas(s);
        canvas.SetPen(Pen { Rgb(230, 200, 90), 3 });
        canvas.SetBrush(Brush { Rgb(150, 40, 40) });
        const std::vector<Point> shield { { 16, 8 }, { w - 16, 8 }, { w - 16, 56 }, { w / 2, h - 8 }, { 16, 56 } };
        canvas.Polygon(shield);
        DrawStrokeText(s, { (w - 7 * 16) / 2, 24 }, "ORVETTE", Rgb(250, 240, 200), 2);
        DrawStrokeText(s, { w / 2 - 16, 58 }, "1944", Rgb(250, 240, 200), 1);
    }

    // The campaign status screen: the commander's portrait and badge, his
    // rank, name, unit, date and score down the left, the theatre and the
    // region, the medals with their counts, and the labels of the next
    // battle, continue, undo, review and history buttons.
    void DrawCampaignStatus(Surface& s)
    {
        Ground(s);
        Title(s, 30, "CAMPAIGN STATUS", 4);
        Panel(s, { 57, 110, 189, 215 });
        Panel(s, { 234, 138, 280, 186 });
        static constexpr std::string_view kFacts[] = { "RANK", "NAME", "UNIT", "DATE", "SCORE" };
        static constexpr int kFactY[] = { 265, 305, 348, 392, 436 };
        for (int i = 0; i < 5; ++i) {
            DrawStrokeText(s, { 24, kFactY[i] + 3 }, kFacts[i], kLabel, 1);
            Panel(s, { 102, kFactY[i] - 2, 320, kFactY[i] + 18 });
        }
        DrawStrokeText(s, { 337, 100 }, "THEATRE", kLabel, 1);
        Panel(s, { 334, 119, 482, 139 });
        DrawStrokeText(s, { 493, 100 }, "REGION", kLabel, 1);
        Panel(s, { 490, 118, 620, 138 });
        DrawStrokeText(s, { 338, 162 }, "DECORATIONS", kLabel, 1);
        Panel(s, { 336, 181, 612, 251 });
        DrawStrokeText(s, { 379, 307 }, "NEXT BATTLE", kLabel, 1);
        DrawStrokeText(s, { 379, 367 }, "CONTINUE", kLabel, 1);
        DrawStrokeText(s, { 379, 427 }, "UNDO", kLabel, 1);
        DrawStrokeText(s, { 540, 307 }, "REVIEW", kLabel, 1);
        DrawStrokeText(s, { 540, 367 }, "HISTORY", kLabel, 1);
    }

    // The briefing: with a map (argument 1) the map's frame fills the lower
    // part and the text sits top right; without one the text sits top
    // middle over a large field.
    void DrawBriefing(Surface& s, bool withMap)
    {
        Ground(s, !withMap);
        if (withMap) {
            // The map, drawn over this field, has its own border.
            DrawStrokeText(s, { 24, 30 }, "BRIEFING", kTitle, 3);
            Panel(s, { 286, 13, 624, 98 });
            s.Fill({ 9, 108, 633, 470 }, kPanel);
        } else {
            DrawStrokeText(s, { 24, 30 }, "BRIEFING", kTitle, 2);
            Panel(s, { 178, 20, 498, 104 });
            Panel(s, { 24, 124, 616, 456 });
            Emblem(s, { 320, 290 }, 60);
        }
    }

    // The map's marker: a red cross on black (keyed).
    void DrawMarker(Surface& s)
    {
        const Pixel red = Rgb(240, 40, 32);
        for (int i = 0; i < 10; ++i) {
            s.Fill({ i, i, i + 1, i + 1 }, red);
            s.Fill({ 9 - i, i, 10 - i, i + 1 }, red);
            if (i > 0)
                s.Fill({ i - 1, i, i, i + 1 }, red);
            if (i > 0)
                s.Fill({ 10 - i, i, 11 - i, i + 1 }, red);
        }
    }

    // The fate screen: the text field below the picture (which takes its
    // own place by case).
    void DrawFate(Surface& s)
    {
        Ground(s);
        DrawStrokeText(s, { 32, 318 }, "DISPATCHES", kLabel, 1);
        Panel(s, { 30, 338, 610, 458 });
    }

    void DrawHistory(Surface& s)
    {
        Ground(s);
        Title(s, 30, "CAMPAIGN HISTORY", 4);
        static constexpr std::string_view kHeads[] = { "DATE", "BATTLE", "TYPE", "RESULT" };
        static constexpr int kHeadX[] = { 23, 148, 288, 468 };
        for (int i = 0; i < 4; ++i)
            DrawStrokeText(s, { kHeadX[i], 116 }, kHeads[i], kLabel, 1);
        Panel(s, { 20, 136, 596, 402 });
    }

    void DrawReview(Surface& s)
    {
        Ground(s);
        Title(s, 30, "COMMAND REVIEW", 4);
        Panel(s, { 22, 100, 590, 412 });
    }

    // The single campaign's theatre: the coasts as rings of headlands, bays
    // and harbour towns at their approximate positions, in hundredths of a
    // degree (east, north); a ring closes on its first point. Africa's ring
    // runs out past the picture's edges so that the land fills them.
    struct Coast {
        const char* name;
        std::vector<Point> points; // (longitude, latitude) x 100
        bool africa;
    };

    const std::vector<Coast>& Coasts()
    {
        static const std::vector<Coast> coasts {
            { "Africa",
                { { 400, 3670 }, { 508, 3676 }, { 577, 3682 }, { 630, 3705 }, { 657, 3700 }, { 647, 3709 },
                    { 691, 3688 }, { 717, 3708 }, { 776, 3690 }, { 825, 3695 }, { 844, 3690 }, { 876, 3696 },
                    { 905, 3710 }, { 922, 3723 }, { 974, 3734 }, { 987, 3728 }, { 1006, 3727 }, { 1019, 3717 },
                    { 1028, 3718 }, { 1018, 3700 }, { 1031, 3682 }, { 1033, 3673 }, { 1050, 3672 }, { 1090, 3702 },
                    { 1105, 3707 }, { 1111, 3685 }, { 1090, 3658 }, { 1073, 3645 }, { 1060, 3640 }, { 1053, 3610 },
                    { 1050, 3603 }, { 1064, 3583 }, { 1083, 3577 }, { 1105, 3562 }, { 1107, 3550 }, { 1115, 3523 },
                    { 1110, 3524 }, { 1090, 3500 }, { 1076, 3474 }, { 1050, 3453 }, { 1015, 3430 }, { 1005, 3410 },
                    { 1010, 3388 }, { 1035, 3370 }, { 1075, 3370 }, { 1090, 3355 }, { 1112, 3350 }, { 1157, 3317 },
                    { 1208, 3293 }, { 1300, 3290 }, { 1800, 3240 }, { 1800, 3000 }, { 400, 3000 } },
                true },
            { "Djerba", { { 1075, 3390 }, { 1105, 3383 }, { 1105, 3367 }, { 1090, 3363 }, { 1072, 3370 } }, true },
            { "Kerkennah", { { 1103, 3465 }, { 1130, 3480 }, { 1120, 3485 }, { 1100, 3472 } }, true },
            { "Sicily",
                { { 1565, 3827 }, { 1524, 3826 }, { 1495, 3818 }, { 1475, 3816 }, { 1438, 3802 }, { 1402, 3804 },
                    { 1370, 3798 }, { 1350, 3810 }, { 1336, 3813 }, { 1330, 3822 }, { 1310, 3817 }, { 1290, 3805 },
                    { 1273, 3818 }, { 1260, 3807 }, { 1250, 3802 }, { 1243, 3780 }, { 1259, 3765 }, { 1285, 3758 },
                    { 1308, 3750 }, { 1340, 3735 }, { 1353, 3728 }, { 1394, 3710 }, { 1425, 3706 }, { 1443, 3689 },
                    { 1460, 3678 }, { 1485, 3672 }, { 1513, 3669 }, { 1510, 3680 }, { 1515, 3690 }, { 1529, 3707 },
                    { 1522, 3723 }, { 1510, 3735 }, { 1509, 3750 }, { 1517, 3761 }, { 1521, 3773 }, { 1529, 3785 },
                    { 1540, 3798 }, { 1556, 3819 } },
                false },
            { "Calabria",
                { { 1580, 3900 }, { 1583, 3862 }, { 1590, 3845 }, { 1585, 3836 }, { 1580, 3828 }, { 1572, 3825 },
                    { 1563, 3822 }, { 1564, 3810 }, { 1568, 3798 }, { 1575, 3792 }, { 1606, 3792 }, { 1615, 3809 },
                    { 1626, 3824 }, { 1640, 3832 }, { 1655, 3860 }, { 1660, 3900 } },
                false },
            { "Malta", { { 1433, 3599 }, { 1457, 3587 }, { 1450, 3582 }, { 1435, 3588 } }, false },
            { "Gozo", { { 1420, 3607 }, { 1433, 3604 }, { 1426, 3601 } }, false },
            { "Pantelleria", { { 1190, 3683 }, { 1200, 3686 }, { 1204, 3678 }, { 1195, 3674 } }, false },
            { "Lampedusa", { { 1253, 3551 }, { 1264, 3552 }, { 1262, 3548 } }, false },
        };
        return coasts;
    }

    // The picture's projection: 5 to 17 degrees east across its 624 pixels,
    // 38.6 down to 33 degrees north down its 362 (a degree of latitude
    // 1/cos 36.4 degrees taller than one of longitude, as on the ground).
    Point Project(Point lonLat) { return { (lonLat.x - 500) * 52 / 100, (3860 - lonLat.y) * 6464 / 10000 }; }

    // The towns of the theatre (longitude, latitude x 100) with the corner
    // of their names from the dot.
    struct Town {
        const char* name;
        Point at;
        int dx, dy;
    };
    // A name never stands where a battle's marker goes (the places of
    // "location.dat" cluster round Kasserine, Tunis and north-east Sicily):
    // Kasserine's is below its places, Tunis's east of them.
    constexpr Town kTowns[] = { { "TUNIS", { 1017, 3680 }, 8, -5 }, { "BIZERTE", { 987, 3727 }, -60, -12 },
        { "SOUSSE", { 1064, 3583 }, -54, -4 }, { "SFAX", { 1076, 3474 }, -38, -4 },
        { "GABES", { 1010, 3388 }, -46, -4 }, { "KASSERINE", { 883, 3517 }, -36, 26 },
        { "PALERMO", { 1336, 3813 }, -30, 6 }, { "MESSINA", { 1556, 3819 }, -24, -14 },
        { "CATANIA", { 1509, 3750 }, 6, -4 }, { "SYRACUSE", { 1529, 3707 }, 6, -4 } };
    constexpr Pixel kMapInk = Rgb(60, 40, 20);

    void DrawMapLabels(Surface& s, int which)
    {
        for (const MapLabel& label : CampaignMapLabels(which))
            DrawStrokeText(s, label.at, label.text, label.colour, label.scale);
    }

    void DrawTunisiaAndSicily(Surface& s)
    {
        const int w = s.Width(), h = s.Height();
        Canvas canvas(s);
        // The sea, darker away from the coasts' latitude band.
        for (int y = 0; y < h; ++y)
            s.Fill({ 0, y, w, y + 1 }, Rgb(58 + y / 24, 100 + y / 16, 150 + y / 20));
        // The shallows: each coast drawn thick in a lighter blue first.
        for (const Coast& coast : Coasts()) {
            std::vector<Point> ring;
            for (Point p : coast.points)
                ring.push_back(Project(p));
            canvas.SetPen(Pen { Rgb(96, 146, 186), 9 });
            canvas.SetBrush(Brush::None());
            canvas.Polygon(ring);
        }
        for (const Coast& coast : Coasts()) {
            std::vector<Point> ring;
            for (Point p : coast.points)
                ring.push_back(Project(p));
            canvas.SetPen(Pen { Rgb(90, 70, 40), 1 });
            canvas.SetBrush(Brush { coast.africa ? Rgb(214, 192, 136) : Rgb(186, 190, 128) });
            canvas.Polygon(ring);
        }
        // The graticule, a degree apart, faint over land and sea.
        for (int lon = 600; lon <= 1600; lon += 100)
            for (int y = 0; y < h; y += 3)
                s.SetPixel(Project({ lon, 0 }).x, y, Rgb(120, 130, 140));
        for (int lat = 3400; lat <= 3800; lat += 100)
            for (int x = 0; x < w; x += 3)
                s.SetPixel(x, Project({ 0, lat }).y, Rgb(120, 130, 140));
        // Towns, and the names.
        for (const Town& town : kTowns)
            Disc(canvas, Project(town.at), 2, Rgb(120, 30, 24));
        DrawMapLabels(s, 0);
        // The scale: 100 km of latitude (0.9 degrees).
        const Pixel ink = kMapInk;
        const int bar = 90 * 6464 / 10000;
        s.Fill({ 500, 320, 500 + bar, 324 }, ink);
        s.Fill({ 500, 316, 502, 328 }, ink);
        s.Fill({ 498 + bar, 316, 500 + bar, 328 }, ink);
    }

    // The linked campaign's country: the Orvette running south between Les
    // Aulnettes on its west bank and Saint-Ovrin on its east (the chain's
    // markers, 212, 236 and 300, 228), the hedged bocage to the north-west,
    // open fields and woods to the east, the main road over the town's
    // bridge and on to the south, a railway, a 1 km bar.
    void DrawOrvetteCountry(Surface& s)
    {
        const int w = s.Width(), h = s.Height();
        Canvas canvas(s);
        const Pixel ink = Rgb(60, 40, 20);
        // Fields: small hedged ones in the bocage, larger open ones beyond.
        const Pixel crops[] = { Rgb(150, 176, 96), Rgb(176, 184, 104), Rgb(134, 164, 86), Rgb(190, 178, 110) };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool bocage = x + y < 330;
                const int size = bocage ? 22 : 46;
                const int fx = (x + (y / size) * 13) / size, fy = y / size;
                s.SetPixel(x, y, crops[(fx * 7 + fy * 3 + fx * fy) % 4]);
                const bool edge = (x + (y / size) * 13) % size == 0 || y % size == 0;
                if (edge)
                    s.SetPixel(x, y, bocage ? Rgb(56, 96, 48) : Rgb(120, 146, 84));
            }
        // Woods.
        canvas.SetPen(Pen::None());
        canvas.SetBrush(Brush { Rgb(70, 116, 60) });
        canvas.Ellipse({ 420, 40, 560, 120 });
        canvas.Ellipse({ 470, 90, 600, 150 });
        canvas.Ellipse({ 360, 280, 470, 340 });
        canvas.Ellipse({ 60, 280, 170, 350 });
        // The river and its banks.
        const std::vector<Point> river { { 262, -4 }, { 250, 40 }, { 266, 90 }, { 248, 140 }, { 262, 190 },
            { 254, 230 }, { 270, 280 }, { 250, 330 }, { 258, h + 4 } };
        for (int pass = 0; pass < 2; ++pass) {
            canvas.SetPen(Pen { pass ? Rgb(70, 116, 184) : Rgb(96, 130, 80), pass ? 9 : 15 });
            canvas.MoveTo(river[0]);
            for (const Point p : river)
                canvas.LineTo(p);
        }
        // The railway along the east, the main road through both places.
        canvas.SetPen(Pen { Rgb(70, 60, 56), 3 });
        canvas.MoveTo({ 330, -2 });
        canvas.LineTo({ 372, 180 });
        canvas.LineTo({ 360, h + 2 });
        for (int y = 4; y < h; y += 8) {
            const int x = y < 180 ? 330 + 42 * y / 180 : 372 - 12 * (y - 180) / (h - 180);
            Line(canvas, { x - 4, y }, { x + 4, y }, Rgb(70, 60, 56), 1);
        }
        const std::vector<Point> road { { -2, 250 }, { 120, 244 }, { 212, 236 }, { 258, 230 }, { 300, 228 },
            { 318, 270 }, { 330, h + 2 } };
        for (int pass = 0; pass < 2; ++pass) {
            canvas.SetPen(Pen { pass ? Rgb(236, 220, 160) : Rgb(90, 70, 50), pass ? 3 : 6 });
            canvas.MoveTo(road[0]);
            for (const Point p : road)
                canvas.LineTo(p);
        }
        canvas.SetPen(Pen { Rgb(170, 130, 90), 2 });
        canvas.MoveTo({ 212, 236 });
        canvas.LineTo({ 170, 120 });
        canvas.LineTo({ 150, -2 });
        // The places: a hamlet of a few roofs, a town around its church.
        canvas.SetPen(Pen::None());
        canvas.SetBrush(Brush { Rgb(160, 70, 50) });
        for (const Point p : { Point { 200, 226 }, Point { 218, 244 }, Point { 226, 228 }, Point { 204, 246 } })
            canvas.Rectangle({ p.x - 4, p.y - 3, p.x + 4, p.y + 3 });
        canvas.SetBrush(Brush { Rgb(150, 110, 96) });
        canvas.Ellipse({ 280, 206, 330, 252 });
        canvas.SetBrush(Brush { Rgb(120, 60, 44) });
        for (int k = 0; k < 12; ++k)
            canvas.Rectangle({ 284 + (k % 4) * 11, 212 + (k / 4) * 12, 291 + (k % 4) * 11, 219 + (k / 4) * 12 });
        DrawMapLabels(s, 1);
        // 1 km: the battle maps' 40 hexes of 250 m make 10 km of the picture's 624 pixels.
        s.Fill({ 530, 330, 592, 334 }, ink);
        s.Fill({ 530, 326, 532, 338 }, ink);
        s.Fill({ 590, 326, 592, 338 }, ink);
    }

    // A campaign's map, 624 x 362: 0 the coasts of Tunisia and Sicily, 1
    // the country around Orvette with its river.
    void DrawCampaignMap(Surface& s, int which)
    {
        const int w = s.Width(), h = s.Height();
        Canvas canvas(s);
        canvas.SetPen(Pen { Rgb(60, 50, 30), 2 });
        const Pixel ink = Rgb(60, 40, 20);
        if (which == 0)
            DrawTunisiaAndSicily(s);
        else
            DrawOrvetteCountry(s);
        s.Fill({ 0, 0, w, 2 }, ink);
        s.Fill({ 0, h - 2, w, h }, ink);
        s.Fill({ 0, 0, 2, h }, ink);
        s.Fill({ w - 2, 0, w, h }, ink);
    }

    // A medal on its ribbon inside a laurel wreath: the one picture the fate
    // screen shows for a promotion and for a decoration alike, so it claims
    // neither (no rank insignia, no word). The United States' medal is a
    // gold star on a blue, white and red ribbon, Germany's a cross on a
    // black, white and red one.
    void DrawHonour(Surface& s, bool american)
    {
        const int w = s.Width(), h = s.Height();
        Canvas canvas(s);
        const Point c { w / 2, h / 2 };
        const Pixel rim = Rgb(40, 32, 24);

        // The wreath: two branches of leaves rising from the foot, their
        // angles' cosines and sines (thousandths) from 122 to 239 degrees.
        static constexpr Point kArc[] = { { -530, 848 }, { -656, 755 }, { -766, 643 }, { -857, 515 }, { -927, 375 },
            { -974, 225 }, { -998, 70 }, { -996, -87 }, { -970, -242 }, { -921, -391 }, { -848, -530 }, { -755, -656 },
            { -643, -766 }, { -515, -857 } };
        const Point hub { c.x, c.y + 22 };
        constexpr int kRadius = 116;
        const Pixel stem = Rgb(96, 84, 40);
        const Pixel leaves[] = { Rgb(84, 116, 52), Rgb(112, 142, 64) };
        for (const int side : { -1, 1 }) {
            const auto at = [&](Point u, int r) {
                return Point { hub.x - side * r * u.x / 1000, hub.y - r * u.y / 1000 };
            };
            canvas.SetPen(Pen { stem, 3 });
            canvas.MoveTo(at(kArc[0], kRadius));
            for (const Point u : kArc)
                canvas.LineTo(at(u, kRadius));
            int k = 0;
            for (const Point u : kArc) {
                // A leaf each side of the stem, along it.
                for (const int out : { -9, 9 }) {
                    const Point p = at(u, kRadius + out);
                    const Point along { -side * u.y * 13 / 1000, u.x * 13 / 1000 };
                    const Point across { -side * u.x * 5 / 1000, -u.y * 5 / 1000 };
                    const Point leaf[] = { { p.x + along.x, p.y + along.y }, { p.x + across.x, p.y + across.y },
                        { p.x - along.x, p.y - along.y }, { p.x - across.x, p.y - across.y } };
                    canvas.SetPen(Pen { Shade(leaves[0], -30), 1 });
                    canvas.SetBrush(Brush { leaves[k++ % 2] });
                    canvas.Polygon(leaf);
                }
            }
        }

        // The ribbon hangs from the top, its stripes from the edges in.
        const Pixel usStripes[] = { Rgb(40, 64, 150), Rgb(236, 236, 236), Rgb(40, 64, 150), Rgb(190, 36, 44) };
        const Pixel deStripes[] = { Rgb(36, 36, 40), Rgb(236, 236, 236), Rgb(190, 36, 44), Rgb(190, 36, 44) };
        const Pixel* stripes = american ? usStripes : deStripes;
        constexpr int kStripe[] = { 10, 8, 10, 16 }; // widths from the edge; the last spans the middle
        const Rect ribbon { c.x - 40, 10, c.x + 40, 120 };
        int x = ribbon.left;
        for (int i = 0; i < 4; ++i) {
            const int width = i < 3 ? kStripe[i] : ribbon.Width() - 2 * (x - ribbon.left);
            s.Fill({ x, ribbon.top, x + width, ribbon.bottom }, stripes[i]);
            s.Fill({ ribbon.right - (x - ribbon.left) - width, ribbon.top, ribbon.right - (x - ribbon.left),
                       ribbon.bottom },
                stripes[i]);
            x += width;
        }
        canvas.SetPen(Pen { rim, 2 });
        canvas.SetBrush(Brush::None());
        canvas.Rectangle(ribbon);
        // The bar the medal hangs from.
        const Pixel gold = Rgb(222, 184, 72);
        canvas.SetBrush(Brush { gold });
        canvas.Rectangle({ c.x - 44, ribbon.bottom - 4, c.x + 44, ribbon.bottom + 8 });
        canvas.Ellipse({ c.x - 9, ribbon.bottom + 4, c.x + 9, ribbon.bottom + 22 });

        // The medal: its shape, a smaller one over it.
        const Point m { c.x, ribbon.bottom + 78 };
        if (american) {
            // A five-pointed star, a smaller one of silver at its heart.
            FillDecorationOutline(canvas, DecorationShape::Star, m, 60, gold, rim, 2);
            FillDecorationOutline(canvas, DecorationShape::Star, m, 24, Rgb(214, 214, 224), rim, 2);
        } else {
            // A cross of flaring arms: silver edged, dark within.
            FillDecorationOutline(canvas, DecorationShape::Cross, m, 60, Rgb(214, 214, 224), rim, 2);
            FillDecorationOutline(canvas, DecorationShape::Cross, m, 48, Rgb(44, 44, 48), rim, 2);
        }
    }

    // The chain's end, whichever way it ended: the place and not the
    // outcome, so no flag, smoke or ruin that a victory or a defeat would
    // tell. The town on the far bank of the river, the near bank in front.
    void DrawRiverTown(Surface& s, Canvas& canvas)
    {
        const int w = s.Width(), h = s.Height();
        const int farBank = h * 56 / 100, water = h * 60 / 100, nearBank = h * 80 / 100;
        for (int y = 0; y < farBank; ++y)
            s.Fill({ 0, y, w, y + 1 }, Lighter(Rgb(120, 150, 186), y * 70 / farBank));
        // Hills behind the town.
        canvas.SetPen(Pen::None());
        canvas.SetBrush(Brush { Rgb(112, 132, 104) });
        const std::array<Point, 7> hills { Point { 0, farBank }, Point { 0, farBank - 44 },
            Point { w / 4, farBank - 70 }, Point { w / 2, farBank - 50 }, Point { w * 3 / 4, farBank - 78 },
            Point { w, farBank - 48 }, Point { w, farBank } };
        canvas.Polygon(hills);
        s.Fill({ 0, farBank - 14, w, water }, Rgb(118, 136, 88));
        // The town: houses with red roofs climbing the bank, the church
        // tower among them.
        const Pixel wall = Rgb(214, 200, 170), roof = Rgb(160, 72, 52);
        for (int i = 0; i < 9; ++i) {
            const int x = 22 + i * 26, houseW = 20 + (i % 3) * 3;
            const int top = farBank - 30 + (i * 7) % 13;
            s.Fill({ x, top, x + houseW, water - 2 }, Lighter(wall, (i % 2) * 16));
            canvas.SetBrush(Brush { roof });
            const std::array<Point, 3> gable { Point { x - 3, top }, Point { x + houseW / 2, top - 12 },
                Point { x + houseW + 3, top } };
            canvas.Polygon(gable);
            s.Fill({ x + 5, top + 6, x + 9, top + 11 }, Rgb(60, 56, 52));
        }
        const int tower = w * 58 / 100;
        s.Fill({ tower, farBank - 66, tower + 16, water - 2 }, Rgb(196, 186, 160));
        canvas.SetBrush(Brush { Rgb(70, 80, 92) });
        const std::array<Point, 3> spire { Point { tower - 2, farBank - 66 }, Point { tower + 8, farBank - 100 },
            Point { tower + 18, farBank - 66 } };
        canvas.Polygon(spire);
        s.Fill({ tower + 5, farBank - 56, tower + 11, farBank - 48 }, Rgb(60, 56, 52));
        // The river, with the light on its ripples.
        for (int y = water; y < nearBank; ++y)
            s.Fill({ 0, y, w, y + 1 }, Lighter(Rgb(52, 86, 120), (y - water) * 40 / (nearBank - water)));
        for (int y = water + 6, row = 0; y < nearBank - 4; y += 7, ++row)
            for (int x = (row % 2) * 17; x < w; x += 34)
                s.Fill({ x, y, x + 14, y + 1 }, Rgb(150, 180, 204));
        // The near bank: grass and reeds at the water's edge.
        for (int y = nearBank; y < h; ++y)
            s.Fill({ 0, y, w, y + 1 }, Lighter(Rgb(78, 104, 52), (h - y) * 30 / (h - nearBank)));
        canvas.SetPen(Pen { Rgb(60, 84, 40), 2 });
        for (int x = 8; x < w; x += 11) {
            canvas.MoveTo({ x, nearBank + 8 });
            canvas.LineTo({ x + (x % 3) - 1, nearBank - 6 - (x % 5) * 2 });
        }
    }

    // The fate screen's pictures: the units digit the kind (0 a promotion or
    // a decoration, 1 wound, 2 capture, 3 death, 4 the chain's end), 100 for
    // nation 10.
    void DrawFatePicture(Surface& s, int argument)
    {
        const int w = s.Width(), h = s.Height();
        const bool american = argument >= 100;
        const int kind = argument % 10;
        const Pixel field = american ? Rgb(120, 112, 80) : Rgb(100, 108, 96);
        for (int y = 0; y < h; ++y)
            s.Fill({ 0, y, w, y + 1 }, Lighter(field, y * 60 / h));
        Canvas canvas(s);
        canvas.SetPen(Pen { Rgb(40, 32, 24), 3 });
        const Point c { w / 2, h / 2 };
        switch (kind) {
        case 0: // news of the commander: promotion or decoration, so no word
            DrawHonour(s, american);
            break;
        case 1: // wound: a red cross on white
            canvas.SetBrush(Brush { Rgb(240, 240, 232) });
            canvas.Ellipse({ c.x - 80, c.y - 80, c.x + 80, c.y + 80 });
            s.Fill({ c.x - 16, c.y - 56, c.x + 16, c.y + 56 }, Rgb(200, 30, 30));
            s.Fill({ c.x - 56, c.y - 16, c.x + 56, c.y + 16 }, Rgb(200, 30, 30));
            break;
        case 2: // capture: a wire fence before a watchtower
            s.Fill({ c.x + 50, 30, c.x + 58, h - 40 }, Rgb(70, 50, 30));
            s.Fill({ c.x + 30, 20, c.x + 78, 40 }, Rgb(90, 70, 40));
            for (int x = 20; x < w - 20; x += 50)
                s.Fill({ x, h - 110, x + 5, h - 20 }, Rgb(70, 50, 30));
            canvas.SetPen(Pen { Rgb(40, 40, 40), 2 });
            for (int y = h - 100; y < h - 20; y += 16)
                for (int x = 20; x < w - 20; x += 10) {
                    canvas.MoveTo({ x, y + (x / 10) % 2 * 3 });
                    canvas.LineTo({ x + 10, y + (x / 10 + 1) % 2 * 3 });
                }
            break;
        case 3: // death: a helmet on a cross
            s.Fill({ c.x - 8, c.y - 60, c.x + 8, c.y + 100 }, Rgb(236, 232, 220));
            s.Fill({ c.x - 50, c.y - 30, c.x + 50, c.y - 14 }, Rgb(236, 232, 220));
            canvas.SetBrush(Brush { american ? Rgb(96, 100, 60) : Rgb(80, 88, 84) });
            canvas.Ellipse({ c.x - 40, c.y - 96, c.x + 40, c.y - 44 });
            s.Fill({ 0, h - 30, w, h }, Rgb(90, 110, 60));
            break;
        default: // the chain's end
            DrawRiverTown(s, canvas);
            DrawStrokeText(s, { 20, 8 }, "ORVETTE", Rgb(250, 240, 200), 2);
            break;
        }
        s.Fill({ 0, 0, w, 3 }, Rgb(40, 32, 24));
        s.Fill({ 0, h - 3, w, h }, Rgb(40, 32, 24));
        s.Fill({ 0, 0, 3, h }, Rgb(40, 32, 24));
        s.Fill({ w - 3, 0, w, h }, Rgb(40, 32, 24));
    }

} // namespace

std::span<const LauncherCell> ControlsCells() { return kControls; }
std::span<const LauncherCell> Controls4Cells() { return kControls4; }

std::string_view GlyphStrokes(char c)
{
    const int code = static_cast<unsigned char>(c);
    return code >= 32 && code <= 126 ? kStrokes[std::size_t(code - 32)] : std::string_view();
}

void DrawStrokeText(Surface& s, Point at, std::string_view text, Pixel colour, int scale, bool condensed)
{
    const int advance = condensed ? kCondensedAdvance : 8;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Point origin { at.x + int(i) * advance * scale, at.y };
        for (const auto& line : ParseStrokes(GlyphStrokes(text[i]))) {
            for (std::size_t j = 0; j < line.size(); ++j) {
                const Point a = GlyphPixel(line[j].x, line[j].y, condensed);
                const Point b = j + 1 < line.size() ? GlyphPixel(line[j + 1].x, line[j + 1].y, condensed) : a;
                if (j + 1 < line.size() || line.size() == 1)
                    StrokeLine(s, { origin.x + a.x * scale, origin.y + a.y * scale },
                        { origin.x + b.x * scale, origin.y + b.y * scale }, scale, colour);
            }
        }
    }
}

std::vector<MapLabel> CampaignMapLabels(int which)
{
    std::vector<MapLabel> labels;
    const auto add = [&labels](std::string text, Point at, Pixel colour, int scale = 1) {
        labels.push_back({ std::move(text), at, scale, colour });
    };
    if (which == 0) {
        const Pixel sea = Rgb(226, 234, 242);
        for (const Town& town : kTowns) {
            const Point p = Project(town.at);
            add(town.name, { p.x + town.dx, p.y + town.dy }, kMapInk);
        }
        add("TUNISIA", { 120, 270 }, kMapInk, 2);
        add("ALGERIA", { 20, 150 }, kMapInk);
        add("LIBYA", { 150, 344 }, kMapInk);
        // Offshore: the battles of Sicily are fought where its name would
        // stand on the island.
        add("SICILY", { 376, 100 }, kMapInk, 2);
        add("MEDITERRANEAN SEA", { 380, 190 }, sea);
        add("TYRRHENIAN SEA", { 270, 26 }, sea);
        add("MALTA", { 474, 154 }, sea);
        add("IONIAN", { 552, 150 }, sea);
        add("SEA", { 564, 166 }, sea);
        add("100 KM", { 506, 330 }, kMapInk);
        return labels;
    }
    add("LES AULNETTES", { 112, 254 }, kMapInk);
    add("SAINT-OVRIN", { 336, 222 }, kMapInk);
    add("BOCAGE", { 40, 40 }, Rgb(40, 70, 34), 2);
    for (int k = 0; k < 7; ++k) // the river's name down its course
        add(std::string(1, "ORVETTE"[k]), { 276, 60 + k * 12 }, Rgb(40, 70, 130));
    add("1 KM", { 540, 340 }, kMapInk);
    return labels;
}

platform::Rect MapLabel::Ink() const
{
    // Capitals and digits: from a letter's second column and third row to
    // its eighth column and twelfth row.
    return { at.x + scale, at.y + 2 * scale, at.x + 8 * scale * int(text.size()) - scale, at.y + 12 * scale };
}

bool IsLauncherRecipe(std::string_view recipe) { return recipe.rfind("launcher", 0) == 0; }

void DrawCommanderPortraits(Surface& s, int nation) { DrawLeaderSheet(s, nation); }

bool DrawLauncherArt(std::string_view recipe, Surface& s, int argument)
{
    s.Fill(0);
    if (DrawMapEditBackdrop(recipe, s))
        return true;
    if (recipe == "launchercontrols")
        DrawSheet(s, kControls);
    else if (recipe == "launchercontrols4")
        DrawSheet(s, kControls4);
    else if (recipe == "launcherfont")
        DrawFontSheet(s);
    else if (recipe == "launchersplash")
        DrawSplash(s);
    else if (recipe == "launchericon")
        DrawIcon(s);
    else if (recipe == "launchermenu")
        DrawMainMenu(s);
    else if (recipe == "launchergametype")
        DrawGameType(s);
    else if (recipe == "launcherchooser")
        DrawChooser(s);
    else if (recipe == "launcherdemo")
        DrawDemoPicture(s);
    else if (recipe == "launcherdelaying")
        DrawDelayingPicture(s);
    else if (recipe == "launcherbattle")
        DrawCampaignBattlePicture(s, argument);
    else if (recipe == "launchercampselect")
        DrawCampaignSelect(s);
    else if (recipe == "launchernewcamp")
        DrawNewCampaign(s);
    else if (recipe == "launcherleaders")
        DrawLeaderSheet(s, argument);
    else if (recipe == "launcherpatch")
        DrawOrvettePatch(s);
    else if (recipe == "launcherstatus")
        DrawCampaignStatus(s);
    else if (recipe == "launcherbriefing")
        DrawBriefing(s, argument == 1);
    else if (recipe == "launchermarker")
        DrawMarker(s);
    else if (recipe == "launcherfate")
        DrawFate(s);
    else if (recipe == "launcherhistory")
        DrawHistory(s);
    else if (recipe == "launcherreview")
        DrawReview(s);
    else if (recipe == "launchercampaignmap")
        DrawCampaignMap(s, argument);
    else if (recipe == "launcherfatepicture")
        DrawFatePicture(s, argument);
    else
        return false;
    return true;
}

} // namespace art
