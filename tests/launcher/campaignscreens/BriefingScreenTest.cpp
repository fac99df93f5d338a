// The briefing screen on the headless picture host: the campaign map with
// its marker (raised to (5, 5)) and the layout with and without a map, the
// five lines and their arrows, and Start: the main program's arguments as
// recorded by the process launcher, and a start that fails.
#include <algorithm>
#include <string>
#include <vector>

#include "CampaignPlaySupport.h"
#include "launcher/campaign/NationTables.h"
#include "platform/gfx/Bmp.h"
#include "platform/ui/MessageBoxes.h"

using Briefing = BriefingScreen;

// Fixture for the briefing screen. It writes the pictures the screen loads and wraps a briefing of
// a chosen line count into the shell's line table. It presses buttons five pixels inside their
// corner.
class BriefingTest : public CampaignPlayTest {
protected:
    // A marker: a 10 x 10 square keyed on 0 around a 4 x 4 middle.
    void WritePictures(bool withMap)
    {
        // Pixel (5, 5), which MarkerPixel reads, lies inside the red middle; pixel (1, 1) lies in
        // the keyed border.
        platform::gfx::Surface marker(10, 10, 0);
        marker.Fill({ 3, 3, 7, 7 }, platform::gfx::Rgb(248, 0, 0));
        ASSERT_TRUE(platform::gfx::WriteBmpFile(dir.Path("X_Blit.bmp"), marker));
        // Excuse.bmp is the backdrop without a map and Excuse1.bmp the one with a map. Their
        // colours differ so the tests can tell them apart.
        ASSERT_TRUE(platform::gfx::WriteBmpFile(
            dir.Path("Excuse.bmp"), platform::gfx::Surface(640, 480, platform::gfx::Rgb(64, 64, 64))));
        ASSERT_TRUE(platform::gfx::WriteBmpFile(
            dir.Path("Excuse1.bmp"), platform::gfx::Surface(640, 480, platform::gfx::Rgb(0, 128, 0))));
        if (!withMap)
            return;
        // At 700 x 400 the map is larger than the 624 x 362 that shows, so its right and lower
        // edges are cut.
        platform::gfx::Surface map(700, 400, platform::gfx::Rgb(0, 0, 200));
        map.Fill({ 100, 100, 200, 200 }, platform::gfx::Rgb(200, 200, 0));
        ASSERT_TRUE(platform::gfx::WriteBmpFile(dir.Path("Tunisia and Sicily 1943-map.bmp"), map));
    }
    void Brief(int lineCount)
    {
        std::string text;
        // Each word is Line, its index and 18 x's, at least 23 characters.
        for (int i = 0; i < lineCount; ++i)
            text += (i ? " Line" : "Line") + std::to_string(i) + std::string(18, 'x');
        // Each word wider than half the field: one a line.
        WrapTextToWidth(text, Briefing::kTextWidth, shell->m_wrappedLineTable);
        ASSERT_EQ(shell->m_wrappedLineTable.m_wrappedLineCount, lineCount);
    }
    void Press(const ButtonSpec& spec) { PictureHostTest::Press(spec.x + 5, spec.y + 5); }
    using CampaignPlayTest::Press;
    platform::gfx::Pixel MarkerPixel() { return Image16(services, "X_Blit.bmp").Surface().GetPixel(5, 5); }
};

