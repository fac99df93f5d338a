#include "frame/StatusDialogs.h"

#include "model/Geometry.h"
#include "rules/CampaignOutcome.h"

using namespace platform::ui;

namespace {

std::string Number(int value) { return std::to_string(value); }

} // namespace

// ---- strength ----

CStrengthDialog::Lines CStrengthDialog::Describe() const
{
    Lines lines;
    std::vector<int> counts;
    std::vector<int> disrupted;
    // Both tallies are indexed by type position and may be shorter than the type list; missing
    // entries count as 0.
    m_game.TallyUnitsByType(counts, disrupted);
    const PlatoonTypeList& types = m_game.m_platoonTypes;
    for (int i = 0; i < types.Count(); ++i) {
        const PlatoonType* type = types.GetAt(i);
        // Any side other than 1 counts as side 0.
        const int side = type->GetSide() == 1 ? 1 : 0;
        const std::string value = " [" + Number(type->m_unitValue) + "VP] " + type->m_name.str();
        const std::size_t at = static_cast<std::size_t>(i);
        const int count = at < counts.size() ? counts[at] : 0;
        // Strength lines depend on the side's hiding; the loss lines below do not. A count of 5
        // with 2 disrupted and a value of 3 gives "5 (2) [3VP] " before the type name.
        if (count > 0 && !m_game.IsSideInfoHidden(side)) {
            std::string line = Number(count);
            const int reduced = at < disrupted.size() ? disrupted[at] : 0;
            if (reduced != 0)
                line += " (" + Number(reduced) + ")";
            lines.strength[side].push_back(line + value);
        }
        const int lost = at < m_game.m_losses.size() ? m_game.m_losses[at] : 0;
        if (lost > 0)
            lines.losses[side].push_back(Number(lost) + value);
    }
    return lines;
}

void CStrengthDialog::OnInitDialog()
{
    IDialogControls& controls = *Controls();
    const Lines lines = Describe();
    for (int side = 0; side < 2; ++side) {
        // Cleared first so that a second showing does not add the lines again.
        controls.ListClear(kStrength[side]);
        controls.ListClear(kLosses[side]);
        for (const std::string& line : lines.strength[side])
            controls.ListAdd(kStrength[side], line);
        for (const std::string& line : lines.losses[side])
            controls.ListAdd(kLosses[side], line);
    }
    controls.Centre(true);
}

// ---- objectives ----

std::vector<CObjectivesDialog::Line> CObjectivesDialog::Describe() const
{
    std::vector<Line> lines;
    const auto& cells = m_game.m_objectives;
    // Lines come column by column, with each column's rows in order.
    for (int x = 0; x < cells.Width(); ++x) {
        for (int y = 0; y < cells.Height(); ++y) {
            const ObjectiveCell& cell = cells.At(x, y);
            if (cell.value == 0)
                continue;
            std::string value;
            if (cell.value > 0) {
                value = Number(cell.value);
            } else {
                // A penalty: its points are hidden with the holder's side.
                const int side = cell.nation < 0 ? -1 : DefaultSideOfNation(cell.nation);
                // The penalty is stored as minus one more than its points, so -4 shows as "3 X"; a
                // cell without a nation is never hidden.
                value = side >= 0 && m_game.IsSideInfoHidden(side) ? "??" : Number(-cell.value - 1);
                value += " X";
            }
            lines.push_back({ { x, y },
                std::string(NationAdjective(cell.nation)) + "\t(" + Number(x) + ", " + Number(y)
                    + ") \tvalue = " + value });
        }
    }
    return lines;
}

void CObjectivesDialog::OnInitDialog()
{
    IDialogControls& controls = *Controls();
    controls.ListClear(kList);
    // Kept so that a selection's index finds its hex.
    m_lines = Describe();
    for (const Line& line : m_lines)
        controls.ListAdd(kList, line.text);
}

void CObjectivesDialog::OnListNotice(int id, ListNotice notice)
{
    if (id != kList || notice != ListNotice::SelectionChanged)
        return;
    const int index = Controls()->GetListSelection(kList);
    // An index outside the lines, such as a negative one, changes nothing.
    if (index < 0 || index >= static_cast<int>(m_lines.size()))
        return;
    // Kept for SelectedHex after the callback runs.
    m_hex = m_lines[static_cast<std::size_t>(index)].hex;
    if (m_selected)
        m_selected(m_hex);
}

// ---- air support ----

std::vector<std::string> CAirSupportDialog::Describe() const
{
    std::vector<std::string> names;
    // The side to move as the map reports it; any side other than 1 counts as 0, and a hidden side
    // lists nothing.
    const int side = m_game.m_map.GetSide() == 1 ? 1 : 0;
    if (m_game.IsSideInfoHidden(side))
        return names;
    // Null pool entries and aircraft of the other side are skipped.
    for (const PlatoonType* type : m_game.m_aircraftPool)
        if (type && type->GetSide() == side)
            names.push_back(type->m_name.str());
    return names;
}

void CAirSupportDialog::OnInitDialog()
{
    IDialogControls& controls = *Controls();
    controls.ListClear(kList);
    for (const std::string& name : Describe())
        controls.ListAdd(kList, name);
    controls.Centre(true);
}

// ---- victory ----

std::vector<std::pair<int, std::string>> CVictoryDialog::Describe() const
{
    int lost[2] = { 0, 0 };
    int points[2] = { 0, 0 };
    m_game.TallySideLosses(lost, points);
    const int first = m_game.m_firstSide == 1 ? 1 : 0;
    const int held = m_game.SumHeldObjectiveValue();
    const int total = VictoryScore(m_game);
    const int* t = m_game.m_thresholds;
    const std::string name = SideName(first);
    static const char* const kLevelNames[]
        = { " Major Defeat", " Minor Defeat", "", " Minor Victory", " Major Victory" };
    // level + 2 indexes the five names, so VictoryLevel must give a value from -2 to 2; level 1
    // gives the side's name followed by " Minor Victory".
    const int level = VictoryLevel(total, t);
    std::string outcome;
    // A campaign battle shows no level.
    if (m_campaign)
        outcome = "Campaign Game";
    else if (level == 0)
        outcome = "Draw";
    else
        outcome = name + kLevelNames[level + 2];
    // Pairs of control id and text; OnInitDialog sets the text of each control.
    return { { 102, Number(lost[0]) }, { 103, Number(lost[1]) }, { 106, Number(points[0]) }, { 107, Number(points[1]) },
        { 108, name }, { 109, Number(held) }, { 111, Number(t[0]) }, { 112, Number(t[1]) }, { 113, Number(t[2]) },
        { 114, Number(t[3]) }, { 115, Number(total) }, { 116, outcome } };
}

void CVictoryDialog::OnInitDialog()
{
    IDialogControls& controls = *Controls();
    for (const auto& [id, text] : Describe())
        controls.SetText(id, text);
    controls.Centre(true);
}
