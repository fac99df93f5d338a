// The resources of `vl`: every dialog template parses with the ids its class
// uses, every menu command has a handler or is listed as waiting for its
// issue, and the key and string tables parse and name known commands.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <fstream>
#include <set>
#include <sstream>

#include "frame/AdvantageDialog.h"
#include "frame/ChooseDialog.h"
#include "frame/NewScenarioDialog.h"
#include "frame/RuleDialog.h"
#include "platform/testing/ScriptedDialogHost.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/window/Events.h"
#include "tests/frame/FrameFixture.h"

namespace {

namespace fs = std::filesystem;

// Menu commands whose handlers come with later issues: the order, turn,
// reinforcement, status, display, highlight, A/I and special-mode layers and
// the unit handbook. A command leaves this list when its handler lands.
const std::set<int> kWaiting {};

// Commands without a menu item that keys or tool-bar buttons give.
const std::set<int> kWithoutMenuItem { 202, 1500, 1501, 1502, 1503, 1504, 1505, 1506, 1511, 1601, 1701, 1702, 1703,
    1704, 1803, 1804, 1805, 1806, 1807, 1808, 1811, 1812, 1813 };

// One dialog template to check: the file stem under dialogs and the control ids its dialog class
// looks up. The template may hold more controls than these.
struct TemplateCase {
    const char* name;
    std::set<int> ids;
};

// Each TemplateCase becomes its own test, named by the lambda at the end of the instantiation. A
// failure therefore names the template directly.
class DialogTemplateIdsTest : public ::testing::TestWithParam<TemplateCase> { };

TEST_P(DialogTemplateIdsTest, ParsesWithItsClassIds)
{
    // The path is VL_RESOURCE_DIR/dialogs/<name>.xrc, so "RuleDialog" reads
    // dialogs/RuleDialog.xrc. The ASSERT stops the case when the file is absent, so the failure
    // names the file instead of reporting a parse error on empty text.
    std::ifstream in(fs::path(VL_RESOURCE_DIR) / "dialogs" / (std::string(GetParam().name) + ".xrc"));
    ASSERT_TRUE(in) << GetParam().name;
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    // Parse reports failure through the returned value and fills error with the reason. The ASSERT
    // keeps the checks below from dereferencing a failed result.
    const auto dialog = platform::ui::DialogTemplate::Parse(text.str(), error);
    ASSERT_TRUE(dialog) << error;
    // The name inside the template must equal the file stem, and the caption must be non-empty.
    // The Help-index test below matches dialogs by that caption.
    EXPECT_EQ(dialog->name, GetParam().name);
    EXPECT_FALSE(dialog->caption.empty());
    // Only presence is checked, id by id, so every missing id gets its own failure message.
    for (int id : GetParam().ids)
        EXPECT_TRUE(dialog->controls.count(id)) << GetParam().name << " lacks " << id;
}

// Googletest needs parameter names made of letters, digits and underscores. The file stems double
// as those names, so a new template's stem must keep to them.
INSTANTIATE_TEST_SUITE_P(Dialogs, DialogTemplateIdsTest,
    ::testing::Values(TemplateCase { "RuleDialog", { 1, 2, 9, 101, 102, 103, 109 } },
        TemplateCase { "ChooseDialog_AI", { 1, 9, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110 } },
        TemplateCase { "NewScenarioDialog_AI", { 1, 9, 101, 102, 103, 104, 106, 107 } },
        TemplateCase { "AdvantageDialog_AI", { 1, 2, 9, 101 } }, TemplateCase { "CommandDialog", { 1000 } },
        TemplateCase { "ResultsDialog", { 1000 } }, TemplateCase { "Dialog102", { 1, 9, 101, 102, 103, 104 } },
        TemplateCase { "Dialog12", { 1, 9, 101 } }, TemplateCase { "AirSupportDialog", { 1, 9, 101 } },
        TemplateCase { "VictoryDialog_AI", { 1, 9, 102, 103, 106, 107, 108, 109, 111, 112, 113, 114, 115, 116 } },
        TemplateCase { "ScheduleDialog", { 1, 9, 101 } }, TemplateCase { "ArrivedDialog", { 1, 2, 9, 101 } },
        TemplateCase { "ReleaseDialog", { 1, 2, 9, 101 } }, TemplateCase { "UnitListDialog", { 1, 101 } },
        TemplateCase { "TargetDialog", { 1, 2, 9, 901 } },
        TemplateCase { "DamageDialog", { 1, 2, 101, 102, 103, 104, 105, 106 } },
        TemplateCase { "Dialog16", { 1, 9, 101 } }, TemplateCase { "Dialog19", { 1, 2, 9, 101 } },
        TemplateCase { "JumpDialog", { 1000 } }, TemplateCase { "ExtInfoDialog", { 1000 } },
        TemplateCase { "RangeDialog", { 1000 } },
        TemplateCase { "OpFireDialog",
            [] {
                // OpFireDialog needs ids 1 and 2 plus every id from 101 to 136 inclusive: 36 ids,
                // 38 in all. A range can't be written in a brace list, so an immediately invoked
                // lambda builds the set.
                std::set<int> ids { 1, 2 };
                for (int id = 101; id <= 136; ++id)
                    ids.insert(id);
                return ids;
            }() }),
    [](const auto& info) { return std::string(info.param.name); });

// Every file in the dialogs folder must parse, including files no TemplateCase lists.
TEST(DialogTemplateFilesTest, EveryTemplateFileParses)
{
    int count = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(VL_RESOURCE_DIR) / "dialogs")) {
        // Unlike the parameterised test, an unopened file is not asserted here. It reaches Parse
        // as empty text.
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        EXPECT_TRUE(platform::ui::DialogTemplate::Parse(text.str(), error)) << entry.path() << ": " << error;
        ++count;
    }
    // Requiring at least four files keeps an empty or wrong folder from passing with zero
    // iterations.
    EXPECT_GE(count, 4);
}

