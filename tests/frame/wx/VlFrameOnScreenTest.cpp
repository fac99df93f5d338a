// The main window in-process on the real hosts and the virtual display, on
// the demo battle: the frame full screen with its status bar, tool bar and
// map; the menu bar shown by its key; menu commands and keys through the
// toolkit's action simulator; probes of what the screen shows, and
// screenshots for reviewers. Boxes, file dialogs and dialogs are scripted.

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "frame/ArtilleryDialog.h"
#include "frame/CommandDialog.h"
#include "frame/ExtInfoDialog.h"
#include "frame/LocationDialog.h"
#include "frame/MainFrame.h"
#include "frame/OpFireDialog.h"
#include "frame/Pacing.h"
#include "frame/PhaseDialog.h"
#include "frame/PictureDialog.h"
#include "frame/TargetDialog.h"
#include "frame/ReportDialog.h"
#include "frame/ResultsDialog.h"
#include "frame/ScenarioInfoDialog.h"
#include "frame/Theme.h"
#include "model/Clock.h"
#include "model/Geometry.h"
#include "model/Random.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/testing/HeadlessFrameHost.h"
#include "platform/testing/HeadlessServices.h"
#include "platform/testing/MemoryProfile.h"
#include "platform/testing/RecordingHelp.h"
#include "platform/testing/RecordingLauncher.h"
#include "platform/testing/ScriptedDialogHost.h"
#include "platform/testing/ScriptedFileDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/wx/App.h"
#include "platform/wx/FrameHost.h"
#include "platform/wx/ScreenGrab.h"
#include "platform/wx/WindowHost.h"
#include "platform/wx/WindowManagerProbe.h"
#include "platform/wx/WxEventPump.h"
#include "platform/wx/WxHelp.h"
#include "platform/wx/WxServices.h"
#include "special/CommDialog.h"
#include "special/MultiPlayerDialog.h"
#include "tests/FunctionCallback.h"
#include "tests/LinkedDataFolder.h"
#include "tests/TempDir.h"
#include "tests/TestFiles.h"
#include "tests/frame/StackSearch.h"
#include "tests/frame/wx/RawKeys.h"
#include "tests/mapview/wx/Pump.h"
#include "tests/platform/wx/LaterSteps.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

// Once on, the report windows (and the templates asked for) on the
// toolkit's dialogs; every other dialog scripted.
class ReportsOnScreen final : public ui::DialogHost {
public:
    ReportsOnScreen(ui::DialogHost& real, ui::DialogHost& scripted)
        : m_real(real)
        , m_scripted(scripted)
    {
    }
    bool ShowModeless(ui::Dialog& dialog) override { return m_scripted.ShowModeless(dialog); }
    void CloseModeless(ui::Dialog& dialog) override
    {
        m_scripted.CloseModeless(dialog);
        m_real.CloseModeless(dialog);
    }
    // Tool dialogs stand on the screen beside the frame from its creation.
    bool CreateToolDialog(ui::Dialog& dialog) override { return m_real.CreateToolDialog(dialog); }
    void ShowToolDialog(ui::Dialog& dialog, bool show) override { m_real.ShowToolDialog(dialog, show); }
    bool IsToolDialogShown(const ui::Dialog& dialog) const override { return m_real.IsToolDialogShown(dialog); }
    void GiveToolDialogKeyboard(ui::Dialog& dialog) override { m_real.GiveToolDialogKeyboard(dialog); }
    int RunModal(ui::Dialog& dialog) override
    {
        const bool report = onScreen
            && (dialog.Template() == "ResultsDialog" || dialog.Template() == "CommandDialog"
                || alsoOnScreen.count(dialog.Template()) > 0);
        ui::Dialog* outer = current;
        current = &dialog;
        ++shows;
        if (beforeRun)
            beforeRun(dialog);
        const int end = (report ? m_real : m_scripted).RunModal(dialog);
        current = outer;
        return end;
    }
    ui::Dialog* current = nullptr;
    int shows = 0; // showings so far: one report window serves many
    // Told of each showing as it begins.
    std::function<void(ui::Dialog&)> beforeRun;
    bool onScreen = false;
    std::set<std::string> alsoOnScreen;

private:
    ui::DialogHost& m_real;
    ui::DialogHost& m_scripted;
};

// The help books in their windows while `real` is set; else noted only.
class HelpOnScreen final : public ui::Help {
public:
    explicit HelpOnScreen(ui::Help& noted)
        : m_noted(noted)
    {
    }
    void ShowContents(const std::string& book) override { (real ? *real : m_noted).ShowContents(book); }
    void ShowKeyword(const std::string& book, const std::string& keyword) override
    {
        (real ? *real : m_noted).ShowKeyword(book, keyword);
    }
    ui::Help* real = nullptr;

private:
    ui::Help& m_noted;
};

// Boxes of the captions asked for on the toolkit's boxes (`beforeShow` runs
// first, to close them later); every other box scripted.
class BoxesOnScreen final : public ui::MessageBoxes {
public:
    BoxesOnScreen(ui::MessageBoxes& real, ui::MessageBoxes& scripted)
        : m_real(real)
        , m_scripted(scripted)
    {
    }
    int Show(const std::string& text, const std::string& caption, int type, bool owned) override
    {
        if (!captions.count(caption))
            return m_scripted.Show(text, caption, type, owned);
        if (beforeShow)
            beforeShow();
        return m_real.Show(text, caption, type, owned);
    }
    std::set<std::string> captions;
    std::function<void()> beforeShow;

private:
    ui::MessageBoxes& m_real;
    ui::MessageBoxes& m_scripted;
};

CommandLine DemoScenario()
{
    CommandLine line;
    line.startFile = "demo.scn";
    line.started = true;
    return line;
}

class VlFrameOnScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        profile.SetInt("Video", "bits", 24);
        dialogs.SetTemplateFolder(fs::path(VL_RESOURCE_DIR) / "dialogs");
        wxServices.dialogs.SetTemplateFolder(fs::path(VL_RESOURCE_DIR) / "dialogs");
        // The headquarters report of the battle's start, read and closed,
        // and so is each phase's box.
        for (const char* name : { "CommandDialog", "BlankDialog" })
            dialogs.ScriptEvery(name, [](ui::Dialog& dialog, auto&) {
                dialog.OnOk();
                return 0;
            });
        wxServices.assets.SetReporter([](const std::string&, const std::string&) {});
    }
    void TearDown() override
    {
        if (host) {
            host->DestroyFrame();
            wx::ToolkitSession::ProcessPending();
        }
    }

    // The frame on the demo scenario, shown and started.
    void Start(CommandLine commandLine, bool decorated = false)
    {
        std::string error;
        auto resources = FrameResources::Load(VL_RESOURCE_DIR, error);
        ASSERT_TRUE(resources) << error;
        frame = makeFrame ? makeFrame(std::move(*resources), commandLine)
                          : std::make_unique<CMainFrame>(services, std::move(*resources), commandLine);
        host = new wx::FrameHost(*frame, services);
        ASSERT_TRUE(host->CreateFrame("Velmora", decorated));
        host->ShowAtStart(commandLine.openAsSaved);
        ASSERT_TRUE(PumpUntil([&] { return !host->GetTitle().empty() && host->GetTitle() != "Velmora"; }, 5000))
            << "the battle was not started";
        PumpFor(300);
    }

    // The demo scenario, its sides chosen as they come.
    void StartDemo()
    {
        dialogs.Script("ChooseDialog_AI", [](ui::Dialog& dialog, auto&) {
            dialog.OnOk();
            return 0;
        });
        Start(DemoScenario());
    }

    Rect ScreenRect(wxWindow* window) const
    {
        const wxPoint at = window->GetScreenPosition();
        const wxSize size = window->GetClientSize();
        return Rect::FromPointSize({ at.x, at.y }, { size.GetWidth(), size.GetHeight() });
    }

    // The pointer on a menu's item as a player reaches it: the menu's title
    // on the bar clicked, then onto the item's line, looked for in an area
    // of the given size below the title (wider for longer texts), a little
    // right of the title's middle. False when the bar or the menu is not
    // there.
    bool PointAtMenuItem(int title, int item, platform::Size itemsArea, int right = 0);

    // The units of `from` selected, fire mode by its key, and the pointer
    // moved onto `target` until the fire value shows beside it.
    void PointAtTargetInFireMode(HexPos from, HexPos target);

    // Turn > Next as a player gives it, by the menu's keys with the frame
    // raised and holding the keyboard.
    void TurnNextByKeys()
    {
        host->Raise();
        host->SetFocus();
        PumpFor(100);
        input.Char('t', wxMOD_ALT);
        PumpFor(300);
        input.Char('n');
    }

    void Screenshot(const std::string& name, const std::string& prefix = "vl-frame-")
    {
        if (const char* dir = std::getenv("VL_SCREENSHOT_DIR")) {
            const wxSize screen = wxGetDisplaySize();
            EXPECT_TRUE(wx::ScreenGrab::SavePng(
                { 0, 0, screen.GetWidth(), screen.GetHeight() }, fs::path(dir) / (prefix + name + ".png")));
        }
    }

    // A data folder of the test's own: the working files of its modes (play
    // by e-mail, records) land there, not where the other on-screen tests
    // running side by side write theirs.
    TempDir work;
    fs::path data = LinkedDataFolder(work.Path("data"), VL_DATA_DIR);
    ScopedCurrentDir cwd { data };
    wx::WxServices wxServices { fs::absolute(data), "vl" };
    platform::testing::MemoryProfile profile;
    platform::testing::RecordingLauncher processes;
    platform::testing::ScriptedMessageBoxes boxes;
    platform::testing::ScriptedFileDialogs fileDialogs;
    platform::testing::ScriptedDialogHost dialogs;
    platform::testing::RecordingHelp help;
    // Sounds go to an output nobody pulls; a test may make it absent.
    audio::NullAudioDevice audio;
    ReportsOnScreen reports { wxServices.dialogs, dialogs };
    BoxesOnScreen boxesOnScreen { wxServices.boxes, boxes };
    HelpOnScreen helpOnScreen { help };
    Services services { wxServices.clock, wxServices.timers, wxServices.dispatcher, wxServices.pump, wxServices.keys,
        wxServices.cursors, wxServices.screen, wxServices.assets, profile, processes, boxesOnScreen, fileDialogs,
        reports, wxServices.windows, helpOnScreen, audio, wxServices.network, wxServices.inputHold };
    std::unique_ptr<CMainFrame> frame;
    // A frame of the test's own kind, when set.
    std::function<std::unique_ptr<CMainFrame>(FrameResources, const CommandLine&)> makeFrame;
    wx::FrameHost* host = nullptr;
    wxUIActionSimulator input;
};

// The screen's picture of a window's client area.
std::optional<gfx::Surface> Shown(const Rect& rect) { return wx::ScreenGrab::Grab(rect); }

// The runs of dark (text) pixels on the screen across an area, by column
// (across) or by row, each run from first to last in area coordinates;
// runs closer than 12 pixels are one (the letters of a word).
std::vector<std::pair<int, int>> TextRuns(Rect area, bool across)
{
    std::vector<std::pair<int, int>> runs;
    const wxSize screen = wxGetDisplaySize();
    area = area.Intersect({ 0, 0, screen.GetWidth(), screen.GetHeight() });
    const auto shown = wx::ScreenGrab::Grab(area);
    if (!shown)
        return runs;
    const int length = across ? area.Width() : area.Height();
    const int breadth = across ? area.Height() : area.Width();
    for (int i = 0; i < length; ++i) {
        bool dark = false;
        for (int j = 0; j < breadth && !dark; ++j) {
            const gfx::Pixel p = across ? shown->GetPixel(i, j) : shown->GetPixel(j, i);
            dark = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 450;
        }
        if (!dark)
            continue;
        if (!runs.empty() && i - runs.back().second < 12)
            runs.back().second = i;
        else
            runs.push_back({ i, i });
    }
    return runs;
}

// A copy of the demo scenario with some of its lines replaced, each found
// once; the number of lines replaced.
int WriteDemoWith(const fs::path& scenario, const std::map<std::string, std::string>& replaced)
{
    std::ifstream in("demo.scn");
    std::ofstream out(scenario);
    std::string line;
    int changed = 0;
    while (std::getline(in, line)) {
        if (const auto it = replaced.find(line); it != replaced.end()) {
            line = it->second;
            ++changed;
        }
        out << line << '\n';
    }
    return changed;
}

bool VlFrameOnScreenTest::PointAtMenuItem(int title, int item, platform::Size itemsArea, int right)
{
    host->Raise();
    PumpFor(100);
    const wxRect barRect = host->GetMenuBar()->GetScreenRect();
    const auto titles
        = TextRuns(Rect::FromPointSize({ barRect.x, barRect.y }, { barRect.width, barRect.height }), true);
    EXPECT_EQ(titles.size(), 12u) << "the menu titles on the screen: " << ::testing::PrintToString(titles);
    if (titles.size() <= static_cast<std::size_t>(title))
        return false;
    const int titleX = barRect.x + (titles[title].first + titles[title].second) / 2;
    input.MouseMove(titleX, barRect.y + barRect.height / 2);
    PumpFor(100);
    input.MouseClick();
    PumpFor(500);
    const Rect area
        = Rect::FromPointSize({ barRect.x + titles[title].first, barRect.y + barRect.height + 2 }, itemsArea);
    const auto items = TextRuns(area, false);
    EXPECT_GT(items.size(), static_cast<std::size_t>(item)) << "the menu is open";
    if (items.size() <= static_cast<std::size_t>(item))
        return false;
    input.MouseMove(titleX + right, area.top + (items[item].first + items[item].second) / 2);
    PumpFor(150);
    return true;
}

TEST_F(VlFrameOnScreenTest, DemoBattleFillsTheScreenWithBarsAndMap)
{
    StartDemo();
    // The A/I selection, the headquarters report, the phase box.
    EXPECT_EQ(dialogs.shown, (std::vector<std::string> { "ChooseDialog_AI", "CommandDialog", "BlankDialog" }));
    EXPECT_TRUE(boxes.AllAnswered());
    EXPECT_EQ(host->GetTitle().ToStdString(), frame->Game().GetBattleTitle().str());

    // The status bar's face is ours: the scheme's button face, the turn text.
    const Rect bar = ScreenRect(host->GetStatusBar());
    ASSERT_GT(bar.Height(), 0);
    const auto status = wx::ScreenGrab::Grab(bar);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->GetPixel(bar.Width() - 120, 2), theme::kButtonFace);
    // The map shows a picture of many colours.
    const Rect map = ScreenRect(host->ChildHost(frame->MapView()));
    const auto shown = wx::ScreenGrab::Grab(map);
    ASSERT_TRUE(shown);
    std::set<gfx::Pixel> colours;
    for (int y = 10; y < map.Height(); y += map.Height() / 12)
        for (int x = 10; x < map.Width(); x += map.Width() / 12)
            colours.insert(shown->GetPixel(x, y));
    EXPECT_GE(colours.size(), 6u);
    // The tool bar sits above the map, the status bar below it.
    const Rect tools = ScreenRect(host->ChildHost(frame->ToolBar()));
    EXPECT_LE(tools.bottom, map.top);
    EXPECT_LE(map.bottom, bar.top);
    Screenshot("demo");
}

TEST_F(VlFrameOnScreenTest, MenuBarKeyShowsTheMenusAndTheirChecks)
{
    StartDemo();
    EXPECT_EQ(host->GetMenuBar(), nullptr) << "a fresh profile has no menu bar";
    host->Raise();
    host->SetFocus();
    PumpFor(100);
    input.Char('M', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return host->GetMenuBar() != nullptr; })) << "Ctrl+M shows the menu bar";
    wxMenuBar* bar = host->GetMenuBar();
    EXPECT_EQ(bar->GetMenuCount(), 12u);
    EXPECT_EQ(bar->GetMenuLabel(0).ToStdString(), "&File");
    EXPECT_EQ(bar->GetMenuLabel(1).ToStdString(), "&Turn");
    EXPECT_TRUE(frame->Options().menu);
    // Items with a key show it at their right, in the toolkit's words; an
    // item whose text names its key shows it there only.
    for (const auto& [id, key] :
        { std::pair { 201, "Ctrl+N" }, std::pair { 704, "O" }, std::pair { 303, "KP_0" }, std::pair { 309, "KP_5" },
            std::pair { 1809, "Delete" }, std::pair { 1810, "PageDown" }, std::pair { 1405, "" } }) {
        const wxMenuItem* item = bar->FindItem(id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_EQ(item->GetItemLabel().AfterFirst('\t').ToStdString(), key) << id;
    }
    // Ctrl+N through the key table, once: the menu's key does not end a
    // second phase.
    const int phase = frame->Game().m_map.GetSide() * 3 + frame->Game().m_map.GetPhase();
    reports.onScreen = false;
    input.Char('N', wxMOD_CONTROL);
    PumpFor(500);
    EXPECT_NE(frame->Game().m_map.GetSide() * 3 + frame->Game().m_map.GetPhase(), phase);
    // The Display menu open, its keys beside its items.
    ASSERT_TRUE(PointAtMenuItem(6, 0, { 60, 200 }));
    Screenshot("menu-keys", "vl-");
    input.Char(WXK_ESCAPE);
    PumpFor(300);
    // The Units menu's keypad and editing keys; the Help menu's keys in its
    // texts, once.
    ASSERT_TRUE(PointAtMenuItem(2, 0, { 60, 300 }));
    Screenshot("menu-units-keys", "vl-");
    input.Char(WXK_ESCAPE);
    PumpFor(300);
    ASSERT_TRUE(PointAtMenuItem(11, 0, { 60, 120 }));
    Screenshot("menu-help-keys", "vl-");
    input.Char(WXK_ESCAPE);
    PumpFor(300);
    Screenshot("menu");
}

