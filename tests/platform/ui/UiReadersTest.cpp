// The readers of the window resources (XML, menus, keys, strings, dialog
// templates) on good and hostile input, and the file dialogs' filters.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Accelerators.h"
#include "platform/ui/CommandTable.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MenuModel.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/XmlTree.h"

using namespace platform;
using namespace platform::ui;

namespace {

// The declaration and the comment are skipped, attributes may use either kind of quote, and
// entities are decoded in both attributes and text. Only elements count as children, so a has two:
// b and c.
TEST(XmlTreeTest, ReadsElementsAttributesTextAndEntities)
{
    std::string error;
    const auto root
        = ParseXml("<?xml version=\"1.0\"?>\n<!-- c --><a x='1' y=\"&lt;2&gt;\"><b>T &amp; U</b><c/></a>", error);
    ASSERT_TRUE(root) << error;
    EXPECT_EQ(root->name, "a");
    EXPECT_EQ(*root->Attribute("y"), "<2>");
    EXPECT_EQ(root->ChildText("b"), "T & U");
    ASSERT_EQ(root->children.size(), 2u);
    EXPECT_EQ(root->children[1].name, "c");
}

// Each hostile text must be refused with a non-empty reason.
class BadXmlTest : public ::testing::TestWithParam<std::string> { };

TEST_P(BadXmlTest, IsRefusedWithAReason)
{
    std::string error;
    EXPECT_FALSE(ParseXml(GetParam(), error));
    EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(Hostile, BadXmlTest,
    ::testing::Values("", "text", "<a>", "<a></b>", "<a x=1/>", "<a x='1/>", "<a>&bogus;</a>", "<a/><b/>", "<!-- open",
        std::string(200, '<'), std::string(100, '<') + "a>"));

// 100000 nested open tags must be refused by the parser, not exhaust the stack.
TEST(XmlTreeTest, DeepNestingIsRefusedNotOverflowed)
{
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "<a>";
    std::string error;
    EXPECT_FALSE(ParseXml(text, error));
}

// A bar with two menus. The first holds an item, a separator and a submenu whose item 1201 is
// checkable.
const char* kMenu = R"(<resource>
  <object class="wxMenuBar" name="MainMenu">
    <object class="wxMenu"><label>&amp;File</label>
      <object class="wxMenuItem" name="101"><label>&amp;New</label></object>
      <object class="separator"/>
      <object class="wxMenu"><label>Sub</label>
        <object class="wxMenuItem" name="1201"><label>Low</label><checkable>1</checkable></object>
      </object>
    </object>
    <object class="wxMenu"><label>&amp;Turn</label>
      <object class="wxMenuItem" name="201"><label>&amp;Next</label></object>
    </object>
  </object>
</resource>)";

TEST(MenuModelTest, ReadsTheBarAndChangesItems)
{
    std::string error;
    auto menu = MenuModel::ParseXrc(kMenu, "MainMenu", error);
    ASSERT_TRUE(menu) << error;
    // Ids come in document order, submenus included. Separators and menus add none.
    EXPECT_EQ(menu->AllIds(), (std::vector<int> { 101, 1201, 201 }));
    ASSERT_TRUE(menu->FindItem(1201));
    EXPECT_TRUE(menu->FindItem(1201)->checkable);
    // The entity is decoded, but the '&' that marks the mnemonic stays in the label.
    EXPECT_EQ(menu->TopMenus()[0].label, "&File");
    const int revision = menu->Revision();
    // Replacing item 201 changes both its id and its label. Index 1 is the second top menu. Both
    // changes raise the revision.
    EXPECT_TRUE(menu->ReplaceItem(201, 202, "&Next (Ctrl-N)"));
    EXPECT_TRUE(menu->SetTopLabel(1, "&Phase"));
    EXPECT_GT(menu->Revision(), revision);
    EXPECT_EQ(menu->FindItem(201), nullptr);
    EXPECT_EQ(menu->FindItem(202)->label, "&Next (Ctrl-N)");
    // An index past the top menus and an id the bar lacks are both refused with false.
    EXPECT_FALSE(menu->SetTopLabel(7, "x"));
    EXPECT_FALSE(menu->ReplaceItem(999, 1, "x"));
}

TEST(MenuModelTest, RefusesAnItemWithoutANumericId)
{
    std::string error;
    // An item named "open" has no numeric id, so the whole bar is refused. A bar name that is
    // absent is refused as well.
    EXPECT_FALSE(MenuModel::ParseXrc(R"(<r><object class="wxMenuBar" name="MainMenu"><object class="wxMenu">
        <object class="wxMenuItem" name="open"><label>Open</label></object></object></object></r>)",
        "MainMenu", error));
    EXPECT_FALSE(MenuModel::ParseXrc(kMenu, "OtherMenu", error));
}

// The case name becomes the suffix of the instantiated test's name.
struct KeyCase {
    const char* name;
    KeyEvent event;
    int command;
};

