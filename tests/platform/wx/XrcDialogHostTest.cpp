// The toolkit's dialog host on the virtual display: list boxes with tabbed
// columns, an entry changed where it stands, and their notices, a painted
// area shown where the logic places it, its mouse and keys seen by the logic
// first, and ends asked for by a timer;
// a tool dialog made hidden, shown where the logic puts it, hidden by its
// end and its close box, its other keys the frame's. Every dialog of both
// programs, and the message boxes, centred over the frame and wide enough for
// their whole titles; Enter in every dialog pressing OK and changing no
// control, and a list's double-click the mouse's only.

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <optional>
#include <sstream>

#include "platform/ui/DialogTemplate.h"
#include "platform/wx/App.h"
#include "platform/wx/WxDialogs.h"
#include "platform/wx/ScreenGrab.h"
#include "platform/wx/WxServices.h"
#include "tests/TempDir.h"
#include "tests/platform/wx/LaterSteps.h"
#include "tests/platform/wx/ToolkitTestSupport.h"

using namespace platform;
using namespace platform::wx;

namespace {

constexpr const char* kListProbe = R"(<?xml version="1.0" encoding="UTF-8"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxDialog" name="ListProbe">
    <title>List Probe</title>
    <style>wxCAPTION</style>
    <object class="wxBoxSizer"><orient>wxVERTICAL</orient>
      <object class="sizeritem"><flag>wxALL|wxEXPAND</flag><border>4</border>
        <object class="wxListBox" name="101"><size>300,120</size></object></object>
      <object class="sizeritem"><flag>wxALL</flag><border>4</border>
        <object class="wxButton" name="wxID_OK"><label>OK</label><default>1</default><focused>1</focused></object></object>
    </object>
  </object>
</resource>
)";

// A label with a place of its own width beside another, as the Victory
// Conditions' fields stand.
constexpr const char* kLabelProbe = R"(<?xml version="1.0" encoding="UTF-8"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxDialog" name="LabelProbe">
    <title>Label Probe</title>
    <style>wxCAPTION</style>
    <object class="wxFlexGridSizer"><cols>2</cols>
      <object class="sizeritem"><flag>wxALL</flag><border>4</border>
        <object class="wxStaticText"><label>Outcome</label></object></object>
      <object class="sizeritem"><flag>wxALL</flag><border>4</border>
        <object class="wxStaticText" name="116"><label>0</label><size>60,-1</size></object></object>
    </object>
  </object>
</resource>
)";

constexpr const char* kPaintedProbe = R"(<?xml version="1.0" encoding="UTF-8"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxDialog" name="PaintedProbe">
    <title>Painted Probe</title>
    <style>wxBORDER_NONE</style>
    <object class="wxPanel" name="1000"><pos>0,0</pos><size>100,100</size></object>
  </object>
</resource>
)";

constexpr const char* kTreeProbe = R"(<?xml version="1.0" encoding="UTF-8"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxDialog" name="TreeProbe">
    <title>Tree Probe</title>
    <style>wxCAPTION</style>
    <object class="wxBoxSizer"><orient>wxVERTICAL</orient>
      <object class="sizeritem"><flag>wxALL|wxEXPAND</flag><border>4</border>
        <object class="wxTreeCtrl" name="101"><size>300,200</size>
          <style>wxTR_HAS_BUTTONS|wxTR_LINES_AT_ROOT|wxTR_HIDE_ROOT|wxTR_SINGLE</style></object></object>
      <object class="sizeritem"><flag>wxALL</flag><border>4</border>
        <object class="wxButton" name="wxID_OK"><label>OK</label></object></object>
    </object>
  </object>
</resource>
)";

void PumpFor(int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        ToolkitSession::ProcessPending();
        wxMilliSleep(5);
    }
}

// The list (control 101) of the dialog shown, the last one's if more are.
wxListBox* ShownListBox()
{
    wxListBox* list = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = dynamic_cast<wxListBox*>(window->FindWindow(101)))
            list = found;
    return list;
}

class ListProbe : public ui::Dialog {
public:
    ListProbe()
        : Dialog("ListProbe")
    {
    }
    void OnInitDialog() override
    {
        Controls()->ListAdd(101, "American\t(9, 13)\tvalue = 100");
        Controls()->ListAdd(101, "German\t(19, 126)\tvalue = 2 X");
        Controls()->ListAdd(101, "Plain line");
        for (const std::string& line : more)
            Controls()->ListAdd(101, line);
    }
    void OnListNotice(int id, ui::ListNotice notice) override
    {
        notices.push_back({ notice, Controls()->GetListSelection(id) });
        if (notice == ui::ListNotice::DoubleClick)
            OnOk();
    }
    std::vector<std::pair<ui::ListNotice, int>> notices;
    std::vector<std::string> more; // lines after the first three
};

