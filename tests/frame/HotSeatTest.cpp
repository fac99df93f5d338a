// Hot seat on one frame: each end of phase that hands the battle to the
// other side saves it and reads it back, announcing the side to take the
// seat, without a password; a save cancelled or failed reopens nothing and a
// file refused on reading back leaves the battle in play: the seat passes on
// from it.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/frame/ModeFrame.h"
#include "tests/frame/StackSearch.h"

using namespace platform::ui;

namespace {

constexpr int kNextPhase = 201;

class HotSeatTest : public ModeFrameFixture {
protected:
    // A new hot-seat scenario, as the "t" start begins one: the rules
    // confirmed, the side to move announced, the battle saved at the path
    // when the first hand-over asks for a file name.
    ModeFrame& StartHotSeat(const std::string& path)
    {
        services.dialogs.Script("RuleDialog", [](Dialog& d, auto&) {
            d.OnOk();
            return 0;
        });
        CommandLine line = Scenario("demo.scn");
        line.startMode = CSpecialFrame::kHotSeat;
        ModeFrame& started = StartFrame<ModeFrame>(line);
        EXPECT_EQ(started.GetSpecialMode(), CSpecialFrame::kHotSeat);
        const int toMove = started.Game().m_map.GetSide();
        EXPECT_EQ(Count(toMove == 0 ? "Ready for NATO" : "Ready for Soviet Bloc"), 1);
        EXPECT_EQ(started.GetLocalSide(), toMove);
        EXPECT_EQ(started.Game().m_aiFog[toMove], 0);
        EXPECT_EQ(started.Game().m_aiFog[1 - toMove], 1);
        // The new scenario's battle begins the move log.
        std::ifstream log("pbemail.yyy", std::ios::binary);
        EXPECT_EQ(log.get(), 's');
        services.fileDialogs.Choose(path);
        services.boxes.shown.clear();
        services.boxes.unexpected.clear();
        services.dialogs.shown.clear();
        return started;
    }
    // Next Phase pressed with no box left from before; true when it handed
    // the battle to the other side.
    bool HandsOver(ModeFrame& frame)
    {
        const int before = frame.Game().m_map.GetSide();
        services.boxes.shown.clear();
        EXPECT_TRUE(host->Command(kNextPhase));
        services.Pump();
        return frame.Game().m_map.GetSide() != before;
    }
    // Three hand-overs, each checked at its "Ready for ..." box.
    void PlayHandOversCheckingTheBox(ModeFrame& frame);
    // The seat is the side's: under local control, the other side fogged.
    static void ExpectSeatTakenBy(ModeFrame& frame, int side)
    {
        EXPECT_EQ(frame.GetLocalSide(), side);
        EXPECT_TRUE(frame.IsLocalInControl());
        String title;
        frame.GetTitleText(title);
        EXPECT_NE(title.str().find(" (Local Control)"), std::string::npos) << title.str();
        EXPECT_EQ(frame.Game().m_aiFog[side], 0);
        EXPECT_EQ(frame.Game().m_aiFog[1 - side], 1);
    }
    int Count(const std::string& text) const
    {
        int n = 0;
        for (const auto& box : services.boxes.shown)
            n += box.text == text;
        return n;
    }
};

TEST_F(HotSeatTest, EachHandOverAnnouncesTheSideAndGivesItControl)
{
    ModeFrame& frame = StartHotSeat(dir.Path("hot.btt").string());
    int handOvers = 0;
    for (int phase = 0; phase < 12 && handOvers < 4; ++phase) {
        SCOPED_TRACE(phase);
        const bool handed = HandsOver(frame);
        const int now = frame.Game().m_map.GetSide();
        const char* ready = now == 0 ? "Ready for NATO" : "Ready for Soviet Bloc";
        EXPECT_EQ(Count(ready), handed ? 1 : 0);
        if (!handed)
            continue;
        ++handOvers;
        ExpectSeatTakenBy(frame, now);
        EXPECT_EQ(frame.GetPathName(), dir.Path("hot.btt").string());
    }
    EXPECT_GE(handOvers, 2);
    // No password in hot seat.
    for (const std::string& shown : services.dialogs.shown)
        EXPECT_NE(shown, "KeyDialog");
}

// What the player who hands over sees ends with the hand-over box: nothing
// of the next side's phase start (its headquarters report, its phase box)
// comes before "Ready for ...", and the status bar then reads that side's
// turn under this seat's control, as the box says. The side's own report
// and phase box follow the box. Also in a battle without fog of war (each
// side's information open to the other, as when the mode is turned on over
// a battle of two manual sides), whose reports are not emptied for the
// other side.
TEST_F(HotSeatTest, NothingOfTheNextSideComesBeforeTheHandOverBox)
{
    for (const bool fog : { true, false }) {
        SCOPED_TRACE(fog);
        services.boxes.shown.clear();
        ModeFrame& frame = StartHotSeat(dir.Path(fog ? "hot.btt" : "open.btt").string());
        if (!fog) {
            frame.Game().SetSideFogOfWar(0, 0);
            frame.Game().SetSideFogOfWar(1, 0);
        }
        PlayHandOversCheckingTheBox(frame);
    }
}

void HotSeatTest::PlayHandOversCheckingTheBox(ModeFrame& frame)
{
    int handOvers = 0;
    for (int phase = 0; phase < 12 && handOvers < 3; ++phase) {
        SCOPED_TRACE(phase);
        const int before = frame.Game().m_map.GetSide();
        services.dialogs.shown.clear();
        std::string box;
        std::vector<std::string> dialogsBefore;
        std::string status;
        int icon = -1;
        services.boxes.whileShown = [&] {
            box = services.boxes.shown.back().text;
            dialogsBefore = services.dialogs.shown;
            status = frame.StatusBar().GetPaneText(0);
            icon = frame.StatusBar().GetControlIcon();
        };
        ASSERT_TRUE(host->Command(kNextPhase));
        services.Pump();
        services.boxes.whileShown = nullptr;
        const int now = frame.Game().m_map.GetSide();
        if (now == before)
            continue;
        ++handOvers;
        const std::string name = now == 0 ? "NATO" : "Soviet Bloc";
        EXPECT_EQ(box, "Ready for " + name);
        EXPECT_TRUE(dialogsBefore.empty()) << dialogsBefore.front() << " before the hand-over box";
        EXPECT_EQ(status.rfind(name + " ", 0), 0u) << status;
        EXPECT_NE(status.find(" (Local Control)"), std::string::npos) << status;
        EXPECT_EQ(icon, 1);
        // After the box: the phase box of the side now in the seat, once.
        EXPECT_EQ(std::count(services.dialogs.shown.begin(), services.dialogs.shown.end(), "BlankDialog"), 1);
        EXPECT_LE(std::count(services.dialogs.shown.begin(), services.dialogs.shown.end(), "CommandDialog"), 1);
    }
    EXPECT_EQ(handOvers, 3);
}

// While the players change seats nothing of the battle shows: behind "Ready
// for ..." and behind the replay question that follows, over four blinks of
// the selected hex of the 2D view, the map and the info box are black and the
// stack window is away. Once the seat is taken the map shows again.
TEST_F(HotSeatTest, NothingOfTheBattleShowsWhilePlayersChangeSeats)
{
    services.profile.SetInt("Options", "initial", 1);
    ModeFrame& frame = StartHotSeat(dir.Path("hot.btt").string());
    const HexPos hex = FirstHexWithUnits(frame.Game(), 1);
    ASSERT_NE(hex.column, -1);
    frame.SetCurrentHex(hex.column, hex.row);
    ASSERT_TRUE(host->IsChildShown(frame.StackWindow()));
    const auto black = [](const platform::gfx::Surface& s) {
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x)
                if (s.Row(y)[x] != 0)
                    return false;
        return true;
    };
    std::vector<std::string> watched;
    std::vector<std::string> seen;
    std::function<void()> watch = [&] {
        services.boxes.whileShown = watch;
        const std::string box = services.boxes.shown.back().text;
        if (box.rfind("Ready for", 0) != 0 && box != "Do you want to see the battle replay?")
            return;
        watched.push_back(box);
        for (int blink = 0; blink < 4; ++blink) {
            services.AdvanceMs(500);
            if (!black(host->ChildHost(frame.MapView())->ScreenSurface()))
                seen.push_back(box + ": the map");
            if (!black(host->ChildHost(frame.InfoBox())->ScreenSurface()))
                seen.push_back(box + ": the info box");
            if (host->IsChildShown(frame.StackWindow()))
                seen.push_back(box + ": the stack window");
        }
    };
    services.boxes.whileShown = watch;
    for (int phase = 0; phase < 12 && watched.size() < 2; ++phase)
        HandsOver(frame);
    services.boxes.whileShown = nullptr;
    EXPECT_EQ(watched.size(), 2u);
    EXPECT_EQ(seen, std::vector<std::string> {});
    EXPECT_FALSE(frame.IsMapHiddenForHandOver());
    EXPECT_FALSE(black(host->ChildHost(frame.MapView())->ScreenSurface()));
}