// The fixture supplies frame, host, services, Create, StartDemo and DemoDataFolder to the tests
// below.
class MenuCommandsTest : public FrameFixture { };

TEST_F(MenuCommandsTest, EveryMenuCommandIsHandledOrWaiting)
{
    Create();
    const auto ids = frame->GetMenu()->AllIds();
    // AllIds is a list, so an id used by two items appears twice. Comparing its size with the size
    // of a set built from it catches that.
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size()) << "an id twice in the menus";
    for (int id : ids) {
        // A command counts as handled when QueryCommand reports it enabled. A handler that
        // disables its command in the freshly created state would read as unhandled.
        const bool handled = frame->QueryCommand(id).enabled;
        // kWaiting is empty, so each menu id takes the else branch and must be handled.
        if (kWaiting.count(id))
            EXPECT_FALSE(handled) << id << " is handled now: take it off the waiting list";
        else
            EXPECT_TRUE(handled) << id << " has no handler and is not listed as waiting";
    }
    // The reverse direction: a waiting id without a menu item would never be reached by the loop
    // above.
    for (int id : kWaiting)
        EXPECT_NE(frame->GetMenu()->FindItem(id), nullptr) << id << " waits but has no menu item";
}

TEST_F(MenuCommandsTest, MenusComeInTheirOrder)
{
    Create();
    std::vector<std::string> labels;
    for (const auto& menu : frame->GetMenu()->TopMenus())
        labels.push_back(menu.label);
    // The whole list of top-level labels is compared at once. An added, dropped or moved menu
    // fails with both lists printed.
    EXPECT_EQ(labels,
        (std::vector<std::string> { "&File", "&Turn", "&Units", "&Assault", "&Reinforcements", "&Status", "&Display",
            "&Highlight", "&A/I", "S&pecial", "&Options", "&Help" }));
    // FindItem returns a pointer that these lines dereference without a check. A missing id
    // crashes the test instead of failing it.
    EXPECT_EQ(frame->GetMenu()->FindItem(101)->label, "&New Battle...");
    EXPECT_EQ(frame->GetMenu()->FindItem(102)->label, "&Old Battle...");
    EXPECT_EQ(frame->GetMenu()->FindItem(1203)->label, "&High Details");
    EXPECT_EQ(frame->GetMenu()->FindItem(1204)->label, "&Extreme Details");
}

TEST_F(MenuCommandsTest, EveryKeyNamesAKnownCommand)
{
    Create();
    const auto& keys = frame->GetAccelerators()->Entries();
    EXPECT_GE(keys.size(), 50u);
    // A key may name a command with no menu item only when kWithoutMenuItem lists that command.
    for (const auto& entry : keys)
        EXPECT_TRUE(frame->GetMenu()->FindItem(entry.command) || kWithoutMenuItem.count(entry.command))
            << entry.command;
    // Keys the menus name in their texts.
    EXPECT_EQ(KeyEventFor(host.get(), 'N', true), 202);
    EXPECT_EQ(KeyEventFor(host.get(), platform::kKeyF1, false), 1401);
    EXPECT_EQ(KeyEventFor(host.get(), platform::kKeyPad0, false), 303);
}