// With the Unit List option the info box stands beside the map; a double
// click on a hex of several units (through the toolkit, as a user gives it)
// selects them all, and the box paints their panels.
TEST_F(VlFrameOnScreenTest, DoubleClickSelectsTheHexInTheInfoBox)
{
    StartDemo();
    ASSERT_TRUE(frame->ExecuteCommand(1113));
    PumpFor(300);
    const Rect map = ScreenRect(host->ChildHost(frame->MapView()));
    const Rect info = ScreenRect(host->ChildHost(frame->InfoBox()));
    EXPECT_GE(info.left, map.right);
    EXPECT_EQ(info.top, map.top);

    CGame& game = frame->Game();
    const HexPos hex = FirstHexWithUnits(game, 2);
    ASSERT_NE(hex.column, -1);
    CMapView& view = frame->MapView();
    view.ScrollHexIntoView(hex.column, hex.row, true);
    PumpFor(200);
    const HexPos v = view.RotateHex(hex);
    const Point centre = view.Geometry().GetHexCentre(v.column, v.row);
    const Point origin = view.ScrollOrigin();
    const Point onScreen = view.Host()->ClientToScreen({ centre.x - origin.x, centre.y - origin.y });
    host->Raise();
    PumpFor(100);
    input.MouseMove(onScreen.x, onScreen.y);
    PumpFor(100);
    input.MouseDblClick();
    const std::size_t count = game.m_stacks.At(hex.column, hex.row).Count();
    ASSERT_TRUE(PumpUntil([&] { return frame->InfoBox().GetSelectedIndices().size() == count; }, 3000))
        << "the double click selected " << frame->InfoBox().GetSelectedIndices().size() << " of " << count;
    EXPECT_EQ(frame->InfoBox().GetHex().column, hex.column);
    EXPECT_EQ(frame->InfoBox().GetHex().row, hex.row);
    PumpFor(200);
    const auto shown = wx::ScreenGrab::Grab(info);
    ASSERT_TRUE(shown);
    std::set<gfx::Pixel> colours;
    for (int y = 4; y < frame->InfoBox().PanelHeight(); y += 9)
        colours.insert(shown->GetPixel(frame->InfoBox().PanelWidth() / 2, y));
    EXPECT_GE(colours.size(), 3u);
    Screenshot("infobox");
}

// The results window comes up at the map's bottom-left corner, goes where
// the player drags it, shows the game's painting there and closes itself
// after its delay; it opens again at the place it was left.
TEST_F(VlFrameOnScreenTest, ResultsWindowIsDraggedAndClosesByItsTimer)
{
    StartDemo();
    reports.onScreen = true;
    frame->Options().details = 1;
    CResultsDialog& results = frame->ResultsDialog();
    const Rect map = ScreenRect(host->ChildHost(frame->MapView()));
    EXPECT_EQ(results.GetPosition(), (Point { map.left + 20, map.bottom - 20 })) << "placed by the frame's layout";
    std::string text;
    for (int i = 1; i <= 13; ++i)
        text += "Tank platoon " + std::to_string(i) + " fires on the enemy\n";
    Rect before, after;
    bool grabbed = false;
    LaterSteps steps([&] {
        before = results.Controls()->ScreenRect();
        const Point from { before.left + 120, before.top + 80 };
        input.MouseMove(from.x, from.y);
        PumpFor(100);
        input.MouseDown();
        PumpFor(100);
        for (int step = 1; step <= 5; ++step) {
            input.MouseMove(from.x + step * 30, from.y - step * 20);
            PumpFor(60);
        }
        input.MouseUp();
        PumpFor(300);
        after = results.Controls()->ScreenRect();
        const auto shown = Shown(after);
        grabbed = shown && shown->GetPixel(3, after.Height() / 2) == results.Picture().GetPixel(3, after.Height() / 2)
            && shown->GetPixel(after.Width() - 3, after.Height() - 3)
                == results.Picture().GetPixel(after.Width() - 3, after.Height() - 3);
        Screenshot("results");
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(frame->ShowResultReport(1, "Fire Results", text, 0)) << "closed by its timer";
    const auto ms
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(ms, 3900) << "13 lines stay four seconds";
    EXPECT_EQ(before.bottom, map.bottom - 20);
    EXPECT_EQ(before.left, map.left + 20);
    EXPECT_EQ(after.left - before.left, 150);
    EXPECT_EQ(after.top - before.top, -100);
    EXPECT_TRUE(grabbed) << "the screen shows the game's painting";
    EXPECT_EQ(results.GetPosition(), (Point { after.left, after.bottom }));
}

// The headquarters report is centred on the frame and closed by its button,
// clicked through the toolkit.
TEST_F(VlFrameOnScreenTest, HqReportClosesByItsButton)
{
    StartDemo();
    reports.onScreen = true;
    Rect shownAt;
    bool painted = false;
    LaterSteps steps([&] {
        auto* report = dynamic_cast<CCommandDialog*>(reports.current);
        ASSERT_NE(report, nullptr);
        shownAt = report->Controls()->ScreenRect();
        const auto shown = Shown(shownAt);
        painted = shown
            && shown->GetPixel(2, 2 + shownAt.Height() / 2) == report->Picture().GetPixel(2, 2 + shownAt.Height() / 2);
        Screenshot("hq-report");
        const Rect close = report->CloseButton().GetRect().Offset(shownAt.left, shownAt.top);
        input.MouseMove(close.left + 8, close.top + 8);
        PumpFor(100);
        input.MouseClick();
    });
    const auto start = std::chrono::steady_clock::now();
    frame->ShowHqReport("2 units arrive as reinforcements\nAir strikes available: 1\nWeather: Clear", 0);
    EXPECT_EQ(reports.current, nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    const wxRect frameRect = host->GetScreenRect();
    EXPECT_NEAR(shownAt.left + shownAt.Width() / 2, frameRect.x + frameRect.width / 2, 2);
    EXPECT_NEAR(shownAt.top + shownAt.Height() / 2, frameRect.y + frameRect.height / 2, 2);
    EXPECT_TRUE(painted);
}

// Enter, the main key and the keypad's, closes each report as its close
// button does: the headquarters reports of both sides, the Damage Report
// that waits for the player, the one that would close itself and the one
// that stands beside the window while the computer plays; the scenario
// information page still pages with Page Down and Page Up, then closes on
// Enter too. Real keys on the real windows.
TEST_F(VlFrameOnScreenTest, EnterClosesEachReportAndTheScenarioPage)
{
    StartDemo();
    reports.onScreen = true;
    reports.alsoOnScreen = { "BlankDialog" };
    enum class Shown { CommunistHq, NatoHq, DamageWaiting, DamageClosing, DamageBeside, ScenarioInfo };
    const std::string hq = "2 units arrive as reinforcements\nAir strikes available: 1";
    // Thirteen lines: a report that closes by itself stays four seconds.
    std::string damage;
    for (int i = 1; i <= 13; ++i)
        damage += "Tank platoon " + std::to_string(i) + " hit\n";
    CResultsDialog& results = frame->ResultsDialog();
    const auto show = [&](Shown shown) {
        switch (shown) {
        case Shown::CommunistHq:
            frame->ShowHqReport(hq, 1);
            break;
        case Shown::NatoHq:
            frame->ShowHqReport(hq, 0);
            break;
        case Shown::DamageWaiting:
            frame->Options().details = 2;
            frame->ShowResultReport(1, "", damage, 0);
            break;
        case Shown::DamageClosing:
            frame->Options().details = 1;
            frame->ShowResultReport(1, "", damage, 0);
            break;
        case Shown::DamageBeside:
            // As the frame runs it while the computer plays.
            frame->Options().details = 1;
            results.SetTexts(damage, nullptr);
            results.SetRunBeside([] { return false; });
            reports.RunModal(results);
            results.SetRunBeside(nullptr);
            break;
        case Shown::ScenarioInfo:
            frame->ExecuteCommand(601);
            break;
        }
    };
    const struct {
        Shown shown;
        const char* title;
        int key;
    } rows[] = {
        { Shown::CommunistHq, "Communist HQ Report", WXK_RETURN },
        { Shown::CommunistHq, "Communist HQ Report", WXK_NUMPAD_ENTER },
        { Shown::NatoHq, "NATO HQ Command Report", WXK_RETURN },
        { Shown::NatoHq, "NATO HQ Command Report", WXK_NUMPAD_ENTER },
        { Shown::DamageWaiting, "Damage Report", WXK_RETURN },
        { Shown::DamageWaiting, "Damage Report", WXK_NUMPAD_ENTER },
        { Shown::DamageClosing, "Damage Report", WXK_RETURN },
        { Shown::DamageClosing, "Damage Report", WXK_NUMPAD_ENTER },
        { Shown::DamageBeside, "Damage Report", WXK_RETURN },
        { Shown::DamageBeside, "Damage Report", WXK_NUMPAD_ENTER },
        { Shown::ScenarioInfo, "", WXK_RETURN },
        { Shown::ScenarioInfo, "", WXK_NUMPAD_ENTER },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.title) + (row.key == WXK_RETURN ? " Return" : " keypad Enter")
            + (row.shown == Shown::DamageBeside         ? " beside"
                    : row.shown == Shown::DamageClosing ? " closing"
                                                        : ""));
        std::string title;
        int paged = -1;
        int pagedBack = -1;
        bool closedByKey = false;
        int endCode = 0;
        LaterSteps steps([&] {
            ui::Dialog* dialog = reports.current;
            ASSERT_NE(dialog, nullptr);
            if (auto* report = dynamic_cast<CReportDialog*>(dialog))
                title = report->Title();
            if (auto* page = dynamic_cast<CScenarioInfoDialog*>(dialog)) {
                input.Char(WXK_PAGEDOWN);
                PumpUntil([&] { return page->Scroll() != 0; }, 1000);
                paged = page->Scroll();
                input.Char(WXK_PAGEUP);
                PumpUntil([&] { return page->Scroll() == 0 || !page->IsRunning(); }, 1000);
                pagedBack = page->IsRunning() ? page->Scroll() : -1;
            }
            if (row.shown == Shown::DamageBeside) {
                // Shown beside the frame it takes the keyboard when a window
                // manager gives it; here a click on its text gives it.
                const Rect at = dialog->Controls()->ScreenRect();
                input.MouseMove(at.left + 120, at.top + 80);
                PumpFor(100);
                input.MouseClick();
                PumpFor(100);
                if (row.key == WXK_RETURN)
                    Screenshot("enter-on-report");
            }
            input.Char(row.key);
            // Well before the report's own four seconds.
            closedByKey = PumpUntil([&] { return !dialog->IsRunning(); }, 1500);
            endCode = dialog->EndCode();
            if (!closedByKey)
                dialog->EndDialog(ui::kEndCancel);
        });
        show(row.shown);
        EXPECT_EQ(reports.current, nullptr);
        EXPECT_EQ(title, row.title);
        EXPECT_TRUE(closedByKey) << "Enter closed the window";
        EXPECT_EQ(endCode, ui::kEndOk) << "as its close button does";
        if (row.shown == Shown::ScenarioInfo) {
            EXPECT_EQ(paged, CScenarioInfoDialog::kPageRows) << "Page Down";
            EXPECT_EQ(pagedBack, 0) << "Page Up, the page still up";
        }
    }
}

// The stack window floats over the map at its top-right corner with a unit
// panel; a click on it reaches it (the unit's selection toggles), not the
// map under it (the current hex stays).
TEST_F(VlFrameOnScreenTest, StackWindowFloatsOverTheMapAndTakesItsClicks)
{
    StartDemo();
    CGame& game = frame->Game();
    const HexPos hex = FirstHexWithUnits(game, 2);
    ASSERT_NE(hex.column, -1);
    frame->ScrollToHex(hex.column, hex.row, true);
    PumpFor(300);
    CStackWnd& stack = frame->StackWindow();
    ASSERT_TRUE(stack.IsShown());
    const Rect place = ScreenRect(host->ChildHost(stack));
    const Rect map = ScreenRect(host->ChildHost(frame->MapView()));
    EXPECT_EQ(place.right, map.right - 20);
    EXPECT_EQ(place.top, map.top + 20);
    EXPECT_EQ(place.GetSize(), (Size { frame->InfoBox().PanelWidth(), frame->InfoBox().PanelHeight() }));
    // The screen shows the window's picture, not the map's.
    const auto shown = Shown(place);
    ASSERT_TRUE(shown);
    int same = 0;
    for (int y = 10; y < place.Height(); y += 15)
        for (int x = 10; x < place.Width(); x += 15)
            same += shown->GetPixel(x, y) == stack.BackBuffer().GetPixel(x, y);
    EXPECT_GT(same, 50);
    // Dragged by its name strip onto the map's picture.
    host->Raise();
    const Point grip { place.left + place.Width() / 2, place.top + 8 };
    input.MouseMove(grip.x, grip.y);
    PumpFor(100);
    input.MouseDown();
    PumpFor(100);
    for (int step = 1; step <= 6; ++step) {
        input.MouseMove(grip.x - step * 50, grip.y + step * 40);
        PumpFor(60);
    }
    input.MouseUp();
    PumpFor(300);
    const Rect moved = ScreenRect(host->ChildHost(stack));
    EXPECT_EQ(moved.TopLeft(), (Point { place.left - 300, place.top + 240 }));
    Screenshot("stack-window");
    const HexPos current = frame->MapView().GetHotSpot();
    const std::vector<int> before = frame->InfoBox().GetSelectedIndices();
    input.MouseMove(moved.left + 20, moved.top + 100);
    PumpFor(100);
    input.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return frame->InfoBox().GetSelectedIndices() != before; }, 2000))
        << "the click reached the stack window";
    EXPECT_EQ(frame->MapView().GetHotSpot(), current) << "the map under it got no click";
}

// The Status menu's dialogs through the toolkit, each closed from outside
// by a timer once its screenshot is taken.
TEST_F(VlFrameOnScreenTest, StatusDialogsShowAndCloseByATimer)
{
    StartDemo();
    reports.onScreen = true;
    struct Page {
        int command;
        const char* name;
        const char* templateName;
        int list; // a list that shows entries, or 0
    };
    for (const Page page : { Page { 601, "scenario-info", "BlankDialog", 0 },
             Page { 602, "strength", "Dialog102", 101 }, Page { 603, "objectives", "Dialog12", 101 },
             Page { 604, "air-support", "AirSupportDialog", 0 }, Page { 605, "victory", "VictoryDialog_AI", 0 } }) {
        reports.alsoOnScreen = { page.templateName };
        bool seen = false;
        int entries = -1;
        std::string outcome;
        LaterSteps steps([&] {
            ui::Dialog* dialog = reports.current;
            ASSERT_NE(dialog, nullptr);
            seen = dialog->Template() == page.templateName;
            if (page.list)
                entries = dialog->Controls()->ListCount(page.list);
            if (page.command == 605)
                outcome = dialog->Controls()->GetText(116);
            Screenshot(page.name);
            dialog->EndDialog(ui::kEndOk);
        });
        ASSERT_TRUE(frame->ExecuteCommand(page.command)) << page.name;
        EXPECT_EQ(reports.current, nullptr) << page.name;
        EXPECT_TRUE(seen) << page.name;
        if (page.list) {
            EXPECT_GT(entries, 0) << page.name;
        }
        if (page.command == 605) {
            EXPECT_FALSE(outcome.empty());
        }
    }
}

// A player against the computer, all through the toolkit's input: the A/I
// selection dialog's Soviet Bloc computer button and OK clicked, then three
// turns by the Turn menu's keys, each phase box and every report window of
// the computer's turn closed by a click, a computer report shown at Report
// Details 3.
class ScreenPlayer final : public wxTimer {
public:
    ScreenPlayer(ReportsOnScreen& reports, std::function<void(const std::string&)> screenshot)
        : m_reports(reports)
        , m_screenshot(std::move(screenshot))
    {
    }
    void Notify() override
    {
        ui::Dialog* dialog = m_reports.current;
        if (!dialog || !dialog->IsRunning())
            return;
        // Each showing is left to paint for a moment, then clicked once.
        if (m_reports.shows != m_last) {
            m_last = m_reports.shows;
            m_seen = 0;
        }
        if (++m_seen != 3)
            return;
        const Rect at = dialog->Controls()->ScreenRect();
        wxUIActionSimulator input;
        const auto click = [&](Point p) {
            input.MouseMove(p.x, p.y);
            wxYield();
            input.MouseClick();
        };
        if (dialog->Template() == "ChooseDialog_AI") {
            for (wxWindow* window : wxTopLevelWindows) {
                auto* shown = dynamic_cast<wxDialog*>(window);
                wxWindow* computer = shown && shown->IsShown() ? shown->FindWindow(108) : nullptr;
                wxWindow* ok = shown && shown->IsShown() ? shown->FindWindow(wxID_OK) : nullptr;
                if (!computer || !ok)
                    continue;
                const wxRect r = computer->GetScreenRect();
                click({ r.GetX() + 6, r.GetY() + r.GetHeight() / 2 });
                wxYield();
                const wxRect o = ok->GetScreenRect();
                click({ o.GetX() + o.GetWidth() / 2, o.GetY() + o.GetHeight() / 2 });
                ++chooses;
            }
        } else if (auto* box = dynamic_cast<CPhaseDialog*>(dialog)) {
            if (phaseBoxes++ == 1) {
                phaseBoxShown = wx::ScreenGrab::Grab(at);
                phaseBoxPainted = box->Picture();
                m_screenshot("phasebox");
            }
            click({ at.left + 40, at.top + 40 });
        } else if (auto* report = dynamic_cast<CReportDialog*>(dialog)) {
            if (dialog->Template() == "ResultsDialog" && reports++ == 0)
                m_screenshot("computer-report");
            const Rect close = report->CloseButton().GetRect().Offset(at.left, at.top);
            click({ close.left + close.Width() / 2, close.top + close.Height() / 2 });
        }
    }
    int chooses = 0;
    int phaseBoxes = 0;
    int reports = 0;
    std::optional<gfx::Surface> phaseBoxShown;
    gfx::Surface phaseBoxPainted;

private:
    ReportsOnScreen& m_reports;
    std::function<void(const std::string&)> m_screenshot;
    int m_last = 0;
    int m_seen = 0;
};

TEST_F(VlFrameOnScreenTest, ThreeTurnsAgainstTheComputerByTheTurnMenuAndThePhaseBox)
{
    profile.SetInt("Options", "details", 3);
    profile.SetInt("Options", "menu", 1);
    // The computer's moves drawn without their pace (the effects' own tests
    // check them on the screen).
    profile.SetInt("Options", "fast", 1);
    reports.onScreen = true;
    reports.alsoOnScreen = { "ChooseDialog_AI", "BlankDialog" };
    ScreenPlayer player(reports, [this](const std::string& name) { Screenshot(name); });
    player.Start(60);
    Start(DemoScenario());
    EXPECT_EQ(player.chooses, 1);
    CGame& game = frame->Game();
    EXPECT_EQ(game.m_aiMode[0], kAiManual);
    EXPECT_NE(game.m_aiMode[1], kAiManual);
    ASSERT_TRUE(PumpUntil([&] { return reports.current == nullptr && game.m_map.GetSide() == 0; }, 60000))
        << "the player's phase";
    ASSERT_NE(host->GetMenuBar(), nullptr);
    for (int turn = game.GetCurrentTurn(); turn < 3;) {
        // Turn > Next, by the menu's keys; the computer plays its phases
        // in between, until the player's side moves again.
        const int key = (game.m_map.GetCounter() * 2 + game.m_map.GetSide()) * 3 + game.m_map.GetPhase();
        TurnNextByKeys();
        ASSERT_TRUE(PumpUntil(
            [&] {
                const int now = (game.m_map.GetCounter() * 2 + game.m_map.GetSide()) * 3 + game.m_map.GetPhase();
                return now != key && reports.current == nullptr && game.m_map.GetSide() == 0;
            },
            120000))
            << "turn " << turn;
        turn = game.GetCurrentTurn();
    }
    PumpFor(300);
    player.Stop();
    Screenshot("turn3");
    EXPECT_EQ(game.GetCurrentTurn(), 3);
    EXPECT_EQ(frame->StatusBar().GetValues().currentTurn, 3);
    EXPECT_GT(player.phaseBoxes, 4);
    EXPECT_GT(player.reports, 0) << "the computer's reports at Report Details 3";
    ASSERT_TRUE(player.phaseBoxShown);
    // The screen shows the box as the game painted it.
    EXPECT_EQ(player.phaseBoxShown->GetPixel(5, 140), player.phaseBoxPainted.GetPixel(5, 140));
    EXPECT_TRUE(dialogs.failures.empty());
}