class LabelProbe : public ui::Dialog {
public:
    LabelProbe()
        : Dialog("LabelProbe")
    {
    }
    void OnInitDialog() override { Controls()->SetText(116, "Soviet Bloc Minor Victory after a long day"); }
};

class PaintedProbe : public ui::Dialog {
public:
    static constexpr gfx::Pixel kColour = 0x3080C0;
    PaintedProbe()
        : Dialog("PaintedProbe")
    {
    }
    void OnInitDialog() override
    {
        ui::IDialogControls& controls = *Controls();
        controls.SetClientSize({ 200, 120 });
        controls.MoveTo({ 150, 110 });
        gfx::Surface picture(200, 120, kColour);
        controls.ShowSurface(1000, picture);
        if (timerMs)
            controls.StartTimer(3, timerMs);
    }
    void OnSurfaceMouse(int, const MouseEvent& event) override
    {
        if (event.kind == MouseKind::LeftDown)
            clicks.push_back(event.point);
    }
    bool OnSurfaceKey(const KeyEvent& event) override
    {
        keys.push_back(event.key);
        return false;
    }
    void OnTimer(int id) override
    {
        timers.push_back(id);
        EndDialog(7);
    }
    int timerMs = 0;
    std::vector<Point> clicks;
    std::vector<int> keys;
    std::vector<int> timers;
};

class TreeProbe : public ui::Dialog {
public:
    TreeProbe()
        : Dialog("TreeProbe")
    {
    }
    void OnInitDialog() override
    {
        ui::IDialogControls& controls = *Controls();
        gfx::Surface strip(18 * 3, 18, gfx::Rgb(255, 255, 255));
        strip.Fill(Rect { 20, 2, 34, 16 }, gfx::Rgb(200, 0, 0));
        controls.TreeSetImages(101, strip, 18, gfx::Rgb(255, 255, 255));
        root = controls.TreeAppend(101, 0, "Root", 0, 0, 0);
        first = controls.TreeAppend(101, root, "First", 1, 1, 101);
        second = controls.TreeAppend(101, root, "Second", 2, 2, 102);
        child = controls.TreeAppend(101, first, "Child", 1, 1, 103);
        controls.TreeExpand(101, root);
        controls.TreeSelect(101, first);
        selectedAtStart = controls.TreeSelection(101);
    }
    void OnListNotice(int id, ui::ListNotice) override
    {
        picked.push_back(Controls()->TreeData(id, Controls()->TreeSelection(id)));
    }
    int root = 0, first = 0, second = 0, child = 0, selectedAtStart = 0;
    std::vector<std::intptr_t> picked;
};

// A tool dialog's logic: its list and buttons recorded.
class ToolProbe : public ui::Dialog {
public:
    ToolProbe()
        : Dialog("ListProbe")
    {
    }
    void OnInitDialog() override
    {
        ++inits;
        Controls()->ListAdd(101, "First");
        Controls()->ListAdd(101, "Second");
    }
    void OnListNotice(int id, ui::ListNotice notice) override
    {
        notices.push_back({ notice, Controls()->GetListSelection(id) });
    }
    void OnOk() override
    {
        ++oks;
        EndDialog(ui::kEndOk);
    }
    void OnCancel() override
    {
        ++cancels;
        EndDialog(ui::kEndCancel);
    }
    int inits = 0, oks = 0, cancels = 0;
    std::vector<std::pair<ui::ListNotice, int>> notices;
};

class XrcDialogHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program's frame, every dialog's parent.
        m_frame = new wxFrame(nullptr, wxID_ANY, "dialog test", wxPoint(0, 0), wxSize(600, 500));
        m_frame->Show();
        PumpFor(200);
        std::ofstream(Dir().Path() / "ListProbe.xrc") << kListProbe;
        std::ofstream(Dir().Path() / "PaintedProbe.xrc") << kPaintedProbe;
        std::ofstream(Dir().Path() / "LabelProbe.xrc") << kLabelProbe;
        std::ofstream(Dir().Path() / "TreeProbe.xrc") << kTreeProbe;
        services.dialogs.SetTemplateFolder(Dir().Path());
    }
    void TearDown() override
    {
        m_frame->Destroy();
        ToolkitSession::ProcessPending();
    }
    // One folder for the whole run: the toolkit keeps every loaded file and
    // looks at it again before each dialog.
    static TempDir& Dir()
    {
        static TempDir dir;
        return dir;
    }
    wxFrame* m_frame = nullptr;
    WxServices services;
    wxUIActionSimulator input;
};