// The items whose keys the player's manual names show them beside their
// texts: the Display overlays and views, the menu and title bars, the
// orders' keypad and editing keys, Turn > Next in either turn kind. Every
// item of a command with a key shows it once: beside its text, or in it
// ("&General Help (F1)", the three-phase "&Next (Ctrl-N)"), never both.
TEST_F(MenuCommandsTest, MenuItemsShowTheirKeysOnce)
{
    StartDemo();
    // A missing item yields "(no item)", so a wrong id fails the comparison with a readable value
    // instead of dereferencing null.
    const auto shownKey = [&](int id) {
        const platform::ui::MenuItem* item = frame->GetMenu()->FindItem(id);
        return item ? item->ShownKey() : std::string("(no item)");
    };
    // Ids 1401 and 1405 expect empty shown keys. Their key sits in the label text, as with
    // "&General Help (F1)".
    const std::pair<int, const char*> shown[] = { { 704, "O" }, { 706, "V" }, { 707, "H" }, { 708, "W" }, { 711, "C" },
        { 714, "T" }, { 715, "Z" }, { 716, "4" }, { 717, "1" }, { 720, "R" }, { 1102, "Ctrl+M" }, { 1101, "F11" },
        { 501, "S" }, { 311, "D" }, { 201, "Ctrl+N" }, { 303, "Keypad 0" }, { 309, "Keypad 5" }, { 1809, "Delete" },
        { 1810, "Page Down" }, { 1401, "" }, { 1405, "" } };
    for (const auto& [id, key] : shown)
        EXPECT_EQ(shownKey(id), key) << id;
    const auto expectEachKeyOnce = [&] {
        for (const int id : frame->GetMenu()->AllIds()) {
            // Items 201 and 202 share one key, so both look it up under 202. Whichever Next item
            // the Turn menu holds is checked against that key.
            const std::string key = frame->GetAccelerators()->KeyText(id == 201 || id == 202 ? 202 : id);
            if (key.empty())
                continue;
            // The label is normalised to the key table's spelling: '&' is dropped and '-' becomes
            // '+'. For example, "&Next (Ctrl-N)" becomes "Next (Ctrl+N)", which contains
            // "(Ctrl+N)".
            std::string label;
            for (const char c : frame->GetMenu()->FindItem(id)->label)
                if (c != '&')
                    label.push_back(c == '-' ? '+' : c);
            // Worked case: key "F1" and label "General Help (F1)" give inLabel 1. An empty shown
            // key gives beside 0, and the sum is 1.
            const int inLabel = label.find("(" + key + ")") != std::string::npos ? 1 : 0;
            const int beside = shownKey(id).empty() ? 0 : 1;
            // A sum of 0 means the key is shown nowhere; a sum of 2 means it is shown twice.
            EXPECT_EQ(inLabel + beside, 1) << id << " " << label << ": " << key;
        }
    };
    expectEachKeyOnce();
    // Setting the 0x80 bit and rebuilding the Turn menu makes item 202 appear with its key in the
    // label and none beside it. The once-per-key rule is then rerun on that menu.
    frame->Game().m_options |= 0x80;
    frame->UpdateTurnMenu();
    EXPECT_EQ(frame->GetMenu()->FindItem(202)->label, "&Next (Ctrl-N)");
    EXPECT_EQ(shownKey(202), "");
    expectEachKeyOnce();
    // Clearing the bit and rebuilding brings back item 201, whose key is shown beside its text.
    frame->Game().m_options &= ~0x80;
    frame->UpdateTurnMenu();
    EXPECT_EQ(shownKey(201), "Ctrl+N");
}

TEST_F(MenuCommandsTest, StringTableGivesTheToolTipsOfTheButtons)
{
    Create();
    // strings answers two lookups per command id: ToolTip for tool-bar buttons and Prompt for the
    // status bar.
    const auto& strings = frame->Resources().strings;
    for (const auto& [id, tip] : std::vector<std::pair<int, const char*>> { { 1601, "Move/Fire Mode" },
             { 310, "Artillery Dialog" }, { 303, "Load/Unload" }, { 304, "Digging-In" }, { 305, "Double Time" },
             { 307, "Save AP's for Firing" }, { 308, "Save AP's for Unloading" }, { 403, "Resolve Assault" },
             { 309, "Air Attack" }, { 906, "Activate A/I" }, { 1500, "Zoom-In" }, { 702, "Toggle Bases" },
             { 710, "Jump Map" }, { 706, "Visible Hexes" }, { 807, "Highlight Organization" }, { 1503, "Next Unit" },
             { 810, "Highlight Headquarters" }, { 715, "Display Range" }, { 502, "Show Arrived" },
             { 312, "Remove Units" }, { 707, "Reachable Hexes" }, { 201, "Next Turn" } })
        EXPECT_EQ(strings.ToolTip(id), tip) << id;
    // 202 is checked here through its prompt, not a tool tip.
    EXPECT_EQ(strings.Prompt(202), "Advance to next phase");
}

