// The replacement dialog on the scripted dialog host: its controls, rows and
// labels, a selection change, the up arrow adding a replacement with morale
// blended and its row rewritten and reselected, the down arrow doing
// nothing, the maximum strength and the points running out; without rows it
// closes at once. Through the chooser the screens hand to a set-up. In a
// long list scrolled down, the up arrow changes the selected row alone,
// where it stands.
#include <memory>
#include <string>
#include <vector>

#include "CampaignPlaySupport.h"

using Window = ReplacementDialogWindow;
using Controls = platform::testing::ScriptedDialogHost::Controls;

namespace {

std::unique_ptr<UnitRecord> Platoon(
    std::int32_t number, const std::string& leader, std::int32_t strength, std::int32_t full, std::int32_t morale)
{
    auto unit = std::make_unique<UnitRecord>();
    unit->m_id = "P1010101";
    unit->m_number = number;
    unit->m_leader = leader + "  ";
    unit->m_strength = strength;
    unit->m_fullStrength = full;
    unit->m_morale = morale;
    return unit;
}

// A company in the battle (role 2): the commander's own unit (role 1, whose
// following siblings are written back), then three platoons, two of them
// under strength.
std::unique_ptr<UnitRecord> Company()
{
    auto company = std::make_unique<UnitRecord>();
    company->m_id = "C1000001";
    company->m_number = 10;
    company->m_role = 2;
    auto first = Platoon(11, "Lt. Ames", 2, 4, 6);
    auto second = Platoon(12, "Lt. Baker", 4, 4, 5);
    second->m_nextSibling = Platoon(13, "Lt. Cole", 1, 3, 8);
    first->m_nextSibling = std::move(second);
    auto commander = Platoon(14, "Capt. Hale", 4, 4, 7);
    commander->m_id = "P1040101";
    commander->m_role = 1;
    commander->m_nextSibling = std::move(first);
    company->m_firstChild = std::move(commander);
    return company;
}

std::vector<std::string> Labels(const Controls& c)
{
    return { c.GetText(Window::kStrengthLabel), c.GetText(Window::kMoraleLabel), c.GetText(Window::kPointsLabel) };
}

} // namespace

TEST_F(CampaignPlayTest, TheReplacementDialogAddsToTheSelectedPlatoonUntilFullOrOutOfPoints)
{
    OpenCampaignScreens();
    auto force = Company();
    PlatoonRoster roster(force.get(), RosterMode::kReplacements);
    bool scripted = false;
    services.dialogs.Script("Dialog140", [&](platform::ui::Dialog&, Controls& c) {
        scripted = true;
        for (const int id : { Window::kPlatoonList, Window::kStrengthLabel, Window::kMoraleLabel, Window::kPointsLabel,
                 Window::kStepper, 1 })
            EXPECT_TRUE(c.HasControl(id)) << id;
        // The rows in roster order (each platoon is put at the head).
        const std::vector<std::string> rows { "Lt. Cole Strength-1 Max Strength-3 Morale-8",
            "Lt. Ames Strength-2 Max Strength-4 Morale-6" };
        EXPECT_EQ(c.Find(Window::kPlatoonList)->items, rows);
        EXPECT_EQ(c.GetListSelection(Window::kPlatoonList), 0);
        EXPECT_EQ(Labels(c),
            (std::vector<std::string> { "Platoon Strength: 1", "Platoon Morale: 8", "Total Replacement Points: 3" }));
        // The second row selected: its labels.
        c.SelectListItem(Window::kPlatoonList, 1);
        EXPECT_EQ(c.GetText(Window::kStrengthLabel), "Platoon Strength: 2");
        // The down arrow does nothing; the up arrow adds one: strength 3,
        // morale (2 x 6 + 1 x 4) / 3 = 5.
        c.Step(Window::kStepper, platform::ScrollCode::LineDown);
        EXPECT_EQ(c.GetText(Window::kPointsLabel), "Total Replacement Points: 3");
        c.Step(Window::kStepper, platform::ScrollCode::LineUp);
        EXPECT_EQ(c.ListText(Window::kPlatoonList, 1), "Lt. Ames Strength-3 Max Strength-4 Morale-5");
        EXPECT_EQ(c.GetListSelection(Window::kPlatoonList), 1);
        EXPECT_EQ(Labels(c),
            (std::vector<std::string> { "Platoon Strength: 3", "Platoon Morale: 5", "Total Replacement Points: 2" }));
        // Up to the maximum: 4, morale (2 x 6 + 2 x 4) / 4 = 5; then no more.
        c.Step(Window::kStepper, platform::ScrollCode::LineUp);
        c.Step(Window::kStepper, platform::ScrollCode::LineUp);
        EXPECT_EQ(Labels(c),
            (std::vector<std::string> { "Platoon Strength: 4", "Platoon Morale: 5", "Total Replacement Points: 1" }));
        // The last point to the first row, then the points have run out.
        c.SelectListItem(Window::kPlatoonList, 0);
        c.Step(Window::kStepper, platform::ScrollCode::LineUp);
        c.Step(Window::kStepper, platform::ScrollCode::LineUp);
        EXPECT_EQ(c.ListText(Window::kPlatoonList, 0), "Lt. Cole Strength-2 Max Strength-3 Morale-6");
        EXPECT_EQ(Labels(c),
            (std::vector<std::string> { "Platoon Strength: 2", "Platoon Morale: 6", "Total Replacement Points: 0" }));
        c.Click(1);
        return 0;
    });
    EXPECT_EQ(RunReplacementDialog(roster, 3, MakeReplacementChooser(*shell)), 0);
    EXPECT_TRUE(scripted);
    EXPECT_TRUE(services.dialogs.failures.empty()) << services.dialogs.failures.front();
    EXPECT_EQ(services.dialogs.shown, (std::vector<std::string> { "Dialog140" }));
    // Written back into the force.
    const UnitRecord* ames = FindUnitByNumber(force.get(), 11);
    EXPECT_EQ(ames->m_strength, 4);
    EXPECT_EQ(ames->m_morale, 5);
    EXPECT_EQ(FindUnitByNumber(force.get(), 13)->m_strength, 2);
}

