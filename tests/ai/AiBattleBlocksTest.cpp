// The five computer-opponent blocks that a saved battle carries after its
// trailer: orders, objective lists, air attacks left, objective scores, and
// who plays each side.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/ai/AiGame.h"

namespace {

// The blocks of the known state below, one string per block.
struct Blocks {
    // Orders block: each line holds a node index, the ordering node's id (-1 for none), the kind,
    // the target hex and the second hex, and a lone -1 ends the block. Its two lines are
    // SetKnownState's orders for nodes 112 and 213.
    std::string orders = "4 110 1 3 4 5 5\n15 -1 3 1 1 -1 -1\n-1\n";
    // Objective lists of side 0, then side 1; each list is hex pairs ended by "-1 -1".
    std::string objectives = "1 2 3 4 -1 -1\n5 1 -1 -1\n";
    std::string attacks = "4\n";
    // Each score, then 9999 to end the list.
    std::string scores = "3 -2 9999\n";
    std::string modes = "1 0\n1 0 2 1\n";

    // Concatenates the blocks in the order they follow the trailer; tests replace one field to
    // damage that block alone.
    std::string Text() const { return orders + objectives + attacks + scores + modes; }
};

// Builds a small battle, saves it and reads it back, and checks that each computer-opponent block
// round-trips. A damaged block must leave the game fully reset.
class AiBattleBlocksTest : public AiGameTest {
protected:
    // Units of both sides and objectives of both; side 0 to move.
    AiScenario Scenario() const
    {
        using namespace demo;
        // Rifles at (1, 2) and grenadiers at (5, 1), each on an objective hex of its own nation.
        // This gives both sides objectives and a known enemy hex for the distance checks.
        AiScenario scenario;
        scenario.Unit(1, 2, kUsRifle, 112).Unit(5, 1, kDeGrenadier, 213);
        scenario.Objective(1, 2, 10, kUsNation).Objective(3, 4, 10, kUsNation).Objective(5, 1, 10, kDeNation);
        return scenario;
    }

    // The known state: two orders (one copied down from a company, one
    // without ordering node), both objective lists, attacks, scores, modes
    // and fog bytes that differ per side.
    void SetKnownState()
    {
        Load(Scenario());
        CGame& game = Game();
        AiOrder order;
        // Node 110 stands in as the company whose order node 112 copies down; the saved line then
        // carries 110 as its second field.
        order.orderingNode = Node(110);
        order.SetKind(1);
        order.SetTarget(3, 4);
        order.second = HexPos { 5, 5 };
        game.SetOrderTree(Node(112), order);
        // The ordering node is cleared and the second hex reset before reuse, so the second order
        // keeps nothing of the first.
        order.orderingNode = nullptr;
        order.SetKind(3);
        order.SetTarget(1, 1);
        order.second = HexPos { -1, -1 };
        game.SetOrderTree(Node(213), order);
        // Objective lists are built after the scenario loads, so they come from its objective
        // hexes.
        game.BuildObjectiveList(0);
        game.BuildObjectiveList(1);
        game.m_attacksLeft = 4;
        game.m_objectiveScores.Append(3);
        game.m_objectiveScores.Append(-2);
        game.m_planFlag[0] = 1;
        game.m_aiMode[0] = kAiPlanningComputer;
        game.m_aiMode[1] = kAiScenarioComputer;
        game.m_aiFog[0] = 1;
        game.m_aiFog[1] = 0;
    }

    std::string BattlePart()
    {
        std::ostringstream out;
        // The qualified call writes the battle part alone without the blocks, as the first test
        // shows by comparing Saved() with this output plus Blocks().Text().
        EXPECT_TRUE(Game().CGameData::WriteBattleFile(out));
        return out.str();
    }

    bool Read(CGame& game, const std::string& text)
    {
        std::istringstream in(text);
        return game.ReadBattleFile(in, true);
    }

