// The headless dialog host plays what a user does with lists, painted areas,
// keys and timers, and places the dialog on its screen as the logic asks.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/ScriptedDialogHost.h"
#include "tests/TempDir.h"

using namespace platform;
using platform::testing::ScriptedDialogHost;

namespace {

// The Probe dialog's layout, which the fixture writes to its temporary template folder. Its
// controls are named by the numbers the tests address: 101 is the list, 102 the tree and 1000 the
// painted panel.
constexpr const char* kTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxDialog" name="Probe">
    <title>Probe Dialog</title>
    <object class="wxListBox" name="101"/>
    <object class="wxTreeCtrl" name="102"/>
    <object class="wxPanel" name="1000"/>
    <object class="wxButton" name="wxID_OK"><label>OK</label></object>
  </object>
</resource>
)";

// When it opens, this logic fills list 101, sizes and centres the dialog, starts timer 0 and
// paints panel 1000. After that it records every list notice, mouse kind, key and timer tick it
// receives, so each test can check them once RunModal has returned.
class ProbeDialog : public ui::Dialog {
public:
    ProbeDialog()
        : Dialog("Probe")
    {
    }
    void OnInitDialog() override
    {
        ui::IDialogControls& controls = *Controls();
        controls.ListAdd(101, "NATO\t(1, 2)\tvalue = 5");
        controls.ListAdd(101, "Soviet\t(10, 12)\tvalue = 2 X");
        // With a 200 by 100 client area centred on a 1000 by 800 screen, the dialog's rectangle
        // becomes (400, 350, 600, 450): (1000 - 200) / 2 = 400 and (800 - 100) / 2 = 350.
        controls.SetClientSize({ 200, 100 });
        controls.Centre(false);
        // Timer 0 is given 500 ms, which the host reports back through TimerMs(0).
        controls.StartTimer(0, 500);
        gfx::Surface picture(200, 100, 0x123456);
        controls.ShowSurface(1000, picture);
    }
    void OnListNotice(int id, ui::ListNotice notice) override
    {
        // The selection is read when the notice arrives, so a double click on entry 1 is recorded
        // with selection 1.
        notices.push_back({ id, notice, Controls()->GetListSelection(id) });
        // A double click ends the dialog as OK. This is why the first test's RunModal gives kEndOk
        // even though its script returns 0.
        if (notice == ui::ListNotice::DoubleClick)
            OnOk();
    }
    void OnSurfaceMouse(int, const MouseEvent& event) override { mice.push_back(event.kind); }
    // Only PageDown is taken. Any other key, Escape among them, is left to the host, which ends
    // the dialog on Escape.
    bool OnSurfaceKey(const KeyEvent& event) override
    {
        keys.push_back(event.key);
        return event.key == kKeyPageDown;
    }
    // The timer is stopped on its first tick, so firing it a second time reports false.
    void OnTimer(int id) override
    {
        timers.push_back(id);
        Controls()->StopTimer(id);
    }

    struct Notice {
        int id;
        ui::ListNotice notice;
        int selection;
    };
    std::vector<Notice> notices;
    std::vector<MouseKind> mice;
    std::vector<int> keys;
    std::vector<int> timers;
};

// Members are built in order: the folder first, then the host, then the dialog. The constructor
// body writes Probe.xrc into the folder before the host is pointed at it.
class ScriptedDialogTest : public ::testing::Test {
protected:
    ScriptedDialogTest()
    {
        std::ofstream(dir.Path() / "Probe.xrc") << kTemplate;
        host.SetTemplateFolder(dir.Path());
    }
    TempDir dir;
    ScriptedDialogHost host;
    ProbeDialog dialog;
};

