/*
 * Paints the scenario information page into a surface. Labels gives the heading and the field
 * labels, Layout gives every text with its point, and Repaint draws both over the backdrop and
 * shows the result. Layout reads the game's terrain, region, visibility, night flag and battle
 * title every time it runs, so each repaint reflects the game as it is then; SetTexts supplies the
 * scenario's own texts and sends the page back to the top. Page Up and Page Down change m_scroll
 * by kPageRows and repaint, while Enter or a left press closes the page.
 */
#include "frame/ScenarioInfoDialog.h"

#include "mapview/BitmapSurface.h"
#include "mapview/graphics/FontObjects.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/TextFit.h"

using namespace platform;

namespace {

constexpr const char* kSurfaceNames[4] = { "Dry", "Soft", "Mud", "Snow" };
constexpr Size kDefaultSize { 436, 360 };
// Room kept between a text and its field's rim.
constexpr int kFieldMargin = 3;
// The top band's heading, centred on the page.
constexpr int kHeadingTop = 36;

} // namespace

// The bands are tested from the top down and the first match wins. From 10 to 14 a dry map takes
// precedence over winter, so 12 reads "Dust" even with snow; 5 changes only for winter; anything
// below 2, negatives included, reads "Very Thick Fog".
const char* WeatherName(int v, bool dry, bool winter)
{
    if (v >= 20)
        return "Clear";
    if (v >= 18)
        return "Overcast";
    if (v >= 15)
        return dry ? "Heat Haze" : "Slight Haze";
    if (v >= 10)
        return dry ? "Dust" : winter ? "Light Snow" : "Light Rain";
    if (v >= 8)
        return dry ? "Intense Heat Haze" : "Squalls";
    if (v >= 6)
        return dry ? "Moderate Dust" : "Light Fog";
    if (v == 5)
        return winter ? "Heavy Snow" : "Heavy Rain";
    if (v == 4)
        return dry ? "Heavy Dust" : "Heavy Rain";
    if (v == 3)
        return dry ? "Very Heavy Dust" : "Fog";
    if (v == 2)
        return "Thick Fog";
    return "Very Thick Fog";
}

CScenarioInfoDialog::CScenarioInfoDialog(platform::Services& services, const CGame& game)
    : Dialog("BlankDialog")
    , m_services(services)
    , m_game(game)
    , m_font(CreateFontObject("Times Roman", 14, 700))
    , m_labelFont(CreateFontObject("MS Sans Serif", 12, 700))
    , m_headingFont(CreateFontObject("Times Roman", 24, 700))
{
}

CScenarioInfoDialog::~CScenarioInfoDialog() = default;

void CScenarioInfoDialog::SetTexts(
    const std::string& title, const std::string& subtitle, const std::vector<std::string>& lines)
{
    m_title = title;
    m_subtitle = subtitle;
    m_lines = lines;
    m_scroll = 0;
}

int CScenarioInfoDialog::Width(std::string_view text) const { return m_font ? gfx::InkWidth(*m_font, text) : 0; }

std::vector<CScenarioInfoDialog::Piece> CScenarioInfoDialog::Layout() const
{
    // Clamping keeps the index into kSurfaceNames in range: a value below 0 reads as Dry, and one
    // above 3 takes the last name.
    const int surface = std::clamp(m_game.m_terrain.surface, 0, 3);
    const bool dry = m_game.m_map.GetRegion() == 2;
    const bool winter = surface == TerrainConditions::kSnow;
    const int visibility = m_game.m_visibility;
    const auto measure = [this](std::string_view text) { return Width(text); };
    // Cuts a text to its field's width less kFieldMargin on each side.
    const auto fitted = [&](const std::string& text, int field) {
        return gfx::FitTextToWidth(text, kFields[field].Width() - 2 * kFieldMargin, measure);
    };
    std::vector<Piece> pieces;
    // A battle title too long for one line takes two, a row apart and
    // centred in the field together; what still does not fit is cut.
    const std::vector<std::string> title = gfx::WrapTextCutLast(
        m_game.GetBattleTitle().str(), kFields[0].Width() - 2 * kFieldMargin, measure, kTitleRows);
    if (title.size() > 1) {
        const int height = m_font ? m_font->CellHeight() : kRowHeight;
        // Two rows are centred together in field 0: if the font's cell is 14 high, the top is 110
        // + (32 - 12 - 14) / 2 = 113, so the rows go at 113 and 125.
        const int top = kFields[0].top + (kFields[0].Height() - kRowHeight - height) / 2;
        for (std::size_t row = 0; row < title.size(); ++row)
            pieces.push_back({ title[row], { 108, top + kRowHeight * static_cast<int>(row) } });
    } else {
        // A title that fits in one row, or an empty one, is centred on x 108 at a fixed height,
        // since pieces are centred unless marked otherwise.
        pieces.push_back({ title.empty() ? std::string() : title.front(), { 108, 122 } });
    }
    pieces.insert(pieces.end(),
        {
            { fitted(m_subtitle, 1), { 108, 173 } },
            { fitted(std::to_string(m_game.GetTurnCount()), 2), { 108, 224 } },
            { fitted(WeatherName(visibility, dry, winter), 3), { 108, 275 } },
            { fitted(kSurfaceNames[surface], 4), { 59, 328 } },
            { fitted(m_game.m_night ? "Night (" + std::to_string(visibility) + ")" : std::to_string(visibility), 5),
                { 161, 328 } },
        });
    // The description's lines run on, one blank between them, wrapped word
    // by word at the box's width (a word wider than the box is broken);
    // rows before the scroll position take no room, and nothing is drawn
    // past the box's bottom.
    std::string text;
    for (const std::string& line : m_lines)
        text += (text.empty() ? "" : " ") + line;
    // Wrapping stops after m_scroll + kPageRows rows, so only rows up to the end of the current
    // page are produced: a scroll of 14 asks for at most 28.
    const std::vector<std::string> rows
        = gfx::WrapTextLines(text, kBoxRight - kBoxLeft, measure, static_cast<std::size_t>(m_scroll) + kPageRows);
    int y = kBoxTop;
    // The y limit admits 14 rows (121 + 13 * 12 = 277 fits, 289 does not), which matches
    // kPageRows. When m_scroll is past the last row the box stays empty.
    for (std::size_t row = static_cast<std::size_t>(m_scroll); row < rows.size() && y <= kBoxBottom; ++row) {
        const std::string& shown = rows[row];
        // Each word becomes its own left-aligned piece, placed at the measured width of the row's
        // text before it; runs of spaces yield empty words, and these are skipped.
        for (std::size_t start = 0; start < shown.size();) {
            std::size_t end = shown.find(' ', start);
            if (end == std::string::npos)
                end = shown.size();
            if (end > start)
                pieces.push_back(
                    { shown.substr(start, end - start), { kBoxLeft + Width(shown.substr(0, start)), y }, false });
            start = end + 1;
        }
        y += kRowHeight;
    }
    // The scenario title is placed left-aligned at 228 and fitted to field 7.
    pieces.push_back({ fitted(m_title, 7), { 228, 328 }, false });
    return pieces;
}