TEST_F(XrcDialogHostTest, ListShowsAlignedColumnsAndTellsTheLogic)
{
    ListProbe probe;
    std::vector<std::string> shown;
    LaterSteps steps([&] {
        wxWindow* top = nullptr;
        for (wxWindow* window : wxTopLevelWindows)
            if (window->FindWindow(101))
                top = window;
        ASSERT_NE(top, nullptr);
        auto* list = dynamic_cast<wxListBox*>(top->FindWindow(101));
        ASSERT_NE(list, nullptr);
        for (unsigned i = 0; i < list->GetCount(); ++i)
            shown.push_back(list->GetString(i).ToStdString());
        // The user picks the second line, then double-clicks it with the
        // mouse.
        list->SetSelection(1);
        wxCommandEvent select(wxEVT_LISTBOX, list->GetId());
        select.SetInt(1);
        select.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(select);
        const wxRect item = list->GetScreenRect();
        input.MouseMove(item.x + 20, item.y + list->GetCharHeight() * 3 / 2 + 4);
        input.MouseDblClick();
    });
    EXPECT_EQ(services.dialogs.RunModal(probe), ui::kEndOk);
    ASSERT_EQ(shown.size(), 3u);
    // Each field starts at the same character in every tabbed line.
    EXPECT_EQ(shown[0].find("(9"), shown[1].find("(19"));
    EXPECT_EQ(shown[0].find("value"), shown[1].find("value"));
    EXPECT_EQ(shown[2], "Plain line");
    ASSERT_EQ(probe.notices.size(), 2u);
    EXPECT_EQ(probe.notices[0], (std::pair { ui::ListNotice::SelectionChanged, 1 }));
    EXPECT_EQ(probe.notices[1].first, ui::ListNotice::DoubleClick);
}

// An entry's text changed where it stands: a wider first field lines every
// tabbed line's columns up again, the other lines keep their texts, the
// selection stays, and the logic reads the new text.
TEST_F(XrcDialogHostTest, ListEntryChangesWhereItStands)
{
    ListProbe probe;
    std::vector<std::string> shown;
    int selection = -1;
    std::string read;
    LaterSteps steps([&] {
        wxListBox* list = ShownListBox();
        ASSERT_NE(list, nullptr);
        ui::IDialogControls& controls = *probe.Controls();
        controls.SetListSelection(101, 2);
        controls.ListSetText(101, 0, "Americans\t(9, 13)\tvalue = 100");
        controls.ListSetText(101, 7, "past the end");
        selection = list->GetSelection();
        for (unsigned i = 0; i < list->GetCount(); ++i)
            shown.push_back(list->GetString(i).ToStdString());
        read = controls.ListText(101, 0);
        probe.OnOk();
    });
    EXPECT_EQ(services.dialogs.RunModal(probe), ui::kEndOk);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].find("(9"), shown[1].find("(19"));
    EXPECT_EQ(shown[0].find("value"), shown[1].find("value"));
    EXPECT_EQ(shown[0].find("(9"), std::string("Americans ").size()) << shown[0];
    EXPECT_EQ(shown[2], "Plain line");
    EXPECT_EQ(selection, 2);
    EXPECT_EQ(read, "Americans\t(9, 13)\tvalue = 100");
    EXPECT_TRUE(probe.notices.empty()) << "the logic hears of its own changes";
}

// A line wider than its list is shown cut, ending in "..." short of the
// list's right edge (measured with the list's font, room left for a scroll
// bar); the logic still reads the whole line. Lines that fit stay whole.
TEST_F(XrcDialogHostTest, ListCutsALineWiderThanTheList)
{
    ListProbe probe;
    std::string wide;
    while (wide.size() < 300)
        wide += "Capt Lennart Sorensen-Wahlberg, ";
    probe.more = { wide };
    std::vector<std::string> shown;
    int room = 0, widest = 0;
    std::string read;
    LaterSteps steps([&] {
        wxListBox* list = ShownListBox();
        ASSERT_NE(list, nullptr);
        room = list->GetClientSize().GetWidth();
        for (unsigned i = 0; i < list->GetCount(); ++i) {
            shown.push_back(list->GetString(i).ToStdString());
            widest = std::max(widest, list->GetTextExtent(list->GetString(i)).GetWidth());
        }
        read = probe.Controls()->ListText(101, 3);
        probe.OnOk();
    });
    EXPECT_EQ(services.dialogs.RunModal(probe), ui::kEndOk);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[2], "Plain line");
    ASSERT_GT(shown[3].size(), 3u);
    EXPECT_EQ(shown[3].substr(shown[3].size() - 3), "...");
    EXPECT_EQ(wide.compare(0, shown[3].size() - 3, shown[3], 0, shown[3].size() - 3), 0);
    EXPECT_GT(widest, room / 2) << "cut far shorter than the list";
    EXPECT_LT(widest, room) << "runs past the list's right edge";
    EXPECT_EQ(read, wide);
}