TEST_F(ScriptedDialogTest, ListSelectionAndDoubleClickReachTheLogic)
{
    host.Script("Probe", [](ui::Dialog&, ScriptedDialogHost::Controls& controls) {
        EXPECT_EQ(controls.ListCount(101), 2);
        EXPECT_EQ(controls.ListText(101, 1), "Soviet\t(10, 12)\tvalue = 2 X");
        // A freshly filled list has no selection, which reads as -1.
        EXPECT_EQ(controls.GetListSelection(101), -1);
        // Setting the selection from code gives the logic no notice. Only the user's actions below
        // do.
        controls.SetListSelection(101, 1);
        controls.SelectListItem(101, 0);
        controls.SelectListItem(101, 5); // no such entry: a failure, no notice
        // A double click gives two notices: SelectionChanged and then DoubleClick. Together with
        // the earlier click, that makes the three notices counted below.
        controls.DoubleClickListItem(101, 1);
        return 0;
    });
    EXPECT_EQ(host.RunModal(dialog), ui::kEndOk);
    ASSERT_EQ(dialog.notices.size(), 3u) << "setting the selection gives no notice";
    EXPECT_EQ(dialog.notices[0].selection, 0);
    EXPECT_EQ(dialog.notices[1].notice, ui::ListNotice::SelectionChanged);
    EXPECT_EQ(dialog.notices[2].notice, ui::ListNotice::DoubleClick);
    EXPECT_EQ(dialog.notices[2].selection, 1);
    // The one failure is the click on entry 5, which the list lacks.
    EXPECT_EQ(host.failures.size(), 1u);
}

// An entry's text changed where it stands: the other entries, the selection
// and the part in view stay; an emptied list shows from its top again, and an
// entry the list lacks is a failure that changes nothing.
TEST_F(ScriptedDialogTest, ListEntryChangesWhereItStands)
{
    host.Script("Probe", [](ui::Dialog&, ScriptedDialogHost::Controls& controls) {
        for (int i = 2; i < 20; ++i)
            controls.ListAdd(101, "Line " + std::to_string(i));
        // This scroll sets the list's top to entry 12, which the text change must leave in place.
        controls.ScrollList(101, 12);
        controls.SelectListItem(101, 14);
        std::vector<std::string> expected = controls.Find(101)->items;
        controls.ListSetText(101, 14, "Line 14, changed");
        expected[14] = "Line 14, changed";
        EXPECT_EQ(controls.Find(101)->items, expected);
        EXPECT_EQ(controls.GetListSelection(101), 14);
        EXPECT_EQ(controls.Find(101)->top, 12);
        // Index 20 is one past the last entry and -1 is before the first. These are the two
        // failures checked after the run.
        controls.ListSetText(101, 20, "past the end");
        controls.ListSetText(101, -1, "before the start");
        EXPECT_EQ(controls.Find(101)->items, expected);
        controls.ListClear(101);
        EXPECT_EQ(controls.Find(101)->top, 0);
        return 0;
    });
    // The script returns 0 and nothing ended the dialog, so RunModal gives kEndCancel.
    EXPECT_EQ(host.RunModal(dialog), ui::kEndCancel);
    EXPECT_EQ(host.failures.size(), 2u);
}

TEST_F(ScriptedDialogTest, PaintedAreaKeysTimersAndPlacement)
{
    host.screen = { 0, 0, 1000, 800 };
    host.Script("Probe", [&](ui::Dialog&, ScriptedDialogHost::Controls& controls) {
        EXPECT_EQ(controls.ScreenRect(), (Rect { 400, 350, 600, 450 })) << "centred on the screen";
        EXPECT_EQ(controls.Picture(1000).GetPixel(10, 10), 0x123456u);
        // One click on the surface reaches the logic as LeftDown followed by LeftUp, as checked
        // after the run.
        controls.ClickSurface(1000, { 5, 5 });
        // The dialog moves from (400, 350) by (10, -20), which puts its top left corner at (410,
        // 330).
        controls.MoveBy(10, -20);
        EXPECT_EQ(controls.ScreenRect().TopLeft(), (Point { 410, 330 }));
        controls.MoveTo({ 0, 0 });
        controls.CoverScreen();
        EXPECT_EQ(controls.ScreenRect(), host.screen);
        EXPECT_EQ(controls.TimerMs(0), 500);
        EXPECT_TRUE(controls.FireTimer(0));
        EXPECT_FALSE(controls.FireTimer(0)) << "stopped by the logic";
        // The logic takes PageDown, so the dialog keeps running.
        controls.Key(kKeyPageDown);
        EXPECT_TRUE(dialog.IsRunning()) << "taken by the logic";
        // The logic does not take Escape, so the host ends the dialog as Cancel. A timer fired
        // after that end reports false.
        controls.Key(kKeyEscape);
        EXPECT_FALSE(dialog.IsRunning());
        EXPECT_FALSE(controls.FireTimer(0));
        return 0;
    });
    EXPECT_EQ(host.RunModal(dialog), ui::kEndCancel);
    EXPECT_EQ(dialog.mice, (std::vector<MouseKind> { MouseKind::LeftDown, MouseKind::LeftUp }));
    EXPECT_EQ(dialog.keys, (std::vector<int> { kKeyPageDown, kKeyEscape }));
    EXPECT_EQ(dialog.timers, std::vector<int> { 0 });
    EXPECT_TRUE(host.failures.empty()) << ::testing::PrintToString(host.failures);
}