// A player's orders on the demo battle against the computer, all by real
// input: a double click selects the half-track and its rifle platoon, the
// Units menu loads the rifles, a right-click moves them one hex and another
// walks them on, the keypad turns the stack; a right-click on the German
// hex beside a second rifle platoon starts an assault that the Assault menu
// resolves; D opens the Op Fire dialog, the Units menu the Damage dialog
// (cancelled); the Turn menu ends the turn and the computer answers. The
// demo is set up for it: the rifles stand beside their half-track, the
// second platoon beside the grenadiers at (22, 13).
TEST_F(VlFrameOnScreenTest, OrdersByMouseMenuAndKeysThenTheComputerAnswers)
{
    TempDir folder;
    const fs::path scenario = folder.Path("orders.scn");
    ASSERT_EQ(WriteDemoWith(scenario,
                  { { "0 14 13 10200 114 2 2 8 100 7 0 16 3 3 3", "0 14 13 10200 114 2 2 8 100 7 0 0 3 3 3" },
                      { "0 18 13 10200 113 2 2 8 100 7 0 0 3 3 3", "0 21 13 10200 113 2 2 8 100 7 0 0 3 3 3" } }),
        2)
        << "the demo's two rifle platoon lines";
    // The Soviet Bloc side the computer's, without fog of war.
    dialogs.Script("ChooseDialog_AI", [](ui::Dialog& dialog, auto& controls) {
        controls.Click(107);
        dialog.OnOk();
        return 0;
    });
    profile.SetInt("Options", "menu", 1);
    profile.SetInt("Options", "details", 1);
    // The computer's moves drawn without their pace (the effects' own tests
    // check them on the screen).
    profile.SetInt("Options", "fast", 1);
    // The 2D normal view, whose hex centres the clicks aim at.
    profile.SetInt("Options", "initial", 1);
    reports.onScreen = true;
    reports.alsoOnScreen = { "BlankDialog", "OpFireDialog", "DamageDialog" };
    ScreenPlayer player(reports, [](const std::string&) {});
    player.Start(60);
    CommandLine line;
    line.startFile = scenario.string();
    line.started = true;
    Start(line);
    CGame& game = frame->Game();
    ASSERT_NE(game.m_aiMode[1], kAiManual);
    ASSERT_TRUE(PumpUntil([&] { return reports.current == nullptr && game.m_map.GetSide() == 0; }, 30000));
    ASSERT_NE(host->GetMenuBar(), nullptr);
    CMapView& view = frame->MapView();
    const auto units = [&](HexPos hex) { return game.m_stacks.At(hex.column, hex.row).Count(); };
    const auto screenPoint = [&](HexPos hex) {
        const HexPos v = view.RotateHex(hex);
        const Point centre = view.Geometry().GetHexCentre(v.column, v.row);
        const Point origin = view.ScrollOrigin();
        return view.Host()->ClientToScreen({ centre.x - origin.x, centre.y - origin.y });
    };
    const auto pointAt = [&](HexPos hex) {
        const Point at = screenPoint(hex);
        input.MouseMove(at.x, at.y);
        PumpFor(100);
    };
    const auto rightClick = [&](HexPos hex) {
        pointAt(hex);
        input.MouseClick(wxMOUSE_BTN_RIGHT);
        PumpFor(300);
    };
    const auto doubleClick = [&](HexPos hex) {
        pointAt(hex);
        input.MouseDblClick();
        PumpFor(300);
    };
    const auto key = [&](int code) {
        host->Raise();
        host->SetFocus();
        PumpFor(100);
        input.Char(code);
        PumpFor(300);
    };
    const auto menuItem = [&](int title, int item) {
        if (PointAtMenuItem(title, item, { 60, 200 }))
            input.MouseClick();
    };
    // The control of the dialog on the screen; a dialog without it is ended.
    const auto shownControl = [&](int id) -> wxWindow* {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* shown = dynamic_cast<wxDialog*>(window); shown && shown->IsShown())
                if (wxWindow* control = shown->FindWindow(id))
                    return control;
        if (reports.current)
            reports.current->EndDialog(ui::kEndCancel);
        return nullptr;
    };
    const auto clickControl = [&](wxWindow* control) {
        const wxRect r = control->GetScreenRect();
        input.MouseMove(r.x + std::min(8, r.width / 2), r.y + r.height / 2);
        PumpFor(100);
        input.MouseClick();
        PumpFor(150);
    };

    // The half-track and its rifles, selected by a double click.
    const HexPos start { 14, 13 };
    ASSERT_EQ(units(start), 2u);
    view.ScrollHexIntoView(18, 13, true);
    PumpFor(300);
    doubleClick(start);
    ASSERT_TRUE(PumpUntil([&] { return frame->InfoBox().GetSelectedIndices().size() == 2; }, 3000));
    EXPECT_EQ(frame->InfoBox().GetHex(), start);

    // Units > Load/Unload: the rifles ride.
    menuItem(2, 2);
    const auto carried = [&](HexPos hex) {
        for (const PlacedUnit& unit : game.m_stacks.At(hex.column, hex.row))
            if (HasStatus(unit, kUnitCarried))
                return true;
        return false;
    };
    ASSERT_TRUE(PumpUntil([&] { return carried(start); }, 3000)) << frame->StatusBar().GetPaneText(0);
    EXPECT_TRUE(frame->IsModified());

    // One hex east, then on to (18, 13) by right-clicks.
    const HexPos step { 15, 13 };
    rightClick(step);
    ASSERT_TRUE(PumpUntil([&] { return units(step) == 2; }, 3000)) << frame->StatusBar().GetPaneText(0);
    EXPECT_EQ(units(start), 0u);
    Screenshot("move");
    const HexPos goal { 18, 13 };
    rightClick(goal);
    ASSERT_TRUE(PumpUntil([&] { return units(goal) == 2; }, 5000)) << frame->StatusBar().GetPaneText(0);
    EXPECT_TRUE(carried(goal));
    EXPECT_EQ(frame->InfoBox().GetHex(), goal);
    EXPECT_EQ(frame->InfoBox().GetSelectedIndices().size(), 2u);
    PumpFor(300);
    Screenshot("path");

    // Keypad 6 turns the stack clockwise.
    const HexSide facing = (*game.m_stacks.At(goal.column, goal.row).begin()).m_facing;
    key(WXK_NUMPAD6);
    EXPECT_TRUE(PumpUntil([&] { return (*game.m_stacks.At(goal.column, goal.row).begin()).m_facing != facing; }, 2000))
        << frame->StatusBar().GetPaneText(0);

    // The second rifle platoon assaults the grenadiers beside it.
    const HexPos rifles { 21, 13 };
    const HexPos enemy { 22, 13 };
    doubleClick(rifles);
    ASSERT_TRUE(PumpUntil([&] { return frame->InfoBox().GetSelectedIndices().size() == 1; }, 3000));
    boxes.Answer(ui::kAnswerOk);
    rightClick(enemy);
    ASSERT_TRUE(PumpUntil([&] { return boxes.shown.size() == 1; }, 3000)) << frame->StatusBar().GetPaneText(0);
    EXPECT_EQ(boxes.shown.back().caption, "Assault Status");
    EXPECT_EQ(game.m_assaultHex, enemy) << boxes.shown.back().text;
    PumpFor(300);
    Screenshot("assault");
    const int reportsBefore = player.reports;
    menuItem(3, 2);
    ASSERT_TRUE(PumpUntil([&] { return player.reports > reportsBefore && reports.current == nullptr; }, 10000))
        << "the assault's results shown and closed";
    EXPECT_FALSE(game.m_map.IsOnMap(game.m_assaultHex.column, game.m_assaultHex.row)) << "the assault is over";

    // D: the Op Fire dialog for the loaded stack; Short against other
    // targets in the first unit's row, then OK.
    doubleClick(goal);
    ASSERT_TRUE(PumpUntil([&] { return !frame->InfoBox().GetSelectedIndices().empty(); }, 3000));
    PlacedUnit& first = *game.m_stacks.At(goal.column, goal.row).begin();
    const int firstClass = CGame::GetUnitClass(first.m_type);
    bool opFireSeen = false;
    {
        LaterSteps steps([&] {
            opFireSeen = reports.current && reports.current->Template() == "OpFireDialog";
            wxWindow* shortBand = shownControl(COpFireDialog::ButtonId(firstClass, 2, 1));
            ASSERT_NE(shortBand, nullptr);
            clickControl(shortBand);
            PumpFor(200);
            Screenshot("opfire");
            clickControl(shownControl(wxID_OK));
        });
        key('d');
        ASSERT_TRUE(PumpUntil([&] { return opFireSeen && reports.current == nullptr; }, 5000));
    }
    EXPECT_EQ(first.m_counters[2], 1) << "Short against other targets";

    // Units > Damage Wall or Bridge, cancelled: nothing spent.
    const int points = first.m_actionPoints;
    bool damageSeen = false;
    ASSERT_TRUE(PointAtMenuItem(2, 5, { 60, 200 }));
    {
        LaterSteps steps([&] {
            damageSeen = reports.current && reports.current->Template() == "DamageDialog";
            wxWindow* cancel = shownControl(wxID_CANCEL);
            ASSERT_NE(cancel, nullptr);
            Screenshot("damage");
            clickControl(cancel);
        });
        input.MouseClick();
        ASSERT_TRUE(PumpUntil([&] { return damageSeen && reports.current == nullptr; }, 5000));
    }
    EXPECT_EQ(first.m_actionPoints, points);

    // Turn > Next: the computer's turn, and the player's again.
    const int turn = game.GetCurrentTurn();
    TurnNextByKeys();
    ASSERT_TRUE(PumpUntil(
        [&] { return game.GetCurrentTurn() > turn && reports.current == nullptr && game.m_map.GetSide() == 0; },
        120000))
        << "the computer answered";
    PumpFor(300);
    player.Stop();
    Screenshot("after-orders");
    EXPECT_TRUE(dialogs.failures.empty());
}

// Ctrl+N, Ctrl let go at once, hands the phase to the computer; the phase
// the player begins after it is in move mode: a double click selects a
// stack of his and a right-click on an empty hex beside it moves it there.
TEST_F(VlFrameOnScreenTest, AfterTheComputersPhaseByCtrlNARightClickMoves)
{
    // The Soviet Bloc side the computer's, without fog of war.
    dialogs.Script("ChooseDialog_AI", [](ui::Dialog& dialog, auto& controls) {
        controls.Click(107);
        dialog.OnOk();
        return 0;
    });
    // The computer's moves drawn without their pace; the 2D normal view,
    // whose hex centres the clicks aim at.
    profile.SetInt("Options", "fast", 1);
    profile.SetInt("Options", "initial", 1);
    Start(DemoScenario());
    CGame& game = frame->Game();
    ASSERT_NE(game.m_aiMode[1], kAiManual);
    auto& computer = static_cast<CMainFrame&>(*frame).ComputerTurn();
    const auto playersPhase = [&] { return game.m_map.GetSide() == 0 && !computer.IsRunning(); };
    ASSERT_TRUE(PumpUntil(playersPhase, 60000)) << "the player's phase";
    const int turn = game.GetCurrentTurn();
    host->Raise();
    host->SetFocus();
    ASSERT_TRUE(PumpUntil([&] {
        wxWindow* focused = wxWindow::FindFocus();
        return focused && wxGetTopLevelParent(focused) == host;
    }));
    input.Char('n', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return game.GetCurrentTurn() > turn && playersPhase(); }, 120000))
        << "the computer's phase, then the player's";
    EXPECT_FALSE(wxGetKeyState(WXK_CONTROL));
    EXPECT_TRUE(frame->IsMoveMode());

    // A stack of the player's with an empty hex beside it that it can reach.
    CMapView& view = frame->MapView();
    HexPos from { -1, -1 };
    HexPos to { -1, -1 };
    std::size_t count = 0;
    for (int c = 2; c < game.m_map.GetWidth() - 2 && from.column < 0; ++c)
        for (int r = 2; r < game.m_map.GetHeight() - 2 && from.column < 0; ++r) {
            count = game.m_stacks.At(c, r).Count();
            if (count == 0 || game.SideInHex(c, r) != 0)
                continue;
            std::vector<int> positions;
            for (std::size_t i = 0; i < count; ++i)
                positions.push_back(static_cast<int>(i));
            SearchList reachable;
            game.FindReachableHexes(c, r, positions.data(), static_cast<int>(count), reachable);
            for (const SearchNode* node = reachable.Head(); node && from.column < 0; node = node->next) {
                const SearchStep& step = node->value;
                if (HexDistance(c, r, step.column, step.row) == 1
                    && game.m_stacks.At(step.column, step.row).IsEmpty()) {
                    from = { c, r };
                    to = { step.column, step.row };
                }
            }
        }
    ASSERT_NE(from.column, -1) << "no stack of the player's can move";
    view.ScrollHexIntoView(from.column, from.row, true);
    const auto screenPoint = [&](HexPos hex) {
        const HexPos v = view.RotateHex(hex);
        const Point centre = view.Geometry().GetHexCentre(v.column, v.row);
        const Point origin = view.ScrollOrigin();
        return view.Host()->ClientToScreen({ centre.x - origin.x, centre.y - origin.y });
    };
    const Point start = screenPoint(from);
    input.MouseMove(start.x, start.y);
    input.MouseDblClick();
    ASSERT_TRUE(PumpUntil([&] { return frame->InfoBox().GetSelectedIndices().size() == count; }, 5000))
        << "the stack at " << from.column << ", " << from.row << " selected";
    const Point target = screenPoint(to);
    input.MouseMove(target.x, target.y);
    input.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(PumpUntil([&] { return game.m_stacks.At(to.column, to.row).Count() == count; }, 5000))
        << frame->StatusBar().GetPaneText(0);
    EXPECT_TRUE(game.m_stacks.At(from.column, from.row).IsEmpty());
    ASSERT_TRUE(PumpUntil([&] { return frame->InfoBox().GetHex() == to; }));
    Screenshot("move-mode-after-computer", "vl-");
}