    // Nothing of a battle is left, and every computer-opponent value is as
    // a reset leaves it.
    void ExpectEmptyBattle(const CGame& game)
    {
        // Walks every hex of the stack grid so that a unit left anywhere shows up with its
        // coordinates.
        for (int x = 0; x < game.m_stacks.Width(); ++x)
            for (int y = 0; y < game.m_stacks.Height(); ++y)
                EXPECT_TRUE(game.m_stacks.At(x, y).IsEmpty()) << x << "," << y;
        // A reset leaves each order slot as a hold with no target, not removed.
        for (const AiOrder& order : game.m_orders) {
            EXPECT_EQ(order.kind, kAiOrderHold);
            EXPECT_EQ(order.target, (HexPos { -1, -1 }));
        }
        EXPECT_TRUE(game.GetObjectiveList(0).IsEmpty());
        EXPECT_TRUE(game.GetObjectiveList(1).IsEmpty());
        EXPECT_EQ(game.m_attacksLeft, 0);
        EXPECT_TRUE(game.m_objectiveScores.IsEmpty());
        for (int side = 0; side < 2; ++side) {
            EXPECT_EQ(game.m_aiMode[side], kAiManual);
            EXPECT_EQ(game.m_aiFog[side], 0);
            EXPECT_EQ(game.m_planFlag[side], 0u);
        }
        // The sweep cursor must also return to the corner; otherwise the next assault search would
        // resume mid-map.
        EXPECT_EQ(game.m_sweep, (HexPos { 0, 0 }));
    }
};

} // namespace

TEST_F(AiBattleBlocksTest, BlocksFollowTheTrailerInChainOrder)
{
    SetKnownState();
    const std::string battle = BattlePart();
    // Saved() must be the plain battle part followed byte for byte by the expected blocks.
    EXPECT_EQ(Saved(), battle + Blocks().Text());

    // An empty state: "-1" alone, "-1 -1" per list, "9999" alone.
    m_game.reset();
    Load(Scenario());
    // Attacks left is 0, and both mode lines hold only zeros.
    EXPECT_EQ(Saved(), BattlePart() + "-1\n-1 -1\n-1 -1\n0\n9999\n0 0\n0 0 0 0\n");
}

TEST_F(AiBattleBlocksTest, ASavedBattleReadsBackWhole)
{
    SetKnownState();
    const std::string saved = Saved();
    // Reads into a fresh game, so nothing carried over from SetKnownState can satisfy the checks.
    CGame other;
    ASSERT_TRUE(Read(other, saved)) << other.m_battleReadError.c_str();
    std::ostringstream again;
    // The re-save must equal the first save. Any field lost or altered on read would change the
    // text.
    ASSERT_TRUE(other.WriteBattleFile(again));
    EXPECT_EQ(again.str(), saved);

    // std::as_const selects the const FindNode, matching how the ordering node is compared as a
    // pointer.
    EXPECT_EQ(other.GetOrder(std::as_const(other.m_orgTree).FindNode(112)).orderingNode,
        std::as_const(other.m_orgTree).FindNode(110));
    EXPECT_EQ(other.GetOrder(std::as_const(other.m_orgTree).FindNode(213)).orderingNode, nullptr);
    EXPECT_EQ(other.m_aiMode[0], kAiPlanningComputer);
    EXPECT_EQ(other.m_aiFog[0], 1);
    EXPECT_EQ(other.m_stepFlag, 1);
    EXPECT_EQ(other.m_sweep, (HexPos { 0, 0 }));
    // Side 0 to move and computer-run: the enemy distances are rebuilt.
    EXPECT_EQ(other.GetEnemyDistance(5, 1), 0);
    EXPECT_EQ(other.GetEnemyDistance(5, 3), 2);
}

TEST_F(AiBattleBlocksTest, TheTextAfterTheBlocksIsLeftForTheFrame)
{
    SetKnownState();
    std::istringstream in(Saved() + "The frame's own text\nsecond line\n");
    CGame other;
    ASSERT_TRUE(other.ReadBattleFile(in, true)) << other.m_battleReadError.c_str();
    std::string line;
    std::getline(in, line);
    // Reading stops right after the last value, so the first getline returns only the rest of that
    // line, which is empty.
    EXPECT_EQ(line, "") << "the last value's line end stays in the stream";
    std::getline(in, line);
    EXPECT_EQ(line, "The frame's own text");
    std::getline(in, line);
    EXPECT_EQ(line, "second line");
}

