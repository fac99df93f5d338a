/*
 * Paints a report window into an off-screen surface and shows it in the template's area. A
 * subclass sets m_title and m_text, calls MeasureLines to size m_width and m_height, and calls
 * LoadCloseButton to place the button from that width; Repaint then draws everything. The
 * IsLineShown and ShownLine hooks are consulted both when measuring and when painting, so the
 * window's size and its drawn lines agree. The backdrop picture is loaded on the first Repaint and
 * kept for later ones.
 */
#include "frame/ReportDialog.h"

#include <algorithm>

#include "mapview/BitmapSurface.h"
#include "mapview/graphics/FontObjects.h"
#include "platform/gfx/Canvas.h"

using namespace platform;

namespace {

constexpr gfx::Pixel kWhite = 0xFFFFFF;
constexpr gfx::Pixel kBlack = 0x000000;

} // namespace

CReportDialog::CReportDialog(platform::Services& services, std::string templateName, std::string picture)
    : Dialog(std::move(templateName))
    , m_services(services)
    , m_pictureFile(std::move(picture))
    , m_titleFont(CreateFontObject("Times New Roman", 18, 700))
    , m_textFont(CreateFontObject("Times New Roman", 16, 400))
{
}

CReportDialog::~CReportDialog() = default;

// Splits at '\n': "a\n\nb" gives "a", "", "b", a trailing newline adds no empty last line, and an
// empty text gives no lines at all.
std::vector<std::string> CReportDialog::Lines() const
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < m_text.size()) {
        const std::size_t end = m_text.find('\n', start);
        lines.push_back(m_text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

int CReportDialog::TextWidth(const std::string& text) const { return m_textFont ? m_textFont->Extent(text).width : 0; }

int CReportDialog::MeasureLines()
{
    // Each measure starts again from the minimum size, so a shorter text shrinks the window.
    m_width = kMinWidth;
    m_height = kMinHeight;
    // The centred title clears the buttons in both top corners.
    if (m_titleFont)
        m_width = std::max(m_width, m_titleFont->Extent(m_title).width + 2 * kTitleMargin);
    int lines = 0;
    // Only shown lines count, and each one is measured after ShownLine has changed it, so hidden
    // lines neither widen nor heighten the window.
    for (const std::string& line : Lines()) {
        if (!IsLineShown(line))
            continue;
        m_width = std::max(m_width, TextWidth(ShownLine(line)) + 36);
        ++lines;
    }
    // Six lines fit in the minimum height, and each line beyond adds kLineStep: 10 lines give 150
    // + 4 * 14 = 206.
    if (lines > 6)
        m_height = kMinHeight + (lines - 6) * kLineStep;
    return lines;
}

void CReportDialog::LoadCloseButton()
{
    m_close.AutoLoad(m_services.assets, kCloseFaces);
    // The place is taken from m_width, so this must follow MeasureLines.
    m_close.MoveTo({ m_width - 25, 5 });
}

void CReportDialog::Repaint()
{
    if (!m_backdrop) {
        m_backdrop = std::make_unique<BitmapSurface>(m_services.assets, m_pictureFile);
        m_backdrop->SetColorKeyFromCorner();
    }
    // The surface is remade at the current size on every repaint, black wherever the backdrop
    // draws nothing.
    m_picture = gfx::Surface(m_width, m_height, kBlack);
    gfx::Canvas canvas(m_picture);
    if (m_backdrop->IsLoaded()) {
        // Each quarter from the matching corner of the picture; its corner
        // pixel is the sheets' key, left black.
        const gfx::Surface& back = m_backdrop->Surface();
        // With an odd width the right half takes the extra pixel: a width of 251 gives halfW 125,
        // so the right quarters are 126 wide, cut from the picture's last 126 columns.
        const int halfW = m_width / 2;
        const int halfH = m_height / 2;
        const int bw = back.Width();
        const int bh = back.Height();
        canvas.DrawSurface({ 0, 0 }, back, { 0, 0, halfW, halfH }, true);
        canvas.DrawSurface({ halfW, 0 }, back, { bw - (m_width - halfW), 0, bw, halfH }, true);
        canvas.DrawSurface({ 0, halfH }, back, { 0, bh - (m_height - halfH), halfW, bh }, true);
        canvas.DrawSurface({ halfW, halfH }, back, { bw - (m_width - halfW), bh - (m_height - halfH), bw, bh }, true);
    }
    canvas.SetTransparentText(true);
    canvas.SetFont(m_titleFont.get());
    canvas.SetTextAlign(gfx::HAlign::Centre, gfx::VAlign::Top);
    canvas.SetTextColour(kBlack);
    // The title is drawn twice, first in black one pixel down and right, then in white over it,
    // which gives the shadow.
    canvas.TextOut({ m_width / 2 + 1, 9 }, m_title);
    canvas.SetTextColour(kWhite);
    canvas.TextOut({ m_width / 2, 8 }, m_title);
    canvas.SetFont(m_textFont.get());
    canvas.SetTextAlign(gfx::HAlign::Left, gfx::VAlign::Top);
    // Lines advance by the fixed kLineStep from kFirstLineY, whatever the font's height.
    int y = kFirstLineY;
    for (const std::string& line : Lines()) {
        if (!IsLineShown(line))
            continue;
        canvas.TextOut({ kTextX, y }, ShownLine(line));
        y += kLineStep;
    }
    // The buttons are drawn last so they sit over the backdrop and the text.
    m_close.Draw(canvas);
    DrawButtons(canvas);
    // Before the dialog has controls, the picture is only painted and not shown.
    if (Controls())
        Controls()->ShowSurface(kArea, m_picture);
}

bool CReportDialog::OnSurfaceKey(const KeyEvent& event)
{
    // Only a key-down of Return counts; every other key is passed on.
    if (event.kind != KeyKind::Down || event.key != kKeyReturn)
        return false;
    OnOk();
    return true;
}

bool CReportDialog::CloseButtonMouse(const platform::MouseEvent& event)
{
    bool clicked = false;
    // An event the button takes always repaints the window, and only a completed click also ends
    // it with OK.
    if (!m_close.OnMouse(event, clicked))
        return false;
    Repaint();
    if (clicked)
        OnOk();
    return true;
}
