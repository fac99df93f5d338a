// Hot seat and play by e-mail through whole turns of orders of every kind
// the move log holds (moves, direct fire, an artillery plot and its landing,
// an air strike, reinforcements arrived and placed, an assault, a release,
// the ends of phases), with the mode chosen at the start and turned on
// during the battle: every hand-over reads back, and control passes.

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBoxes.h"
#include "special/KeyDialog.h"
#include "tests/ScopedCurrentDir.h"
#include "tests/frame/OrdersFixture.h"

using namespace platform::ui;

namespace {

constexpr int kNextTurn = 201;

class HandOverOrdersTest : public OrdersFrameFixture {
protected:
    struct Player {
        OrdersFrame* frame = nullptr;
        platform::testing::HeadlessFrameHost* host = nullptr;
        std::filesystem::path folder;
        std::string password;
        std::string file; // the battle file it reads and saves
        bool saved = false; // its side's password given
    };

    // The orders' battle, with a second group and a release of side 0 that
    // come at the next turn's start.
    static AiScenario Battle()
    {
        AiScenario scenario = EveryOrderScenario();
        scenario.sections += "7 1 0 7 100 1 0 0\n    " + AiScenario::UnitText(demo::kUsRifle, 121, 4, 0) + "\n";
        scenario.sections += "12 7 100 120\n";
        return scenario;
    }

    void SetUp() override
    {
        OrdersFrameFixture::SetUp();
        AnswerOrderDialogs();
        services.dialogs.ScriptEvery("RuleDialog", [](Dialog& d, auto&) {
            d.OnOk();
            return 0;
        });
        services.dialogs.ScriptEvery("NewScenarioDialog_AI", [](Dialog& d, auto&) {
            d.OnOk();
            return 0;
        });
        WriteBattleFiles(Battle());
    }

    // The battle started in the mode the start line asks for.
    Player StartInMode(int mode, const std::filesystem::path& folder)
    {
        CommandLine line = Scenario("orders.scn");
        line.startMode = mode;
        OrdersFrame& started = StartFrame<OrdersFrame>(line);
        EXPECT_EQ(started.GetSpecialMode(), mode);
        return { &started, host.get(), folder, "Alpha", (folder / "battle.bte").string() };
    }

    // The battle started with no special mode, then the mode turned on; the
    // new battle, never saved, is not saved at the question first.
    Player TurnOnDuringBattle(int mode, const std::filesystem::path& folder)
    {
        OrdersFrame& started = StartScenarioIn<OrdersFrame>("orders.scn");
        const std::size_t boxes = services.boxes.shown.size();
        services.boxes.Answer(kAnswerNo);
        EXPECT_TRUE(host->Command(mode == CSpecialFrame::kPbem ? 1003 : 1004));
        EXPECT_EQ(services.boxes.shown.size(), boxes + 1);
        EXPECT_EQ(services.boxes.shown.back().text, "Do you want to save the current file?");
        EXPECT_EQ(started.GetSpecialMode(), mode);
        EXPECT_EQ(FileText(folder / "pbemail.yyy").substr(0, 3), "s0\n") << "the log begins with the battle";
        return { &started, host.get(), folder, "Alpha", (folder / "battle.bte").string() };
    }

    // A frame of its own in a folder of its own, the mode on, no battle.
    Player SecondPlayer(int mode, const std::filesystem::path& folder)
    {
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            if (entry.is_regular_file() && entry.path().filename().string().rfind("pbemail", 0) != 0
                && entry.path().extension() != ".bte")
                std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
        ScopedCurrentDir here(folder);
        m_second = std::make_unique<OrdersFrame>(services.Get(), Resources(), CommandLine {});
        m_secondHost = std::make_unique<platform::testing::HeadlessFrameHost>(*m_second, services.Get());
        EXPECT_TRUE(m_secondHost->Create());
        EXPECT_TRUE(m_secondHost->Command(mode == CSpecialFrame::kPbem ? 1003 : 1004));
        EXPECT_EQ(m_second->GetSpecialMode(), mode);
        return { m_second.get(), m_secondHost.get(), folder, "Bravo", (folder / "battle.bte").string() };
    }
    void TearDown() override
    {
        // The fixture's own tear-down acts on the frame orders went to last.
        if (m_orders == m_second.get())
            m_orders = nullptr;
        m_secondHost.reset();
        m_second.reset();
        OrdersFrameFixture::TearDown();
    }