// The map is drawn at (9, 108), so map pixel (150, 150) shows at screen (159, 258). Column 623 is
// the last of it that shows.
TEST_F(BriefingTest, WithAMapTheMapTheMarkerAndTheTextTakeTheirPlaces)
{
    WritePictures(true);
    OpenCampaignScreens();
    CreateSingleCampaign();
    SetMapMarker(shell->Campaign(), 0, 0);
    Brief(3);
    Enter(Briefing::kId);
    ASSERT_TRUE(briefingScreen->HasMap());
    const Briefing::Layout& layout = Briefing::kWithMap;
    const Image16 map(services, "Tunisia and Sicily 1943-map.bmp");
    const Image16 backdrop(services, "Excuse1.bmp");
    EXPECT_EQ(Painted(9 + 150, 108 + 150), map.Surface().GetPixel(150, 150));
    EXPECT_EQ(Painted(9 + 623, 108 + 300), map.Surface().GetPixel(623, 300));
    // Only 624 x 362 of the picture shows; the backdrop is Excuse1.
    EXPECT_EQ(Painted(9 + 624, 108 + 300), backdrop.Surface().GetPixel(633, 408));
    EXPECT_EQ(Painted(100, 475), backdrop.Surface().GetPixel(100, 475));
    // The marker point (0, 0) is raised to (5, 5): the marker's corner at
    // the map's origin, keyed.
    EXPECT_EQ(shell->Campaign().g_mapMarkerX, 5);
    EXPECT_EQ(shell->Campaign().g_mapMarkerY, 5);
    // The marker is drawn 5 left of and above its point. So the raised point (5, 5) puts its red
    // middle at map (5, 5), and its keyed pixel (1, 1) lets the map show through.
    EXPECT_EQ(Painted(9 + 5, 108 + 5), MarkerPixel());
    EXPECT_EQ(Painted(9 + 1, 108 + 1), map.Surface().GetPixel(1, 1));
    EXPECT_TRUE(IsButtonDrawn(layout.start));
    EXPECT_FALSE(IsButtonDrawn(layout.lineUp));
    EXPECT_FALSE(IsButtonDrawn(layout.lineDown));
    const std::vector<Drawn> text = TextOf(*briefingScreen);
    // Three lines fit with no arrows; they start at x 289, y 16, and are 16 apart.
    ASSERT_EQ(text.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(
            text[std::size_t(i)], (Drawn { 289, 16 + 16 * i, shell->m_wrappedLineTable.m_wrappedLines[i], kTan }));
}

// Without a map, x 40 is kept and y 2 is raised to 5. The marker's middle lands at screen (40, 5),
// with no map origin added.
TEST_F(BriefingTest, WithoutAMapTheMarkerIsDrawnFromTheScreenCorner)
{
    WritePictures(false);
    OpenCampaignScreens();
    CreateSingleCampaign();
    SetMapMarker(shell->Campaign(), 40, 2);
    Brief(5);
    Enter(Briefing::kId);
    ASSERT_FALSE(briefingScreen->HasMap());
    const Briefing::Layout& layout = Briefing::kWithoutMap;
    EXPECT_EQ(Painted(300, 300), Image16(services, "Excuse.bmp").Surface().GetPixel(300, 300));
    EXPECT_EQ(Painted(40, 5), MarkerPixel()) << "the marker's middle at the raised point";
    EXPECT_EQ(shell->Campaign().g_mapMarkerY, 5);
    EXPECT_TRUE(IsButtonDrawn(layout.start));
    // Five lines: no arrows, and pressing where they would be does nothing.
    EXPECT_FALSE(IsButtonDrawn(layout.lineUp));
    EXPECT_FALSE(IsButtonDrawn(layout.lineDown));
    Press(layout.lineDown);
    EXPECT_EQ(briefingScreen->FirstShownLine(), 0);
    const std::vector<Drawn> text = TextOf(*briefingScreen);
    // Five lines start at x 181, y 22, 16 apart, so the last one sits at y 86.
    ASSERT_EQ(text.size(), 5u);
    EXPECT_EQ(text[0].x, 181);
    EXPECT_EQ(text[4].y, 22 + 64);
}

// Seven lines show five at a time, so the first shown line stops at 2 however often down is
// pressed. After the release the arrows are redrawn: up shows and down is hidden.
TEST_F(BriefingTest, TheArrowsScrollOnThePressAndShowWhileThereIsMore)
{
    WritePictures(true);
    OpenCampaignScreens();
    CreateSingleCampaign();
    Brief(7);
    Enter(Briefing::kId);
    const Briefing::Layout& layout = Briefing::kWithMap;
    EXPECT_FALSE(IsButtonDrawn(layout.lineUp));
    EXPECT_TRUE(IsButtonDrawn(layout.lineDown));
    for (int i = 0; i < 4; ++i)
        Press(layout.lineDown);
    EXPECT_EQ(briefingScreen->FirstShownLine(), 2);
    Release(layout.lineDown.x + 5, layout.lineDown.y + 5);
    EXPECT_TRUE(IsButtonDrawn(layout.lineUp));
    EXPECT_FALSE(IsButtonDrawn(layout.lineDown));
    const std::vector<Drawn> text = TextOf(*briefingScreen);
    ASSERT_EQ(text.size(), 5u);
    EXPECT_EQ(text[0].text, shell->m_wrappedLineTable.m_wrappedLines[2]);
    Press(layout.lineUp);
    EXPECT_EQ(briefingScreen->FirstShownLine(), 1);
    // Scrolling starts no process.
    EXPECT_TRUE(services.processes.spawns.empty());
}

// A failed start shows one Error box, closes Dialog147 and stays on the briefing. The failed try
// still counts as a spawn, so the count stays 1 after a press that began off the button.
TEST_F(BriefingTest, StartRunsTheMainProgramOnTheBattleOrStaysWhenItDoesNotStart)
{
    WritePictures(true);
    OpenCampaignScreens();
    CreateSingleCampaign();
    Enter(CampaignStatusScreen::kId);
    Click(CampaignStatusScreen::kButtons[CampaignStatusScreen::kNextBattle]);
    Tick();
    ASSERT_EQ(shell->CurrentScreen(), Briefing::kId);
    const ButtonSpec& start = Briefing::kWithMap.start;

    services.processes.succeed = false;
    services.boxes.Answer(platform::ui::kAnswerOk);
    Click(start.x + 5, start.y + 5);
    ASSERT_EQ(services.boxes.shown.size(), 1u);
    EXPECT_EQ(services.boxes.shown[0].caption, "Error");
    EXPECT_EQ(services.dialogs.modelessClosed.back(), "Dialog147");
    Tick();
    EXPECT_EQ(shell->CurrentScreen(), Briefing::kId);

    // A press off the button and a release on it start nothing.
    Press(5, 5);
    Release(start.x + 5, start.y + 5);
    EXPECT_EQ(services.processes.spawns.size(), 1u);

    services.processes.succeed = true;
    Click(start.x + 5, start.y + 5);
    ASSERT_EQ(services.processes.spawns.size(), 2u);
    const CampaignRecord& campaign = shell->Campaign().g_campaign;
    const auto& spawn = services.processes.spawns[1];
    // The arguments are -k, the nation's side, the commander unit and the generator value. Then
    // comes -n when six arguments were passed, and last the campaign's .cpn file.
    EXPECT_EQ(spawn.program, "vl");
    std::vector<std::string> expected { "-k", std::to_string(GetNationSide(campaign.m_nation)),
        std::to_string(campaign.m_commanderUnit), std::to_string(campaign.m_generatorValue) };
    if (spawn.args.size() == 6)
        expected.push_back("-n");
    expected.push_back(std::string(kName) + ".cpn");
    EXPECT_EQ(spawn.args, expected);
    // On a good start Dialog147 is shown again, the music stops and the shell asks to quit.
    EXPECT_EQ(services.dialogs.modelessShown.back(), "Dialog147");
    EXPECT_FALSE(shell->IsMusicPlaying());
    EXPECT_EQ(shell->RequestedScreen(), LauncherShell::kQuit);
}