// A label given a text longer than its place widens the place and the
// dialog: the whole text shows, inside the dialog.
TEST_F(XrcDialogHostTest, LabelMakesRoomForALongerText)
{
    LabelProbe probe;
    int wanted = 0, given = 0, right = 0, inside = 0;
    LaterSteps steps([&] {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* label = dynamic_cast<wxStaticText*>(window->FindWindow(116))) {
                wanted = label->GetTextExtent(label->GetLabel()).GetWidth();
                given = label->GetSize().GetWidth();
                right = label->GetRect().GetRight();
                inside = window->GetClientSize().GetWidth();
            }
        probe.OnOk();
    });
    EXPECT_EQ(services.dialogs.RunModal(probe), ui::kEndOk);
    ASSERT_GT(wanted, 60);
    EXPECT_GE(given, wanted) << "the label is narrower than its text";
    EXPECT_LT(right, inside) << "the label runs past the dialog";
}

TEST_F(XrcDialogHostTest, PaintedAreaWhereTheLogicPutsItWithItsMouseAndKeys)
{
    PaintedProbe probe;
    Rect placed;
    bool painted = false;
    LaterSteps steps([&] {
        placed = probe.Controls()->ScreenRect();
        const auto grab = ScreenGrab::Grab(placed);
        painted = grab && grab->GetPixel(100, 60) == PaintedProbe::kColour
            && grab->GetPixel(199, 119) == PaintedProbe::kColour;
        input.MouseMove(placed.left + 30, placed.top + 40);
        PumpFor(100);
        input.MouseClick();
        PumpFor(200);
        input.Char(WXK_ESCAPE);
    });
    EXPECT_EQ(services.dialogs.RunModal(probe), ui::kEndCancel) << "Esc cancels a painted dialog";
    EXPECT_EQ(placed, Rect::FromPointSize({ 150, 110 }, { 200, 120 }));
    EXPECT_TRUE(painted);
    EXPECT_EQ(probe.clicks, std::vector<Point> { (Point { 30, 40 }) });
    ASSERT_FALSE(probe.keys.empty());
    EXPECT_EQ(probe.keys.back(), kKeyEscape) << "the logic saw the key first";
}