    // Side 0's first turn: a move, direct fire, an artillery plot, an air
    // strike, the arrived group placed, an assault.
    void FirstTurnOfSide0()
    {
        Move({ 3, 3 }, { 3, 2 });
        Select({ 3, 3 }, { 0 });
        FireClick({ 3, 5 }, false);
        Select({ 1, 1 }, { 0 });
        FireClick({ 7, 4 }, false);
        Select({ 7, 5 }, {});
        m_ordersHost->Command(309);
        EXPECT_TRUE(m_orders->RunArrivedDialog());
        Select({ 4, 3 }, { 0 });
        SetClickedHex({ 3, 4 });
        m_orders->AddSelectionToAssault();
        m_ordersHost->Command(403);
    }
    // Side 1: a move and direct fire.
    void TurnOfSide1()
    {
        Move({ 7, 5 }, { 7, 4 });
        Select({ 7, 4 }, { 0 });
        FireClick({ 6, 1 }, false);
    }
    // Side 0's second turn: the plotted fire has landed, the second group
    // has arrived and the company is released; the group placed, a move.
    void SecondTurnOfSide0()
    {
        EXPECT_TRUE(m_orders->RunArrivedDialog());
        Move({ 6, 1 }, { 5, 1 });
    }

    static std::string FileText(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The first letters of the file's move log.
    static std::set<char> LogLetters(const std::string& file)
    {
        const std::string text = FileText(file);
        const std::size_t middle = text.find("----- PEM Middle -----\n");
        std::set<char> letters;
        if (middle == std::string::npos)
            return letters;
        std::istringstream log(text.substr(middle + 23));
        std::string entry;
        while (CSpecialFrame::ReadReplayMessage(log, entry) && !entry.empty())
            letters.insert(entry[0]);
        return letters;
    }
    int BoxesWith(const std::string& caption, std::size_t from = 0) const
    {
        int n = 0;
        for (std::size_t i = from; i < services.boxes.shown.size(); ++i)
            n += services.boxes.shown[i].caption == caption;
        return n;
    }
    void TypeKey(const std::string& key)
    {
        services.dialogs.Script("KeyDialog", [key](Dialog& d, auto& controls) {
            controls.Type(CKeyDialog::kKeyEdit, key);
            d.OnOk();
            return 0;
        });
    }

    // Hot seat: the orders, then Next Turn; the battle saved and read back,
    // the next side in the seat and in control.
    void HandOverInHotSeat(Player& p, const std::function<void()>& orders)
    {
        OrdersFrame& f = *p.frame;
        ASSERT_TRUE(f.IsLocalInControl());
        const int side = f.Game().m_map.GetSide();
        orders();
        const std::size_t boxes = services.boxes.shown.size();
        ASSERT_TRUE(p.host->Command(kNextTurn));
        services.Pump();
        EXPECT_EQ(BoxesWith("File Read Error", boxes), 0);
        EXPECT_EQ(BoxesWith("Hot-Seat Play", boxes), 1);
        EXPECT_EQ(f.Game().m_map.GetSide(), 1 - side);
        EXPECT_EQ(f.GetLocalSide(), 1 - side);
        EXPECT_TRUE(f.IsLocalInControl()) << f.StatusBar().GetPaneText(0);
        EXPECT_EQ(f.GetPathName(), p.file);
        for (char letter : LogLetters(p.file))
            m_letters.insert(letter);
    }

    // Play by e-mail: the orders, then Next Turn until the battle is saved
    // for the other player.
    void PlayByEmail(Player& p, const std::function<void()>& orders)
    {
        ScopedCurrentDir here(p.folder);
        OrderThrough(*p.frame, *p.host);
        OrdersFrame& f = *p.frame;
        ASSERT_TRUE(f.IsLocalInControl()) << f.StatusBar().GetPaneText(0);
        orders();
        if (f.GetPathName().empty())
            services.fileDialogs.Choose(p.file);
        if (!p.saved)
            TypeKey(p.password);
        p.saved = true;
        ASSERT_TRUE(p.host->Command(kNextTurn));
        services.Pump();
        EXPECT_FALSE(f.IsLocalInControl());
        EXPECT_EQ(f.GetPathName(), p.file);
        for (char letter : LogLetters(p.file))
            m_letters.insert(letter);
    }
    // The other player's file opened, its replay watched to the end: no
    // read error, and the battle is the other player's, in this one's hands.
    void TakeTurn(const Player& from, Player& p)
    {
        std::filesystem::copy_file(from.file, p.file, std::filesystem::copy_options::overwrite_existing);
        ScopedCurrentDir here(p.folder);
        OrdersFrame& f = *p.frame;
        f.SetModified(false);
        if (p.saved)
            TypeKey(p.password);
        const std::size_t boxes = services.boxes.shown.size();
        services.boxes.Answer(kAnswerYes);
        services.fileDialogs.Choose(p.file);
        f.OnFileOpen();
        EXPECT_EQ(BoxesWith("File Read Error", boxes), 0);
        ASSERT_GT(services.boxes.shown.size(), boxes);
        EXPECT_EQ(services.boxes.shown[boxes].text, "Do you want to see the battle replay?");
        EXPECT_TRUE(f.IsReplaying());
        for (int step = 0; step < 100000 && f.IsReplaying(); ++step)
            f.OnTimer(CSpecialFrame::kReplayTimer);
        EXPECT_FALSE(f.IsReplaying());
        EXPECT_EQ(BoxesWith("File Read Error", boxes), 0);
        EXPECT_TRUE(f.IsLocalInControl()) << f.StatusBar().GetPaneText(0);
        EXPECT_EQ(f.GetPathName(), p.file);
    }

    void ExpectEveryKindLogged()
    {
        for (char letter : std::string("sjxfniarhlbvpt"))
            EXPECT_TRUE(m_letters.count(letter)) << letter << " in no hand-over's log";
    }

    // Hot seat: two turns of each side, each ended by Next Turn.
    void PlayHotSeat(Player seat)
    {
        OrderThrough(*seat.frame, *seat.host);
        seat.file = dir.Path("hot.btt").string();
        services.fileDialogs.Choose(seat.file);
        HandOverInHotSeat(seat, [&] { FirstTurnOfSide0(); });
        HandOverInHotSeat(seat, [&] { TurnOfSide1(); });
        HandOverInHotSeat(seat, [&] { SecondTurnOfSide0(); });
        HandOverInHotSeat(seat, [] {});
        ExpectEveryKindLogged();
        EXPECT_TRUE(services.dialogs.failures.empty());
    }
    // Play by e-mail: two turns of each player, each file mailed to the
    // other, who watches the replay and plays on.
    void PlayByEmail(Player a, const TempDir& other)
    {
        Player b = SecondPlayer(CSpecialFrame::kPbem, other.Path());
        PlayByEmail(a, [&] { FirstTurnOfSide0(); });
        TakeTurn(a, b);
        PlayByEmail(b, [&] { TurnOfSide1(); });
        TakeTurn(b, a);
        PlayByEmail(a, [&] { SecondTurnOfSide0(); });
        TakeTurn(a, b);
        PlayByEmail(b, [] {});
        TakeTurn(b, a);
        ExpectEveryKindLogged();
        EXPECT_TRUE(services.dialogs.failures.empty());
    }

    std::set<char> m_letters;
    std::unique_ptr<OrdersFrame> m_second;
    std::unique_ptr<platform::testing::HeadlessFrameHost> m_secondHost;
};

TEST_F(HandOverOrdersTest, HotSeatChosenAtTheStartReadsEveryHandOverBack)
{
    PlayHotSeat(StartInMode(CSpecialFrame::kHotSeat, dir.Path()));
}

TEST_F(HandOverOrdersTest, HotSeatTurnedOnDuringTheBattleReadsEveryHandOverBack)
{
    PlayHotSeat(TurnOnDuringBattle(CSpecialFrame::kHotSeat, dir.Path()));
}

TEST_F(HandOverOrdersTest, PlayByEmailChosenAtTheStartReadsEveryTurnBack)
{
    TempDir other;
    PlayByEmail(StartInMode(CSpecialFrame::kPbem, dir.Path()), other);
}

TEST_F(HandOverOrdersTest, PlayByEmailTurnedOnDuringTheBattleReadsEveryTurnBack)
{
    TempDir other;
    PlayByEmail(TurnOnDuringBattle(CSpecialFrame::kPbem, dir.Path()), other);
}

} // namespace

namespace {

// Turned on during a battle, either mode seats the side to move, in control,
// with both sides played by people; hot seat hides the other side from the
// seat, play by e-mail keeps what that side was shown. The changed battle is
// offered for saving first; declined, the battle goes on in the mode.
TEST_F(HandOverOrdersTest, ModeTurnedOnDuringTheBattleSeatsTheSideToMove)
{
    for (const int mode : { CSpecialFrame::kHotSeat, CSpecialFrame::kPbem }) {
        SCOPED_TRACE(mode);
        OrdersFrame& f = StartScenarioIn<OrdersFrame>("orders.scn");
        CGame& game = f.Game();
        game.m_map.SetSide(1);
        game.SetSideComputer(0);
        game.SetSideFogOfWar(1, 1);
        services.boxes.shown.clear();
        ASSERT_TRUE(f.IsModified()) << "a new battle, never saved";
        services.boxes.Answer(kAnswerNo);
        ASSERT_TRUE(host->Command(mode == CSpecialFrame::kPbem ? 1003 : 1004));
        ASSERT_EQ(services.boxes.shown.size(), 1u);
        EXPECT_EQ(services.boxes.shown[0].text, "Do you want to save the current file?");
        EXPECT_TRUE(services.boxes.AllAnswered());
        EXPECT_EQ(f.GetLocalSide(), 1);
        EXPECT_TRUE(f.IsLocalInControl());
        EXPECT_EQ(game.m_aiMode[0], kAiManual);
        EXPECT_EQ(game.m_aiMode[1], kAiManual);
        EXPECT_EQ(game.m_aiFog[1], 0);
        EXPECT_EQ(game.m_aiFog[0], mode == CSpecialFrame::kHotSeat ? 1 : 0);
        EXPECT_EQ(FileText(dir.Path("pbemail.yyy")).substr(0, 3), "s1\n");
    }
}

// A battle just opened is turned over to a mode without a question, and
// stays unmodified.
TEST_F(HandOverOrdersTest, ModeTurnedOnForAnOpenedBattleAsksNothing)
{
    for (const int command : { 1003, 1004 }) {
        SCOPED_TRACE(command);
        OrdersFrame& f = StartScenarioIn<OrdersFrame>("orders.scn");
        f.SetPathName(dir.Path("opened.btl").string());
        f.OnFileSave();
        services.fileDialogs.Choose(dir.Path("opened.btl").string());
        f.OnFileOpen();
        ASSERT_FALSE(f.IsModified());
        services.boxes.shown.clear();
        ASSERT_TRUE(host->Command(command));
        EXPECT_TRUE(services.boxes.shown.empty());
        EXPECT_NE(f.GetSpecialMode(), CSpecialFrame::kNone);
        EXPECT_FALSE(f.IsModified());
    }
}

// A battle saved as a plain battle file, then a mode turned on: the mode's
// first save asks for a file of its own kind, named with its own extension,
// and the saved battle is left as it was; later saves go to the mode's file.
TEST_F(HandOverOrdersTest, ModeFileNeverReplacesASavedBattle)
{
    services.dialogs.ScriptEvery("KeyDialog", [](Dialog& d, auto& controls) {
        controls.Type(CKeyDialog::kKeyEdit, "Alpha");
        d.OnOk();
        return 0;
    });
    for (const int mode : { CSpecialFrame::kPbem, CSpecialFrame::kHotSeat }) {
        SCOPED_TRACE(mode);
        OrdersFrame& f = StartScenarioIn<OrdersFrame>("orders.scn");
        const std::string saved = dir.Path("rec1.btl").string();
        f.SetPathName(saved);
        f.OnFileSave();
        const std::string plain = FileText(saved);
        ASSERT_EQ(plain.find("----- PEM Header -----"), std::string::npos);
        ASSERT_TRUE(host->Command(mode == CSpecialFrame::kPbem ? 1003 : 1004));
        const char* extension = mode == CSpecialFrame::kPbem ? "bte" : "btt";
        const std::string own = dir.Path(std::string("turn.") + extension).string();
        for (int turn = 0; turn < 2; ++turn) {
            SCOPED_TRACE(turn);
            f.SetLocalSide(f.Game().m_map.GetSide());
            // Arrivals placed, so that Next Turn ends the phase.
            while (f.HasArrivedGroupDue() && f.RunArrivedDialog()) { }
            const std::size_t asked = services.fileDialogs.requests.size();
            if (turn == 0)
                services.fileDialogs.Choose(own);
            ASSERT_TRUE(host->Command(kNextTurn));
            services.Pump();
            ASSERT_EQ(services.fileDialogs.requests.size(), asked + (turn == 0 ? 1 : 0));
            if (turn == 0) {
                EXPECT_EQ(services.fileDialogs.requests.back().defaultExtension, extension);
            }
            EXPECT_EQ(FileText(saved), plain);
            EXPECT_EQ(FileText(own).find("----- PEM Header -----"), 0u);
            EXPECT_EQ(f.GetPathName(), own);
        }
        EXPECT_TRUE(services.fileDialogs.unexpected.empty());
        EXPECT_TRUE(services.dialogs.failures.empty());
    }
}

} // namespace