TEST_F(AiBattleBlocksTest, FogValuesOtherThanZeroReadAsOneAndModesAsStored)
{
    Load(Scenario());
    const std::string battle = BattlePart();
    Blocks blocks;
    // The second line carries values such as 7 and -3, to show how non-0/1 values are stored or
    // normalised.
    blocks.modes = "1 1\n1 7 0 -3\n";
    CGame other;
    ASSERT_TRUE(Read(other, battle + blocks.Text())) << other.m_battleReadError.c_str();
    EXPECT_EQ(other.m_aiMode[1], kAiScenarioComputer);
    EXPECT_EQ(other.m_aiMode[0], kAiManual);
    EXPECT_EQ(other.m_aiFog[1], 1);
    EXPECT_EQ(other.m_aiFog[0], 1);
    EXPECT_EQ(other.m_planFlag[1], 1u);
    // Side 0 to move and manual: no grid.
    EXPECT_EQ(other.GetEnemyDistance(5, 1), 12);
    // A kind-2 line is a hold, whatever hexes it names.
    blocks.orders = "4 110 2 3 4 5 5\n-1\n";
    ASSERT_TRUE(Read(other, battle + blocks.Text())) << other.m_battleReadError.c_str();
    const AiOrder hold = other.GetOrder(std::as_const(other.m_orgTree).FindNode(112));
    EXPECT_EQ(hold.kind, kAiOrderHold);
    EXPECT_EQ(hold.target, (HexPos { -1, -1 }));
    EXPECT_EQ(hold.second, (HexPos { -1, -1 }));
    EXPECT_EQ(hold.orderingNode, std::as_const(other.m_orgTree).FindNode(110));
    // An ordering node id that names no node is none.
    blocks.orders = "4 999 1 3 4 -1 -1\n-1\n";
    ASSERT_TRUE(Read(other, battle + blocks.Text())) << other.m_battleReadError.c_str();
    EXPECT_EQ(other.GetOrder(std::as_const(other.m_orgTree).FindNode(112)).orderingNode, nullptr);
}

