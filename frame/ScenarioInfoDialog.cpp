#include "frame/ScenarioInfoDialog.h"

#include "mapview/BitmapSurface.h"
#include "mapview/graphics/FontObjects.h"
#include "platform/gfx/Canvas.h"

using namespace platform;

namespace {

constexpr const char* kSurfaceNames[4] = { "Dry", "Soft", "Mud", "Snow" };
constexpr Size kDefaultSize { 436, 360 };

} // namespace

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

std::vector<CScenarioInfoDialog::Piece> CScenarioInfoDialog::Layout() const
{
    const int surface = std::clamp(m_game.m_terrain.surface, 0, 3);
    const bool dry = m_game.m_map.GetRegion() == 2;
    const bool winter = surface == TerrainConditions::kSnow;
    const int visibility = m_game.m_visibility;
    std::vector<Piece> pieces {
        { m_game.GetBattleTitle().str(), { 108, 122 } },
        { m_subtitle, { 108, 173 } },
        { std::to_string(m_game.GetTurnCount()), { 108, 224 } },
        { WeatherName(visibility, dry, winter), { 108, 275 } },
        { kSurfaceNames[surface], { 59, 328 } },
        { m_game.m_night ? "Night (" + std::to_string(visibility) + ")" : std::to_string(visibility), { 161, 328 } },
    };
    // The description runs on word by word; rows before the scroll position
    // take no room, and nothing is drawn past the box's bottom.
    const auto width = [&](const std::string& text) { return m_font ? m_font->Extent(text).width : 0; };
    int x = kBoxLeft;
    int y = kBoxTop;
    int row = 0;
    for (const std::string& line : m_lines) {
        std::size_t start = 0;
        while (start < line.size() && y <= kBoxBottom) {
            const std::size_t blank = line.find(' ', start);
            const std::size_t end = blank == std::string::npos ? line.size() : blank + 1;
            const std::string word = line.substr(start, end - start);
            start = end;
            const int w = width(word);
            if (x + w > kBoxRight && x > kBoxLeft) {
                if (row >= m_scroll)
                    y += kRowHeight;
                ++row;
                x = kBoxLeft;
                if (y > kBoxBottom)
                    break;
            }
            if (row >= m_scroll)
                pieces.push_back({ word, { x, y }, false });
            x += w;
        }
        if (y > kBoxBottom)
            break;
        // Lines run on: a blank, not a new row.
        x += width(" ");
    }
    pieces.push_back({ m_title, { 228, 328 }, false });
    return pieces;
}

void CScenarioInfoDialog::OnInitDialog()
{
    m_scroll = 0;
    if (!m_backdrop)
        m_backdrop = std::make_unique<BitmapSurface>(m_services.assets, kPicture);
    ui::IDialogControls& controls = *Controls();
    controls.SetClientSize(m_backdrop->IsLoaded() ? Size { m_backdrop->Width(), m_backdrop->Height() } : kDefaultSize);
    controls.Centre(true);
    Repaint();
}

bool CScenarioInfoDialog::OnSurfaceKey(const KeyEvent& event)
{
    if (event.kind != KeyKind::Down || (event.key != kKeyPageUp && event.key != kKeyPageDown))
        return false;
    m_scroll = event.key == kKeyPageUp ? std::max(0, m_scroll - kPageRows) : m_scroll + kPageRows;
    Repaint();
    return true;
}

void CScenarioInfoDialog::OnSurfaceMouse(int /*id*/, const MouseEvent& event)
{
    if (event.kind == MouseKind::LeftDown)
        OnOk();
}

void CScenarioInfoDialog::Repaint()
{
    const Size size
        = m_backdrop && m_backdrop->IsLoaded() ? Size { m_backdrop->Width(), m_backdrop->Height() } : kDefaultSize;
    m_picture = gfx::Surface(size.width, size.height, 0x000000);
    gfx::Canvas canvas(m_picture);
    if (m_backdrop && m_backdrop->IsLoaded())
        canvas.DrawSurface({ 0, 0 }, m_backdrop->Surface(), Rect::FromSize(size), false);
    canvas.SetFont(m_font.get());
    canvas.SetTransparentText(true);
    canvas.SetTextColour(0xFFFFFF);
    for (const Piece& piece : Layout()) {
        canvas.SetTextAlign(piece.centred ? gfx::HAlign::Centre : gfx::HAlign::Left, gfx::VAlign::Top);
        canvas.TextOut(piece.at, piece.text);
    }
    if (Controls())
        Controls()->ShowSurface(kArea, m_picture);
}