// The status bar's hex pane tells nothing of the side that left the seat:
// behind "Ready for ..." and the replay question it is blank, and once the
// seat is taken it names the hot spot, moved off the hex of that side's
// units that the new side does not see.
TEST_F(HotSeatTest, TheHexPaneIsBlankBehindTheHandOverAndNamesNoUnseenHexAfter)
{
    ModeFrame& frame = StartHotSeat(dir.Path("hot.btt").string());
    CGame& game = frame.Game();
    const int leaving = game.m_map.GetSide();
    // The hot spot on a stack of the side in the seat that the other side
    // has no contact with.
    HexPos hex { -1, -1 };
    for (int c = 0; c < game.m_map.GetWidth() && hex.column < 0; ++c)
        for (int r = 0; r < game.m_map.GetHeight() && hex.column < 0; ++r)
            if (!game.m_stacks.At(c, r).IsEmpty() && game.SideInHex(c, r) == leaving
                && game.GetContactLevel(c, r, 1 - leaving) == 0)
                hex = { c, r };
    ASSERT_NE(hex.column, -1);
    frame.SetCurrentHex(hex.column, hex.row);
    const std::string shown = "  " + std::to_string(hex.column) + ", " + std::to_string(hex.row);
    ASSERT_EQ(frame.StatusBar().GetPaneText(1), shown);
    std::vector<std::string> behind;
    std::function<void()> watch = [&] {
        services.boxes.whileShown = watch;
        behind.push_back(services.boxes.shown.back().text + ": " + frame.StatusBar().GetPaneText(1));
    };
    services.boxes.whileShown = watch;
    bool handed = false;
    for (int phase = 0; phase < 12 && !handed; ++phase)
        handed = HandsOver(frame);
    services.boxes.whileShown = nullptr;
    ASSERT_TRUE(handed);
    const std::string ready = game.m_map.GetSide() == 0 ? "Ready for NATO" : "Ready for Soviet Bloc";
    ASSERT_FALSE(behind.empty());
    EXPECT_EQ(behind.front(), ready + ": ");
    for (const std::string& text : behind)
        EXPECT_EQ(text.back(), ' ') << "a hex named behind a box: " << text;
    // The hex holds the leaving side's units, none of which the new side sees.
    ASSERT_TRUE(!game.m_stacks.At(hex.column, hex.row).IsEmpty() && !game.HexHasUnits(hex.column, hex.row)
        && !game.IsOccupiedHexContacted(hex.column, hex.row));
    const HexPos hot = frame.MapView().RotateHex(frame.MapView().GetHotSpot());
    EXPECT_FALSE(hot == hex) << "the hot spot stayed on the other side's unseen units";
    EXPECT_FALSE(!game.m_stacks.At(hot.column, hot.row).IsEmpty() && !game.HexHasUnits(hot.column, hot.row)
        && !game.IsOccupiedHexContacted(hot.column, hot.row));
    EXPECT_EQ(frame.StatusBar().GetPaneText(1), "  " + std::to_string(hot.column) + ", " + std::to_string(hot.row));
}

