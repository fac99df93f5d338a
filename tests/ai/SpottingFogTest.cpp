/*
 * Checks that the shipped spotting pass gives the same results as a literal scan, and how a hidden
 * side's crowded stack blocks sight. The first two tests build two games from identical input, one
 * called shipped and one literal. Each gets the same features, viewer side and fog, and both go to
 * spotting_reference::ExpectPassesEqual. A difference can then come only from the passes being
 * compared. The third test builds a small bare map by hand and checks the contact grids that
 * RecomputeContacts leaves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "ai/Game.h"
#include "tests/TestFiles.h"
#include "tests/rules/RandomBattle.h"
#include "tests/rules/SpottingCompare.h"

namespace fs = std::filesystem;

namespace {

namespace ref = spotting_reference;

// Some positions, obstacles, wrecks and smoke on empty hexes, the same on
// every copy.
void AddFeatures(CGame& game)
{
    // Counts empty hexes only, so each copy of the same battle marks the same hexes.
    int empty = 0;
    for (int x = 0; x < game.m_stacks.Width(); ++x) {
        for (int y = 0; y < game.m_stacks.Height(); ++y) {
            // The short-circuit means only empty hexes bump the counter, and only every 23rd of
            // them goes on.
            if (!game.m_stacks.At(x, y).IsEmpty() || ++empty % 23 != 0)
                continue;
            static constexpr int kFlags[] = { CGameData::kHexTrench, CGameData::kHexPillbox, CGameData::kHexMinefield2,
                CGameData::kHexBlocked, CGameData::kHexCave };
            // (empty / 23) % 5 steps through the five flags in turn: the 23rd empty hex gets the
            // first flag, the 46th the second, and so on.
            game.m_hexFlags.At(x, y) |= kFlags[(empty / 23) % 5];
            // Here empty is already a multiple of 23, so a wreck lands on every 69th empty hex and
            // smoke on every 115th.
            if (empty % 3 == 0)
                game.AddWreck(x, y, 5, false);
            if (empty % 5 == 0)
                game.SetSmoke(0, x, y, true);
        }
    }
}

class SpottingFogTest : public ::testing::Test {
protected:
    TempDir m_dir;
};

TEST_F(SpottingFogTest, ShippedPassesEqualTheLiteralScanOnTheDemoBattles)
{
    const fs::path folder = DemoDataFolder();
    ASSERT_TRUE(fs::is_directory(folder)) << "the build makes the demo data folder " << folder;
    ScopedCurrentDir inData(folder);
    // Runs two scenarios, two movers and three fog settings, 12 comparisons in all.
    for (const char* file : { "demo.scn", "delaying.scn" }) {
        const std::string text = ReadFileText(folder / file);
        for (int mover = 0; mover < 2; ++mover) {
            // hidden == -1 leaves fog off for both sides; 0 or 1 hides that side.
            for (int hidden = -1; hidden < 2; ++hidden) {
                SCOPED_TRACE(::testing::Message() << file << " side " << mover << " fog " << hidden);
                auto shipped = std::make_unique<CGame>();
                auto literal = std::make_unique<CGame>();
                for (CGame* game : { shipped.get(), literal.get() }) {
                    std::istringstream in(text);
                    // A scenario carries no computer-opponent blocks.
                    ASSERT_TRUE(game->CGameData::ReadBattleFile(in, false)) << game->m_battleReadError.c_str();
                    AddFeatures(*game);
                    game->m_map.SetSide(mover);
                    if (hidden >= 0)
                        game->m_aiFog[hidden] = 1;
                }
                ref::ExpectPassesEqual(*shipped, *literal, 99, ref::ThinOutAndPass);
            }
        }
    }
}

// The same settings and seed give both copies the same random battle, so fog on side 1 is the only
// added condition.
TEST_F(SpottingFogTest, ShippedPassesEqualTheLiteralScanOnARandomBattleUnderFog)
{
    ScopedCurrentDir inDir(m_dir.Path());
    random_battle::Settings settings;
    settings.hexesPerSide = 120;
    settings.seed = 8;
    auto shipped = std::make_unique<CGame>();
    auto literal = std::make_unique<CGame>();
    for (CGame* game : { shipped.get(), literal.get() }) {
        random_battle::Generate(*game, settings);
        game->m_aiFog[1] = 1;
    }
    ref::ExpectPassesEqual(*shipped, *literal, 5, ref::ThinOutAndPass);
}

// A hidden side's crowded stack blocks sight only once the other side has
// spotted it, and the pass spots hexes as it goes: a target scanned before
// the stack is seen past it.
TEST_F(SpottingFogTest, HiddenCrowdedStackBlocksOnlyOnceSpotted)
{
    ScopedCurrentDir inDir(m_dir.Path());
    for (int fog = 0; fog < 2; ++fog) {
        SCOPED_TRACE(fog);
        auto game = std::make_unique<CGame>();
        random_battle::Settings settings;
        settings.width = 6;
        settings.height = 10;
        // Sets no hex count per side, so the only units are the four placed below.
        settings.hexesPerSide = 0;
        random_battle::Generate(*game, settings);
        // Clears terrain, flags, wrecks and smoke on every hex, so only the placed units can block
        // a line of sight.
        for (int x = 0; x < 6; ++x)
            for (int y = 0; y < 10; ++y) {
                game->m_map.EditHex(x, y) = HexRecord {};
                game->m_hexFlags.At(x, y) = 0;
                game->m_wrecks.At(x, y) = 0;
                game->SetSmoke(-1, x, y, true);
            }
        // A visibility of 10 reaches the whole ten-row board.
        game->m_visibility = 10;
        game->m_aiFog[1] = static_cast<std::uint8_t>(fog);
        const auto add = [&](int x, int y, std::uint32_t id, int strength) {
            PlacedUnit unit(game->m_platoonTypes.FindById(id), nullptr);
            unit.m_strength = strength;
            game->m_stacks.At(x, y).Append(unit);
        };
        add(2, 9, 200, 2); // side 0 rifles, the viewer
        // Side 1 boats, which spot nothing themselves: 5 + 5 is more than
        // twice the obstruction unit.
        add(2, 6, 1601, 5);
        add(2, 6, 1601, 5);
        add(2, 3, 1200, 2); // side 1, scanned before the stack
        game->m_map.SetSide(0);
        game->RecomputeContacts();
        // Side 0 spots the stack at (2, 6) with or without fog.
        EXPECT_EQ(game->m_contact[0].At(2, 6).kind, 1);
        // Under fog the unit at (2, 3) is seen past the stack, because it is scanned before the
        // stack is spotted; without fog it stays unseen.
        EXPECT_EQ(game->m_contact[0].At(2, 3).kind, fog ? 1 : 0);
        EXPECT_EQ(game->m_contact[1].At(2, 9).kind, fog ? 1 : 0) << "the stack's own side looks past it too";
        // Once spotted, the stack blocks for single sightings.
        game->m_contact[0].At(2, 3) = ContactCell {};
        EXPECT_FALSE(game->CanSideSeeHex(2, 3, 0, 1));
    }
}

} // namespace