// The Artillery Dialog from the Units menu by the mouse: the mortars of the
// player's side listed, one picked in the list, its mission plotted at a
// right-clicked enemy hex (indirect fire deferred); Turn > Next ends the
// phase, the computer plays its turn and the mission lands at the side's
// next Initial Phase.
TEST_F(VlFrameOnScreenTest, MortarMissionFromTheArtilleryDialogLandsAtTheNextInitialPhase)
{
    dialogs.ScriptEvery("ResultsDialog", [](ui::Dialog& dialog, auto&) {
        dialog.OnOk();
        return 0;
    });
    StartDemo();
    CGame& game = frame->Game();
    ASSERT_TRUE(PumpUntil([&] { return reports.current == nullptr && game.m_map.GetSide() == 0; }, 60000))
        << "the player's phase";
    ASSERT_EQ(game.m_map.GetPhase(), 0);
    // The computer answers for the other side; missions are plotted.
    game.SetSideComputer(1);
    // Its moves drawn without their pace, as the Fast option has them (the
    // effects' own tests check them on the screen).
    frame->MapView().SetFastSide(1, true);
    game.m_options = (game.m_options | kOptionPlottedIndirectFire) & ~kOptionThreePhase;
    while (game.m_pendingFire.Head())
        game.m_pendingFire.Remove(game.m_pendingFire.Head());

    // Units > Artillery Dialog... by the mouse on the menu bar.
    host->Raise();
    host->SetFocus();
    PumpFor(100);
    input.Char('M', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return host->GetMenuBar() != nullptr; }));
    PumpFor(300);
    ASSERT_TRUE(PointAtMenuItem(2, 9, { 90, 420 }, 20)) << "the Units menu's Artillery Dialog";
    input.MouseClick();
    CArtilleryDialog& artillery = frame->ArtilleryDialog();
    ASSERT_TRUE(PumpUntil([&] { return wxServices.dialogs.IsToolDialogShown(artillery); }, 3000))
        << "the Artillery Dialog is up";
    PumpFor(300);
    EXPECT_FALSE(frame->IsMoveMode());

    // The mortar's entry picked by a click on its line.
    int entry = -1;
    for (int i = 0; i < artillery.List().Count() && entry < 0; ++i)
        if (artillery.List().GetUnitAt(i) && artillery.List().GetUnitAt(i)->m_type->m_id == 10101)
            entry = i;
    ASSERT_GE(entry, 0) << "the demo's 81mm mortar is listed";
    wxWindow* shown = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsShown() && dialog->FindWindow(101))
            shown = dialog->FindWindow(101);
    ASSERT_NE(shown, nullptr);
    const wxRect list = shown->GetScreenRect();
    input.MouseMove(list.x + list.width / 3, list.y + 4 + entry * CUnitListBox::kItemHeight + 5);
    PumpFor(100);
    input.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return artillery.Selection() == entry; }, 2000)) << "the click picked the mortar";
    const auto mission = artillery.GetPendingMission();
    ASSERT_TRUE(mission);
    PlacedUnit* mortar = artillery.List().FindUnit(*mission);
    ASSERT_NE(mortar, nullptr);
    EXPECT_EQ(frame->MapView().GetFireRangeHex(), (HexPos { mission->column, mission->row }));

    // The nearest enemy hex the mortar may fire at, right-clicked.
    HexPos target { -1, -1 };
    int best = 1 << 30;
    for (int x = 0; x < game.m_map.GetWidth(); ++x)
        for (int y = 0; y < game.m_map.GetHeight(); ++y) {
            const int distance = HexDistance(mission->column, mission->row, x, y);
            if (game.SideInHex(x, y) == 1 && distance < best
                && game.CheckSupportFireOrder(*mortar, mission->column, mission->row, x, y).IsEmpty()) {
                best = distance;
                target = { x, y };
            }
        }
    ASSERT_NE(target.column, -1) << "an enemy hex in the mortar's reach";
    CMapView& view = frame->MapView();
    view.ScrollHexIntoView(target.column, target.row, true);
    PumpFor(300);
    const HexPos v = view.RotateHex(target);
    const Point centre = view.Geometry().GetHexCentre(v.column, v.row);
    const Point origin = view.ScrollOrigin();
    const Point onScreen = view.Host()->ClientToScreen({ centre.x - origin.x, centre.y - origin.y });
    input.MouseMove(onScreen.x, onScreen.y);
    PumpFor(300);
    Screenshot("artillery");
    input.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(PumpUntil([&] { return game.m_pendingFire.Count() == 1; }, 3000)) << "the mission was plotted";
    const PendingFire plot = game.m_pendingFire.Head()->value;
    EXPECT_EQ((HexPos { plot.fromColumn, plot.fromRow }), (HexPos { mission->column, mission->row }));
    EXPECT_EQ((HexPos { plot.targetColumn, plot.targetRow }), target);
    EXPECT_EQ(frame->StatusBar().GetPaneText(0), CUnitsFrame::kIndirectFireEstablished);
    // The dialog stays up; an unavailable unit's entry starts with its marker.
    ASSERT_TRUE(wxServices.dialogs.IsToolDialogShown(artillery));
    const std::uint32_t status = mortar->m_status;
    mortar->m_status |= kUnitUnavailable;
    // Without a window manager nothing keeps it above the frame the click
    // focused.
    wxGetTopLevelParent(shown)->Raise();
    shown->Refresh();
    PumpFor(300);
    Screenshot("artillery-marker");
    mortar->m_status = status;
    shown->Refresh();

    // Next Phase by its key until the side moves again in an Initial Phase
    // (the computer plays its phases in between).
    const auto state = [&] { return (game.m_map.GetCounter() * 2 + game.m_map.GetSide()) * 3 + game.m_map.GetPhase(); };
    for (int presses = 0; presses < 6; ++presses) {
        const int before = state();
        host->Raise();
        host->SetFocus();
        PumpFor(100);
        input.Char('n', wxMOD_CONTROL);
        ASSERT_TRUE(PumpUntil(
            [&] { return state() != before && reports.current == nullptr && game.m_map.GetSide() == 0; }, 120000))
            << "press " << presses << ": side " << game.m_map.GetSide() << " phase " << game.m_map.GetPhase()
            << " counter " << game.m_map.GetCounter() << " box " << (reports.current ? reports.current->Template() : "")
            << " shown " << ::testing::PrintToString(dialogs.shown) << " status " << frame->StatusBar().GetPaneText(0);
        if (game.m_map.GetPhase() == 0)
            break;
    }
    ASSERT_EQ(game.m_map.GetSide(), 0);
    ASSERT_EQ(game.m_map.GetPhase(), 0);
    // The mission left the list, its mortar still standing where it fired
    // from (a mission whose unit is gone is dropped unfired).
    bool ours = false;
    for (const PendingFire& pending : game.m_pendingFire)
        ours |= pending.fromColumn == plot.fromColumn && pending.fromRow == plot.fromRow;
    EXPECT_FALSE(ours) << "the mission landed";
    bool standing = false;
    for (const PlacedUnit& unit : game.m_stacks.At(plot.fromColumn, plot.fromRow))
        standing |= unit.m_node && unit.m_node->m_id == plot.nodeId;
    EXPECT_TRUE(standing);
    PumpFor(300);
    Screenshot("artillery-landed");
    EXPECT_TRUE(dialogs.failures.empty()) << ::testing::PrintToString(dialogs.failures);
}

// The tank company of a battle where it is due at the start, placed through
// the Reinforcements menu and a double-click on its line, all by the mouse:
// the list is filled again (empty now), the company stands at its entry
// hex, and the dialog sits at two thirds across and three quarters down the
// frame.
TEST_F(VlFrameOnScreenTest, ArrivedTankCompanyIsPlacedByDoubleClick)
{
    // The demo with the tank company due at minute 0 instead of 12.
    TempDir folder;
    const fs::path scenario = folder.Path("arrived.scn");
    ASSERT_EQ(WriteDemoWith(scenario, { { "7 0 15 12 100 4 0 0", "7 0 15 0 100 4 0 0" } }), 1)
        << "the demo's tank company line";
    dialogs.Script("ChooseDialog_AI", [](ui::Dialog& dialog, auto&) {
        dialog.OnOk();
        return 0;
    });
    CommandLine line;
    line.startFile = scenario.string();
    line.started = true;
    Start(line);
    CGame& game = frame->Game();
    ASSERT_EQ(game.m_reinforcements.Count(), 3u);
    ASSERT_TRUE(frame->HasArrivedGroupDue());
    const std::size_t entryUnits = game.m_stacks.At(0, 15).Count();

    // The menu bar by its key, then Reinforcements > Arrived by the mouse (a
    // menu opened from the keyboard gets no keys without a window manager).
    host->Raise();
    host->SetFocus();
    PumpFor(100);
    input.Char('M', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return host->GetMenuBar() != nullptr; }));
    PumpFor(300);
    reports.onScreen = true;
    reports.alsoOnScreen = { "ArrivedDialog" };
    bool seen = false;
    int before = -1, after = -1;
    Rect placed;
    const auto placeByDoubleClick = [&] {
        ui::Dialog* dialog = reports.current;
        ASSERT_NE(dialog, nullptr);
        seen = dialog->Template() == "ArrivedDialog";
        ASSERT_TRUE(seen);
        placed = dialog->Controls()->ScreenRect();
        before = dialog->Controls()->ListCount(101);
        wxWindow* list = nullptr;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* shown = dynamic_cast<wxDialog*>(window); shown && shown->IsShown())
                list = shown->FindWindow(101);
        ASSERT_NE(list, nullptr);
        const wxRect box = list->GetScreenRect();
        Screenshot("arrived-list");
        input.MouseMove(box.x + box.width / 3, box.y + 12);
        PumpFor(150);
        input.MouseDblClick();
        PumpUntil([&] { return dialog->Controls()->ListCount(101) == 0; }, 3000);
        after = dialog->Controls()->ListCount(101);
        PumpFor(300);
        Screenshot("arrived");
        input.Char(WXK_ESCAPE);
    };
    // The menu's items below its title: Scheduled, Arrived, Releases.
    ASSERT_TRUE(PointAtMenuItem(4, 1, { 60, 120 })) << "the Reinforcements menu's Arrived";
    LaterSteps steps(placeByDoubleClick);
    input.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return seen && reports.current == nullptr; }, 8000))
        << "the Arrived dialog came and went";
    EXPECT_EQ(before, 1) << "the tank company's line";
    EXPECT_EQ(after, 0) << "filled again after the placement";
    EXPECT_EQ(game.m_reinforcements.Count(), 2u);
    EXPECT_EQ(game.m_stacks.At(0, 15).Count(), entryUnits + 4);
    EXPECT_TRUE(frame->IsModified());
    const wxRect frameRect = host->GetScreenRect();
    EXPECT_NEAR(placed.left + placed.Width() / 2, frameRect.x + frameRect.width * 2 / 3, 40);
    EXPECT_NEAR(placed.top + placed.Height() / 2, frameRect.y + frameRect.height * 3 / 4, 40);
}

// The end of a campaign battle for the United States force: its picture
// on a black page over the whole screen, over the frame. Without a sound
// output (the box says so once, at the start) its wave does not play, so
// the page's delay timer closes it; a click closes it at once.
TEST_F(VlFrameOnScreenTest, EndOfBattleScreenCoversTheFrameAndClosesByItsTimerOrAClick)
{
    // A campaign battle saves itself and its backup in the folder it runs
    // in: a copy of the data files, the pictures still from the data folder.
    TempDir folder;
    for (const auto& entry : fs::directory_iterator(VL_DATA_DIR))
        if (entry.is_regular_file() && entry.path().extension() != ".bmp")
            fs::copy_file(entry.path(), folder.Path() / entry.path().filename());
    ScopedCurrentDir here(folder.Path());
    audio.available = false;
    boxes.Answer(ui::kAnswerOk);
    boxes.Answer(ui::kAnswerOk);
    dialogs.Script("ChooseDialog_AI", [](ui::Dialog& dialog, auto&) {
        dialog.OnOk();
        return 0;
    });
    CommandLine line = DemoScenario();
    line.campaign = true;
    line.campaignForceId = 100; // 1st Battalion, US infantry: nation 10
    Start(line);
    ASSERT_EQ(boxes.shown.size(), 2u) << "the sound's box, then the campaign set-up's";
    EXPECT_EQ(boxes.shown[0].text, "No sound device: sound effects and music are off");
    EXPECT_TRUE(boxes.AllAnswered());
    reports.onScreen = true;
    reports.alsoOnScreen = { "BlankDialog" };
    bool timer = false;
    std::optional<gfx::Surface> page;
    Rect covered;
    LaterSteps steps([&] {
        auto* dialog = dynamic_cast<CPictureDialog*>(reports.current);
        ASSERT_NE(dialog, nullptr);
        timer = dialog->IsTimerStarted();
        covered = dialog->Controls()->ScreenRect();
        // On a busy machine the picture may reach the screen later than
        // these steps: grabbed until it shows, within its two seconds.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1200);
        for (;;) {
            page = wx::ScreenGrab::Grab(covered);
            const bool shown = page
                && (page->GetPixel(covered.Width() / 2, covered.Height() / 2 - 40) & 0xFFFFFF)
                    == gfx::Rgb(214, 178, 70);
            if (shown || std::chrono::steady_clock::now() > until)
                break;
            PumpFor(50);
        }
        Screenshot("end-screen");
    });
    const auto start = std::chrono::steady_clock::now();
    frame->ShowEndOfBattleScreen(0, 2);
    const auto shownFor = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(reports.current, nullptr) << "closed";
    EXPECT_TRUE(timer);
    ASSERT_NE(frame->PictureDialog(), nullptr);
    EXPECT_EQ(frame->PictureDialog()->EndCode(), ui::kEndCancel) << "by its timer, not a click";
    EXPECT_GE(shownFor, std::chrono::milliseconds(1900));
    const wxSize screen = wxGetDisplaySize();
    EXPECT_EQ(covered, (Rect { 0, 0, screen.GetWidth(), screen.GetHeight() }));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->GetPixel(5, 5) & 0xFFFFFF, 0u) << "black around the picture";
    // The picture's middle: the gold star on the United States' roundel.
    const gfx::Pixel middle = page->GetPixel(covered.Width() / 2, covered.Height() / 2 - 40) & 0xFFFFFF;
    EXPECT_EQ(middle, gfx::Rgb(214, 178, 70));

    // Again, closed at once by a click of the real pointer: OK.
    LaterSteps click([&] {
        input.MouseMove(covered.left + 40, covered.top + 40);
        PumpFor(100);
        input.MouseClick();
    });
    const auto again = std::chrono::steady_clock::now();
    frame->ShowEndOfBattleScreen(0, 2);
    EXPECT_EQ(frame->PictureDialog()->EndCode(), ui::kEndOk);
    EXPECT_LT(std::chrono::steady_clock::now() - again, std::chrono::milliseconds(1900)) << "before its timer";
}

// A way into the battle, then the steps of a player: F11 until the title
// bar has come on `titleOns` times (a start with the title bar counts
// once), then double clicks on the title bar, then F11 `endF11s` times more
// (off, and on again after the window manager's restore).
struct TitleBarRow {
    const char* name;
    bool saved; // `vl -o` with a saved battle: shown maximized at start
    bool titled; // the title bar stored in the profile
    int titleOns;
    int doubleClicks;
    int endF11s;
};

const TitleBarRow g_titleBarRows[] = {
    { "Scenario_TitleOnMaximizeRestoreOff", false, false, 1, 2, 1 },
    { "Scenario_TitleOnTwiceThenMaximize", false, false, 2, 1, 0 },
    { "SavedBattle_TitleOnRestoreMaximizeOff", true, false, 1, 2, 1 },
    { "SavedBattle_TitleOnTwiceThenRestore", true, false, 2, 1, 0 },
    { "SavedBattle_TitleOnRestoreOffOn", true, false, 1, 1, 2 },
    { "StoredTitle_MaximizeRestoreOff", false, true, 1, 2, 1 },
    { "StoredTitle_OffOnThenMaximize", false, true, 2, 1, 0 },
    { "SavedBattleStoredTitle_RestoreMaximizeOff", true, true, 1, 2, 1 },
    { "SavedBattleStoredTitle_OffOnThenRestore", true, true, 2, 1, 0 },
};

// The title bar option under a window manager (the test command runs this
// program a second time with one): F11 adds and removes the decorations at
// once, both ways, the frame stays mapped, and the whole frame, status bar
// included, stays on the screen.
class VlTitleBarTest : public VlFrameOnScreenTest, public ::testing::WithParamInterface<TitleBarRow> {
protected:
    void SetUp() override
    {
        // tools/run-gui-test.sh --wm starts one beside the program and says so.
        const bool expected = std::getenv("VL_WINDOW_MANAGER") != nullptr;
        if (!PumpUntil([] { return wx::WindowManagerProbe::IsRunning(); }, expected ? 10000 : 0)) {
            if (expected)
                FAIL() << "no window manager came up on the display";
            GTEST_SKIP() << "needs a window manager (tools/run-gui-test.sh --wm)";
        }
        VlFrameOnScreenTest::SetUp();
        dialogs.ScriptEvery("ChooseDialog_AI", [](ui::Dialog& dialog, auto&) {
            dialog.OnOk();
            return 0;
        });
    }

    // What the X server says once the window manager has done what the
    // option asks, maximized or not when that is asked too (or after two
    // seconds).
    wx::TopLevelFacts Settled(bool titled, std::optional<bool> maximized = std::nullopt)
    {
        std::optional<wx::TopLevelFacts> facts;
        const std::string title = host->GetTitle().ToStdString();
        PumpUntil(
            [&] {
                facts = wx::WindowManagerProbe::Read(title);
                return facts && facts->viewable && facts->fullScreen != titled && (facts->frameTop > 0) == titled
                    && (!titled || CoversWorkArea(*facts)) && (!maximized || facts->maximized == *maximized);
            },
            2000);
        PumpFor(200);
        facts = wx::WindowManagerProbe::Read(title);
        return facts ? *facts : wx::TopLevelFacts {};
    }

    // The whole window, decorations included, at least the work area's size.
    static bool CoversWorkArea(const wx::TopLevelFacts& facts)
    {
        const wxRect work = wxDisplay(0u).GetClientArea();
        return facts.client.Width() + facts.frameLeft + facts.frameRight >= work.GetWidth()
            && facts.client.Height() + facts.frameTop + facts.frameBottom >= work.GetHeight();
    }

    void ExpectOnScreen(const wx::TopLevelFacts& facts, bool titled)
    {
        const wxSize screen = wxGetDisplaySize();
        const Rect screenRect { 0, 0, screen.GetWidth(), screen.GetHeight() };
        EXPECT_TRUE(facts.viewable) << "the frame is still mapped";
        EXPECT_EQ(facts.fullScreen, !titled);
        if (titled) {
            EXPECT_GT(facts.frameTop, 0) << "a title bar";
            EXPECT_GE(facts.client.top - facts.frameTop, 0) << "the title bar on the screen";
        } else {
            EXPECT_EQ(facts.frameTop + facts.frameLeft + facts.frameRight + facts.frameBottom, 0) << "no decorations";
            EXPECT_EQ(facts.client, screenRect) << "full screen";
        }
        EXPECT_EQ(facts.client.Intersect(screenRect), facts.client) << "the frame within the screen";
        const Rect bar = ScreenRect(host->GetStatusBar());
        EXPECT_GT(bar.Height(), 0);
        EXPECT_EQ(bar.Intersect(screenRect), bar) << "the status bar within the screen";
        EXPECT_LE(bar.bottom, facts.client.bottom);
        const Rect map = ScreenRect(host->ChildHost(frame->MapView()));
        EXPECT_LE(map.bottom, bar.top) << "the map above the status bar";
    }

    void PressF11()
    {
        host->Raise();
        host->SetFocus();
        PumpFor(100);
        input.Char(WXK_F11);
    }

    // The demo battle started and saved as a player saves it, on the
    // headless hosts: no window of the toolkit's, so that the frame on the
    // screen is still the program's first.
    void SaveDemoBattle(const fs::path& file)
    {
        platform::testing::HeadlessServices headless { data };
        headless.profile.SetInt("Video", "bits", headless.screen.Depth());
        headless.dialogs.SetTemplateFolder(fs::path(VL_RESOURCE_DIR) / "dialogs");
        for (const char* name : { "ChooseDialog_AI", "CommandDialog", "BlankDialog" })
            headless.dialogs.ScriptEvery(name, [](ui::Dialog& dialog, auto&) {
                dialog.OnOk();
                return 0;
            });
        std::string error;
        auto resources = FrameResources::Load(VL_RESOURCE_DIR, error);
        ASSERT_TRUE(resources) << error;
        CMainFrame saver(headless.Get(), std::move(*resources), DemoScenario());
        platform::testing::HeadlessFrameHost saverHost(saver, headless.Get());
        ASSERT_TRUE(saverHost.Create());
        saverHost.PostFirstShow();
        headless.Pump();
        ASSERT_TRUE(saver.HasBattle());
        std::ofstream out(file, std::ios::binary);
        ASSERT_TRUE(saver.WriteDocument(out));
    }

    // F11 once, and the window as the window manager leaves it; a titled
    // window is maximized as asked when that is asked.
    wx::TopLevelFacts ToggleTitleBar(bool maximized = false)
    {
        const bool titled = !frame->Options().title;
        PressF11();
        EXPECT_TRUE(PumpUntil([&] { return frame->Options().title == titled; })) << "F11";
        const wx::TopLevelFacts facts = Settled(titled, titled ? std::optional(maximized) : std::nullopt);
        ExpectOnScreen(facts, titled);
        EXPECT_TRUE(!titled || facts.maximized == maximized) << "maximized as it started";
        return ExpectUsable(titled);
    }

    // A double click on the title bar, and the window once the window
    // manager has maximized or restored it.
    wx::TopLevelFacts DoubleClickTitleBar(const wx::TopLevelFacts& facts)
    {
        const std::string title = host->GetTitle().ToStdString();
        input.MouseMove(facts.client.left + facts.client.Width() / 2, facts.client.top - facts.frameTop / 2);
        PumpFor(100);
        input.MouseDblClick();
        std::optional<wx::TopLevelFacts> now;
        EXPECT_TRUE(PumpUntil([&] {
            now = wx::WindowManagerProbe::Read(title);
            return now && now->viewable && now->maximized != facts.maximized;
        })) << "the double click on the title bar";
        return ExpectUsable(true);
    }

