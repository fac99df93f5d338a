/*
 * Draws into a Surface it holds by reference, through a current state (origin, clip region, pen,
 * brush, font, text colours and alignment) that Save and Restore push and pop. Each drawing call
 * adds the origin to its coordinates and ends in Plot or FillSpan, which keep to the target and
 * the clip. Line, Polyline and text drawing have faster paths that write rows directly when there
 * is no clip or the clip is a single rectangle, and fall back to per-dot tests otherwise. Text is
 * decoded to code points and drawn glyph by glyph, blending partly covered pixels. The target must
 * outlive the Canvas.
 */
#include "platform/gfx/Canvas.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/gfx/Blit.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/MonoMask.h"

namespace platform::gfx {

namespace {

    Pixel Blend(Pixel under, Pixel over, int coverage)
    {
        // Moves each channel toward `over` by coverage/255, rounded: from 0 toward 255 at coverage
        // 128 gives (32640 + 127) / 255 = 128.
        const auto mix = [coverage](int a, int b) { return a + ((b - a) * coverage + 127) / 255; };
        return Rgb(
            mix(RedOf(under), RedOf(over)), mix(GreenOf(under), GreenOf(over)), mix(BlueOf(under), BlueOf(over)));
    }

} // namespace

// Holds only a reference; the surface must outlive the canvas.
Canvas::Canvas(Surface& target)
    : m_target(target)
{
}

void Canvas::SetClip(const Region* clip)
{
    // The region is copied; null removes clipping.
    if (clip)
        m_state.clip = *clip;
    else
        m_state.clip.reset();
}

// The whole state is pushed, clip included, so Restore also undoes clip, pen and origin changes.
void Canvas::Save() { m_saved.push_back(m_state); }

void Canvas::Restore()
{
    // An unmatched Restore is ignored.
    if (m_saved.empty())
        return;
    m_state = std::move(m_saved.back());
    m_saved.pop_back();
}

bool Canvas::Visible(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_target.Width() || y >= m_target.Height())
        return false;
    // The clip is in target coordinates, with the origin already applied.
    return !m_state.clip || m_state.clip->Contains({ x, y });
}

void Canvas::Plot(int x, int y, Pixel colour)
{
    if (Visible(x, y))
        m_target.Row(y)[x] = colour;
}

void Canvas::FillSpan(int y, int left, int right, Pixel colour)
{
    // Fills the half-open span [left, right) of row y, clamped to the surface and cut by the
    // clip's spans on that row.
    if (y < 0 || y >= m_target.Height())
        return;
    left = std::max(left, 0);
    right = std::min(right, m_target.Width());
    if (left >= right)
        return;
    Pixel* row = m_target.Row(y);
    if (!m_state.clip) {
        std::fill(row + left, row + right, colour);
        return;
    }
    for (const Region::Span& s : m_state.clip->SpansAt(y)) {
        const int l = std::max(s.left, left), r = std::min(s.right, right);
        if (l < r)
            std::fill(row + l, row + r, colour);
    }
}

void Canvas::SetPixel(Point p, Pixel colour)
{
    // The origin is added here, before the bounds and clip test.
    p += m_state.origin;
    Plot(p.x, p.y, colour);
}

void Canvas::FillRect(Rect r, Pixel colour)
{
    r = r.Offset(m_state.origin);
    for (int y = r.top; y < r.bottom; ++y)
        FillSpan(y, r.left, r.right, colour);
}

void Canvas::FillRegion(const Region& region, Pixel colour)
{
    // Region coordinates are shifted by the origin; the canvas clip still applies through
    // FillSpan.
    for (const Region::Band& band : region.Bands())
        for (int y = band.top; y < band.bottom; ++y)
            for (const Region::Span& s : band.spans)
                FillSpan(y + m_state.origin.y, s.left + m_state.origin.x, s.right + m_state.origin.x, colour);
}

void Canvas::PenDot(int x, int y)
{
    const Pen& pen = m_state.pen;
    if (pen.width <= 1) {
        Plot(x, y, pen.colour);
        return;
    }
    // A square of the pen's width around the dot: width 3 covers -1..+1, and width 4 covers
    // -2..+1.
    const int from = -(pen.width / 2);
    for (int dy = 0; dy < pen.width; ++dy)
        FillSpan(y + from + dy, x + from, x + from + pen.width, pen.colour);
}