// A save at the change of side cancelled or failed writes nothing and leaves
// the battle in play as it is; the seat passes on from that battle, which
// stays changed, and the next change of side saves it again. With the
// automatic save on, the save at the end of each phase comes first.
TEST_F(HotSeatTest, UnsavedHandOverPassesTheSeatFromTheBattleInPlay)
{
    struct Case {
        const char* name;
        bool autoSave;
        // Chosen in the first "Save Battle As" dialog; empty: each dialog up
        // to the first hand-over cancelled, the next answered "hot.btt".
        std::string file;
        // The box of the failed save; empty: none.
        std::string failure;
    };
    const Case cases[] = {
        { "cancelled", false, "", "" },
        { "cancelled, automatic save on", true, "", "" },
        { "folder not there", false, "no such folder/hot.btt", "Unable to open file" },
        { "folder not there, automatic save on", true, "no such folder/hot.btt", "Unable to open file" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.boxes.shown.clear();
        services.fileDialogs.choices.clear();
        services.fileDialogs.requests.clear();
        services.fileDialogs.unexpected.clear();
        std::filesystem::remove(dir.Path("hot.btt"));
        ModeFrame& frame = StartHotSeat(dir.Path(c.file.empty() ? "hot.btt" : c.file).string());
        frame.Options().save = c.autoSave;
        const bool cancelled = c.file.empty();
        // What appears in the battle's folder but the working files.
        std::vector<std::filesystem::path> before;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path()))
            before.push_back(entry.path());
        const auto written = [&] {
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path()))
                if (entry.path().filename().string().rfind("pbemail.", 0) != 0
                    && std::find(before.begin(), before.end(), entry.path()) == before.end())
                    names.push_back(entry.path().string());
            return names;
        };
        int handOvers = 0;
        for (int phase = 0; phase < 12 && handOvers < 2; ++phase) {
            SCOPED_TRACE(phase);
            if (cancelled) {
                services.fileDialogs.choices.clear();
                if (handOvers == 0) {
                    services.fileDialogs.Cancel();
                    if (c.autoSave)
                        services.fileDialogs.Cancel();
                } else {
                    services.fileDialogs.Choose(dir.Path("hot.btt").string());
                }
            }
            const std::size_t asked = services.fileDialogs.requests.size();
            const int side = frame.Game().m_map.GetSide();
            const int step = frame.Game().m_map.GetPhase();
            const bool handed = HandsOver(frame);
            // Each Next is taken, the first after the seat passed included.
            const std::string status = frame.StatusBar().GetPaneText(0);
            EXPECT_NE(status, "Cannot advance phase while under Remote Control");
            if (status == "Cannot advance phase while under Remote Control")
                break;
            EXPECT_TRUE(handed || frame.Game().m_map.GetPhase() != step);
            if (!handed)
                continue;
            const bool unsaved = handOvers++ == 0 || !cancelled;
            const int now = frame.Game().m_map.GetSide();
            ASSERT_NE(now, side);
            if (cancelled && (unsaved || !c.autoSave)) {
                // The save at the change of side asked for the file, and
                // asks again at the next (the automatic save, when on, has
                // asked first).
                EXPECT_EQ(services.fileDialogs.requests.size() - asked, unsaved && c.autoSave ? 2u : 1u);
                EXPECT_TRUE(services.fileDialogs.choices.empty());
            }
            if (!cancelled) {
                EXPECT_EQ(Count(c.failure), c.autoSave ? 2 : 1);
            }
            EXPECT_EQ(Count(now == 0 ? "Ready for NATO" : "Ready for Soviet Bloc"), 1);
            EXPECT_EQ(frame.GetSpecialMode(), CSpecialFrame::kHotSeat);
            ExpectSeatTakenBy(frame, now);
            EXPECT_TRUE(frame.IsModified());
            if (unsaved) {
                EXPECT_EQ(written(), std::vector<std::string> {});
            } else {
                EXPECT_EQ(written(), std::vector<std::string> { dir.Path("hot.btt").string() });
                EXPECT_EQ(frame.GetPathName(), dir.Path("hot.btt").string());
            }
            // A new log, begun with the battle the new turn starts from.
            std::ifstream log("pbemail.yyy", std::ios::binary);
            EXPECT_EQ(log.get(), 's');
            if (handOvers == 1) {
                // Old Battle is taken too: it asks to save the changes
                // (cancelled).
                services.boxes.shown.clear();
                EXPECT_TRUE(host->Command(102));
                services.Pump();
                EXPECT_NE(frame.StatusBar().GetPaneText(0), "Cannot read battle file while under Remote Control");
                EXPECT_EQ(Count("Do you want to save the current file?"), 1);
            }
        }
        EXPECT_EQ(handOvers, 2);
        if (!cancelled) {
            EXPECT_EQ(services.fileDialogs.requests.size(), 1u);
        }
        EXPECT_TRUE(services.fileDialogs.unexpected.empty());
        EXPECT_TRUE(services.dialogs.failures.empty());
    }
}