std::vector<CScenarioInfoDialog::Piece> CScenarioInfoDialog::Labels() const
{
    // The heading is centred on the default width even when the backdrop has a different size.
    std::vector<Piece> labels { { kHeading, { kDefaultSize.width / 2, kHeadingTop } } };
    const int height = m_labelFont ? m_labelFont->CellHeight() : 12;
    for (std::size_t i = 0; i < std::size(kFields); ++i)
        labels.push_back({ kLabels[i], { kFields[i].left + 2, kFields[i].top - height - 1 }, false });
    return labels;
}

void CScenarioInfoDialog::OnInitDialog()
{
    m_scroll = 0;
    if (!m_backdrop)
        m_backdrop = std::make_unique<BitmapSurface>(m_services.assets, kPicture);
    ui::IDialogControls& controls = *Controls();
    // The client size is the picture's size when the picture loads, otherwise kDefaultSize.
    controls.SetClientSize(m_backdrop->IsLoaded() ? Size { m_backdrop->Width(), m_backdrop->Height() } : kDefaultSize);
    controls.Centre(true);
    Repaint();
}

bool CScenarioInfoDialog::OnSurfaceKey(const KeyEvent& event)
{
    if (event.kind != KeyKind::Down)
        return false;
    // Enter (either key) closes the page as a click does.
    if (event.key == kKeyReturn) {
        OnOk();
        return true;
    }
    if (event.key != kKeyPageUp && event.key != kKeyPageDown)
        return false;
    // Page Up stops at 0; Page Down has no upper bound here.
    m_scroll = event.key == kKeyPageUp ? std::max(0, m_scroll - kPageRows) : m_scroll + kPageRows;
    Repaint();
    return true;
}

void CScenarioInfoDialog::OnSurfaceMouse(int /*id*/, const MouseEvent& event)
{
    // Only a left press closes the page; other mouse events do nothing.
    if (event.kind == MouseKind::LeftDown)
        OnOk();
}

void CScenarioInfoDialog::Repaint()
{
    // The same size rule as OnInitDialog, so the surface matches the client area.
    const Size size
        = m_backdrop && m_backdrop->IsLoaded() ? Size { m_backdrop->Width(), m_backdrop->Height() } : kDefaultSize;
    m_picture = gfx::Surface(size.width, size.height, 0x000000);
    gfx::Canvas canvas(m_picture);
    if (m_backdrop && m_backdrop->IsLoaded())
        canvas.DrawSurface({ 0, 0 }, m_backdrop->Surface(), Rect::FromSize(size), false);
    canvas.SetTransparentText(true);
    canvas.SetTextColour(kLabelColour);
    for (const Piece& label : Labels()) {
        // Only the heading is centred, and it alone uses the heading font.
        canvas.SetFont(label.centred ? m_headingFont.get() : m_labelFont.get());
        canvas.SetTextAlign(label.centred ? gfx::HAlign::Centre : gfx::HAlign::Left, gfx::VAlign::Top);
        canvas.TextOut(label.at, label.text);
    }
    // Every piece from Layout shares m_font and white.
    canvas.SetFont(m_font.get());
    canvas.SetTextColour(0xFFFFFF);
    for (const Piece& piece : Layout()) {
        canvas.SetTextAlign(piece.centred ? gfx::HAlign::Centre : gfx::HAlign::Left, gfx::VAlign::Top);
        canvas.TextOut(piece.at, piece.text);
    }
    if (Controls())
        Controls()->ShowSurface(kArea, m_picture);
}