namespace {

    // The dots of a line from a up to b, b left out, as Bresenham steps them.
    template <typename Dot> void WalkLine(Point a, Point b, Dot dot)
    {
        // dy is negative by design; the step tests are the usual error tests. From (0,0) to (3,1)
        // the dots are (0,0), (1,0) and (2,1). Equal end points draw nothing.
        const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
        const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
        int error = dx + dy;
        for (Point p = a; p != b;) {
            dot(p);
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                p.x += sx;
            }
            if (twice <= dx) {
                error += dx;
                p.y += sy;
            }
        }
    }

} // namespace

void Canvas::Line(Point a, Point b)
{
    if (m_state.pen.none)
        return;
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    // A thin pen within no clip or a one-rectangle clip (the map view's usual
    // case) writes its dots straight into the rows, tested against that one
    // rectangle only where the line's box leaves it; level and upright lines
    // are runs.
    const Region* clip = m_state.clip ? &*m_state.clip : nullptr;
    // A clip with no bands also counts as rectangular; its bounds then decide what is drawn.
    const bool rectangular
        = !clip || (clip->Bands().size() == 1 && clip->Bands().front().spans.size() == 1) || clip->Bands().empty();
    if (m_state.pen.width <= 1 && rectangular) {
        const Rect bounds = clip ? clip->Bounds().Intersect(m_target.Bounds()) : m_target.Bounds();
        // Like WalkLine, a zero-length line draws nothing.
        if (a == b || bounds.IsEmpty())
            return;
        const Pixel colour = m_state.pen.colour;
        Pixel* const pixels = m_target.Pixels().data();
        const std::ptrdiff_t stride = m_target.Width();
        if (dy == 0) {
            if (a.y < bounds.top || a.y >= bounds.bottom)
                return;
            // The dots from a up to b, b left out.
            const int left = std::max(sx > 0 ? a.x : b.x + 1, bounds.left);
            const int right = std::min(sx > 0 ? b.x : a.x + 1, bounds.right);
            if (left < right)
                std::fill(pixels + a.y * stride + left, pixels + a.y * stride + right, colour);
            return;
        }
        if (dx == 0) {
            if (a.x < bounds.left || a.x >= bounds.right)
                return;
            const int top = std::max(sy > 0 ? a.y : b.y + 1, bounds.top);
            const int bottom = std::min(sy > 0 ? b.y : a.y + 1, bounds.bottom);
            for (int y = top; y < bottom; ++y)
                pixels[y * stride + a.x] = colour;
            return;
        }
        // The box is inclusive of both ends; when it lies wholly inside the bounds, the per-dot
        // test is skipped.
        const Rect box { std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1 };
        const bool inside = box.Intersect(bounds) == box;
        WalkLine(a, b, [&](Point p) {
            if (inside || bounds.Contains(p))
                pixels[p.y * stride + p.x] = colour;
        });
        return;
    }
    // Thick pens and other clips stamp each dot through PenDot, whose FillSpan or Plot applies the
    // clip.
    WalkLine(a, b, [this](Point p) { PenDot(p.x, p.y); });
}

void Canvas::LineTo(Point p)
{
    // The stored position stays without the origin, so later LineTo calls add it once.
    Line(m_state.position + m_state.origin, p + m_state.origin);
    m_state.position = p;
}

namespace {

    // The dots of the last few short polylines drawn (a grid of hex
    // outlines draws one or two shapes again and again): a shape (its
    // points less the first), the dots Line's walk draws from a first point
    // at (0, 0), and their box, which holds (0, 0).
    struct KeptPolyline {
        // Each point less the first point, so translated copies of a shape match.
        std::vector<Point> shape;
        std::vector<Point> dots;
        // Covers every dot and (0, 0), even when there are no dots.
        Rect box;
    };