// The status bar's prompt of the highlight, stack and undo commands, of
// Rotate Map and of Auto Scroll.
TEST_F(MenuCommandsTest, StringTableGivesThePromptsOfTheMenuCommands)
{
    Create();
    const auto& strings = frame->Resources().strings;
    for (const auto& [id, prompt] : std::vector<std::pair<int, const char*>> {
             { 301, "Move selected units to top of stack" }, { 309, "Initiate air attack against current hex" },
             { 313, "Undo last move" }, { 720, "Display map from opposite side" }, { 801, "Highlight spotted units" },
             { 802, "Highlight units that have fired or fought" }, { 803, "Highlight units that have moved" },
             { 804, "Highlight disrupted units" }, { 805, "Highlight units or HQs Low or Out-Of-Ammo" },
             { 806, "Highlight indirect fire units" }, { 807, "Highlight units based on organization" },
             { 808, "Highlight mine-clearing units" }, { 809, "Highlight leaders" }, { 810, "Highlight headquarters" },
             { 811, "Highlight fixed units" }, { 812, "Highlight anti-aircraft units" },
             { 1108, "Toggle auto map scroll mode" } })
        EXPECT_EQ(strings.Prompt(id), prompt) << id;
}

// ---- the help books ----

// The index keywords of a book (".hhk") with the pages they open.
std::map<std::string, std::string> BookIndex(const fs::path& file)
{
    // A file that can't be opened leaves text empty, so the function returns an empty map rather
    // than failing. Callers detect a missing book through index.empty().
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // A match needs the Name param directly followed by the Local param, with this exact spacing.
    // The Local capture stops at '#', so "page.htm#top" yields "page.htm".
    const std::regex item(R"re(<param name="Name" value="([^"]*)"><param name="Local" value="([^"#]*))re");
    std::map<std::string, std::string> index;
    const std::string all = text.str();
    for (auto it = std::sregex_iterator(all.begin(), all.end(), item); it != std::sregex_iterator(); ++it)
        index[(*it)[1]] = (*it)[2];
    return index;
}

// Every book of the built data: its project names its contents, index and
// pages, and every page the index names is there.
TEST(HelpBooksTest, EveryBookParses)
{
    const fs::path folder = DemoDataFolder() / "resources" / "help";
    for (const char* book : { "vl", "pdata", "pltndata", "wpndata" }) {
        SCOPED_TRACE(book);
        std::ifstream in(folder / (std::string(book) + ".hhp"));
        ASSERT_TRUE(in);
        std::stringstream text;
        text << in.rdbuf();
        const std::string name(book);
        // The project file must reference the index and contents files by the book's own name,
        // e.g. "Index file=vl.hhk".
        EXPECT_NE(text.str().find(std::string("Index file=").append(name).append(".hhk")), std::string::npos);
        EXPECT_NE(text.str().find(std::string("Contents file=").append(name).append(".hhc")), std::string::npos);
        const auto index = BookIndex(folder / (std::string(book) + ".hhk"));
        EXPECT_FALSE(index.empty());
        for (const auto& [name, page] : index)
            EXPECT_TRUE(fs::exists(folder / page)) << name << " opens " << page;
        // The contents file uses the same param pairs, so BookIndex also confirms it lists at
        // least one entry.
        EXPECT_FALSE(BookIndex(folder / (std::string(book) + ".hhc")).empty());
    }
}

TEST(HelpBooksTest, EveryHelpButtonsCaptionIsInTheIndex)
{
    // This test reads vl.hhk from the help folder beside VL_RESOURCE_DIR, not from the demo data
    // read by the other help tests.
    const auto index = BookIndex(fs::path(VL_RESOURCE_DIR).parent_path() / "help" / "vl.hhk");
    int withHelp = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(VL_RESOURCE_DIR) / "dialogs")) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        const auto dialog = platform::ui::DialogTemplate::Parse(text.str(), error);
        ASSERT_TRUE(dialog) << error;
        // Only dialogs with a kEndHelp control count. Their caption is the keyword their Help
        // button asks for, as the last test's helpShown shows.
        if (!dialog->controls.count(platform::ui::kEndHelp))
            continue;
        ++withHelp;
        EXPECT_TRUE(index.count(dialog->caption)) << dialog->name << ": \"" << dialog->caption << "\"";
    }
    // At least ten dialogs with Help buttons are required, so a broken control lookup can't pass
    // with none.
    EXPECT_GE(withHelp, 10);
}