TEST_F(XrcDialogHostTest, TimerEndsTheDialogWithTheLogicsCode)
{
    PaintedProbe probe;
    probe.timerMs = 150;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(services.dialogs.RunModal(probe), 7);
    EXPECT_EQ(probe.timers, std::vector<int> { 3 });
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// The tree control: the logic's own selection is no notice, the user's is;
// a deleted item's handle is gone.
TEST_F(XrcDialogHostTest, TreeTellsTheLogicOfTheUsersSelection)
{
    TreeProbe probe;
    std::vector<std::string> shown;
    bool deletedGone = false;
    LaterSteps steps([&] {
        wxWindow* top = nullptr;
        for (wxWindow* window : wxTopLevelWindows)
            if (window->FindWindow(101))
                top = window;
        ASSERT_NE(top, nullptr);
        auto* tree = dynamic_cast<wxTreeCtrl*>(top->FindWindow(101));
        ASSERT_NE(tree, nullptr);
        wxTreeItemIdValue cookie;
        const wxTreeItemId root = tree->GetFirstChild(tree->GetRootItem(), cookie);
        shown.push_back(tree->GetItemText(root).ToStdString());
        for (wxTreeItemId item = tree->GetFirstChild(root, cookie); item.IsOk();
             item = tree->GetNextChild(root, cookie))
            shown.push_back(tree->GetItemText(item).ToStdString());
        // The user picks the second item.
        tree->SelectItem(tree->GetLastChild(root));
        PumpFor(50);
        probe.Controls()->TreeDelete(101, probe.first);
        deletedGone
            = probe.Controls()->TreeData(101, probe.child) == 0 && probe.Controls()->TreeData(101, probe.second) == 102;
        probe.EndDialog(ui::kEndOk);
    });
    EXPECT_EQ(services.dialogs.RunModal(probe), ui::kEndOk);
    EXPECT_EQ(probe.selectedAtStart, probe.first);
    EXPECT_EQ(shown, (std::vector<std::string> { "Root", "First", "Second" }));
    EXPECT_EQ(probe.picked, std::vector<std::intptr_t> { 102 });
    EXPECT_TRUE(deletedGone);
}

// A help keyword opens the book's window only when the book's index has
// it: the toolkit's own search would open the window on an empty result.
TEST_F(XrcDialogHostTest, HelpKeywordWithoutAPageOpensNoWindow)
{
    const auto book = Dir().Path() / "help";
    platform::wx::testing::WriteProbeHelpBook(book);
    services.help.SetBookFolder(book);
    const auto windows = [] {
        int shown = 0;
        for (wxWindow* window : wxTopLevelWindows)
            shown += window->IsShown() ? 1 : 0;
        return shown;
    };
    const int before = windows();
    services.help.ShowKeyword("probe", "No Such Page");
    services.help.ShowKeyword("missing", "Probe Page");
    PumpFor(300);
    EXPECT_EQ(windows(), before);
    services.help.ShowKeyword("probe", "Probe Page");
    PumpFor(300);
    EXPECT_EQ(windows(), before + 1);
    for (wxWindow* window : wxTopLevelWindows)
        if (window != m_frame && window->IsShown())
            window->Close(true);
    PumpFor(200);
}

TEST_F(XrcDialogHostTest, ToolDialogIsMadeHiddenShownWhereTheLogicPutsItAndHiddenByItsEnds)
{
    std::vector<int> frameKeys;
    m_frame->Bind(wxEVT_CHAR_HOOK, [&](wxKeyEvent& event) {
        frameKeys.push_back(event.GetKeyCode());
        event.Skip();
    });
    ToolProbe probe;
    ASSERT_TRUE(services.dialogs.CreateToolDialog(probe));
    EXPECT_EQ(probe.inits, 1);
    EXPECT_FALSE(services.dialogs.IsToolDialogShown(probe)) << "made hidden";
    wxWindow* dialog = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (window != m_frame && window->FindWindow(101))
            dialog = window;
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->IsShown());

    // Placed with its centre at (2/3, 3/4) of the frame, then shown.
    probe.Controls()->CentreOnParentAt(2, 3, 3, 4);
    services.dialogs.ShowToolDialog(probe, true);
    PumpFor(300);
    ASSERT_TRUE(services.dialogs.IsToolDialogShown(probe));
    const wxRect frame = m_frame->GetScreenRect();
    const wxRect box = dialog->GetScreenRect();
    EXPECT_NEAR(box.x + box.width / 2, frame.x + frame.width * 2 / 3, 2);
    EXPECT_NEAR(box.y + box.height / 2, frame.y + frame.height * 3 / 4, 2);

    // A click on the second line: the logic hears it; the dialog stays.
    auto* list = dynamic_cast<wxListBox*>(dialog->FindWindow(101));
    ASSERT_NE(list, nullptr);
    const wxRect item = list->GetScreenRect();
    input.MouseMove(item.x + 20, item.y + list->GetCharHeight() * 3 / 2 + 4);
    PumpFor(100);
    input.MouseClick();
    PumpFor(300);
    ASSERT_FALSE(probe.notices.empty());
    EXPECT_EQ(probe.notices.back(), (std::pair { ui::ListNotice::SelectionChanged, 1 }));
    EXPECT_TRUE(services.dialogs.IsToolDialogShown(probe));

    // A letter typed in the dialog is the frame's; Esc is the dialog's Cancel.
    input.Char('n');
    PumpFor(200);
    EXPECT_NE(std::find(frameKeys.begin(), frameKeys.end(), 'N'), frameKeys.end()) << "the key went to the frame";
    input.Char(WXK_ESCAPE);
    PumpFor(200);
    EXPECT_EQ(probe.cancels, 1);
    EXPECT_FALSE(services.dialogs.IsToolDialogShown(probe)) << "an end hides it";

    // Shown again: running; OK hides it; the close box does as Cancel.
    services.dialogs.ShowToolDialog(probe, true);
    PumpFor(200);
    EXPECT_TRUE(probe.IsRunning());
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(ok);
    EXPECT_EQ(probe.oks, 1);
    EXPECT_FALSE(services.dialogs.IsToolDialogShown(probe));
    services.dialogs.ShowToolDialog(probe, true);
    PumpFor(200);
    dialog->Close();
    PumpFor(200);
    EXPECT_EQ(probe.cancels, 2);
    EXPECT_FALSE(services.dialogs.IsToolDialogShown(probe));

    // Enter on the list's line presses OK, which hides it; the line is not
    // opened as a double-click.
    services.dialogs.ShowToolDialog(probe, true);
    PumpFor(200);
    input.MouseMove(item.x + 20, item.y + list->GetCharHeight() / 2 + 2);
    input.MouseClick();
    PumpFor(200);
    probe.notices.clear();
    input.Char(WXK_RETURN);
    for (int i = 0; i < 400 && probe.oks < 2; ++i)
        PumpFor(5);
    EXPECT_EQ(probe.oks, 2);
    EXPECT_FALSE(services.dialogs.IsToolDialogShown(probe));
    for (const auto& notice : probe.notices)
        EXPECT_NE(notice.first, ui::ListNotice::DoubleClick);
    EXPECT_EQ(probe.inits, 1) << "made once";
    services.dialogs.CloseModeless(probe);
    EXPECT_EQ(probe.Controls(), nullptr);
}

} // namespace