    const KeptPolyline& PolylineDots(std::span<const Point> points)
    {
        constexpr std::size_t kKept = 4;
        // Per thread, so no lock is needed; four slots are replaced in turn, and a returned
        // reference stays valid until four more misses on that thread.
        thread_local std::array<KeptPolyline, kKept> kept;
        thread_local std::size_t next = 0;
        // Needs at least one point; Polyline passes two or more.
        const Point first = points[0];
        for (const KeptPolyline& k : kept)
            if (k.shape.size() + 1 == points.size()
                && std::equal(k.shape.begin(), k.shape.end(), points.begin() + 1,
                    [first](Point shape, Point p) { return shape == p - first; }))
                return k;
        KeptPolyline& k = kept[next];
        next = (next + 1) % kKept;
        k.shape.clear();
        k.dots.clear();
        for (std::size_t i = 1; i < points.size(); ++i)
            k.shape.push_back(points[i] - first);
        Point a { 0, 0 };
        for (const Point b : k.shape) {
            // Each segment leaves out its end point, as Line does, so joints are drawn once and
            // the last point is not drawn.
            WalkLine(a, b, [&k](Point p) { k.dots.push_back(p); });
            a = b;
        }
        int left = 0, top = 0, right = 1, bottom = 1;
        for (const Point p : k.dots) {
            left = std::min(left, p.x);
            top = std::min(top, p.y);
            right = std::max(right, p.x + 1);
            bottom = std::max(bottom, p.y + 1);
        }
        k.box = { left, top, right, bottom };
        return k;
    }

} // namespace

void Canvas::Polyline(std::span<const Point> points)
{
    // A short thin polyline wholly inside no clip or a one-rectangle clip
    // writes the dots of its shape kept from the last time: Line's walk
    // moves with its end points, so they are the dots its lines draw.
    constexpr std::size_t kMaxKeptPoints = 16;
    const Region* clip = m_state.clip ? &*m_state.clip : nullptr;
    // Unlike Line, a clip with no bands does not take this path.
    if (points.size() >= 2 && points.size() <= kMaxKeptPoints && !m_state.pen.none && m_state.pen.width <= 1
        && (!clip || (clip->Bands().size() == 1 && clip->Bands().front().spans.size() == 1))) {
        const KeptPolyline& kept = PolylineDots(points);
        const Point at = points[0] + m_state.origin;
        const Rect box = kept.box.Offset(at);
        const Rect bounds = clip ? clip->Bounds().Intersect(m_target.Bounds()) : m_target.Bounds();
        // Only a shape wholly inside the bounds is drawn from its kept dots; otherwise each
        // segment goes through Line, which clips.
        if (box.Intersect(bounds) == box) {
            const Pixel colour = m_state.pen.colour;
            const std::ptrdiff_t stride = m_target.Width();
            Pixel* const origin = m_target.Pixels().data() + at.y * stride + at.x;
            for (const Point p : kept.dots)
                origin[p.y * stride + p.x] = colour;
            // Stored without the origin, as LineTo expects.
            m_state.position = points.back();
            return;
        }
    }
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        Line(points[i] + m_state.origin, points[i + 1] + m_state.origin);
    if (!points.empty())
        m_state.position = points.back();
}

void Canvas::Polygon(std::span<const Point> points)
{
    // The outline closes from the last point back to the first; one point or none draws nothing.
    if (points.size() < 2)
        return;
    if (!m_state.brush.none) {
        Region area = Region::FromPolygon(points);
        area.Offset(m_state.origin.x, m_state.origin.y);
        // The fill goes through FillSpan, so the clip applies; the outline is drawn after, over
        // the fill's edge.
        for (const Region::Band& band : area.Bands())
            for (int y = band.top; y < band.bottom; ++y)
                for (const Region::Span& s : band.spans)
                    FillSpan(y, s.left, s.right, m_state.brush.colour);
    }
    for (std::size_t i = 0; i < points.size(); ++i)
        Line(points[i] + m_state.origin, points[(i + 1) % points.size()] + m_state.origin);
}