// In the modifier braces used below, the first field is Ctrl and the third is Shift, as the
// Ctrl+Shift+F case shows.
KeyEvent Down(int key, Modifiers modifiers = {})
{
    KeyEvent event;
    event.kind = KeyKind::Down;
    event.key = key;
    event.modifiers = modifiers;
    return event;
}

// A typed character with kKeyOther as its key. This is how Plus and Minus are matched, by the
// character produced.
KeyEvent Typed(char32_t character)
{
    KeyEvent event;
    event.kind = KeyKind::Down;
    event.key = kKeyOther;
    event.character = character;
    return event;
}

class AcceleratorTest : public ::testing::TestWithParam<KeyCase> { };

TEST_P(AcceleratorTest, LooksUpTheCommand)
{
    std::string error;
    // Lines starting with '#' are comments. Every other line is a key, with optional modifiers
    // joined by '+', followed by one command number.
    const auto table = Accelerators::Parse("# keys\nCtrl+N 202\nF11 1101\nCtrl+Shift+F 1511\nPad8 1807\nUp 1701\n"
                                           "Plus 1500\nMinus 1501\nM 1601\nDelete 1809\n",
        error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->Lookup(GetParam().event), GetParam().command) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Table, AcceleratorTest,
    ::testing::Values(KeyCase { "CtrlN", Down('N', { true, false, false }), 202 }, KeyCase { "PlainN", Down('N'), 0 },
        KeyCase { "F11", Down(kKeyF11), 1101 }, KeyCase { "CtrlShiftF", Down('F', { true, false, true }), 1511 },
        KeyCase { "CtrlF", Down('F', { true, false, false }), 0 },
        // Keypad 8 is one key whatever NumLock says; the arrow above it is another.
        KeyCase { "Pad8", Down(kKeyPad8), 1807 }, KeyCase { "Up", Down(kKeyUp), 1701 },
        KeyCase { "PlusTyped", Typed(U'+'), 1500 }, KeyCase { "MinusTyped", Typed(U'-'), 1501 },
        KeyCase { "M", Down('M'), 1601 }, KeyCase { "Delete", Down(kKeyDelete), 1809 }),
    [](const auto& info) { return std::string(info.param.name); });

// The key a menu names beside its item, with its modifiers: a command's
// key of the main keyboard before its keypad key, whichever the table lists
// first; a keypad key when it has no other.
TEST(AcceleratorTest, KeyTextNamesTheKeysAMenuShows)
{
    std::string error;
    // 1809 is listed as Pad4 before Delete, and 1810 as Pad6 before PageDown. Both are still named
    // by their main keyboard key.
    const auto table = Accelerators::Parse("Ctrl+N 202\nF1 1401\nF11 1101\nCtrl+Shift+F 1511\nPad0 303\nPad5 309\n"
                                           "Pad4 1809\nDelete 1809\nPad6 1810\nPageDown 1810\nPad8 1807\nUp 1701\n"
                                           "Plus 1500\nO 704\n5 712\nHome 1811\nCtrl+M 1102\n",
        error);
    ASSERT_TRUE(table) << error;
    const std::pair<int, const char*> cases[]
        = { { 202, "Ctrl+N" }, { 1401, "F1" }, { 1101, "F11" }, { 1511, "Ctrl+Shift+F" }, { 303, "Keypad 0" },
              { 309, "Keypad 5" }, { 1809, "Delete" }, { 1810, "Page Down" }, { 1807, "Keypad 8" }, { 1701, "Up" },
              { 1500, "+" }, { 704, "O" }, { 712, "5" }, { 1811, "Home" }, { 1102, "Ctrl+M" }, { 999, "" } };
    for (const auto& [command, text] : cases)
        EXPECT_EQ(table->KeyText(command), text) << command;
}

// An item shows its key beside it once: not when its label names it
// already, in brackets, however the label writes the modifier.
TEST(MenuModelTest, ShownKeyIsNoneWhenTheLabelNamesIt)
{
    struct Case {
        const char* label;
        const char* key;
        const char* shown;
    };
    // "(Ctrl-N)" in the label matches the key "Ctrl+N" despite the hyphen. "(F2)" does not match
    // F1, so F1 is still shown. An empty key shows nothing.
    const Case cases[] = { { "&General Help (F1)", "F1", "" }, { "&Unit Handbook (F2)", "F1", "F1" },
        { "&Next (Ctrl-N)", "Ctrl+N", "" }, { "&Next", "Ctrl+N", "Ctrl+N" }, { "Ob&jectives", "O", "O" },
        { "&Load/Unload", "Keypad 0", "Keypad 0" }, { "E&xit", "", "" } };
    for (const Case& c : cases) {
        MenuItem item;
        item.label = c.label;
        item.keyText = c.key;
        EXPECT_EQ(item.ShownKey(), c.shown) << c.label;
    }
}