namespace {

// Any dialog of the programs, with no logic of its own: where the host puts
// it and how wide it makes it, seen once it is up.
class TemplateProbe final : public ui::Dialog {
public:
    explicit TemplateProbe(std::string name)
        : Dialog(std::move(name))
    {
    }
    void OnInitDialog() override { Controls()->StartTimer(1, 1); }
    void OnTimer(int) override
    {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
                seen = Seen { dialog->GetScreenRect(), dialog->GetTitle(), dialog->HasFlag(wxCAPTION),
                    TitleBarWidth(dialog->GetFont(), dialog->GetTitle()) };
        EndDialog(ui::kEndOk);
    }
    struct Seen {
        wxRect rect;
        wxString title;
        bool captioned = false;
        int titleWidth = 0;
    };
    std::optional<Seen> seen;
};

// The modal dialog or box that is up, seen and ended as a Cancel.
std::optional<TemplateProbe::Seen> SeeAndEndTheModalOne()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal()) {
            TemplateProbe::Seen seen { dialog->GetScreenRect(), dialog->GetTitle(), dialog->HasFlag(wxCAPTION),
                TitleBarWidth(dialog->GetFont(), dialog->GetTitle()) };
            dialog->EndModal(wxID_CANCEL);
            return seen;
        }
    return std::nullopt;
}

void ExpectCentredOn(const wxRect& box, const wxRect& on)
{
    EXPECT_NEAR(box.x + box.width / 2, on.x + on.width / 2, 1);
    EXPECT_NEAR(box.y + box.height / 2, on.y + on.height / 2, 1);
}

} // namespace

// Every dialog template of vl and Velmora, shown as its logic first gets it:
// centred over the frame (its logic may place it elsewhere later), and, with
// a title bar, at least as wide as its whole title.
TEST_F(XrcDialogHostTest, EveryDialogOpensCentredAndWideEnoughForItsTitle)
{
    m_frame->SetSize(100, 60, 1000, 900);
    PumpFor(100);
    const wxRect frame = m_frame->GetScreenRect();
    int checked = 0;
    for (const char* program : { "vl", "velmora" }) {
        const auto folder = std::filesystem::path(VL_RESOURCES) / program / "dialogs";
        services.dialogs.SetTemplateFolder(folder);
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() != ".xrc")
                continue;
            const std::string name = entry.path().stem().string();
            SCOPED_TRACE(std::string(program) + " " + name);
            TemplateProbe probe(name);
            EXPECT_EQ(services.dialogs.RunModal(probe), ui::kEndOk);
            ASSERT_TRUE(probe.seen) << "not shown";
            ExpectCentredOn(probe.seen->rect, frame);
            if (probe.seen->captioned && !probe.seen->title.empty()) {
                EXPECT_GE(probe.seen->rect.width, probe.seen->titleWidth) << probe.seen->title;
            }
            ++checked;
        }
    }
    EXPECT_GE(checked, 39);
}