TEST_F(HotSeatTest, RefusedReadBackPassesTheSeatFromTheBattleInPlay)
{
    ModeFrame& frame = StartHotSeat(dir.Path("hot.btt").string());
    // The working file cannot be written: the saved file is refused.
    std::filesystem::create_directory(dir.Path("pbemail.xxx"));
    int handOvers = 0;
    for (int phase = 0; phase < 12 && handOvers < 2; ++phase) {
        SCOPED_TRACE(phase);
        if (!HandsOver(frame))
            continue;
        const int now = frame.Game().m_map.GetSide();
        const bool refused = handOvers++ == 0;
        EXPECT_EQ(Count("Error reading battle file\nThe working files could not be written"), refused ? 1 : 0);
        EXPECT_EQ(Count(now == 0 ? "Ready for NATO" : "Ready for Soviet Bloc"), 1);
        EXPECT_EQ(frame.GetSpecialMode(), CSpecialFrame::kHotSeat);
        EXPECT_EQ(frame.GetLocalSide(), now);
        EXPECT_TRUE(frame.IsLocalInControl());
        EXPECT_EQ(frame.Game().m_aiFog[now], 0);
        EXPECT_EQ(frame.Game().m_aiFog[1 - now], 1);
        EXPECT_EQ(frame.GetPathName(), dir.Path("hot.btt").string());
        // A new log, begun with the battle the new turn starts from.
        std::ifstream log("pbemail.yyy", std::ios::binary);
        EXPECT_EQ(log.get(), 's');
        // The next hand-over reads its file back again.
        std::filesystem::remove(dir.Path("pbemail.xxx"));
    }
    EXPECT_EQ(handOvers, 2);
    EXPECT_TRUE(services.dialogs.failures.empty());
}

} // namespace