TEST_F(AiBattleBlocksTest, ADamagedBlockFailsIntoAnEmptyBattle)
{
    Load(Scenario());
    const std::string battle = BattlePart();
    std::string manyScores;
    // 49 entries, one more than the 48 hexes of the 8 by 6 map that the off-map cases imply.
    for (int i = 0; i < 8 * 6 + 1; ++i)
        manyScores += "1 ";
    std::string manyHexes;
    for (int i = 0; i < 8 * 6 + 1; ++i)
        manyHexes += "1 1 ";
    struct Case {
        const char* what;
        std::string Blocks::*block;
        std::string text;
        // When true, the text stops after this block, so the damage is a short or unterminated
        // read rather than a bad value.
        bool cut; // the text ends with this block
    };
    const Case cases[] = {
        { "index past the nodes", &Blocks::orders, "5000 110 1 3 4 5 5\n-1\n", false },
        { "index the node count", &Blocks::orders, "17 110 1 3 4 5 5\n-1\n", false },
        { "negative index", &Blocks::orders, "-2 110 1 3 4 5 5\n-1\n", false },
        { "kind 7", &Blocks::orders, "4 110 7 3 4 5 5\n-1\n", false },
        { "kind -1", &Blocks::orders, "4 110 -1 3 4 5 5\n-1\n", false },
        { "kind 3 without target", &Blocks::orders, "4 110 3 -1 -1 -1 -1\n-1\n", false },
        { "target off the map", &Blocks::orders, "4 110 1 8 0 -1 -1\n-1\n", false },
        { "second hex off the map", &Blocks::orders, "4 110 1 3 4 3 6\n-1\n", false },
        { "second hex half set", &Blocks::orders, "4 110 1 3 4 -1 2\n-1\n", false },
        { "orders cut", &Blocks::orders, "4 110 1 3", true },
        { "orders without end", &Blocks::orders, "4 110 1 3 4 5 5\n", true },
        { "objective off the map", &Blocks::objectives, "1 2 3 40 -1 -1\n-1 -1\n", false },
        { "objective hex negative", &Blocks::objectives, "-2 2 -1 -1\n-1 -1\n", false },
        { "more objectives than hexes", &Blocks::objectives, manyHexes + "-1 -1\n-1 -1\n", false },
        { "objectives cut", &Blocks::objectives, "1 2 3 4 -1 -1\n5", true },
        { "attacks missing", &Blocks::attacks, "", true },
        { "attacks negative", &Blocks::attacks, "-1\n", false },
        { "scores without end", &Blocks::scores, "3 -2\n", true },
        { "more scores than hexes", &Blocks::scores, manyScores + "9999\n", false },
        { "mode 3", &Blocks::modes, "1 0\n3 0 2 1\n", false },
        { "mode -1", &Blocks::modes, "1 0\n0 0 -1 0\n", false },
        { "modes cut", &Blocks::modes, "1 0\n2 1 1", true },
        { "modes missing", &Blocks::modes, "", true },
    };
    // The order in which the blocks are appended, so that cut cases can stop right after their
    // damaged block.
    std::string Blocks::*const order[]
        = { &Blocks::orders, &Blocks::objectives, &Blocks::attacks, &Blocks::scores, &Blocks::modes };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A whole battle in play first, so that the reset shows.
        m_game.reset();
        // The game already holds a full battle, so the failed read must actively clear it rather
        // than find it empty.
        SetKnownState();
        Blocks blocks;
        blocks.*c.block = c.text;
        std::string text = battle;
        for (std::string Blocks::*block : order) {
            text += blocks.*block;
            // Everything after the cut block is left out, so its reader meets end of input.
            if (c.cut && block == c.block)
                break;
        }
        EXPECT_FALSE(Read(Game(), text));
        // Each block has its own error text, picked here by which block member the case damaged.
        const char* error = c.block == &Blocks::orders ? "Error reading A/I orders"
            : c.block == &Blocks::objectives           ? "Error reading A/I objectives"
            : c.block == &Blocks::attacks              ? "Error reading A/I air attacks"
            : c.block == &Blocks::scores               ? "Error reading A/I objective scores"
                                                       : "Error reading A/I modes";
        EXPECT_EQ(Game().m_battleReadError.str(), error);
        // Every failure, whatever the block, must end in the same empty battle.
        ExpectEmptyBattle(Game());
    }
}

TEST_F(AiBattleBlocksTest, AFailedBattlePartLeavesNoComputerState)
{
    SetKnownState();
    // A battle part that fails to parse must also clear the computer state set beforehand.
    ASSERT_FALSE(Read(Game(), "10\nbroken\n"));
    ExpectEmptyBattle(Game());
    // A scenario has no blocks: read as a saved battle, it fails.
    m_game.reset();
    SetKnownState();
    // A scenario's text ends after the battle part, so the orders block is missing and the read
    // fails.
    ASSERT_FALSE(Read(Game(), Scenario().Text()));
    ExpectEmptyBattle(Game());
}

TEST_F(AiBattleBlocksTest, AReloadKeepsTheBlocksAndRebuildsTheGrid)
{
    SetKnownState();
    const std::string saved = Saved();
    // An empty string means the reload succeeded; the blocks must survive it unchanged.
    ASSERT_EQ(Game().ReloadKeepingBattle().str(), "");
    EXPECT_EQ(Saved(), saved);
    EXPECT_EQ(Game().GetEnemyDistance(5, 1), 0);
    // (4, 1) borders the enemy at (5, 1), so its distance is 1.
    EXPECT_EQ(Game().GetEnemyDistance(4, 1), 1);
}