    // The window laid out at the size it settles at and usable: on the
    // screen as ExpectOnScreen says, at least the work area's size when
    // titled, the status bar along its bottom and the map drawn at its size
    // (a picture of many colours).
    wx::TopLevelFacts ExpectUsable(bool titled)
    {
        const std::string title = host->GetTitle().ToStdString();
        const wxSize screen = wxGetDisplaySize();
        const Rect screenRect { 0, 0, screen.GetWidth(), screen.GetHeight() };
        std::optional<wx::TopLevelFacts> facts;
        EXPECT_TRUE(PumpUntil([&] {
            facts = wx::WindowManagerProbe::Read(title);
            return facts && ScreenRect(host->GetStatusBar()).bottom == facts->client.bottom
                && facts->client.Intersect(screenRect) == facts->client;
        })) << "the status bar along the window's bottom";
        if (!facts)
            return {};
        ExpectOnScreen(*facts, titled);
        EXPECT_TRUE(!titled || CoversWorkArea(*facts))
            << "the window " << facts->client.Width() << "x" << facts->client.Height();
        const Rect map = ScreenRect(host->ChildHost(frame->MapView()));
        EXPECT_GT(map.Height(), wxDisplay(0u).GetClientArea().GetHeight() / 2);
        const auto colours = [&] {
            std::set<gfx::Pixel> seen;
            if (const auto shown = wx::ScreenGrab::Grab(map); shown && map.Width() > 20 && map.Height() > 20)
                for (int y = 10; y < map.Height(); y += map.Height() / 12)
                    for (int x = 10; x < map.Width(); x += map.Width() / 12)
                        seen.insert(shown->GetPixel(x, y));
            return seen.size();
        };
        EXPECT_TRUE(PumpUntil([&] { return colours() >= 6; })) << "the map drawn, " << colours() << " colours";
        return *facts;
    }
};

// Each way into the battle, then F11 and the window manager's maximize and
// restore of the titled window (double clicks on the title bar, as openbox's
// button): after each step the window keeps at least the work area's size,
// on the screen, with its map, tool bar and status bar drawn, not the size
// of its title and menu bars. A battle opened as saved is shown maximized,
// under full screen too, and comes back maximized with its title bar; its
// restore must still give a window of the work area's size. Each row runs
// first in a program of its own (the test command runs each alone), as the
// battle program's one frame does: the program's first frame is mapped
// before the toolkit knows the window manager's decorations, at a few
// pixels, which is the size the window manager restores it to unless the
// frame sets another.
TEST_P(VlTitleBarTest, KeepsAWindowOfTheWorkAreaThroughF11AndItsRestore)
{
    const TitleBarRow& row = GetParam();
    // The screenshots of the two untitled starts' first steps.
    const bool shots = row.endF11s == 1 && !row.titled;
    profile.SetInt("Options", "menu", 1);
    profile.SetInt("Options", "title", row.titled ? 1 : 0);
    CommandLine line = DemoScenario();
    if (row.saved) {
        const fs::path saved = work.Path("battle.btl");
        SaveDemoBattle(saved);
        line = CommandLine {};
        line.startFile = saved.string();
        line.openAsSaved = true;
    }
    Start(line, CMainFrame::WantsTitleBar(profile));
    EXPECT_EQ(frame->Options().title, row.titled);
    EXPECT_EQ(frame->GetPathName(), row.saved ? line.startFile : std::string());
    wx::TopLevelFacts facts = Settled(row.titled, row.titled ? std::optional(row.saved) : std::nullopt);
    ExpectOnScreen(facts, row.titled);
    EXPECT_TRUE(!row.titled || facts.maximized == row.saved) << "maximized at start";
    facts = ExpectUsable(row.titled);

    for (int ons = row.titled ? 1 : 0; ons < row.titleOns;) {
        facts = ToggleTitleBar(row.saved);
        if (frame->Options().title) {
            ++ons;
            if (shots && !row.saved)
                Screenshot("vl-title-bar-on", "");
        }
    }
    for (int click = 0; click < row.doubleClicks; ++click) {
        SCOPED_TRACE(facts.maximized ? "restored" : "maximized");
        facts = DoubleClickTitleBar(facts);
        if (shots && !facts.maximized)
            Screenshot(row.saved ? "vl-restore-after-saved-start" : "vl-title-bar-restored", "");
    }
    // The window as the restore left it, through full screen and back.
    const bool maximizedAtEnd = facts.maximized;
    for (int f11 = 0; f11 < row.endF11s; ++f11) {
        const bool titled = frame->Options().title;
        ToggleTitleBar(maximizedAtEnd);
        EXPECT_NE(frame->Options().title, titled) << "F11 turns it " << (titled ? "off" : "on");
        if (shots && !row.saved)
            Screenshot("vl-title-bar-off", "");
    }
    EXPECT_TRUE(dialogs.failures.empty()) << ::testing::PrintToString(dialogs.failures);
}

INSTANTIATE_TEST_SUITE_P(WaysIn, VlTitleBarTest, ::testing::ValuesIn(g_titleBarRows),
    [](const ::testing::TestParamInfo<TitleBarRow>& info) { return std::string(info.param.name); });

// ---- the Display menu, the handbook and the help on screen ----

// The five views chosen by their keys.
TEST_F(VlFrameOnScreenTest, ViewKeysShowTheFiveViews)
{
    StartDemo();
    host->Raise();
    PumpFor(200);
    for (const auto& [key, mode] : { std::pair { '4', 1 }, { '5', 2 }, { '1', 0 }, { '2', 3 }, { '3', 4 } }) {
        input.Char(key);
        ASSERT_TRUE(PumpUntil([&, mode = mode] { return frame->MapView().GetViewMode() == mode; }, 3000)) << key;
        PumpFor(400);
        Screenshot("view-" + std::to_string(mode));
    }
    // Plus steps towards the largest picture, Minus back.
    input.Char('-');
    ASSERT_TRUE(PumpUntil([&] { return frame->MapView().GetViewMode() == 1; }, 3000)) << "-";
    input.Char(WXK_NUMPAD_ADD);
    ASSERT_TRUE(PumpUntil([&] { return frame->MapView().GetViewMode() == 4; }, 3000)) << "pad +";
    // '+' as typed on the main keyboard: Shift and the '=' key.
    input.Char('=', wxMOD_SHIFT);
    ASSERT_TRUE(PumpUntil([&] { return frame->MapView().GetViewMode() == 3; }, 3000)) << "+";
}

// While the computer plays at the first level of detail, its results window
// stands beside the battle window and has the keyboard: a key pressed then
// is the battle window's, as if it had the keyboard. F1 (the help) and
// Ctrl+M (the menu bar) act at once, under the report; a view key, M (move
// or fire mode) and an arrow (the map scrolled a line) when the computer's
// step is done, as the input under the map's pictures waits.
TEST_F(VlFrameOnScreenTest, KeysTypedIntoTheComputersReportBesideTheWindowAreTheWindows)
{
    // What the key changes, in the window's state below.
    enum Part { kView, kMoveMode, kScrollX, kScrollY, kHelpShown, kMenuBar };
    struct Row {
        const char* name;
        int key;
        int modifiers;
        bool atOnce;
        Part changes;
    };
    const Row rows[] = {
        { "view key 4", '4', wxMOD_NONE, false, kView },
        { "M", 'm', wxMOD_NONE, false, kMoveMode },
        { "an arrow", WXK_LEFT, wxMOD_NONE, false, kScrollX },
        { "F1", WXK_F1, wxMOD_NONE, true, kHelpShown },
        { "Ctrl+M", 'm', wxMOD_CONTROL, true, kMenuBar },
    };
    profile.SetInt("Options", "menu", 1);
    // The computer's pictures without their pace: its step is the fire and
    // the report.
    profile.SetInt("Options", "fast", 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetRandomSeed(20240611);
        if (host) {
            host->DestroyFrame();
            wx::ToolkitSession::ProcessPending();
            host = nullptr;
        }
        // The battle's start scripted, as in every test.
        reports.onScreen = false;
        StartDemo();
        ASSERT_TRUE(host->GetMenuBar() && host->GetMenuBar()->IsShown());
        reports.onScreen = true;
        frame->Options().details = 1;
        CGame& game = frame->Game();
        game.SetSideComputer(game.m_map.GetSide());
        // What the key does, as the window stands.
        const auto state = [&] {
            const Point origin = frame->MapView().ScrollOrigin();
            return std::vector<int> { frame->MapView().GetViewMode(), frame->IsMoveMode() ? 1 : 0, origin.x, origin.y,
                static_cast<int>(help.requests.size()), frame->Options().menu ? 1 : 0 };
        };
        std::vector<int> before;
        std::vector<int> underTheReport;
        bool pressed = false;
        bool focused = false;
        bool busy = false;
        wxTimer watch;
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (pressed || busy || !reports.current || reports.current->Template() != "ResultsDialog")
                return;
            wxDialog* report = nullptr;
            for (wxWindow* top : wxTopLevelWindows)
                if (auto* dialog = dynamic_cast<wxDialog*>(top); dialog && dialog->IsShown())
                    report = dialog;
            if (!report)
                return;
            busy = true;
            // A window manager gives a window shown the keyboard; here it
            // is given as one does.
            report->Raise();
            report->SetFocus();
            PumpFor(150);
            const wxWindow* focus = wxWindow::FindFocus();
            focused = focus && wxGetTopLevelParent(const_cast<wxWindow*>(focus)) == report;
            // The map scrolled away from its edge, so that the arrow has a
            // line to scroll.
            if (frame->MapView().ScrollOrigin().x == 0)
                frame->MapView().ScrollLineRight();
            before = state();
            input.Char(row.key, row.modifiers);
            PumpFor(400);
            pressed = true;
            underTheReport = state();
            EXPECT_TRUE(frame->ResultsDialog().IsRunning()) << "the report closed before the key was seen";
            // The computer stops after this step.
            frame->ComputerTurn().RequestStop();
            busy = false;
        });
        watch.Start(50);
        ASSERT_TRUE(frame->ExecuteCommand(906));
        watch.Stop();
        PumpFor(200);
        ASSERT_TRUE(pressed) << "no results window beside the battle window";
        EXPECT_TRUE(focused) << "the report did not have the keyboard";
        ASSERT_EQ(before.size(), 6u);
        ASSERT_EQ(underTheReport.size(), 6u);
        const std::vector<int> after = state();
        if (row.atOnce) {
            EXPECT_NE(underTheReport[row.changes], before[row.changes]) << "not at once";
        } else {
            EXPECT_EQ(underTheReport, before) << "acted under the computer's step";
        }
        EXPECT_NE(after[row.changes], before[row.changes]) << "the key was lost";
    }
}

// ---- keys typed into a report of a phase start, under a window manager ----

// The battle's frame noting each run of one command: the showings of boxes
// and reports so far, and whether a report or the phase box stood then.
class NotingFrame final : public CMainFrame {
public:
    struct Noted {
        int shows;
        bool boxUp;
    };
    NotingFrame(platform::Services& services, FrameResources resources, const CommandLine& line, const int& shows)
        : CMainFrame(services, std::move(resources), line)
        , m_shows(shows)
    {
    }
    bool OnCommand(int id) override
    {
        if (id == watched)
            noted.push_back({ m_shows, ResultsDialog().IsRunning() || PhaseBox().IsRunning() });
        if (noteAll)
            commands.push_back(id);
        return CMainFrame::OnCommand(id);
    }
    int watched = 0;
    std::vector<Noted> noted;
    // Every command run while `noteAll` is on.
    bool noteAll = false;
    std::vector<int> commands;

private:
    const int& m_shows;
};

// A box or report as it showed, with what it says.
std::string ShowingLine(ui::Dialog& dialog, const CGame& game)
{
    const BattleClock& clock = game.m_map;
    std::string line = "turn " + std::to_string(clock.GetCounter()) + " side " + std::to_string(clock.GetSide())
        + " phase " + std::to_string(clock.GetPhase()) + ": ";
    if (dialog.Template() == "BlankDialog")
        return line + "phase box";
    if (dialog.Template() != "ResultsDialog" && dialog.Template() != "CommandDialog")
        return line + dialog.Template();
    const auto& report = static_cast<const CReportDialog&>(dialog);
    return line + report.Title() + ": " + report.Text();
}

// The one dialog of the toolkit's shown now.
wxDialog* ShownDialog()
{
    for (wxWindow* top : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(top); dialog && dialog->IsShown())
            return dialog;
    return nullptr;
}

