#include "frame/StatusFrame.h"

#include "frame/ScenarioInfoDialog.h"

#include <array>
#include <limits>

using namespace platform::ui;

namespace {

const std::array<CommandTable<CStatusFrame>::Entry, 5> kEntries { {
    { 601, 601, &CStatusFrame::OnScenarioInfo },
    { 602, 602, &CStatusFrame::OnStrength },
    { 603, 603, &CStatusFrame::OnObjectives },
    { 604, 604, &CStatusFrame::OnAirSupport },
    { 605, 605, &CStatusFrame::OnVictory },
} };
const CommandTable<CStatusFrame> kCommands { kEntries };

// Description lines are at most this long, and at most this many are kept,
// so a hostile file cannot exhaust memory.
constexpr std::size_t kMaxLineLength = 4096;
constexpr std::size_t kMaxLines = 10000;

// One line up to '\n', cut at the longest line kept; false when the stream
// ended before a line break.
bool ReadTextLine(std::istream& in, std::string& line)
{
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (!in.good() || !buffer)
        return false;
    while (true) {
        const auto c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit | (line.empty() ? std::ios::failbit : std::ios::goodbit));
            return false;
        }
        if (c == '\n')
            return true;
        if (line.size() < kMaxLineLength)
            line.push_back(static_cast<char>(c));
    }
}

} // namespace

CStatusFrame::CStatusFrame(platform::Services& services, FrameResources resources)
    : CReinforceFrame(services, std::move(resources))
    , m_objectives(std::make_unique<CObjectivesDialog>(Game()))
{
    m_objectives->SetHexSelected([this](HexPos hex) { ScrollToObjective(hex); });
}

CStatusFrame::~CStatusFrame() = default;

bool CStatusFrame::OnCommand(int id) { return kCommands.Run(*this, id) || CReinforceFrame::OnCommand(id); }

bool CStatusFrame::OnUpdateCommand(CmdUI& ui)
{
    return kCommands.Update(*this, ui) || CReinforceFrame::OnUpdateCommand(ui);
}

void CStatusFrame::OnScenarioInfo(int /*id*/)
{
    // A campaign battle without the player's force has no page.
    if (IsCampaignGame() && CampaignForceId() == -1)
        return;
    CScenarioInfoDialog page(Services(), Game());
    page.SetTexts(m_scenarioTitle, m_scenarioSubtitle, m_description);
    Services().dialogs.RunModal(page);
}

void CStatusFrame::OnStrength(int /*id*/)
{
    CStrengthDialog dialog(Game());
    Services().dialogs.RunModal(dialog);
}

void CStatusFrame::OnObjectives(int /*id*/) { Services().dialogs.RunModal(*m_objectives); }

void CStatusFrame::OnAirSupport(int /*id*/)
{
    CAirSupportDialog dialog(Game());
    Services().dialogs.RunModal(dialog);
}

void CStatusFrame::OnVictory(int /*id*/)
{
    CVictoryDialog dialog(Game(), IsCampaignGame() && CampaignForceId() != -1);
    Services().dialogs.RunModal(dialog);
}

void CStatusFrame::ScrollToObjective(HexPos hex)
{
    if (Game().m_map.IsOnMap(hex.column, hex.row))
        ScrollToHex(hex.column, hex.row, false);
}

void CStatusFrame::ClearScenarioText()
{
    m_scenarioTitle.clear();
    m_scenarioSubtitle.clear();
    m_description.clear();
}

void CStatusFrame::ReadScenarioText(std::istream& in)
{
    ClearScenarioText();
    std::string rest;
    ReadTextLine(in, rest);
    ReadTextLine(in, m_scenarioTitle);
    ReadTextLine(in, m_scenarioSubtitle);
    std::string line;
    // A last line without its line break is not kept.
    while (m_description.size() < kMaxLines && ReadTextLine(in, line))
        m_description.push_back(line);
}

bool CStatusFrame::WriteScenarioText(std::ostream& out) const
{
    out << m_scenarioTitle << '\n' << m_scenarioSubtitle << '\n';
    for (const std::string& line : m_description)
        out << line << '\n';
    return static_cast<bool>(out);
}