// The demo battle with both sides run by the computer, prepared for its
// first phase, saved, read back and saved again.
TEST(DemoBattleBlocksTest, DemoBattleWithBothSidesComputerRunSavesAlike)
{
    // The data folder sits two levels above the data tool's directory; relative file names below
    // resolve there.
    ScopedCurrentDir inData(std::filesystem::path(VL_DATA_TOOL).parent_path().parent_path() / "data");
    CGame game;
    std::ifstream scenario("demo.scn", std::ios::binary);
    // The scenario has no blocks, so only the base battle reader is used.
    ASSERT_TRUE(game.CGameData::ReadBattleFile(scenario, true)) << game.m_battleReadError.c_str();
    for (int side = 0; side < 2; ++side) {
        game.m_aiMode[side] = kAiPlanningComputer;
        game.BuildObjectiveList(side);
    }
    // Fog is set on one side only, so the two sides' values differ in the save.
    game.m_aiFog[1] = 1;
    ASSERT_FALSE(game.GetObjectiveList(game.m_map.GetSide()).IsEmpty());
    game.RebuildEnemyDistanceGrid();
    game.PrepareMoves();
    AiOrder order;
    order.SetKind(0);
    order.SetTarget(20, 14);
    // Gives node 100 a kind 0 order targeting (20, 14), so the orders block is not empty.
    game.SetOrderTree(std::as_const(game.m_orgTree).FindNode(100), order);

    std::ostringstream first;
    ASSERT_TRUE(game.WriteBattleFile(first));
    CGame other;
    std::istringstream in(first.str());
    ASSERT_TRUE(other.ReadBattleFile(in, true)) << other.m_battleReadError.c_str();
    std::ostringstream second;
    ASSERT_TRUE(other.WriteBattleFile(second));
    EXPECT_EQ(second.str(), first.str());
    const int side = other.m_map.GetSide();
    // One score is saved per objective of the side to move.
    EXPECT_EQ(other.m_objectiveScores.Count(), other.GetObjectiveList(side).Count());
    EXPECT_EQ(other.m_aiMode[0], kAiPlanningComputer);
    EXPECT_EQ(other.m_aiMode[1], kAiPlanningComputer);
}

// An assault lowers a leader's rating: a golden battle whose first leader is
// rated one below its node is read and written as it is; one rated above
// its node is read at the node's rating, as any unit.
TEST(DemoBattleBlocksTest, ALeaderLoweredInPlayKeepsItsRatingThroughASave)
{
    ScopedCurrentDir inData(DemoDataFolder());
    const std::string golden = ReadFixture("golden/demo-fog0-turn01.btl");
    // The first unit line of a leader type (category digit 4): its rating
    // field and where it stands.
    std::istringstream lines(golden);
    std::size_t at = 0;
    std::size_t ratingAt = std::string::npos;
    int rating = 0;
    // at accumulates each line's length plus its line end, giving the offset in golden where the
    // next line starts.
    for (std::string line; ratingAt == std::string::npos && std::getline(lines, line); at += line.size() + 1) {
        std::istringstream fields(line);
        int tag = 0, x = 0, y = 0, facing = 0, second = 0, strength = 0, points = 0, node = 0;
        std::uint32_t type = 0;
        if (!(fields >> tag >> x >> y >> type >> node >> facing >> second >> strength >> points) || tag != 0
            || type / 100 % 10 != 4)
            continue;
        // tellg is the column just past the points field; +1 skips the single separating space.
        // For a line starting at offset 200 whose points end at column 25, the rating starts at
        // 226.
        ratingAt = at + static_cast<std::size_t>(fields.tellg()) + 1;
        fields >> rating;
    }
    ASSERT_NE(ratingAt, std::string::npos) << "a leader on the map";
    ASSERT_GE(rating, 2);
    const std::string digits = std::to_string(rating);
    // Confirms the computed offset really holds the rating digits before the text is spliced.
    ASSERT_EQ(golden.compare(ratingAt, digits.size(), digits), 0);

    auto withRating = [&](int value) {
        // Replaces only the rating digits; the rest of the golden text stays identical.
        return golden.substr(0, ratingAt) + std::to_string(value) + golden.substr(ratingAt + digits.size());
    };
    auto readAndWritten = [](const std::string& text) {
        CGame game;
        std::istringstream in(text);
        EXPECT_TRUE(game.ReadBattle(in, true)) << game.m_battleReadError.str();
        std::ostringstream out;
        EXPECT_TRUE(game.WriteBattle(out));
        return out.str();
    };
    EXPECT_EQ(readAndWritten(golden), golden);
    const std::string lowered = withRating(rating - 1);
    EXPECT_EQ(readAndWritten(lowered), lowered) << "the lowered rating is kept";
    // A rating above the node's is capped on read, so the output equals the untouched golden file.
    EXPECT_EQ(readAndWritten(withRating(rating + 1)), golden) << "never above the node's";
}