// A company of 16 platoons, the list scrolled down and a platoon selected:
// each press of the up arrow changes that platoon's row alone, where it
// stands, and leaves it selected and the list where it was scrolled to.
TEST_F(CampaignPlayTest, TheUpArrowChangesTheSelectedRowWhereItStands)
{
    OpenCampaignScreens();
    auto company = std::make_unique<UnitRecord>();
    company->m_id = "C1000001";
    company->m_role = 2;
    std::unique_ptr<UnitRecord>* link = &company->m_firstChild;
    for (int i = 0; i < 16; ++i) {
        *link = Platoon(100 + i, "Lt. Platoon " + std::to_string(i + 1), 1, 4, 6);
        link = &(*link)->m_nextSibling;
    }
    PlatoonRoster roster(company.get(), RosterMode::kReplacements);
    services.dialogs.Script("Dialog140", [&](platform::ui::Dialog&, Controls& c) {
        c.ScrollList(Window::kPlatoonList, 6);
        c.SelectListItem(Window::kPlatoonList, 9);
        std::vector<std::string> rows = c.Find(Window::kPlatoonList)->items;
        EXPECT_EQ(rows.size(), 16u);
        if (rows.size() != 16u)
            return 0;
        // The rows hold the platoons last first: row 9 is the seventh.
        EXPECT_EQ(rows[9], "Lt. Platoon 7 Strength-1 Max Strength-4 Morale-6");
        for (const char* row :
            { "Lt. Platoon 7 Strength-2 Max Strength-4 Morale-5", "Lt. Platoon 7 Strength-3 Max Strength-4 Morale-4",
                "Lt. Platoon 7 Strength-4 Max Strength-4 Morale-4" }) {
            SCOPED_TRACE(row);
            c.Step(Window::kStepper, platform::ScrollCode::LineUp);
            rows[9] = row;
            EXPECT_EQ(c.Find(Window::kPlatoonList)->items, rows);
            EXPECT_EQ(c.GetListSelection(Window::kPlatoonList), 9);
            EXPECT_EQ(c.Find(Window::kPlatoonList)->top, 6) << "the list scrolled";
        }
        EXPECT_EQ(Labels(c),
            (std::vector<std::string> { "Platoon Strength: 4", "Platoon Morale: 4", "Total Replacement Points: 7" }));
        c.Click(1);
        return 0;
    });
    EXPECT_EQ(RunReplacementDialog(roster, 10, MakeReplacementChooser(*shell)), 7);
    EXPECT_TRUE(services.dialogs.failures.empty()) << services.dialogs.failures.front();
    for (const UnitRecord* unit = company->m_firstChild.get(); unit; unit = unit->m_nextSibling.get())
        EXPECT_EQ(unit->m_strength, unit->m_number == 106 ? 4 : 1) << unit->m_leader;
}

TEST_F(CampaignPlayTest, WithoutAPlatoonBelowStrengthTheDialogIsNotShown)
{
    OpenCampaignScreens();
    auto force = Company();
    for (UnitRecord* p = force->m_firstChild.get(); p; p = p->m_nextSibling.get())
        p->m_strength = p->m_fullStrength;
    PlatoonRoster roster(force.get(), RosterMode::kAllUnits);
    EXPECT_EQ(RunReplacementDialog(roster, 5, MakeReplacementChooser(*shell)), 5);
    EXPECT_TRUE(services.dialogs.shown.empty());

    // The window itself ends at once when it has no rows.
    ReplacementSession session(roster, 5);
    ReplacementDialogWindow window(session);
    services.dialogs.Script("Dialog140", [](platform::ui::Dialog& dialog, Controls&) {
        EXPECT_NE(dialog.EndCode(), 0);
        return 0;
    });
    EXPECT_EQ(services.dialogs.RunModal(window), platform::ui::kEndOk);
}