namespace {

const std::set<std::string> kFocusable { "wxCheckBox", "wxRadioButton", "wxListBox", "wxTreeCtrl", "wxTextCtrl",
    "wxSlider", "wxChoice", "wxSpinButton" };

// Any dialog of the programs with one of its controls focused (none: where
// the dialog puts the focus), and Enter typed into it as a user types it:
// what the logic hears, and the ticks of its check boxes and radio buttons
// before and after.
class EnterProbe final : public ui::Dialog {
public:
    static constexpr int kNoEnd = 99;
    EnterProbe(const ui::DialogTemplate& layout, int focus, bool spaceFirst = false)
        : Dialog(layout.name)
        , m_layout(layout)
        , m_focus(focus)
        , m_spaceFirst(spaceFirst)
    {
    }
    void OnInitDialog() override
    {
        // Every list with entries, the first one selected.
        for (const auto& [id, control] : m_layout.controls)
            if (control.kind == "wxListBox") {
                Controls()->ListAdd(id, "first");
                Controls()->ListAdd(id, "second");
                Controls()->SetListSelection(id, 0);
            }
        Controls()->StartTimer(1, 10);
    }
    void OnTimer(int id) override
    {
        if (id == 2) {
            EndDialog(kNoEnd);
            return;
        }
        // The keys go to the dialog once it is the active window.
        if (!IsActive())
            return;
        Controls()->StopTimer(1);
        if (m_focus)
            Controls()->SetFocus(m_focus);
        const wxWindow* focused = wxWindow::FindFocus();
        focusedId = focused ? focused->GetId() : 0;
        before = Ticks();
        // Not ended by then: Enter did nothing.
        Controls()->StartTimer(2, 5000);
        m_sent = true;
        wxUIActionSimulator input;
        if (m_spaceFirst) {
            // Space presses nothing: Esc after it cancels.
            input.Char(WXK_SPACE);
            input.Char(WXK_ESCAPE);
            return;
        }
        input.Char(WXK_RETURN);
        // A dialog without OK ends by Esc, which comes after Enter.
        if (!m_layout.controls.count(ui::kEndOk))
            input.Char(WXK_ESCAPE);
    }
    // What the logic hears once the key is on its way (a list may tell of
    // its selection when it takes the focus).
    bool OnCommand(int id) override
    {
        if (m_sent)
            heard.push_back("command " + std::to_string(id));
        return false;
    }
    void OnListNotice(int id, ui::ListNotice notice) override
    {
        if (m_sent)
            heard.push_back(
                (notice == ui::ListNotice::DoubleClick ? "double-click " : "selection ") + std::to_string(id));
    }
    void OnDestroy() override { after = Ticks(); }

    int focusedId = 0;
    std::vector<std::string> heard;
    std::map<int, bool> before, after;

private:
    // Without a window manager the keys go to the window under the pointer.
    static bool IsActive()
    {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal()) {
                const wxRect rect = dialog->GetScreenRect();
                if (!rect.Contains(wxGetMousePosition()))
                    wxUIActionSimulator().MouseMove(rect.x + rect.width / 2, rect.y + 2);
                return dialog->IsActive();
            }
        return false;
    }
    std::map<int, bool> Ticks() const
    {
        std::map<int, bool> ticks;
        for (const auto& [id, control] : m_layout.controls)
            if (control.kind == "wxCheckBox" || control.kind == "wxRadioButton")
                ticks[id] = Controls()->IsChecked(id);
        return ticks;
    }
    const ui::DialogTemplate& m_layout;
    int m_focus;
    bool m_spaceFirst;
    bool m_sent = false;
};

} // namespace