// A logic that ends itself while it opens runs no script.
TEST_F(ScriptedDialogTest, EndedWhileOpeningShowsNothing)
{
    class Quitter : public ProbeDialog {
        // The dialog cancels inside OnInitDialog and no script was registered. RunModal still
        // returns kEndCancel and records no failure.
        void OnInitDialog() override { OnCancel(); }
    } quitter;
    EXPECT_EQ(host.RunModal(quitter), ui::kEndCancel);
    EXPECT_TRUE(host.failures.empty());
}

// A tree's items under their parents with images and data; a deleted item
// takes its children and the selection with it; only the user's selection
// is a notice.
TEST_F(ScriptedDialogTest, TreeItemsSelectionAndDeletion)
{
    host.Script("Probe", [](ui::Dialog& logic, ScriptedDialogHost::Controls& controls) {
        // A 90 by 18 strip cut into images 18 pixels wide gives 90 / 18 = 5 images.
        controls.TreeSetImages(102, gfx::Surface(18 * 5, 18), 18, gfx::Rgb(255, 255, 255));
        EXPECT_EQ(controls.Find(102)->images, 5);
        // Parent 0 is the tree's top level. Each append returns the new item's id, and its last
        // argument is the item's data, as TreeData(a1) == 13 shows.
        const int root = controls.TreeAppend(102, 0, "Root", 0, 0, 0);
        const int a = controls.TreeAppend(102, root, "A", 1, 1, 11);
        const int b = controls.TreeAppend(102, root, "B", -1, -1, 12);
        const int a1 = controls.TreeAppend(102, a, "A1", 2, 3, 13);
        // Appending under an unknown parent returns 0 and adds nothing.
        EXPECT_EQ(controls.TreeAppend(102, 999, "Lost", 0, 0, 0), 0) << "an unknown parent";
        EXPECT_EQ(controls.TreeChildren(102, 0), std::vector<int> { root });
        EXPECT_EQ(controls.TreeChildren(102, root), (std::vector<int> { a, b }));
        EXPECT_EQ(controls.TreeData(102, a1), 13);
        controls.TreeSetData(102, b, 22);
        controls.TreeSetImage(102, b, 4, 4);
        EXPECT_EQ(controls.TreeData(102, b), 22);
        EXPECT_EQ(controls.FindTreeItem(102, b)->image, 4);
        // A selection made from code gives no notice. The user's selection through SelectTreeItem
        // gives the single notice counted after the run.
        controls.TreeSelect(102, a1);
        EXPECT_EQ(controls.TreeSelection(102), a1);
        EXPECT_TRUE(static_cast<ProbeDialog&>(logic).notices.empty());
        controls.SelectTreeItem(102, b);
        controls.TreeSelect(102, a1);
        // Deleting A also removes its child A1. A1 was selected, so the selection falls back to 0.
        controls.TreeDelete(102, a);
        EXPECT_EQ(controls.TreeSelection(102), 0);
        EXPECT_EQ(controls.FindTreeItem(102, a1), nullptr);
        EXPECT_EQ(controls.TreeChildren(102, root), std::vector<int> { b });
        // Deleting 0 empties the whole tree.
        controls.TreeDelete(102, 0);
        EXPECT_TRUE(controls.TreeChildren(102, 0).empty());
        return ui::kEndOk;
    });
    host.RunModal(dialog);
    ASSERT_EQ(dialog.notices.size(), 1u);
    EXPECT_EQ(dialog.notices[0].id, 102);
    EXPECT_TRUE(host.failures.empty());
}