class VlPhaseStartKeysTest : public VlFrameOnScreenTest {
protected:
    void SetUp() override
    {
        // tools/run-gui-test.sh --wm starts one beside the program and says so.
        if (!std::getenv("VL_WINDOW_MANAGER"))
            GTEST_SKIP() << "needs a window manager (tools/run-gui-test.sh --wm)";
        VlFrameOnScreenTest::SetUp();
        ASSERT_TRUE(PumpUntil([] { return wx::WindowManagerProbe::IsRunning(); }, 10000));
        // The windows that close by themselves stay up half a second, as in
        // the program the gui tests start: each row plays a whole phase.
        ShortenReadingTimes();
        // The computer's time-seeded choices the same in every row.
        SetTimeSource([]() -> std::int64_t { return 1'700'000'000; });
        makeFrame = [this](FrameResources resources, const CommandLine& line) {
            auto made = std::make_unique<NotingFrame>(services, std::move(resources), line, reports.shows);
            noting = made.get();
            return made;
        };
    }

    // The frame of the last start gone, and the options it wrote (a view, the
    // menu bar): each start reads the same.
    void Restart()
    {
        reports.onScreen = false;
        reports.alsoOnScreen.clear();
        reports.beforeRun = nullptr;
        helpOnScreen.real = nullptr;
        if (host) {
            host->DestroyFrame();
            wx::ToolkitSession::ProcessPending();
            host = nullptr;
        }
        profile.Clear();
        profile.SetInt("Video", "bits", 24);
        profile.SetInt("Options", "menu", 1);
        // The computer's pictures without their pace.
        profile.SetInt("Options", "fast", 1);
    }

    // What lands at the next phase starts: Soviet air strikes over two NATO
    // stacks and a Soviet mission on a third at the Soviet Bloc's, a NATO
    // mission on a Soviet stack at NATO's next.
    static void PlantLandings(CGame& game, bool soviet, bool nato)
    {
        std::vector<HexPos> sides[2];
        for (int x = 0; x < game.m_map.GetWidth(); ++x)
            for (int y = 0; y < game.m_map.GetHeight(); ++y)
                if (const auto* head = game.m_stacks.At(x, y).Head())
                    sides[head->value.m_type->GetSide() == 0 ? 0 : 1].push_back({ x, y });
        ASSERT_GE(sides[0].size(), 3u);
        ASSERT_GE(sides[1].size(), 2u);
        const auto plot = [&](HexPos firer, HexPos target) {
            game.PlotIndirectFire(game.m_stacks.At(firer.column, firer.row).Head()->value, firer.column, firer.row,
                target.column, target.row, false);
        };
        if (soviet) {
            for (int i = 0; i < 2; ++i) {
                game.m_airStrikeValue.At(sides[0][i].column, sides[0][i].row) = 6;
                game.m_airStrikeSide.At(sides[0][i].column, sides[0][i].row) = 1;
            }
            plot(sides[1].front(), sides[0].back());
        }
        if (nato)
            plot(sides[0].front(), sides[1].back());
    }

    void TearDown() override
    {
        VlFrameOnScreenTest::TearDown();
        SetTimeSource(nullptr);
    }

    // A click on the tool-bar button of the command.
    void ClickToolBarButton(int id)
    {
        for (const CGameToolBar::Button& button : frame->ToolBar().Buttons())
            if (button.id == id) {
                const Point centre = host->ChildHost(frame->ToolBar())
                                         ->ClientToScreen({ button.place.left + button.place.Width() / 2,
                                             button.place.top + button.place.Height() / 2 });
                input.MouseMove(centre.x, centre.y);
                PumpFor(50);
                input.MouseClick();
                return;
            }
        ADD_FAILURE() << "no tool-bar button " << id;
    }

    NotingFrame* noting = nullptr;
};

// A report that closes by itself (a Damage Report below Report Details 2; in
// continuous mode the headquarters report too) stands beside the battle
// window at every phase start, however it was reached: a key typed
// into it, the instant it appears (the window manager has not given it the
// keyboard yet) and again once it has the keyboard, is the battle window's.
// A view key and M act once the step is done (the computer's phase start
// ended, its phase box closed; or the player's), each press once; F1 and
// Ctrl+M answer at once, each press once. A report that waits for its close
// (High Details) takes a key typed into it, and Enter closes it. The boxes
// and reports come in the same order whatever the key, and the computer
// plays its phase to its end.
TEST_F(VlPhaseStartKeysTest, AKeyTypedIntoAReportThatClosesByItselfActsOnceItsStepIsDone)
{
    enum class Way {
        CtrlN,
        TurnNext,
        ToolBarNext,
        ContinuousMode,
        ActivateOnReopened,
        PlayersOwnPhase,
        WaitingReport,
        PlayersOwnWaitingReport
    };
    struct WayRow {
        const char* name;
        Way way;
        bool computers; // the computer's phase start, else the player's
        const char* report; // the report typed into: its template
        int details = 1; // Report Details: from 2 on the results window waits
    };
    struct KeyRow {
        const char* name;
        const char* keysym;
        bool ctrl;
        int command;
        bool atOnce;
    };
    const WayRow ways[] = {
        { "Ctrl+N", Way::CtrlN, true, "ResultsDialog" },
        { "Turn > Next", Way::TurnNext, true, "ResultsDialog" },
        { "the tool-bar button", Way::ToolBarNext, true, "ResultsDialog" },
        { "continuous mode", Way::ContinuousMode, true, "ResultsDialog" },
        // The headquarters report, which closes by itself in continuous mode.
        { "continuous mode, its headquarters report", Way::ContinuousMode, true, "CommandDialog" },
        { "Activate A/I on a reopened battle", Way::ActivateOnReopened, false, "ResultsDialog" },
        { "the player's own phase start", Way::PlayersOwnPhase, false, "ResultsDialog" },
        // A report that waits for its close (High Details) takes the keys
        // typed into it: none reaches the battle window.
        { "Ctrl+N, a report that waits", Way::WaitingReport, true, "ResultsDialog", 2 },
        { "the player's own phase start, a report that waits", Way::PlayersOwnWaitingReport, false, "ResultsDialog",
            2 },
    };
    const KeyRow keys[] = {
        { "view key 4", "4", false, 716, false },
        { "M", "m", false, 1601, false },
        { "Ctrl+M", "m", true, 1102, true },
        { "F1", "F1", false, 1401, true },
    };
    const fs::path reopened = work.Path("reopened.btl");
    for (const WayRow& way : ways) {
        std::vector<std::string> firstOrder;
        for (const KeyRow& key : keys) {
            SCOPED_TRACE(std::string(way.name) + ", " + key.name);
            Restart();
            SetRandomSeed(20240611);
            if (way.way == Way::ActivateOnReopened) {
                // Saved in the Soviet Bloc's phase, its start over, a NATO
                // mission plotted; opened again.
                StartDemo();
                PlantLandings(frame->Game(), false, true);
                ASSERT_TRUE(frame->Game().NextPhase());
                frame->Game().SetSideComputer(1);
                {
                    std::ofstream out(reopened, std::ios::binary);
                    ASSERT_TRUE(frame->WriteDocument(out));
                }
                Restart();
                CommandLine line;
                line.startFile = reopened.string();
                line.openAsSaved = true;
                Start(line);
                ASSERT_EQ(frame->Game().m_map.GetSide(), 1);
            } else {
                StartDemo();
                PlantLandings(frame->Game(), true, true);
            }
            CGame& game = frame->Game();
            game.SetSideComputer(1);
            frame->Options().details = way.details;
            const bool waits = way.details >= 2;
            noting->watched = key.command;
            const int startCounter = game.m_map.GetCounter();

            // Each showing noted; the report typed into chosen as it begins.
            std::vector<std::string> order;
            int target = 0;
            int phaseBox = 0;
            bool playersPhaseBox = false;
            reports.onScreen = true;
            reports.alsoOnScreen = { "BlankDialog" };
            reports.beforeRun = [&](ui::Dialog& dialog) {
                order.push_back(ShowingLine(dialog, game));
                const int side = game.m_map.GetSide();
                const bool laterTurn = game.m_map.GetCounter() > startCounter;
                if (dialog.Template() == "BlankDialog") {
                    if (target && !phaseBox)
                        phaseBox = reports.shows;
                    playersPhaseBox = playersPhaseBox || (side == 0 && laterTurn);
                    return;
                }
                if (target || dialog.Template() != way.report)
                    return;
                if (way.computers ? side == 1 && !phaseBox : side == 0 && laterTurn)
                    target = reports.shows;
            };

            // The key the instant the report is shown, and again once the
            // window manager has given it the keyboard; the headquarters
            // reports that wait are closed, each phase box clicked.
            int presses = 0;
            int clicked = 0;
            int closed = 0;
            bool handedBack = false;
            wxTimer watch;
            watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                ui::Dialog* now = reports.current;
                if (!now || !now->IsRunning())
                    return;
                wxDialog* shown = ShownDialog();
                if (reports.shows == target && !waits) {
                    if (shown && (presses == 0 || (presses == 1 && shown->IsActive()))) {
                        EXPECT_TRUE(raw_keys::TypeNow(key.keysym, key.ctrl));
                        ++presses;
                        // The report beside the window as the key is typed in.
                        if (presses == 2 && &key == &keys[0])
                            Screenshot(std::string("phase-start-typed-into-") + way.report + "-"
                                + std::to_string(static_cast<int>(way.way)));
                    }
                    return;
                }
                // A report that waits: the key once it has the keyboard, then
                // Enter closes it (each other one at once).
                if (waits && now->Template() == "ResultsDialog" && shown && shown->IsActive()
                    && closed != reports.shows) {
                    if (reports.shows == target) {
                        EXPECT_TRUE(raw_keys::TypeNow(key.keysym, key.ctrl));
                        ++presses;
                    }
                    closed = reports.shows;
                    EXPECT_TRUE(raw_keys::TypeNow("Return"));
                    return;
                }
                if (now->Template() == "CommandDialog" && !frame->IsContinuousMode()) {
                    now->OnOk();
                    return;
                }
                if (now->Template() == "BlankDialog" && shown && clicked != reports.shows) {
                    // Continuous mode off and NATO the player's again once
                    // the Soviet Bloc's phase has begun: the computer plays
                    // that phase to its end and stops.
                    if (way.way == Way::ContinuousMode && phaseBox && !handedBack) {
                        handedBack = true;
                        frame->ExecuteCommand(1505);
                        frame->ExecuteCommand(900);
                    }
                    clicked = reports.shows;
                    const wxRect box = shown->GetScreenRect();
                    raw_keys::ClickNow(box.x + box.width / 2, box.y + box.height / 2);
                }
            });
            watch.Start(2);

            // The way into the phase start, on the battle window; the same
            // draws from here in every row of the way.
            host->Raise();
            host->SetFocus();
            PumpFor(100);
            SetRandomSeed(20240611);
            switch (way.way) {
            case Way::CtrlN:
            case Way::PlayersOwnPhase:
            case Way::WaitingReport:
            case Way::PlayersOwnWaitingReport:
                input.Char('n', wxMOD_CONTROL);
                break;
            case Way::TurnNext:
                TurnNextByKeys();
                break;
            case Way::ContinuousMode:
                input.Char('k', wxMOD_CONTROL);
                break;
            case Way::ToolBarNext:
                ClickToolBarButton(201);
                break;
            case Way::ActivateOnReopened:
                // Its tool-bar button (Alt+A opens the Assault menu).
                ClickToolBarButton(906);
                break;
            }
            // Back at NATO's phase, the computer done; then the kept keys.
            const bool ended = PumpUntil(
                [&] { return playersPhaseBox && !frame->ComputerTurn().IsRunning() && !reports.current; }, 120000);
            PumpUntil([&] { return noting->noted.size() >= static_cast<std::size_t>(presses); }, 2000);
            watch.Stop();
            Screenshot(std::string("phase-start-keys-") + way.report + "-" + std::to_string(static_cast<int>(way.way))
                + "-" + std::to_string(key.command));
            ASSERT_TRUE(ended) << "the battle did not come back to NATO's phase; shown: "
                               << ::testing::PrintToString(order);
            ASSERT_GT(target, 0) << "no report at that phase start: " << ::testing::PrintToString(order);
            EXPECT_EQ(presses, waits ? 1 : 2) << "the report went before the window manager gave it the keyboard";
            ASSERT_GT(phaseBox, target) << "no phase box after the report";
            EXPECT_EQ(noting->noted.size(), waits ? 0u : static_cast<std::size_t>(presses))
                << (waits ? "a key typed into a report that waits left it" : "each press acts once");
            for (const NotingFrame::Noted& noted : noting->noted) {
                EXPECT_GE(noted.shows, target) << "acted before the report";
                if (!key.atOnce) {
                    EXPECT_GE(noted.shows, phaseBox) << "acted before the step was done";
                    EXPECT_FALSE(noted.boxUp) << "acted under a report or the phase box";
                }
            }
            // The computer's phase played to its end: NATO's turn again.
            EXPECT_EQ(game.m_map.GetSide(), 0);
            EXPECT_GT(game.m_map.GetCounter(), startCounter);
            EXPECT_FALSE(frame->ComputerTurn().IsRunning());
            if (firstOrder.empty())
                firstOrder = order;
            else
                EXPECT_EQ(order, firstOrder) << "the boxes and reports came otherwise";
        }
    }
    Restart();
}

// Whether the showings (as ShowingLine gives them) came phase by phase: a
// phase left never comes back, and in each the headquarters report comes
// before the phase box, which comes once. (The computer's choices, and so
// the reports' texts, may differ between runs that type otherwise.)
bool InPhaseOrder(const std::vector<std::string>& order)
{
    std::vector<std::string> phases;
    bool boxShown = false;
    for (const std::string& line : order) {
        const std::string phase = line.substr(0, line.find(':'));
        if (phases.empty() || phases.back() != phase) {
            if (std::find(phases.begin(), phases.end(), phase) != phases.end())
                return false;
            phases.push_back(phase);
            boxShown = false;
        }
        const bool box = line.compare(phase.size(), std::string::npos, ": phase box") == 0;
        const bool headquarters = line.find(" HQ ") != std::string::npos;
        if ((box || headquarters) && boxShown)
            return false;
        boxShown = boxShown || box;
    }
    return true;
}

// The help book's window shown now, if any.
wxTopLevelWindow* ShownBook()
{
    for (wxWindow* top : wxTopLevelWindows)
        if (auto* book = dynamic_cast<wxHtmlHelpFrame*>(top); book && book->IsShown())
            return book;
    return nullptr;
}

// A report that stands beside the battle window (continuous mode at Report
// Details 1, fire landing at each phase start) takes the keyboard only from
// the battle window. Letters and digits typed in the help book's Search
// field or contents, or the arrow keys in a menu opened from the menu bar,
// while reports come and go, all land there, none reaches the battle, and
// the keyboard is still there as each report goes; Esc closes the book or
// the menu, and the computer plays on (until its tool-bar button stops it).
// Typed into a report that took the keyboard from the battle window, each
// key acts on the battle once. The reports and boxes come phase by phase.
TEST_F(VlPhaseStartKeysTest, AReportBesideTheWindowTakesTheKeyboardOnlyFromTheBattleWindow)
{
    enum class Place { SearchField, Contents, Menu, BattleWindow };
    enum class Stage { Open, WaitPlace, WaitFocus, Typing, AfterEsc, HandBack, Finish };
    struct Row {
        const char* name;
        Place place;
    };
    const Row rows[] = {
        { "the help book's Search field", Place::SearchField },
        { "the help book's contents", Place::Contents },
        { "a menu opened from the menu bar", Place::Menu },
        { "the battle window", Place::BattleWindow },
    };
    // Battle keys among them (4 and 1 views, M fire mode): one that strays shows.
    const std::string letters = "v4m1e2l5o";
    // The battle window's: views, each a command.
    const std::pair<const char*, int> views[] = { { "4", 716 }, { "1", 717 }, { "2", 718 }, { "3", 719 } };
    constexpr int kReportsWhileTyping = 4;
    constexpr auto kKeyGap = std::chrono::milliseconds(120);
    std::optional<wx::WxHelp> book;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The book's window goes with its controller, before the frame it
        // belongs to.
        book.reset();
        Restart();
        book.emplace();
        book->SetBookFolder(fs::path(VL_DATA_DIR) / "resources" / "help");
        StartDemo();
        helpOnScreen.real = &*book;
        CGame& game = frame->Game();
        PlantLandings(game, true, true);
        frame->Options().details = 1;

        // The menu's title on the bar: File, the first.
        const wxRect bar = host->GetMenuBar()->GetScreenRect();
        const auto titles = TextRuns(Rect::FromPointSize({ bar.x, bar.y }, { bar.width, bar.height }), true);
        ASSERT_FALSE(titles.empty());
        const wxPoint fileTitle(bar.x + (titles[0].first + titles[0].second) / 2, bar.y + bar.height / 2);
        // The Activate A/I button on the tool bar.
        Point activateButton;
        for (const CGameToolBar::Button& button : frame->ToolBar().Buttons())
            if (button.id == 906)
                activateButton = host->ChildHost(frame->ToolBar())
                                     ->ClientToScreen({ button.place.left + button.place.Width() / 2,
                                         button.place.top + button.place.Height() / 2 });
        ASSERT_GT(activateButton.x, 0);

        Stage stage = Stage::Open;
        std::vector<std::string> order;
        int reportsWhileTyping = 0;
        int phaseBoxesWhileTyping = 0;
        int showsAtEsc = 0;
        reports.onScreen = true;
        reports.alsoOnScreen = { "BlankDialog" };
        reports.beforeRun = [&](ui::Dialog& dialog) {
            order.push_back(ShowingLine(dialog, game));
            if (stage == Stage::Typing && dialog.Template() != "BlankDialog")
                ++reportsWhileTyping;
            if (stage == Stage::Typing && dialog.Template() == "BlankDialog")
                ++phaseBoxesWhileTyping;
        };
        // What the keys land on: the field's text, the contents' keys, the
        // menu's highlighted items, the battle's commands.
        wxWindow* target = nullptr;
        int landed = 0;
        const auto countKey = [&](wxKeyEvent& event) {
            event.Skip();
            ++landed;
        };
        const auto countHighlight = [&](wxMenuEvent& event) {
            event.Skip();
            if (event.GetMenuId() != wxID_NONE && stage == Stage::Typing)
                ++landed;
        };
        host->Bind(wxEVT_MENU_HIGHLIGHT, countHighlight);
        int presses = 0;
        std::string typedText;
        std::vector<int> expectedCommands;
        bool escHeard = false;
        bool keyboardKept = false;
        std::string fieldText;
        bool screenshot = false;
        int menuReport = 0;
        auto lastKey = std::chrono::steady_clock::now();
        const auto type = [&](const char* keysym) {
            EXPECT_TRUE(raw_keys::TypeNow(keysym));
            lastKey = std::chrono::steady_clock::now();
        };
        wxTimer watch;
        const auto rowStart = std::chrono::steady_clock::now();
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            ui::Dialog* now = reports.current;
            wxDialog* shown = ShownDialog();
            const bool phaseBoxUp = now && now->Template() == "BlankDialog";
            // Continuous mode plays on inside its key's handler: a row that
            // went astray ends it, or the test would never come back.
            if (stage < Stage::HandBack && std::chrono::steady_clock::now() - rowStart > std::chrono::seconds(90)) {
                ADD_FAILURE() << "stuck at stage " << static_cast<int>(stage);
                stage = Stage::HandBack;
            }
            switch (stage) {
            case Stage::Open:
                if (!frame->IsContinuousMode())
                    return;
                if (row.place == Place::BattleWindow) {
                    noting->noteAll = true;
                    stage = Stage::Typing;
                } else if (row.place == Place::Menu) {
                    // Opened over a report that has the keyboard.
                    if (now && now->Template() == "ResultsDialog" && shown && shown->IsActive()) {
                        menuReport = reports.shows;
                        EXPECT_TRUE(raw_keys::ClickNow(fileTitle.x, fileTitle.y));
                        stage = Stage::WaitPlace;
                    }
                } else if (!phaseBoxUp) {
                    type("F1");
                    stage = Stage::WaitPlace;
                }
                return;
            case Stage::WaitPlace:
                if (row.place == Place::Menu) {
                    if (wx::WxEventPump::IsMenuOpen()) {
                        noting->noteAll = true;
                        stage = Stage::Typing;
                    }
                    return;
                }
                if (wxTopLevelWindow* window = ShownBook(); window && window->IsActive()) {
                    if (row.place == Place::SearchField) {
                        auto* tabs = dynamic_cast<wxNotebook*>(window->FindWindow(wxID_HTML_NOTEBOOK));
                        ASSERT_NE(tabs, nullptr);
                        tabs->SetSelection(1);
                        target = window->FindWindow(wxID_HTML_SEARCHTEXT);
                    } else {
                        target = window->FindWindow(wxID_HTML_TREECTRL);
                        target->Bind(wxEVT_KEY_DOWN, countKey);
                    }
                    ASSERT_NE(target, nullptr);
                    const wxRect place = target->GetScreenRect();
                    EXPECT_TRUE(raw_keys::ClickNow(place.x + place.width / 2, place.y + 12));
                    stage = Stage::WaitFocus;
                }
                return;
            case Stage::WaitFocus:
                if (wxWindow::FindFocus() == target && !phaseBoxUp) {
                    noting->noteAll = true;
                    stage = Stage::Typing;
                }
                return;
            case Stage::Typing: {
                if (std::chrono::steady_clock::now() - lastKey < kKeyGap)
                    return;
                // The battle window's keys go into a report that has the
                // keyboard (a key on a phase box closes it).
                if (row.place == Place::BattleWindow
                    && (!now || now->Template() != "ResultsDialog" || !shown || !shown->IsActive()))
                    return;
                // A report up, some keys typed where the keyboard is.
                if (!screenshot && presses >= 4 && now && now->Template() == "ResultsDialog" && shown) {
                    screenshot = true;
                    Screenshot(std::string("report-beside-keyboard-") + std::to_string(static_cast<int>(row.place)));
                }
                // The menu holds the computer: the report standing under it
                // goes, and no other comes until the menu closes.
                const bool enough = presses >= static_cast<int>(letters.size())
                    && (row.place == Place::Menu
                            ? !reports.current || reports.shows > menuReport
                            : reportsWhileTyping >= kReportsWhileTyping && phaseBoxesWhileTyping > 0);
                if (!enough) {
                    ++presses;
                    if (row.place == Place::Menu) {
                        type("Down");
                    } else if (row.place == Place::BattleWindow) {
                        const auto& view = views[presses % std::size(views)];
                        expectedCommands.push_back(view.second);
                        type(view.first);
                    } else {
                        const char key = letters[presses % letters.size()];
                        typedText += key;
                        type(std::string(1, key).c_str());
                    }
                    return;
                }
                showsAtEsc = reports.shows;
                // The book goes with its Esc: what it holds, noted first.
                if (target) {
                    keyboardKept = wxWindow::FindFocus() == target;
                    if (auto* field = dynamic_cast<wxTextCtrl*>(target))
                        fieldText = field->GetValue().ToStdString();
                }
                if (row.place != Place::BattleWindow)
                    type("Escape");
                stage = Stage::AfterEsc;
                return;
            }
            case Stage::AfterEsc:
                // The book or the menu gone; then the computer plays on: a
                // later report comes.
                if (row.place == Place::Menu ? !wx::WxEventPump::IsMenuOpen() : !ShownBook())
                    escHeard = true;
                if (escHeard && reports.shows > showsAtEsc)
                    stage = Stage::HandBack;
                return;
            case Stage::HandBack:
                // The computer played on; its tool-bar button stops it once
                // its step is done.
                EXPECT_TRUE(frame->QueryCommand(906).checked) << "the computer was stopped";
                EXPECT_TRUE(raw_keys::ClickNow(activateButton.x, activateButton.y));
                stage = Stage::Finish;
                return;
            case Stage::Finish:
                return;
            }
        });
        watch.Start(20);

        host->Raise();
        host->SetFocus();
        PumpFor(100);
        SetRandomSeed(20240611);
        input.Char('k', wxMOD_CONTROL);
        const bool ended = PumpUntil(
            [&] { return stage == Stage::Finish && !frame->ComputerTurn().IsRunning() && !reports.current; }, 120000);
        watch.Stop();
        host->Unbind(wxEVT_MENU_HIGHLIGHT, countHighlight);
        ASSERT_TRUE(ended) << "stage " << static_cast<int>(stage) << "; shown: " << ::testing::PrintToString(order);
        Screenshot(std::string("report-beside-keyboard-end-") + std::to_string(static_cast<int>(row.place)));

        EXPECT_GT(presses, 0);
        switch (row.place) {
        case Place::SearchField:
            EXPECT_EQ(fieldText, typedText) << "keys lost";
            EXPECT_TRUE(keyboardKept) << "the keyboard left the book";
            break;
        case Place::Contents:
            EXPECT_EQ(landed, presses) << "keys lost";
            EXPECT_TRUE(keyboardKept) << "the keyboard left the book";
            break;
        case Place::Menu:
            EXPECT_EQ(landed, presses) << "keys lost";
            break;
        case Place::BattleWindow:
            break;
        }
        // Activate A/I the last.
        expectedCommands.push_back(906);
        EXPECT_FALSE(frame->QueryCommand(906).checked);
        if (row.place == Place::BattleWindow) {
            // Each once; a key typed as a phase box came may act after one
            // typed later.
            std::vector<int> acted = noting->commands;
            std::sort(acted.begin(), acted.end());
            std::sort(expectedCommands.begin(), expectedCommands.end());
            EXPECT_EQ(acted, expectedCommands)
                << "each key acts once: " << acted.size() << " acted of " << expectedCommands.size() << ", "
                << ::testing::PrintToString(noting->commands);
            EXPECT_EQ(noting->commands.back(), 906);
        } else {
            EXPECT_EQ(noting->commands, expectedCommands) << "keys reached the battle";
        }
        if (row.place != Place::Menu) {
            EXPECT_GE(reportsWhileTyping, kReportsWhileTyping);
        }
        if (row.place != Place::BattleWindow) {
            EXPECT_TRUE(escHeard) << "Esc did not close it";
        }
        EXPECT_TRUE(InPhaseOrder(order)) << ::testing::PrintToString(order);
    }
    book.reset();
    Restart();
}