// Enter typed into every dialog of both programs, with the focus where the
// dialog puts it and on the first control of each kind in turn: a dialog
// with OK ends as OK, and no control changes on the way (the Optional
// Rules' first box is not ticked, the Schedule's list does not open its
// entry as a double-click); a dialog without OK presses nothing.
TEST_F(XrcDialogHostTest, EnterPressesOkInEveryDialogAndChangesNoControl)
{
    int played = 0;
    for (const char* program : { "vl", "velmora" }) {
        const auto folder = std::filesystem::path(VL_RESOURCES) / program / "dialogs";
        services.dialogs.SetTemplateFolder(folder);
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() != ".xrc")
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            std::string error;
            const auto layout = ui::DialogTemplate::Parse(text.str(), error);
            ASSERT_TRUE(layout) << entry.path() << ": " << error;
            std::vector<int> focuses { 0 };
            std::set<std::string> kinds;
            for (const auto& [id, control] : layout->controls)
                if (kFocusable.count(control.kind) && kinds.insert(control.kind).second)
                    focuses.push_back(id);
            for (const int focus : focuses) {
                SCOPED_TRACE(std::string(program) + " " + layout->name + ", focus on " + std::to_string(focus));
                EnterProbe probe(*layout, focus);
                const int end = services.dialogs.RunModal(probe);
                EXPECT_EQ(end, layout->controls.count(ui::kEndOk) ? ui::kEndOk : ui::kEndCancel);
                if (focus) {
                    EXPECT_EQ(probe.focusedId, focus) << "the focus did not go there";
                }
                EXPECT_TRUE(probe.heard.empty()) << ::testing::PrintToString(probe.heard);
                EXPECT_EQ(probe.after, probe.before);
                ++played;
            }
        }
    }
    EXPECT_GE(played, 60);

    // Space on the Arrived Dialog's line opens nothing and presses nothing.
    services.dialogs.SetTemplateFolder(std::filesystem::path(VL_RESOURCES) / "vl" / "dialogs");
    std::ifstream in(std::filesystem::path(VL_RESOURCES) / "vl" / "dialogs" / "ArrivedDialog.xrc");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto arrived = ui::DialogTemplate::Parse(text.str(), error);
    ASSERT_TRUE(arrived) << error;
    EnterProbe probe(*arrived, 101, true);
    EXPECT_EQ(services.dialogs.RunModal(probe), ui::kEndCancel);
    for (const std::string& heard : probe.heard)
        EXPECT_EQ(heard.find("double-click"), std::string::npos) << heard;
}

// A message box: centred over the frame (on the screen when it is a box of
// its own) and as wide as its title, however short its text.
TEST_F(XrcDialogHostTest, MessageBoxIsCentredAndWideEnoughForItsTitle)
{
    m_frame->SetSize(100, 60, 1000, 900);
    PumpFor(100);
    struct Case {
        int type;
        std::string caption, text;
        bool owned;
    };
    const Case cases[] = {
        { ui::kBoxOk, "Continuous Mode", "Continuous mode on", true },
        { ui::kBoxYesNoCancel | ui::kBoxIconQuestion, "File Has Changed", "Save?", true },
        { ui::kBoxOk, "A Long Caption Of A Region Dialog Box", "No", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        std::optional<TemplateProbe::Seen> seen;
        LaterSteps steps([&] { seen = SeeAndEndTheModalOne(); });
        EXPECT_EQ(services.boxes.Show(c.text, c.caption, c.type, c.owned), ui::kAnswerCancel);
        ASSERT_TRUE(seen) << "no box";
        EXPECT_EQ(seen->title, c.caption);
        EXPECT_GE(seen->rect.width, seen->titleWidth);
        ExpectCentredOn(seen->rect, c.owned ? m_frame->GetScreenRect() : wxDisplay(0u).GetGeometry());
    }
}

namespace {

// A dialog whose main window is sized and placed anew while it is up, as a
// slow start's window manager does: seen after the change.
class MovedOwnerProbe final : public ui::Dialog {
public:
    MovedOwnerProbe(wxFrame& frame, wxRect to)
        : Dialog("ChooseDialog_AI")
        , m_frame(frame)
        , m_to(to)
    {
    }
    void OnInitDialog() override { Controls()->StartTimer(1, 1); }
    void OnTimer(int id) override
    {
        if (id == 1) {
            Controls()->StopTimer(1);
            m_frame.SetSize(m_to);
            Controls()->StartTimer(2, 100);
            return;
        }
        seen = SeeAndEndTheModalOne();
    }
    std::optional<TemplateProbe::Seen> seen;

private:
    wxFrame& m_frame;
    wxRect m_to;
};

} // namespace

// The main window sized or placed after its dialog came up takes the dialog
// along: still centred over it, not left where the window first stood.
TEST_F(XrcDialogHostTest, ADialogFollowsItsMainWindowSizedAfterIt)
{
    m_frame->SetSize(100, 60, 500, 400);
    PumpFor(100);
    services.dialogs.SetTemplateFolder(std::filesystem::path(VL_RESOURCES) / "vl" / "dialogs");
    MovedOwnerProbe probe(*m_frame, wxRect(200, 40, 1000, 900));
    services.dialogs.RunModal(probe);
    ASSERT_TRUE(probe.seen) << "not shown";
    // Within a few pixels: its first centre was kept as a share of the window.
    const wxRect box = probe.seen->rect;
    const wxRect frame = m_frame->GetScreenRect();
    EXPECT_NEAR(box.x + box.width / 2, frame.x + frame.width / 2, 4);
    EXPECT_NEAR(box.y + box.height / 2, frame.y + frame.height / 2, 4);
}