// Any dialog of either program with no logic of its own: what its clicks,
// lists and check boxes tell it.
class AnyDialog final : public ui::Dialog {
public:
    // A focus of 0 means no control is focused when the dialog opens.
    AnyDialog(std::string name, int focus)
        : Dialog(std::move(name))
        , m_focus(focus)
    {
    }
    void OnInitDialog() override
    {
        if (m_focus)
            Controls()->SetFocus(m_focus);
    }
    // Every command id that reaches the logic is recorded and left unhandled. The Enter test needs
    // this list to stay empty.
    bool OnCommand(int id) override
    {
        heard.push_back(id);
        return false;
    }
    void OnListNotice(int id, ui::ListNotice) override { heard.push_back(id); }
    std::vector<int> heard;

private:
    int m_focus;
};

// The ticks of a dialog's check boxes and radio buttons.
std::map<int, bool> Ticks(const ui::DialogTemplate& layout, ScriptedDialogHost::Controls& controls)
{
    std::map<int, bool> ticks;
    for (const auto& [id, control] : layout.controls)
        if (control.kind == "wxCheckBox" || control.kind == "wxRadioButton")
            ticks[id] = controls.IsChecked(id);
    return ticks;
}

// Enter in every dialog of both programs, with each of its controls that is
// not a button focused in turn (and with none): a dialog with OK ends as
// OK, which is its one default button, and nothing else hears of the key;
// no check box is ticked, no radio button picked, no list entry opened. A
// dialog without OK (painted, or a window of lists) presses nothing.
TEST(DialogEnterTest, EnterPressesOkInEveryDialogAndChangesNoControl)
{
    namespace fs = std::filesystem;
    // Counts each dialog and focus pair that was played. The final check requires at least 100, so
    // an empty or missing folder cannot pass.
    int played = 0;
    for (const char* program : { "vl", "velmora" }) {
        const fs::path folder = fs::path(VL_RESOURCE_DIR).parent_path() / program / "dialogs";
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() != ".xrc")
                continue;
            const std::string name = entry.path().stem().string();
            SCOPED_TRACE(std::string(program) + " " + name);
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            std::string error;
            const auto layout = ui::DialogTemplate::Parse(text.str(), error);
            ASSERT_TRUE(layout) << error;
            // The OK button is looked up under the id kEndOk.
            const bool hasOk = layout->controls.count(ui::kEndOk) > 0;
            int defaults = 0;
            for (const auto& [id, control] : layout->controls)
                defaults += control.isDefault ? 1 : 0;
            // A dialog with OK must have exactly one default button. A dialog without OK must have
            // none.
            EXPECT_EQ(defaults, hasOk ? 1 : 0);
            // 0 stands for "no control focused". Buttons and static texts are never given the
            // focus.
            std::vector<int> focuses { 0 };
            for (const auto& [id, control] : layout->controls)
                if (control.kind != "wxButton" && control.kind != "wxStaticText")
                    focuses.push_back(id);
            for (const int focus : focuses) {
                SCOPED_TRACE("focus on " + std::to_string(focus));
                // Each focus gets a fresh host and dialog, so no selection, tick or failure
                // carries over from the previous run.
                ScriptedDialogHost host(folder);
                AnyDialog dialog(name, focus);
                std::map<int, bool> before, after;
                host.Script(name, [&](ui::Dialog&, ScriptedDialogHost::Controls& controls) {
                    // Every list with entries, the first one selected.
                    for (const auto& [id, control] : layout->controls)
                        if (control.kind == "wxListBox") {
                            // Lists get entries and a selection, so that Enter on a focused list
                            // has an entry it could open. Any such notice would show up in heard.
                            controls.ListAdd(id, "first");
                            controls.ListAdd(id, "second");
                            controls.SetListSelection(id, 0);
                        }
                    before = Ticks(*layout, controls);
                    controls.Key(kKeyReturn);
                    after = Ticks(*layout, controls);
                    return 0;
                });
                // Without OK, the script's 0 leaves the dialog to end as Cancel.
                EXPECT_EQ(host.RunModal(dialog), hasOk ? ui::kEndOk : ui::kEndCancel);
                EXPECT_TRUE(dialog.heard.empty()) << ::testing::PrintToString(dialog.heard);
                EXPECT_EQ(after, before);
                EXPECT_TRUE(host.failures.empty()) << ::testing::PrintToString(host.failures);
                ++played;
            }
        }
    }
    EXPECT_GE(played, 100);
}

} // namespace