void Canvas::Rectangle(Rect r)
{
    r = r.Offset(m_state.origin);
    // r is half-open; the brush fills it all, then a pen border w pixels thick is drawn inside it.
    // A width of 0 or less draws as 1, and a border wider than half the rect fills every row.
    if (r.IsEmpty())
        return;
    if (!m_state.brush.none)
        for (int y = r.top; y < r.bottom; ++y)
            FillSpan(y, r.left, r.right, m_state.brush.colour);
    if (m_state.pen.none)
        return;
    const int w = std::max(m_state.pen.width, 1);
    const Pixel c = m_state.pen.colour;
    for (int y = r.top; y < r.bottom; ++y) {
        if (y < r.top + w || y >= r.bottom - w) {
            FillSpan(y, r.left, r.right, c);
        } else {
            FillSpan(y, r.left, std::min(r.left + w, r.right), c);
            FillSpan(y, std::max(r.right - w, r.left), r.right, c);
        }
    }
}

void Canvas::Ellipse(Rect r)
{
    r = r.Offset(m_state.origin);
    if (r.IsEmpty())
        return;
    // Twice the coordinates, so that centres and radii stay whole numbers.
    const std::int64_t cx = r.left + r.right, cy = r.top + r.bottom;
    const std::int64_t rx = r.Width(), ry = r.Height();
    const auto inside = [&](int x, int y) {
        const std::int64_t px = 2 * x + 1 - cx, py = 2 * y + 1 - cy;
        return px * px * ry * ry + py * py * rx * rx <= rx * rx * ry * ry;
    };
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            if (!inside(x, y))
                continue;
            // An edge pixel is inside with some 4-neighbour outside; it takes the pen colour, or
            // the brush colour when there is no pen.
            const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            if (edge && !m_state.pen.none)
                Plot(x, y, m_state.pen.colour);
            else if (!m_state.brush.none)
                Plot(x, y, m_state.brush.colour);
        }
    }
}

void Canvas::DrawSurface(Point at, const Surface& picture, Rect from, bool keyed)
{
    Blit(m_target, at + m_state.origin, picture, from, { keyed, Clip() });
}

void Canvas::StretchSurface(Rect to, const Surface& picture, Rect from, bool keyed)
{
    StretchBlit(m_target, to.Offset(m_state.origin), picture, from, { keyed, Clip() });
}

void Canvas::MaskedDraw(Point at, Size size, const Surface& picture, Point from, const MonoMask& mask, Point maskAt)
{
    at += m_state.origin;
    for (int j = 0; j < size.height; ++j) {
        const int sy = from.y + j;
        if (sy < 0 || sy >= picture.Height())
            continue;
        for (int i = 0; i < size.width; ++i) {
            const int sx = from.x + i;
            // Source pixels outside the picture are skipped; the mask is read at maskAt plus the
            // same offset.
            if (sx < 0 || sx >= picture.Width() || mask.IsTransparent(maskAt.x + i, maskAt.y + j))
                continue;
            Plot(at.x + i, at.y + j, picture.Row(sy)[sx]);
        }
    }
}

Size Canvas::TextExtent(std::string_view text) const { return m_state.font ? m_state.font->Extent(text) : Size {}; }