// The screen point of a wx control's client point.
Point OnScreen(wxWindow* window, int x, int y)
{
    const wxPoint at = window->ClientToScreen(wxPoint(x, y));
    return { at.x, at.y };
}

wxWindow* ShownControl(int id)
{
    for (wxWindow* top : wxTopLevelWindows)
        if (top->IsShown() && dynamic_cast<wxDialog*>(top))
            if (wxWindow* control = top->FindWindow(id))
                return control;
    return nullptr;
}

// Locations: a click on a line scrolls the map there while the dialog
// stays; a double-click closes it.
TEST_F(VlFrameOnScreenTest, LocationsFollowTheClickedLine)
{
    StartDemo();
    reports.onScreen = true;
    reports.alsoOnScreen = { "Dialog16" };
    bool followed = false;
    LaterSteps steps([&] {
        wxWindow* list = ShownControl(101);
        ASSERT_NE(list, nullptr);
        const Point line = OnScreen(list, 40, 30);
        input.MouseMove(line.x, line.y);
        PumpFor(100);
        input.MouseClick();
        followed = PumpUntil([&] { return frame->LocationDialog().GetColumn() >= 0; }, 2000);
        PumpFor(300);
        Screenshot("locations");
        input.MouseDblClick();
    });
    ASSERT_TRUE(frame->ExecuteCommand(705));
    EXPECT_TRUE(followed);
    EXPECT_EQ(reports.current, nullptr);
}

// Find Organization: a click on an organisation highlights it at once; OK
// keeps the highlight.
TEST_F(VlFrameOnScreenTest, FindOrganizationHighlightsTheClickedItem)
{
    StartDemo();
    reports.onScreen = true;
    reports.alsoOnScreen = { "Dialog19" };
    bool previewed = false;
    LaterSteps steps([&] {
        auto* tree = dynamic_cast<wxTreeCtrl*>(ShownControl(101));
        ASSERT_NE(tree, nullptr);
        // The first organisation under the first nation, in view.
        wxTreeItemIdValue cookie;
        const wxTreeItemId root = tree->GetFirstChild(tree->GetRootItem(), cookie);
        wxTreeItemId item = tree->GetFirstChild(root, cookie);
        ASSERT_TRUE(item.IsOk());
        wxTreeItemIdValue inner;
        if (tree->GetFirstChild(item, inner).IsOk())
            item = tree->GetFirstChild(item, inner);
        // The control places its items when it is idle.
        tree->EnsureVisible(item);
        PumpFor(300);
        wxRect box;
        ASSERT_TRUE(tree->GetBoundingRect(item, box, true));
        const Point at = OnScreen(tree, box.x + box.width / 2, box.y + box.height / 2);
        input.MouseMove(at.x, at.y);
        PumpFor(100);
        input.MouseClick();
        previewed = PumpUntil(
            [&] { return frame->MapView().GetHighlightMode() == CDisplayView::kHighlightOrganisation; }, 2000);
        PumpFor(300);
        Screenshot("find-org");
        wxWindow* ok = ShownControl(wxID_OK);
        ASSERT_NE(ok, nullptr);
        const Point button = OnScreen(ok, 10, 10);
        input.MouseMove(button.x, button.y);
        PumpFor(100);
        input.MouseClick();
    });
    ASSERT_TRUE(frame->ExecuteCommand(709));
    EXPECT_TRUE(previewed);
    EXPECT_EQ(frame->MapView().GetHighlightMode(), CDisplayView::kHighlightOrganisation);
}

// Jump Map: a click on the miniature centres the map there.
TEST_F(VlFrameOnScreenTest, JumpMapClickMovesTheHotSpot)
{
    StartDemo();
    reports.onScreen = true;
    reports.alsoOnScreen = { "JumpDialog" };
    const HexPos before = frame->MapView().GetHotSpot();
    LaterSteps steps([&] {
        ui::Dialog* dialog = reports.current;
        ASSERT_NE(dialog, nullptr);
        const Rect area = dialog->Controls()->ScreenRect();
        Screenshot("jump-map");
        input.MouseMove(area.left + area.Width() * 3 / 4, area.top + area.Height() * 3 / 4);
        PumpFor(100);
        input.MouseClick();
    });
    ASSERT_TRUE(frame->ExecuteCommand(710));
    EXPECT_NE(frame->MapView().GetHotSpot(), before);
}

// The handbook by F2 on a selected unit; its Range button shows the chart,
// a click closes it, and the handbook's OK button closes the handbook.
TEST_F(VlFrameOnScreenTest, HandbookAndRangeChartByTheirButtons)
{
    StartDemo();
    CGame& game = frame->Game();
    HexPos hex { -1, -1 };
    for (int c = 0; c < game.m_map.GetWidth() && hex.column < 0; ++c)
        for (int r = 0; r < game.m_map.GetHeight() && hex.column < 0; ++r)
            for (const PlacedUnit& unit : game.m_stacks.At(c, r))
                if (unit.m_type && CGameWeapons::GetNominalFirepower(unit.m_type) > 0
                    && !game.IsSideHidden(game.SideInHex(c, r))) {
                    hex = { c, r };
                    break;
                }
    ASSERT_NE(hex.column, -1);
    frame->MapView().ScrollHexIntoView(hex.column, hex.row, true);
    int index = 0;
    for (const PlacedUnit& unit : game.m_stacks.At(hex.column, hex.row)) {
        if (unit.m_type && CGameWeapons::GetNominalFirepower(unit.m_type) > 0)
            break;
        ++index;
    }
    frame->SelectUnitsInHex(hex.column, hex.row, { index });
    PumpFor(300);
    reports.onScreen = true;
    reports.alsoOnScreen = { "ExtInfoDialog", "RangeDialog" };
    bool rangeShown = false;
    LaterSteps steps([&] {
        ui::Dialog* handbook = reports.current;
        ASSERT_NE(handbook, nullptr);
        ASSERT_EQ(handbook->Template(), "ExtInfoDialog");
        const Rect page = handbook->Controls()->ScreenRect();
        PumpFor(200);
        Screenshot("handbook", "vl-");
        const Rect range = CExtInfoDialog::ButtonRect(CExtInfoDialog::kRange).Offset(page.left, page.top);
        input.MouseMove(range.left + 10, range.top + 8);
        PumpFor(100);
        // The chart is modal: its steps run from its own loop.
        auto chart = std::make_shared<LaterSteps>([&] {
            ui::Dialog* shown = reports.current;
            rangeShown = shown && shown->Template() == "RangeDialog";
            if (!shown)
                return;
            const Rect area = shown->Controls()->ScreenRect();
            Screenshot("handbook-range", "vl-");
            input.MouseMove(area.left + 100, area.top + 60);
            PumpFor(100);
            input.MouseClick();
        });
        input.MouseClick();
        PumpFor(300);
        const Rect ok = CExtInfoDialog::ButtonRect(CExtInfoDialog::kOk).Offset(page.left, page.top);
        input.MouseMove(ok.left + 10, ok.top + 8);
        PumpFor(100);
        input.MouseClick();
    });
    host->Raise();
    PumpFor(100);
    const int shows = reports.shows;
    input.Char(WXK_F2);
    ASSERT_TRUE(PumpUntil([&] { return reports.shows > shows && reports.current == nullptr; }, 15000));
    EXPECT_TRUE(rangeShown);
}

// The help window on a dialog's page, as its Help button asks for it (the
// key is the dialog's caption); a keyword without a page opens no window.
TEST_F(VlFrameOnScreenTest, HelpWindowShowsTheDialogsPage)
{
    wxServices.help.SetBookFolder(fs::path(VL_DATA_DIR) / "resources" / "help");
    StartDemo();
    const auto shownWindows = [] {
        int shown = 0;
        for (wxWindow* window : wxTopLevelWindows)
            shown += window->IsShown() ? 1 : 0;
        return shown;
    };
    const int before = shownWindows();
    wxServices.help.ShowKeyword("vl", "No Such Dialog");
    PumpFor(500);
    EXPECT_EQ(shownWindows(), before) << "a keyword without a page opens nothing";
    wxServices.help.ShowKeyword("vl", "Location Dialog");
    EXPECT_TRUE(PumpUntil([&] { return shownWindows() > before; }, 3000));
    PumpFor(800);
    Screenshot("help");
    const auto closeHelp = [&] {
        for (wxWindow* window : wxTopLevelWindows)
            if (window->IsShown() && window != static_cast<wxWindow*>(host))
                window->Close(true);
        PumpFor(300);
    };
    closeHelp();
    // The weapon data book (F5): each weapon under its type's name.
    wxServices.help.ShowContents("wpndata");
    EXPECT_TRUE(PumpUntil([&] { return shownWindows() > before; }, 3000));
    PumpFor(800);
    Screenshot("weapon-data", "vl-");
    closeHelp();
}

} // namespace

namespace {

// The frame-client point of a map hex's centre on the screen.
Point HexOnScreen(CMapView& view, HexPos hex)
{
    const HexPos v = view.RotateHex(hex);
    const Point centre = view.Geometry().GetHexCentre(v.column, v.row);
    const Point origin = view.ScrollOrigin();
    return view.Host()->ClientToScreen({ centre.x - origin.x, centre.y - origin.y });
}

void VlFrameOnScreenTest::PointAtTargetInFireMode(HexPos from, HexPos target)
{
    CMapView& view = frame->MapView();
    view.ScrollHexIntoView(20, 13, true);
    frame->SelectUnitsInHex(from.column, from.row, { 0 });
    PumpFor(300);
    host->Raise();
    host->SetFocus();
    PumpFor(100);
    input.Char('M');
    ASSERT_TRUE(PumpUntil([&] { return !frame->IsMoveMode(); }, 3000)) << "fire mode by its key";
    const Point over = HexOnScreen(view, target);
    const Point before = HexOnScreen(view, { target.column - 2, target.row });
    input.MouseMove(before.x, before.y);
    PumpFor(150);
    input.MouseMove(over.x, over.y);
    ASSERT_TRUE(PumpUntil([&] { return frame->FireValueWindow().IsShown(); }, 3000)) << "the fire value";
    PumpFor(300);
}

// Network play's windows over the battle: the Multi-Player dialog with both
// sides' players (a row clicked is the selection) and the chat window, a
// line typed with real keys and sent with Enter, the window staying.
TEST_F(VlFrameOnScreenTest, MultiPlayerAndChatWindowsTakeRealInput)
{
    StartDemo();
    std::vector<GamePlayer> players[2];
    const auto player = [](std::uint32_t id, const char* name, std::uint8_t flags) {
        GamePlayer made;
        made.id = id;
        made.name = name;
        made.flags = flags;
        return made;
    };
    players[0] = { player(1, "Host", 0), player(3, "Anna", GamePlayer::kDone) };
    players[1] = { player(2, "Caller", 0) };
    for (const OrgNode* node : frame->Game().m_orgTree.m_topNodes)
        if (node->GetSide() == 0 || node->GetSide() == 1)
            players[node->GetSide()][0].assignments.push_back(node->m_id);
    CMultiPlayerDialog multi;
    multi.Attach(&frame->Game(), players, &wxServices.assets);
    multi.Show(wxServices.dialogs);
    PumpFor(300);
    ASSERT_TRUE(multi.IsMade());
    wxWindow* list = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(window);
            dialog && dialog->IsShown() && dialog->GetTitle() == "Multi-Player Dialog")
            list = dialog->FindWindow(CMultiPlayerDialog::kSide0List);
    ASSERT_NE(list, nullptr);
    const wxRect rows = list->GetScreenRect();
    input.MouseMove(rows.x + 60, rows.y + 4 + 14 + 5);
    PumpFor(100);
    input.MouseClick();
    EXPECT_TRUE(PumpUntil([&] { return multi.SelectedPosition() == 1; }, 2000)) << "the click picked Anna's row";
    PumpFor(200);
    EXPECT_EQ(multi.SelectedSide(), 0);
    EXPECT_EQ(multi.SelectedPosition(), 1);
    Screenshot("multiplayer", "vl-net-");

    CCommDialog chat;
    chat.SetHost(&wxServices.dialogs);
    chat.SetPlayerName("Host");
    std::vector<std::string> sent;
    chat.SetSendCallback(MakeFunctionCallback([&] { sent.push_back(chat.GetOutgoingText()); }));
    chat.AddText("Caller: ready when you are");
    PumpFor(300);
    ASSERT_TRUE(wxServices.dialogs.IsToolDialogShown(chat));
    input.Text("Moving up the left flank");
    PumpFor(200);
    input.Char(WXK_RETURN);
    PumpFor(300);
    EXPECT_EQ(sent, std::vector<std::string> { "Host: Moving up the left flank" });
    EXPECT_EQ(chat.GetConversation(), "Caller: ready when you are\r\nHost: Moving up the left flank");
    EXPECT_TRUE(wxServices.dialogs.IsToolDialogShown(chat)) << "Enter sends; the window stays";
    Screenshot("chat", "vl-net-");
    wxServices.dialogs.CloseModeless(chat);
    wxServices.dialogs.CloseModeless(multi);
    PumpFor(100);
}

// Lines arriving while the player writes a chat line leave the chat window
// as it stands: typed on in the window, the line goes out whole; with the
// battle window holding the keyboard meanwhile, a view key pressed after
// the arrival is the map's, and the line, taken up again by the chat's
// command, goes out whole too.
TEST_F(VlFrameOnScreenTest, ChatLineTypedWhileAnotherArrivesIsSentWhole)
{
    StartDemo();
    CCommDialog chat;
    chat.SetHost(&wxServices.dialogs);
    chat.SetPlayerName("Boris");
    std::vector<std::string> sent;
    chat.SetSendCallback(MakeFunctionCallback([&] { sent.push_back(chat.GetOutgoingText()); }));
    chat.AddText("Anna: ready when you are");
    ASSERT_TRUE(PumpUntil([&] { return wxServices.dialogs.IsToolDialogShown(chat); }, 2000));
    wxWindow* line = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->GetTitle() == "Comm Dialog")
            line = dialog->FindWindow(CCommDialog::kInputEdit);
    ASSERT_NE(line, nullptr);
    const auto typed = [&] { return chat.Controls()->GetText(CCommDialog::kInputEdit); };
    const auto typeInto = [&](const char* text, const std::string& then) {
        input.Text(text);
        EXPECT_TRUE(PumpUntil([&] { return typed() == then; }, 2000)) << typed();
    };

    // Typed on in the chat window.
    PumpFor(200);
    typeInto("hello ", "hello ");
    chat.AddText("Anna: moving up");
    PumpFor(300);
    typeInto("from Boris", "hello from Boris");
    input.Char(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return sent.size() == 1; }, 2000));
    EXPECT_EQ(sent.back(), "Boris: hello from Boris");

    // Half a line, then the battle window takes the keyboard.
    typeInto("flank ", "flank ");
    host->Raise();
    host->SetFocus();
    PumpFor(300);
    chat.AddText("Player 'Carl' has left the game");
    PumpFor(300);
    input.Char('4');
    EXPECT_TRUE(PumpUntil([&] { return frame->MapView().GetViewMode() == 1; }, 2000))
        << "the view key went to the chat: " << typed();
    // Taken up again as the Communication Dialog command does: the caret
    // where it was, nothing selected.
    chat.Show();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == line; }, 2000));
    typeInto("left", "flank left");
    Screenshot("chat-typed-while-lines-arrive", "vl-net-");
    input.Char(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return sent.size() == 2; }, 2000));
    EXPECT_EQ(sent.back(), "Boris: flank left");
    EXPECT_EQ(chat.GetConversation(),
        "Anna: ready when you are\r\nAnna: moving up\r\nBoris: hello from Boris\r\nPlayer 'Carl' has left the "
        "game\r\nBoris: flank left");
    wxServices.dialogs.CloseModeless(chat);
    PumpFor(100);
}

} // namespace