TEST(AcceleratorTest, RefusesUnknownKeysAndModifiers)
{
    std::string error;
    // The refused lines are: an unknown modifier, an unknown F key, a key with no command, two
    // commands on one line, and a negative command.
    EXPECT_FALSE(Accelerators::Parse("Hyper+N 202\n", error));
    EXPECT_FALSE(Accelerators::Parse("F13 202\n", error));
    EXPECT_FALSE(Accelerators::Parse("N\n", error));
    EXPECT_FALSE(Accelerators::Parse("N 12 13\n", error));
    EXPECT_FALSE(Accelerators::Parse("N -4\n", error));
    // rfind at position 0 checks that the reason starts with the line it names.
    EXPECT_EQ(error.rfind("line 1", 0), 0u);
}

TEST(StringTableTest, SplitsPromptAndToolTip)
{
    std::string error;
    // A literal backslash followed by n splits the text into prompt and tool tip. An entry without
    // it has an empty tool tip, and an unlisted id gives an empty string.
    const auto table = StringTable::Parse("# c\n201 Advance to next player turn\\nNext Turn\n104 Plain\n", error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->Prompt(201), "Advance to next player turn");
    EXPECT_EQ(table->ToolTip(201), "Next Turn");
    EXPECT_EQ(table->Prompt(104), "Plain");
    EXPECT_EQ(table->ToolTip(104), "");
    EXPECT_EQ(table->Get(5), "");
    // A non-numeric id, and an id with no text, are both refused.
    EXPECT_FALSE(StringTable::Parse("x text\n", error));
    EXPECT_FALSE(StringTable::Parse("12\n", error));
}

TEST(FileDialogsTest, FiltersGetTheirUpperCaseSpelling)
{
    // The trailing '|' is dropped and each lower-case pattern gets its upper-case spelling
    // appended. "*.C" is already upper case and gains nothing.
    EXPECT_EQ(ToToolkitFilter("Battle Files (*.btl)|*.btl|"), "Battle Files (*.btl)|*.btl;*.BTL");
    EXPECT_EQ(ToToolkitFilter("A|*.a;*.b|B|*.C|"), "A|*.a;*.b;*.A;*.B|B|*.C");
    EXPECT_EQ(ToToolkitFilter(""), "");
    EXPECT_EQ(WithDefaultExtension("battle", "btl"), "battle.btl");
    // An existing extension is kept whatever its case, and an empty name stays empty.
    EXPECT_EQ(WithDefaultExtension("battle.BTL", "btl"), "battle.BTL");
    EXPECT_EQ(WithDefaultExtension("", "btl"), "");
}

TEST(DialogTemplateTest, ReadsCaptionControlsAndRadioGroups)
{
    std::string error;
    // wxRB_GROUP starts a new radio group: 103 has no style and joins 102's group, while 106
    // starts its own. Controls are found inside sizer items, and wxID_OK reads as id 1.
    const auto dialog = DialogTemplate::Parse(R"(<resource><object class="wxDialog" name="D"><title>Cap</title>
        <object class="wxBoxSizer"><object class="sizeritem"><object class="wxRadioButton" name="102">
        <label>Manual</label><style>wxRB_GROUP</style></object></object>
        <object class="sizeritem"><object class="wxRadioButton" name="103"><label>Computer</label></object></object>
        <object class="sizeritem"><object class="wxRadioButton" name="106"><style>wxRB_GROUP</style></object></object>
        <object class="sizeritem"><object class="wxButton" name="wxID_OK"/></object></object></object></resource>)",
        error);
    ASSERT_TRUE(dialog) << error;
    EXPECT_EQ(dialog->caption, "Cap");
    EXPECT_EQ(dialog->controls.size(), 4u);
    EXPECT_EQ(dialog->controls.at(102).group, dialog->controls.at(103).group);
    EXPECT_NE(dialog->controls.at(102).group, dialog->controls.at(106).group);
    EXPECT_EQ(dialog->controls.at(1).kind, "wxButton");
}

struct Layer {
    // At least a pointer's size, as every real layer: calls through member
    // pointers may look at the object's first word.
    void* first = nullptr;
    // Holds the last id passed to Run.
    int ran = 0;
    void Run(int id) { ran = id; }
    void Check(CmdUI& ui) { ui.checked = true; }
};

TEST(CommandTableTest, RunsAndUpdatesTheFirstEntryHoldingTheId)
{
    static const CommandTable<Layer>::Entry entries[]
        = { { 10, 19, &Layer::Run, &Layer::Check }, { 15, 30, &Layer::Run } };
    const CommandTable<Layer> table { entries };
    Layer layer;
    EXPECT_TRUE(table.Run(layer, 17));
    EXPECT_EQ(layer.ran, 17);
    CmdUI ui;
    ui.id = 17;
    EXPECT_TRUE(table.Update(layer, ui));
    EXPECT_TRUE(ui.checked);
    ui = CmdUI {};
    ui.id = 25;
    // The update still reports handled, leaving checked false and enabled true.
    EXPECT_TRUE(table.Update(layer, ui));
    EXPECT_FALSE(ui.checked);
    EXPECT_TRUE(ui.enabled);
    // 31 lies beyond both ranges, so no entry runs.
    EXPECT_FALSE(table.Run(layer, 31));
}

} // namespace