TEST(HelpBooksTest, DataBooksListEveryDemoTypeAndWeapon)
{
    const fs::path folder = DemoDataFolder() / "resources" / "help";
    const auto units = BookIndex(folder / "pltndata.hhk");
    const auto weapons = BookIndex(folder / "wpndata.hhk");
    int types = 0;
    for (const char* file : { "platoon01.obx.txt", "platoon09.obx.txt", "platoon10.obx.txt" }) {
        // The data files sit two levels above VL_TEST_FIXTURES, in data.
        std::ifstream in(fs::path(VL_TEST_FIXTURES).parent_path().parent_path() / "data" / file);
        ASSERT_TRUE(in) << file;
        std::string line;
        while (std::getline(in, line)) {
            // Only lines starting with 'P' define types; all other lines are skipped.
            if (line.empty() || line[0] != 'P')
                continue;
            char id[16];
            // atoi reads the digits after 'P' and stops at the first non-digit. The number is then
            // zero-padded to five places, so a line starting "P42," gives "P00042".
            std::snprintf(id, sizeof id, "P%05d", std::atoi(line.c_str() + 1));
            EXPECT_TRUE(units.count(id)) << id;
            ++types;
        }
    }
    // Exactly 72 type lines across the three files; a type added or lost in the data changes this
    // count.
    EXPECT_EQ(types, 72);
    std::ifstream in(fs::path(VL_TEST_FIXTURES).parent_path().parent_path() / "data" / "weapon.pdx.txt");
    std::string line;
    int listed = 0;
    while (std::getline(in, line))
        if (!line.empty() && line[0] == 'W') {
            char id[16];
            // Weapon ids are not padded: a line starting "W1101" gives "W1101".
            std::snprintf(id, sizeof id, "W%d", std::atoi(line.c_str() + 1));
            EXPECT_TRUE(weapons.count(id)) << id;
            ++listed;
        }
    EXPECT_GT(listed, 20);
    // Each weapon under its type's name; a range of smoke only reads so.
    std::ifstream page(folder / "wpndata.html");
    std::stringstream html;
    html << page.rdbuf();
    // These look for the weapon id and type name together inside link text.
    EXPECT_NE(html.str().find(">W10200 Rifle Platoon (United States)</a>"), std::string::npos);
    EXPECT_NE(html.str().find(">W1101 8cm Mortar Platoon"), std::string::npos);
    // No table cell may read -1, and at least one cell must read Smoke.
    EXPECT_EQ(html.str().find(">-1<"), std::string::npos);
    EXPECT_NE(html.str().find(">Smoke<"), std::string::npos);
}

// F1 to F5 through the key table, and the Help buttons of the display
// dialogs, ask for their books and captions.
TEST_F(MenuCommandsTest, HelpKeysAndButtonsAskForTheirPages)
{
    StartDemo();
    // Five keys are pressed but four requests are expected. The order of the expected list is the
    // order of the presses.
    for (int key : { platform::kKeyF1, platform::kKeyF2, platform::kKeyF3, platform::kKeyF4, platform::kKeyF5 })
        KeyEventFor(host.get(), key, false);
    EXPECT_EQ(services.help.requests, (std::vector<std::string> { "vl", "pdata", "pltndata", "wpndata" }))
        << "F2 with nothing selected opens nothing";
    // Each of the two dialogs is scripted to click Help and then end with OK, so opening it needs
    // no input.
    for (const char* name : { "Dialog16", "Dialog19" })
        services.dialogs.Script(name, [](platform::ui::Dialog&, platform::testing::ScriptedDialogHost::Controls& c) {
            c.Click(platform::ui::kEndHelp);
            return platform::ui::kEndOk;
        });
    // Commands 705 and 709 are expected to open Dialog16 and Dialog19, in that order.
    frame->OnCommand(705);
    frame->OnCommand(709);
    // helpShown records the captions Help was asked for, in order, one per dialog opened.
    EXPECT_EQ(services.dialogs.helpShown, (std::vector<std::string> { "Location Dialog", "Organization Dialog" }));
}

} // namespace
