// What the fog hides from the player of the demo battle's NATO side of the
// Soviet Bloc side, in each way a battle is played with or without fog. Two
// tests decide, each mark following its own:
//
//   mark                                  test
//   plotted fire (target mark)            the fog switch (virtual side test)
//   air strike                            the fog switch
//   cave (side 1's)                       the fog switch
//   highlighted units                     the fog switch
//   thermometers (3D)                     the fog switch
//   penalty objective values ("?")        the fog switch
//   schedule entries of the other side    the information test
//   arrival chances ("??")                the information test
//
// The information test (CGameData::IsSideInfoHidden) needs night or Extreme
// Fog-Of-War besides the fog switch.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/ScheduleDialog.h"
#include "tests/frame/ModeFrame.h"

namespace {

class FogOfWarTest : public FrameFixture {
protected:
    void SetUp() override
    {
        ConfirmChooseDialog();
        auto own = std::make_unique<ModeFrame>(services.Get(), Resources(), Scenario("demo.scn"));
        mode = own.get();
        frame = std::move(own);
        host = std::make_unique<platform::testing::HeadlessFrameHost>(*frame, services.Get());
        ASSERT_TRUE(host->Create());
        host->PostFirstShow();
        services.Pump();
    }
    // An empty hex without marks, after the given one.
    HexPos EmptyHex(HexPos after = { -1, -1 }) const
    {
        const CGame& game = frame->Game();
        for (int c = 0; c < game.m_map.GetWidth(); ++c)
            for (int r = 0; r < game.m_map.GetHeight(); ++r)
                if (c * game.m_map.GetHeight() + r > after.column * game.m_map.GetHeight() + after.row
                    && game.m_stacks.At(c, r).IsEmpty() && game.m_hexFlags.At(c, r) == 0 && !game.HasSmoke(c, r)
                    && game.GetWreckValue(c, r) == 0 && game.m_objectives.At(c, r).value == 0
                    && game.GetEnemyContact(c, r) == 0)
                    return { c, r };
        return { -1, -1 };
    }
    // The first hex held by the side, and its top unit.
    HexPos HexOfSide(int side) const
    {
        const CGame& game = frame->Game();
        for (int c = 0; c < game.m_map.GetWidth(); ++c)
            for (int r = 0; r < game.m_map.GetHeight(); ++r)
                if (!game.m_stacks.At(c, r).IsEmpty() && game.SideInHex(c, r) == side)
                    return { c, r };
        return { -1, -1 };
    }

    ModeFrame* mode = nullptr;
};

TEST_F(FogOfWarTest, WhatTheWatchingSideSeesOfTheOtherSideEachByItsOwnTest)
{
    CGame& game = frame->Game();
    CMapView& view = frame->MapView();
    constexpr int kWatcher = 0;
    constexpr int kOther = 1;
    game.m_map.SetSide(kWatcher);
    game.m_map.SetPhase(0);

    // The other side's marks: a mortar mission plotted by one of its units,
    // an air strike, a cave, its units highlighted and their thermometers.
    const HexPos held = HexOfSide(kOther);
    ASSERT_NE(held.column, -1);
    PlacedUnit& firer = game.m_stacks.At(held.column, held.row).Head()->value;
    const HexPos plotted = EmptyHex();
    const HexPos struck = EmptyHex(plotted);
    const HexPos cave = EmptyHex(struck);
    ASSERT_NE(cave.column, -1);
    game.PlotIndirectFire(firer, held.column, held.row, plotted.column, plotted.row, false);
    game.m_airStrikeValue.At(struck.column, struck.row) = 1;
    game.m_airStrikeSide.At(struck.column, struck.row) = kOther;
    game.m_hexFlags.At(cave.column, cave.row) = CGameData::kHexCave;
    view.SetHighlightMode(CDisplayView::kHighlightFixed);
    view.SetThermometerMode(2);
    // The demo's schedule: two NATO groups, one Soviet Bloc group.
    ASSERT_EQ(game.m_reinforcements.Count(), 3u);

    struct Row {
        const char* name;
        int mode;
        bool otherFogged; // the fog switch of the other side
        bool night;
        bool extremeFog;
        // What the watching side sees, 'y' seen, '-' hidden, in the order:
        // plotted fire, air strike, cave, highlight, thermometer, penalty
        // value (the fog switch); schedule entry, chances (the information
        // test).
        const char* seen;
    };
    const Row rows[] = {
        // Every hand-over leaves the other side behind the fog switch; by day
        // and without the rule its information is open to the schedule.
        { "hot seat by day, Extreme Fog-Of-War off", CSpecialFrame::kHotSeat, true, false, false, "------yy" },
        { "hot seat by day, Extreme Fog-Of-War on", CSpecialFrame::kHotSeat, true, false, true, "--------" },
        { "night battle in hot seat", CSpecialFrame::kHotSeat, true, true, false, "--------" },
        { "network caller with fog on the host", CSpecialFrame::kModemCaller, true, false, false, "------yy" },
        { "no fog at all", CSpecialFrame::kNone, false, false, false, "yyyyyyyy" },
        { "night battle without fog", CSpecialFrame::kNone, false, true, true, "yyyyyyyy" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        mode->SetMode(row.mode);
        game.SetSideFogOfWar(kWatcher, 0);
        game.SetSideFogOfWar(kOther, row.otherFogged ? 1 : 0);
        game.SetInfoHidden(row.night);
        game.m_night = row.night ? 1 : 0;
        if (row.extremeFog)
            game.m_options |= kOptionExtremeFogOfWar;
        else
            game.m_options &= ~kOptionExtremeFogOfWar;

        std::string seen;
        const auto mark = [&](bool shown) { seen += shown ? 'y' : '-'; };
        mark(view.IsStrikeVisible(plotted.column, plotted.row) && view.HexNeedsDrawing(plotted.column, plotted.row));
        mark(view.IsStrikeVisible(struck.column, struck.row));
        mark(view.ChooseMarkerCell(cave.column, cave.row) == 40);
        mark(view.IsHexHighlightable(held.column, held.row));
        mark(view.ShowsThermometer(firer));
        mark(view.ObjectiveText(-4, firer.m_type->GetNation()) == "3");
        const auto lines = CScheduleDialog(game, services.dialogs).Describe();
        bool otherEntry = false;
        bool chances = true;
        for (const auto& line : lines) {
            otherEntry |= line.side == kOther;
            chances &= line.text.find("??") == std::string::npos;
        }
        mark(otherEntry);
        mark(chances);
        EXPECT_EQ(seen, row.seen);
    }
}

} // namespace