void Canvas::DrawLine(Point baseline, std::u32string_view text)
{
    // Needs a font; both callers check for one first.
    const Font& font = *m_state.font;
    int penX = baseline.x;
    if (!m_state.transparentText) {
        int width = 0;
        for (char32_t c : text)
            width += font.GetGlyph(c).advance;
        // The background spans from ascent above the baseline to descent below it, as wide as the
        // sum of advances.
        for (int y = baseline.y - font.Ascent(); y < baseline.y + font.Descent(); ++y)
            FillSpan(y, penX, penX + width, m_state.backColour);
    }
    // Without a clip, or within a one-rectangle clip, each glyph is cut to
    // one rectangle once and its rows are written straight; any other clip
    // is tested pixel by pixel.
    Rect area = m_target.Bounds();
    const Region* clip = m_state.clip ? &*m_state.clip : nullptr;
    const bool rectangular
        = !clip || (clip->Bands().size() == 1 && clip->Bands().front().spans.size() == 1) || clip->Bands().empty();
    if (clip && rectangular)
        area = area.Intersect(clip->Bounds());
    const Pixel colour = m_state.textColour;
    for (char32_t c : text) {
        const Font::Glyph& glyph = font.GetGlyph(c);
        const int left = penX + glyph.left, top = baseline.y - glyph.top;
        if (rectangular) {
            // Cuts the glyph to area in glyph coordinates: a glyph starting 3 pixels left of
            // area.left begins at column 3.
            const int x0 = std::max(0, area.left - left), x1 = std::min(glyph.width, area.right - left);
            const int y0 = std::max(0, area.top - top), y1 = std::min(glyph.height, area.bottom - top);
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t* cover = glyph.coverage.data() + std::size_t(y) * std::size_t(glyph.width);
                Pixel* row = m_target.Row(top + y);
                for (int x = x0; x < x1; ++x) {
                    const int coverage = cover[x];
                    Pixel& p = row[left + x];
                    // Coverage 0 is skipped, 255 overwrites, and values in between blend.
                    if (coverage != 0)
                        p = coverage == 255 ? colour : Blend(p, colour, coverage);
                }
            }
            penX += glyph.advance;
            continue;
        }
        // Any other clip is tested pixel by pixel through Visible, which also checks the surface
        // bounds.
        for (int y = 0; y < glyph.height; ++y) {
            for (int x = 0; x < glyph.width; ++x) {
                const int coverage = glyph.coverage[std::size_t(y) * std::size_t(glyph.width) + std::size_t(x)];
                if (coverage == 0 || !Visible(left + x, top + y))
                    continue;
                Pixel& p = m_target.Row(top + y)[left + x];
                p = coverage == 255 ? m_state.textColour : Blend(p, m_state.textColour, coverage);
            }
        }
        penX += glyph.advance;
    }
}

void Canvas::TextOut(Point at, std::string_view text)
{
    const Font* font = m_state.font;
    if (!font || !font->IsValid() || text.empty())
        return;
    at += m_state.origin;
    const int width = font->Extent(text).width;
    // Width comes from the UTF-8 text; Top moves the point from the top of the text down to its
    // baseline by the ascent, and Bottom moves it up by the descent.
    if (m_state.hAlign == HAlign::Centre)
        at.x -= width / 2;
    else if (m_state.hAlign == HAlign::Right)
        at.x -= width;
    if (m_state.vAlign == VAlign::Top)
        at.y += font->Ascent();
    else if (m_state.vAlign == VAlign::Bottom)
        at.y -= font->Descent();
    DrawLine(at, Font::Decode(text));
}

void Canvas::DrawText(Rect r, std::string_view text, unsigned flags)
{
    const Font* font = m_state.font;
    if (!font || !font->IsValid() || text.empty())
        return;
    std::vector<std::string_view> lines;
    if (flags & kTextSingleLine) {
        lines.push_back(text);
    } else {
        // Splits on '\n'; a trailing newline adds an empty last line, so "a\nb\n" counts 3 lines
        // toward the block height.
        std::size_t begin = 0;
        while (true) {
            const std::size_t end = text.find('\n', begin);
            lines.push_back(text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
            if (end == std::string_view::npos)
                break;
            begin = end + 1;
        }
    }
    const int lineHeight = font->CellHeight();
    const int blockHeight = lineHeight * int(lines.size());
    int top = r.top;
    if (flags & kTextVCentre)
        top = r.top + (r.Height() - blockHeight) / 2;
    else if (flags & kTextBottom)
        top = r.bottom - blockHeight;

    // Saved before the clip is replaced, so Restore brings back the caller's clip.
    Save();
    // Text is cut to r, further narrowed by any clip already set.
    Region clip = Region::FromRect(r.Offset(m_state.origin));
    if (m_state.clip)
        clip.And(*m_state.clip);
    m_state.clip = std::move(clip);
    for (std::string_view line : lines) {
        const std::u32string chars = Font::Decode(line);
        int width = 0;
        for (char32_t c : chars)
            width += font->GetGlyph(c).advance;
        int left = r.left;
        if (flags & kTextCentre)
            left = r.left + (r.Width() - width) / 2;
        else if (flags & kTextRight)
            left = r.right - width;
        // Alignment is worked out in r's coordinates; the origin is added only here, because
        // DrawLine takes target coordinates.
        DrawLine(Point { left, top + font->Ascent() } + m_state.origin, chars);
        top += lineHeight;
    }
    Restore();
}

} // namespace platform::gfx