// In fire mode (its key) the pointer over an enemy hex shows the fire value
// beside it; a right-click there fires, the Target dialog asks which of two
// different units, a double-click on the second picks it; then the phase
// ends by its key.
TEST_F(VlFrameOnScreenTest, FireModeShowsTheFireValueAndFiresAtTheTargetPickedInTheDialog)
{
    StartDemo();
    CGame& game = frame->Game();
    const HexPos from { 18, 12 };
    const HexPos target { 22, 13 };
    // A second German unit of another kind joins the target hex, so the
    // player must choose between them.
    UnitList& targetStack = game.m_stacks.At(target.column, target.row);
    ASSERT_EQ(targetStack.Count(), 1u);
    bool joined = false;
    for (int x = 0; x < game.m_map.GetWidth() && !joined; ++x)
        for (int y = 0; y < game.m_map.GetHeight() && !joined; ++y) {
            if (HexPos { x, y } == target || game.SideInHex(x, y) != 1)
                continue;
            for (UnitNode* node = game.m_stacks.At(x, y).Head(); node && !joined; node = node->next)
                if (node->value.m_type != targetStack.Head()->value.m_type && !HasStatus(node->value, kUnitCarried)
                    && node->value.m_type && !node->value.m_type->IsLeader()) {
                    PlacedUnit unit = node->value;
                    unit.m_status &= ~kUnitHidden;
                    game.m_stacks.At(x, y).Remove(node);
                    targetStack.Append(unit);
                    joined = true;
                    break; // the node is gone: no step to its next
                }
        }
    ASSERT_TRUE(joined);
    targetStack.Head()->value.m_status &= ~kUnitHidden;
    ASSERT_FALSE(game.AreTargetsAlike(target.column, target.row));

    CMapView& view = frame->MapView();
    // The fire value beside the pointer over the enemy hex.
    ASSERT_NO_FATAL_FAILURE(PointAtTargetInFireMode(from, target));
    const Point over = HexOnScreen(view, target);
    CFireValueDialog& value = frame->FireValueWindow();
    const Rect place = ScreenRect(host->ChildHost(value));
    EXPECT_NEAR(place.left, over.x + 16, 2);
    EXPECT_NEAR(place.top, over.y + 16, 2);
    EXPECT_NE(value.Text().find('/'), std::string::npos) << value.Text();
    const auto shown = Shown(place);
    ASSERT_TRUE(shown);
    int ink = 0;
    for (int y = 0; y < place.Height(); ++y)
        for (int x = 0; x < place.Width(); ++x)
            ink += shown->GetPixel(x, y) == CFireValueDialog::kTextColour;
    EXPECT_GT(ink, 10) << "the value's text on the screen";
    Screenshot("fire-value");

    // Right-click: the Target dialog on the screen, the second unit picked
    // by a double-click.
    reports.onScreen = true;
    reports.alsoOnScreen = { "TargetDialog" };
    bool seen = false;
    int items = 0, preselected = -2;
    const auto pickSecond = [&] {
        ui::Dialog* dialog = reports.current;
        ASSERT_NE(dialog, nullptr);
        seen = dialog->Template() == "TargetDialog";
        ASSERT_TRUE(seen);
        items = dialog->Controls()->ListCount(CTargetDialog::kList);
        preselected = dialog->Controls()->GetListSelection(CTargetDialog::kList);
        wxWindow* list = nullptr;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* box = dynamic_cast<wxDialog*>(window); box && box->IsShown())
                list = box->FindWindow(CTargetDialog::kList);
        ASSERT_NE(list, nullptr);
        PumpFor(200);
        Screenshot("target-dialog");
        const wxRect box = list->GetScreenRect();
        input.MouseMove(box.x + box.width / 2, box.y + 3 + CUnitListBox::kItemHeight + CUnitListBox::kItemHeight / 2);
        PumpFor(150);
        input.MouseDblClick();
    };
    LaterSteps steps(pickSecond);
    // The fire's result and the opportunity fire it may draw on the firing
    // hex come from the rules' shared generator, seeded from the clock at
    // its first use, and from generators seeded from the clock that pick a
    // reacting unit and its target; left so, about one run in four saw the
    // enemy's answer send the firer back out of its hex. Both fixed here:
    // the same battle every run, one in which the firer holds its hex.
    struct FixedDraws {
        FixedDraws()
        {
            SetTimeSource([]() -> std::int64_t { return 1000; });
            SetRandomSeed(1);
        }
        ~FixedDraws() { SetTimeSource(nullptr); }
        FixedDraws(const FixedDraws&) = delete;
        FixedDraws& operator=(const FixedDraws&) = delete;
    };
    // Looked up by identity after the fire, not by its place in the stack.
    const UnitNode* const firer = game.GetStackNode(from.column, from.row, 1);
    ASSERT_NE(firer, nullptr);
    const FixedDraws fixedDraws;
    input.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(PumpUntil([&] { return seen && reports.current == nullptr; }, 8000)) << "the Target dialog";
    reports.onScreen = false;
    EXPECT_EQ(items, 2);
    EXPECT_EQ(preselected, 0);
    ASSERT_NE(game.GetStackPosition(from.column, from.row, firer), 0) << "the firing unit left its hex";
    EXPECT_TRUE(HasStatus(firer->value, kUnitFired));
    EXPECT_FALSE(value.IsShown());
    PumpFor(300);
    Screenshot("after-fire");

    // The phase ends by its key.
    const int phase = (game.m_map.GetCounter() * 2 + game.m_map.GetSide()) * 3 + game.m_map.GetPhase();
    host->Raise();
    host->SetFocus();
    PumpFor(100);
    input.Char('N', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil(
        [&] {
            return (game.m_map.GetCounter() * 2 + game.m_map.GetSide()) * 3 + game.m_map.GetPhase() != phase
                && reports.current == nullptr;
        },
        60000))
        << "the next phase";
}

// Fire mode by its key, the pointer over an enemy hex shows the fire value;
// back in move mode by the same key, the value is gone from the screen at
// once, though the pointer has not moved and no menu was opened.
TEST_F(VlFrameOnScreenTest, MoveModeByItsKeyTakesTheFireValueOffTheMap)
{
    StartDemo();
    const HexPos from { 18, 12 };
    const HexPos target { 22, 13 };
    ASSERT_NO_FATAL_FAILURE(PointAtTargetInFireMode(from, target));
    CFireValueDialog& value = frame->FireValueWindow();
    const Rect place = ScreenRect(host->ChildHost(value));
    const auto ink = [&] {
        const auto shown = Shown(place);
        int count = 0;
        for (int y = 0; shown && y < place.Height(); ++y)
            for (int x = 0; x < place.Width(); ++x)
                count += shown->GetPixel(x, y) == CFireValueDialog::kTextColour;
        return count;
    };
    ASSERT_GT(ink(), 10) << "the value's text on the screen";

    input.Char('M');
    ASSERT_TRUE(PumpUntil([&] { return frame->IsMoveMode(); }, 3000)) << "move mode by its key";
    EXPECT_TRUE(PumpUntil([&] { return !value.IsShown(); }, 3000)) << "the fire value still shown";
    PumpFor(300);
    EXPECT_EQ(ink(), 0) << "the value's text left on the map";
    Screenshot("fire-value-after-move-mode", "vl-");
}

// The map as the screen shows it: its window's client area, every paint
// asked for done first.
std::optional<gfx::Surface> MapOnScreen(CMapView& view)
{
    wx::ToolkitSession::ProcessPending();
    view.Host()->Update();
    const Size size = view.Host()->ClientSize();
    return Shown(Rect::FromPointSize(view.Host()->ClientToScreen({ 0, 0 }), size));
}

// How many points differ between two pictures of one size, and the box
// around them.
int Differences(const gfx::Surface& a, const gfx::Surface& b, Rect& box)
{
    int count = 0;
    box = {};
    for (int y = 0; y < std::min(a.Height(), b.Height()); ++y)
        for (int x = 0; x < std::min(a.Width(), b.Width()); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) {
                ++count;
                box = box.Union({ x, y, x + 1, y + 1 });
            }
    return count;
}

// A player's fire by the mouse in each flat view and in the 3D views: once
// the fire and its report are over, the map on the screen is what a full
// repaint of the same battle draws (the target whole, the fire trace as the
// markers draw it), and it stays so after a click elsewhere.
TEST_F(VlFrameOnScreenTest, AfterAFireTheMapIsWhatAFullRepaintDraws)
{
    for (const auto& [key, mode] : { std::pair { '5', 2 }, { '4', 1 }, { '1', 0 }, { '2', 3 }, { '3', 4 } }) {
        SCOPED_TRACE(mode);
        StartDemo();
        CGame& game = frame->Game();
        const HexPos from { 18, 12 };
        const HexPos target { 22, 13 };
        host->Raise();
        host->SetFocus();
        input.Char(key);
        CMapView& view = frame->MapView();
        ASSERT_TRUE(PumpUntil([&, mode = mode] { return view.GetViewMode() == mode; }, 3000));
        // The hot spot's blink would change the map between the two pictures.
        if (view.IsBlinkEnabled())
            view.ToggleHotSpotBlink();
        view.ScrollHexIntoView(20, 13, true);
        frame->SelectUnitsInHex(from.column, from.row, { 0 });
        input.Char('M');
        ASSERT_TRUE(PumpUntil([&] { return !frame->IsMoveMode(); }, 3000)) << "fire mode by its key";
        const Point over = HexOnScreen(view, target);
        input.MouseMove(over.x, over.y);
        ASSERT_TRUE(PumpUntil([&] { return frame->FireValueWindow().IsShown(); }, 3000)) << "the fire value";
        const UnitNode* const firer = game.GetStackNode(from.column, from.row, 1);
        ASSERT_NE(firer, nullptr);
        {
            SetTimeSource([]() -> std::int64_t { return 1000; });
            SetRandomSeed(1);
            input.MouseClick(wxMOUSE_BTN_RIGHT);
            ASSERT_TRUE(
                PumpUntil([&] { return HasStatus(firer->value, kUnitFired) && !frame->Guard().IsNested(); }, 20000))
                << "the fire";
            SetTimeSource(nullptr);
        }
        const auto compare = [&](const char* when) {
            const auto shown = MapOnScreen(view);
            ASSERT_TRUE(shown);
            view.Redraw();
            const auto repainted = MapOnScreen(view);
            ASSERT_TRUE(repainted);
            Rect box;
            const int count = Differences(*shown, *repainted, box);
            EXPECT_EQ(count, 0) << when << ": points unlike a full repaint in " << box.left << "," << box.top << " - "
                                << box.right << "," << box.bottom;
        };
        compare("after the fire");
        if (mode == 2)
            Screenshot("after-fire", "vl-");
        // A click on an empty hex away from both.
        const Point elsewhere = HexOnScreen(view, { 20, 10 });
        input.MouseMove(elsewhere.x, elsewhere.y);
        input.MouseClick();
        ASSERT_TRUE(PumpUntil([&] { return view.GetHotSpot() == view.RotateHex(HexPos { 20, 10 }); }, 3000));
        compare("after a click");
        host->DestroyFrame();
        wx::ToolkitSession::ProcessPending();
        host = nullptr;
    }
}

// A short record played back through the File menu: the battle it holds,
// then paused effects one by one under the wait cursor, and the end box on
// the screen, closed by its key.
TEST_F(VlFrameOnScreenTest, ARecordReplaysEntryByEntryUntilItsEndBox)
{
    profile.SetInt("Options", "menu", 1);
    profile.SetInt("Options", "initial", 1);
    StartDemo();
    CGame& game = frame->Game();
    std::ostringstream battle;
    ASSERT_TRUE(game.WriteBattle(battle));
    // Mine blasts and an assault around the hex in view, each followed by a pause.
    const HexPos at = frame->MapView().RotateHex(frame->MapView().GetHotSpot());
    std::string entries = "s0\n" + battle.str() + "|\n";
    for (int step = 0; step < 6; ++step) {
        const HexPos hex { at.column + step % 2, at.row + step / 4 };
        entries += (step == 5 ? "a" : "m") + std::to_string(hex.column) + " " + std::to_string(hex.row) + "|\n";
    }
    TempDir folder;
    const fs::path record = folder.Path() / "short.btr";
    std::ofstream(record, std::ios::binary) << entries;

    fileDialogs.Choose(record.string());
    boxes.Answer(ui::kAnswerNo); // the started battle is not saved
    ASSERT_TRUE(PointAtMenuItem(0, 4, { 60, 160 })) << "the File menu's Replay";
    input.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return frame->IsReplaying(); }, 5000)) << "the replay started";
    EXPECT_EQ(fileDialogs.requests.back().filter, "Recorded battles (*.btr)|*.btr|");

    // Mid-replay: paused under the wait cursor, no orders taken.
    ASSERT_TRUE(PumpUntil([&] { return wxServices.cursors.BusyDepth() > 0; }, 5000)) << "a paused entry";
    EXPECT_FALSE(frame->IsLocalInControl());
    Screenshot("vl-replay", "");

    bool endShown = false;
    std::unique_ptr<LaterSteps> close;
    boxesOnScreen.captions = { "Replay Message" };
    boxesOnScreen.beforeShow = [&] {
        close = std::make_unique<LaterSteps>([&] {
            endShown = true;
            Screenshot("vl-replay-end", "");
            input.Char(WXK_RETURN);
        });
    };
    ASSERT_TRUE(PumpUntil([&] { return !frame->IsReplaying(); }, 20000)) << "the end of the replay";
    EXPECT_TRUE(endShown);
    EXPECT_EQ(wxServices.cursors.BusyDepth(), 0);
    EXPECT_TRUE(frame->IsLocalInControl());
    EXPECT_TRUE(boxes.AllAnswered());
}

// Play by e-mail's first save asks the side's password in the real "KeyDialog"
// (typed with real keys, cut at 29 characters).
TEST_F(VlFrameOnScreenTest, EmailPasswordIsTypedIntoTheKeyDialog)
{
    StartDemo();
    TempDir folder;
    frame->SetModified(false);
    ASSERT_TRUE(frame->ExecuteCommand(1003));
    ASSERT_EQ(frame->GetSpecialMode(), CSpecialFrame::kPbem);
    reports.onScreen = true;
    reports.alsoOnScreen = { "KeyDialog" };
    bool keyShown = false;
    LaterSteps typeKey([&] {
        ui::Dialog* dialog = reports.current;
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Template(), "KeyDialog");
        keyShown = true;
        input.Text("Alpha0123456789012345678901234567890");
        PumpFor(200);
        Screenshot("vl-key-dialog", "");
        input.Char(WXK_RETURN);
    });
    fileDialogs.Choose((folder.Path() / "mail.bte").string());
    ASSERT_TRUE(frame->ExecuteCommand(104));
    EXPECT_TRUE(keyShown);
    EXPECT_EQ(frame->GetSidePassword(0), "Alpha012345678901234567890123");
    EXPECT_TRUE(fs::exists(folder.Path() / "mail.bte"));

    // The working files stay out of the shared data folder.
    frame->SetModified(false);
    frame->ExecuteCommand(1003);
    EXPECT_EQ(frame->GetSpecialMode(), CSpecialFrame::kNone);
    for (const char* name : { "pbemail.xxx", "pbemail.yyy" })
        fs::remove(name);
}

// Ends the test program when a test outlives its time: a box that no input
// closes would otherwise block the whole run.
class HangGuard {
public:
    explicit HangGuard(std::chrono::seconds limit)
        : m_thread([this, limit] {
            std::unique_lock lock(m_mutex);
            if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) {
                std::fprintf(stderr, "%s: still running after %lld s, stopped\n",
                    ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                    static_cast<long long>(limit.count()));
                std::_Exit(1);
            }
        })
    {
    }
    ~HangGuard()
    {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

// Hot seat from a new scenario, played by the Turn menu's keys: the real box
// announces the side to take the seat at the start and at each hand-over,
// and Return closes it; each hand-over saves the battle and reads it back.
TEST_F(VlFrameOnScreenTest, HotSeatAnnouncesEachSideInTheRealBox)
{
    HangGuard guard(std::chrono::seconds(240));
    TempDir folder;
    profile.SetInt("Options", "menu", 1);
    dialogs.Script("RuleDialog", [](ui::Dialog& dialog, auto&) {
        dialog.OnOk();
        return 0;
    });
    fileDialogs.Choose((folder.Path() / "hot.btt").string());
    boxesOnScreen.captions = { "Hot-Seat Play" };
    int readyBoxes = 0;
    std::unique_ptr<LaterSteps> closeBox;
    boxesOnScreen.beforeShow = [&] {
        closeBox = std::make_unique<LaterSteps>([&, first = readyBoxes == 0] {
            PumpFor(300);
            if (first)
                Screenshot("vl-hotseat-ready", "");
            input.Char(WXK_RETURN);
        });
        ++readyBoxes;
    };
    CommandLine line = DemoScenario();
    line.startMode = CSpecialFrame::kHotSeat;
    Start(line);
    ASSERT_EQ(frame->GetSpecialMode(), CSpecialFrame::kHotSeat);
    ASSERT_EQ(readyBoxes, 1);
    CGame& game = frame->Game();
    int sideInSeat = game.m_map.GetSide();
    EXPECT_EQ(frame->GetLocalSide(), sideInSeat);

    for (int phase = 0; phase < 12 && readyBoxes < 3; ++phase) {
        SCOPED_TRACE(phase);
        const int key = (game.m_map.GetCounter() * 2 + game.m_map.GetSide()) * 3 + game.m_map.GetPhase();
        const int boxesBefore = readyBoxes;
        // The battle read back offers the replay of the phase just played.
        boxes.answers.clear();
        boxes.shown.clear();
        boxes.Answer(ui::kAnswerNo);
        TurnNextByKeys();
        ASSERT_TRUE(PumpUntil(
            [&] {
                const int now = (game.m_map.GetCounter() * 2 + game.m_map.GetSide()) * 3 + game.m_map.GetPhase();
                return now != key && reports.current == nullptr;
            },
            30000));
        if (game.m_map.GetSide() == sideInSeat) {
            PumpFor(200);
            EXPECT_EQ(readyBoxes, boxesBefore);
            continue;
        }
        // Handed over: announced once, saved, read back, the new side in
        // control. The box and the replay question follow the phase change:
        // waited for, as a slow build takes longer than any fixed spell.
        PumpUntil([&] { return readyBoxes > boxesBefore && !boxes.shown.empty(); }, 30000);
        PumpFor(200);
        sideInSeat = game.m_map.GetSide();
        EXPECT_EQ(readyBoxes, boxesBefore + 1);
        std::string texts;
        for (const auto& box : boxes.shown)
            texts += "\n" + box.text;
        ASSERT_EQ(boxes.shown.size(), 1u) << texts;
        EXPECT_EQ(boxes.shown[0].text, "Do you want to see the battle replay?");
        EXPECT_EQ(frame->GetLocalSide(), sideInSeat);
        EXPECT_TRUE(frame->IsLocalInControl());
        EXPECT_EQ(game.m_aiFog[sideInSeat], 0);
        EXPECT_EQ(game.m_aiFog[1 - sideInSeat], 1);
        EXPECT_EQ(frame->GetPathName(), (folder.Path() / "hot.btt").string());
    }
    EXPECT_EQ(readyBoxes, 3);
    Screenshot("hotseat-second-hand-over");
    EXPECT_TRUE(fs::exists(folder.Path() / "hot.btt"));
    EXPECT_TRUE(dialogs.failures.empty());
    boxes.answers.clear();
    for (const auto& box : boxes.unexpected)
        ADD_FAILURE() << box.caption << ": " << box.text;
    frame->SetModified(false);
    frame->ExecuteCommand(1004);
    EXPECT_EQ(frame->GetSpecialMode(), CSpecialFrame::kNone);
    for (const char* name : { "pbemail.xxx", "pbemail.yyy" })
        fs::remove(name);
}
