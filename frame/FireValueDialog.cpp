/*
 * The window keeps a text, a place in frame-client points and a shown flag, and each change to one
 * of them hands the place and flag to the placer and repaints. A repaint draws the map under the
 * window into the back buffer first, then the text twice, a black copy one pixel down and right
 * beneath the coloured one, and presents the buffer.
 */
#include "frame/FireValueDialog.h"

#include <algorithm>

#include "mapview/MouseView.h"
#include "mapview/graphics/FontObjects.h"
#include "platform/gfx/Canvas.h"

using platform::Point;
using platform::Rect;
using platform::Size;

CFireValueDialog::CFireValueDialog(CMouseView* view)
    : CDirectDrawWnd(64, 32)
    , m_view(view)
    , m_font(CreateFontObject("MS Sans Serif", 14, 700))
{
}

CFireValueDialog::~CFireValueDialog() = default;

int CFireValueDialog::OnCreate() { return CDirectDrawWnd::OnCreate(); }

void CFireValueDialog::OnSize(Size client)
{
    CDirectDrawWnd::OnSize(client);
    Repaint();
}

Size CFireValueDialog::MeasureText(const std::string& text) const
{
    // The one-pixel scratch surface only carries the font so the canvas can measure; nothing is
    // drawn on it.
    platform::gfx::Surface scratch(1, 1);
    platform::gfx::Canvas canvas(scratch);
    canvas.SetFont(m_font.get());
    const Size extent = canvas.TextExtent(text);
    // The shadow takes one more pixel each way.
    return { std::max(extent.width, 0) + 1, std::max(extent.height, 0) + 1 };
}

void CFireValueDialog::SetText(const std::string& text)
{
    m_text = text;
    const Size size = MeasureText(text);
    m_place = Rect::FromPointSize(m_place.TopLeft(), size);
    // The back buffer only grows: text wider or taller than it enlarges it, while shorter text
    // keeps the larger buffer.
    if (size.width > BackBuffer().Width() || size.height > BackBuffer().Height())
        ResizeBackBuffer(std::max(size.width, BackBuffer().Width()), std::max(size.height, BackBuffer().Height()));
    ApplyPlace();
    Repaint();
}

void CFireValueDialog::MoveTo(Point topLeft)
{
    // An unchanged corner returns early, skipping both the placer and the repaint.
    if (topLeft == m_place.TopLeft())
        return;
    m_place = Rect::FromPointSize(topLeft, m_place.GetSize());
    ApplyPlace();
    Repaint();
}

void CFireValueDialog::Show(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    ApplyPlace();
    Repaint();
}

void CFireValueDialog::ApplyPlace()
{
    if (m_placer)
        m_placer(m_place, m_shown);
}

void CFireValueDialog::Repaint()
{
    // Nothing is drawn while hidden or without a host; Show(true) repaints as soon as the flag
    // turns on.
    if (!Host() || !m_shown)
        return;
    const Size client = ClientSize();
    if (client.width <= 0 || client.height <= 0)
        return;
    if (m_view)
        m_view->DrawMapUnderWindow(*this);
    platform::gfx::Canvas canvas(BackBuffer());
    canvas.SetFont(m_font.get());
    canvas.SetTransparentText(true);
    canvas.SetTextAlign(platform::gfx::HAlign::Left, platform::gfx::VAlign::Top);
    canvas.SetTextColour(kShadowColour);
    canvas.TextOut({ 1, 1 }, m_text);
    canvas.SetTextColour(kTextColour);
    canvas.TextOut({ 0, 0 }, m_text);
    PresentClient();
}
