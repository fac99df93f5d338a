// The frame's sounds: file names by class and drawn variant, the movement
// sound's class in snow and water, music piece after piece, the cadence of
// movement sounds, which unit a carrier's step shows, the firing unit in the
// stack window, and the end-of-battle screen.

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <fstream>

#include "frame/PictureDialog.h"
#include "tests/HandmadeBmp.h"
#include "tests/WaveBytes.h"
#include "tests/frame/FrameFixture.h"

using namespace platform;

namespace {

// Draws in the order the test gives them; 0 when they run out.
class ScriptedDraws final : public CRandomSource {
public:
    // Each call counts in taken, even one made after the queue runs dry, so a test can tell how
    // many draws a call asked for. An empty queue yields 0, which picks variant 0 wherever a draw
    // is scaled by a count.
    double Next() override
    {
        ++taken;
        if (values.empty())
            return 0;
        const double value = values.front();
        values.pop_front();
        return value;
    }
    // Consumed from the front, one value per Next; tests refill it before each call they check.
    std::deque<double> values;
    // Reset by the tests that compare it to an exact count; MoveStepTest only compares it before
    // and after a call.
    int taken = 0;
};

// Points both the sound folder and the music folder of the profile's Install section at the test's
// directory. The tables and waves written there are then the ones the frame reads.
class FrameSoundTest : public FrameFixture {
protected:
    FrameSoundTest()
    {
        services.profile.SetString("Install", "sounds", dir.Path().string());
        services.profile.SetString("Install", "music", dir.Path().string());
    }
    // "sounds.dat": the defaults with the given entries changed.
    void WriteTable(const std::vector<std::pair<int, int>>& changes)
    {
        // Starts from SoundTable's own defaults, so entries the test leaves out keep their usual
        // counts, and WriteTable({}) writes exactly the defaults.
        std::array<int, SoundTable::kCount> values = SoundTable().Values();
        // Each change is an index into the table and the new count, e.g. { 26 + 4, 2 } gives
        // movement class 4 two variants.
        for (const auto& [at, value] : changes)
            values[std::size_t(at)] = value;
        // Written as space-separated integers in table order.
        std::ofstream out(dir.Path("sounds.dat"));
        for (int value : values)
            out << value << ' ';
    }
    // A tenth of a second of sound.
    void WriteWave(const std::string& name)
    {
        // The sample bytes are all the same value; only the file's length matters, so that one
        // second of pulled audio outlasts it.
        std::ofstream(dir.Path(name)) << WaveBytes(std::string(1102, char(200)));
    }
    void StartWithDraws()
    {
        // The scripted source is attached only after the demo has started, so draws made during
        // start-up never reach it or its count.
        StartDemo();
        // From here on, every variant the frame chooses comes from the draws this test queues.
        frame->SetSoundDraws(draws);
    }
    // Only the file name of the last played path is kept, so expectations do not depend on the
    // temporary folder.
    std::string LastName() const { return std::filesystem::path(frame->LastSoundPath()).filename().string(); }
    // Movement class goes in m_value26 and weapon class in m_value27. These are the two classes
    // the sound file names are built from.
    static PlatoonType Type(int movementClass, int weaponClass, std::uint32_t moveFlags = 0)
    {
        PlatoonType type;
        type.m_value26 = movementClass;
        type.m_value27 = weaponClass;
        type.m_moveFlags = moveFlags;
        type.m_id = 10000; // nation 10
        return type;
    }

    ScriptedDraws draws;
};

// Worked numbers from these counts: firing with 3 variants and draw 0.7 takes floor(0.7 × 3) = 2,
// so "2weapon2.wav". Impact with 0.1 gives floor(0.3) = 0. Assault with 5 variants and 0.99 gives
// 4. Classes 26 and -1 lie outside the table and play nothing. A load count of 0 still plays
// load0.wav without a draw, as do the aircraft and bomb sounds.
TEST_F(FrameSoundTest, SoundFileNamesFollowClassCountAndDraw)
{
    // Weapon class 2: 3 variants; class 3: none; movement class 4: 2; load 0.
    WriteTable({ { 2, 3 }, { 3, 0 }, { 26 + 4, 2 }, { 53, 0 }, { 52, 5 } });
    StartWithDraws();
    struct Case {
        const char* what;
        std::function<void()> play;
        std::vector<double> draws;
        const char* expected; // "" for nothing played
    };
    const PlatoonType gun = Type(4, 2), silent = Type(4, 3), outside = Type(26, 26), negative = Type(-1, -1);
    const std::vector<Case> cases {
        { "firing", [&] { frame->PlayWeaponSound(&gun, true); }, { 0.7 }, "2weapon2.wav" },
        { "impact", [&] { frame->PlayWeaponSound(&gun, false); }, { 0.1 }, "2explosion0.wav" },
        { "no variants", [&] { frame->PlayWeaponSound(&silent, true); }, {}, "" },
        { "class 26", [&] { frame->PlayWeaponSound(&outside, true); }, {}, "" },
        { "class -1", [&] { frame->PlayWeaponSound(&negative, true); }, {}, "" },
        { "load of count 0", [&] { frame->PlayLoadSound(); }, {}, "load0.wav" },
        { "assault", [&] { frame->PlayAssaultEffect(0, 0); }, { 0.99 }, "assault4.wav" },
        { "aircraft", [&] { frame->PlayAircraftSound(&gun); }, {}, "2weapon0.wav" },
        { "any aircraft", [&] { frame->PlayAircraftSound(nullptr); }, {}, "airplane.wav" },
        { "aircraft out of class", [&] { frame->PlayAircraftSound(&outside); }, {}, "" },
        { "bomb", [&] { frame->PlayBombSound(&gun); }, {}, "2explosion0.wav" },
        { "any bomb", [&] { frame->PlayBombSound(nullptr); }, {}, "bomb.wav" },
        { "mine", [&] { frame->PlayMineEffect(0, 0, 64); }, {}, "mine.wav" },
    };
    // Before each case the marker is played, so a case that plays nothing leaves "marker.wav" as
    // the last name. The draw count is reset, so the exact number of draws each case asks for is
    // checked.
    for (const Case& c : cases) {
        draws.values.assign(c.draws.begin(), c.draws.end());
        draws.taken = 0;
        frame->PlayWave("marker.wav", false);
        c.play();
        EXPECT_EQ(LastName(), *c.expected ? c.expected : "marker.wav") << c.what;
        EXPECT_EQ(draws.taken, int(c.draws.size())) << c.what;
    }
}

// With music off, no stream is opened while the demo starts, so "a.wav" gets the player's first
// id, 1, and "b.wav" the next one.
TEST_F(FrameSoundTest, EffectsOffPlaysNothingAndAKeptSoundIsStoppedByTheNext)
{
    for (const char* name : { "a.wav", "b.wav", "c.wav" })
        WriteWave(name);
    // No music at the phase box: the first sound here is the first played.
    services.profile.SetInt("Options", "music", 0);
    StartWithDraws();
    audio::StreamPlayer& player = *frame->SoundPlayer().Player();
    // The true argument keeps the sound. It goes on until a later sound that is played stops it.
    frame->PlayWave("a.wav", true);
    const int first = 1;
    ASSERT_TRUE(player.IsPlaying(first));
    frame->Options().sound = false;
    // With effects off this neither plays b nor stops a, and it takes no id, so b played later
    // gets first + 1.
    frame->PlayWave("b.wav", true);
    EXPECT_TRUE(player.IsPlaying(first)) << "nothing played, nothing stopped";
    EXPECT_FALSE(player.IsPlaying(first + 1));
    frame->Options().sound = true;
    frame->PlayWave("b.wav", false);
    EXPECT_FALSE(player.IsPlaying(first)) << "the kept one stopped";
    EXPECT_TRUE(player.IsPlaying(first + 1));
    // A sound that was not kept is left playing by the next one.
    frame->PlayWave("c.wav", false);
    EXPECT_TRUE(player.IsPlaying(first + 1)) << "one not kept plays on";
}

TEST_F(FrameSoundTest, MovementSoundClassBySnowAndWater)
{
    StartDemo();
    CGame& game = frame->Game();
    HexPos water { -1, -1 }, land { -1, -1 };
    // Water is set unfrozen before the search, so the hexes with effective terrain 1 that it finds
    // are open water.
    game.m_terrain.water = 0;
    for (int x = 0; x < game.m_map.GetWidth() && water.column < 0; ++x)
        for (int y = 0; y < game.m_map.GetHeight(); ++y)
            if (game.GetEffectiveTerrain(x, y) == 1) {
                water = { x, y };
                break;
            }
    // The land hex is taken from row 0, avoiding terrain 1 and terrain 10.
    for (int x = 0; x < game.m_map.GetWidth() && land.column < 0; ++x)
        if (game.GetEffectiveTerrain(x, 0) != 1 && game.GetEffectiveTerrain(x, 0) != 10)
            land = { x, 0 };
    ASSERT_NE(land.column, -1);
    struct Case {
        const char* what;
        std::uint32_t flags;
        int surface;
        int frozen;
        bool inWater;
        int expected;
    };
    // From the cases: flag 0x100 keeps class 4 only on surface 3 and gives 0 elsewhere. Flag 0x80
    // gives 8 in open water, but 4 on frozen water, with 0x400 added, or on land.
    const Case cases[] = {
        { "plain", 0, 0, 0, false, 4 },
        { "snow type in snow", 0x100, 3, 0, false, 4 },
        { "snow type off snow", 0x100, 1, 0, false, 0 },
        { "swimmer in water", 0x80, 0, 0, true, 8 },
        { "swimmer on ice", 0x80, 0, 1, true, 4 },
        { "swimmer without splash", 0x480, 0, 0, true, 4 },
        { "swimmer on land", 0x80, 0, 0, false, 4 },
    };
    for (const Case& c : cases) {
        // Water cases are skipped when the map has no water; the expectation after the loop still
        // reports that.
        if (c.inWater && water.column < 0)
            continue;
        game.m_terrain.surface = c.surface;
        game.m_terrain.water = c.frozen;
        const HexPos at = c.inWater ? water : land;
        EXPECT_EQ(frame->GetMovementSoundClass(Type(4, 0, c.flags), at.column, at.row), c.expected) << c.what;
    }
    EXPECT_NE(water.column, -1) << "the demo map has open water";
}

TEST_F(FrameSoundTest, MusicChoiceByOptionsAndCounts)
{
    // Background 2, side 0 music 3, side 1 music 3, neutral 4.
    WriteTable({ { 55, 3 }, { 56, 3 }, { 57, 2 }, { 58, 4 } });
    StartWithDraws();
    // The side's music file starts with 'x' on side 1 and 'a' otherwise.
    const char letter = frame->Game().m_map.GetSide() == 1 ? 'x' : 'a';
    struct Case {
        const char* what;
        bool music;
        bool background;
        std::vector<double> draws;
        std::string expected; // "" for nothing
    };
    const std::vector<Case> cases {
        { "music: background by the first draw", true, false, { 0.3, 0.6 }, "backg1.wav" },
        { "music: the side's", true, false, { 0.7, 0.6, 0.5 }, std::string(1, letter) + "backg1.wav" },
        { "music: neutral", true, false, { 0.7, 0.2, 0.9 }, "nbackg3.wav" },
        { "background sound", false, true, { 0.0 }, "backg0.wav" },
        { "neither", false, false, { 0.7, 0.2, 0.9 }, "" },
    };
    for (const Case& c : cases) {
        // Music from the previous case is stopped first, so each case makes a fresh choice.
        frame->StopMusic();
        frame->Options().music = c.music;
        frame->Options().background = c.background;
        draws.values.assign(c.draws.begin(), c.draws.end());
        frame->PlayWave("marker.wav", false);
        frame->PlayMusic();
        EXPECT_EQ(LastName(), c.expected.empty() ? "marker.wav" : c.expected) << c.what;
        // Whenever a piece plays, every queued draw has been used: two or three for music, one for
        // the background sound.
        if (!c.expected.empty()) {
            EXPECT_TRUE(draws.values.empty()) << c.what;
        }
    }
}

// With the default table no music variants exist, so neither branch of the first draw plays
// anything and no music id is kept.
TEST_F(FrameSoundTest, NoVariantsNoMusic)
{
    WriteTable({});
    StartWithDraws();
    frame->Options().music = true;
    for (double first : { 0.3, 0.7 }) {
        draws.values = { first, 0.6 };
        frame->PlayWave("marker.wav", false);
        frame->PlayMusic();
        EXPECT_EQ(LastName(), "marker.wav");
        EXPECT_EQ(frame->MusicId(), 0);
    }
}

TEST_F(FrameSoundTest, MusicRunsPieceAfterPieceAndTheOptionsStartAndStopIt)
{
    WriteTable({ { 57, 2 } });
    WriteWave("backg0.wav");
    WriteWave("backg1.wav");
    StartWithDraws();
    frame->Options().music = false;
    frame->Options().background = false;
    draws.values = { 0.0 };
    // Turning on the background sound starts a piece at once. Draw 0.0 with two variants picks
    // backg0.
    frame->OnCommand(1112); // Background Sound on
    EXPECT_TRUE(frame->Options().background);
    const int first = frame->MusicId();
    ASSERT_NE(first, 0);
    EXPECT_EQ(LastName(), "backg0.wav");
    draws.values = { 0.9 };
    // Pulling one second of mixed audio plays the short piece to its end. Pump then delivers the
    // end notice, which starts the next piece: 0.9 × 2 = 1.8 picks backg1, under a new id.
    services.audio.Pull(audio::Mixer::kRate);
    services.Pump();
    EXPECT_EQ(LastName(), "backg1.wav") << "the next piece on the end notice";
    EXPECT_NE(frame->MusicId(), 0);
    EXPECT_NE(frame->MusicId(), first);

    draws.values = { 0.7, 0.0 };
    // Music and background sound exclude each other; turning music on turns the background option
    // off.
    frame->OnCommand(1111); // Background Music on: the background sound stops
    EXPECT_TRUE(frame->Options().music);
    EXPECT_FALSE(frame->Options().background);
    EXPECT_EQ(frame->MusicId(), 0) << "no side or neutral music in the table";
    frame->OnCommand(1111);
    EXPECT_FALSE(frame->Options().music);

    draws.values = { 0.0 };
    frame->OnCommand(1112);
    const int playing = frame->MusicId();
    ASSERT_NE(playing, 0);
    // Once the option is off, the pull and pump below must start nothing, because stopping leaves
    // no end notice behind.
    frame->OnCommand(1112); // off: stopped, and no notice follows
    EXPECT_EQ(frame->MusicId(), 0);
    EXPECT_FALSE(frame->SoundPlayer().Player()->IsPlaying(playing));
    services.audio.Pull(audio::Mixer::kRate);
    services.Pump();
    EXPECT_EQ(frame->MusicId(), 0);
}

class MoveStepTest : public FrameSoundTest {
protected:
    void SetUp() override
    {
        // Movement classes 4 and 5 get one variant each, so each sounding step takes exactly one
        // draw and plays "…movement0.wav".
        WriteTable({ { 26 + 4, 1 }, { 26 + 5, 1 } });
        StartWithDraws();
        unit.m_type = &type;
        hex = FirstHexWithUnits(frame->Game(), 1);
    }
    LastMove Step(const std::vector<PlacedUnit>& units) const
    {
        // A step from the hex to the same hex, with one slot for each unit. Each slot is filled
        // with a default HexSide.
        LastMove step(hex.column, hex.row, hex.column, hex.row, int(units.size()));
        for (std::size_t i = 0; i < units.size(); ++i)
            step.SetUnit(int(i), units[i], HexSide());
        return step;
    }
    // Which of `count` steps sounded.
    std::vector<int> Sounded(int count)
    {
        std::vector<int> sounded;
        for (int i = 1; i <= count; ++i) {
            const int before = draws.taken;
            frame->ShowMoveStep(Step({ unit }));
            if (draws.taken != before)
                sounded.push_back(i);
        }
        return sounded;
    }

    PlatoonType type = Type(4, 0);
    PlacedUnit unit;
    HexPos hex;
};

TEST_F(MoveStepTest, TheFirstStepSoundsThenEveryFourthIdleStep)
{
    // View mode 1 is a 2D view: only the step forced by m_forceSound sounds, and the flag is
    // cleared by it.
    frame->MapView().SetViewMode(1, hex.column, hex.row);
    frame->m_forceSound = true;
    EXPECT_EQ(Sounded(11), (std::vector<int> { 1 })) << "2D views count no steps";
    EXPECT_FALSE(frame->m_forceSound);
    frame->MapView().SetViewMode(0, hex.column, hex.row);
    frame->m_forceSound = true;
    // In view mode 0 the forced first step sounds, then every fifth step: four silent steps lie
    // between 1, 6 and 11.
    EXPECT_EQ(Sounded(11), (std::vector<int> { 1, 6, 11 }));
    EXPECT_EQ(LastName(), "4movement0.wav");
}

// A carrier sounds with the second unit's class only when it has status kUnitCarrying and move
// flag 0x1000. Without either, it keeps its own class 4.
TEST_F(MoveStepTest, ACarrierSoundsAsTheUnitItCarries)
{
    PlatoonType carrierType = Type(4, 0, 0x1000);
    PlatoonType carriedType = Type(5, 0);
    PlacedUnit carrier, carried;
    carrier.m_type = &carrierType;
    carrier.m_status = kUnitCarrying;
    carried.m_type = &carriedType;
    struct Case {
        const char* what;
        std::uint32_t status;
        std::uint32_t flags;
        const char* expected;
    };
    const Case cases[] = {
        { "carrying", kUnitCarrying, 0x1000, "5movement0.wav" },
        { "not carrying", 0, 0x1000, "4movement0.wav" },
        { "a carrier without the flag", kUnitCarrying, 0, "4movement0.wav" },
    };
    for (const Case& c : cases) {
        carrier.m_status = c.status;
        carrierType.m_moveFlags = c.flags;
        frame->m_forceSound = true;
        frame->ShowMoveStep(Step({ carrier, carried }));
        EXPECT_EQ(LastName(), c.expected) << c.what;
    }
}

TEST_F(MoveStepTest, TheStackWindowShowsTheFirerUnlessItsSideIsHidden)
{
    CStackWnd& stack = frame->StackWindow();
    const PlacedUnit& firer = frame->Game().m_stacks.At(hex.column, hex.row).Head()->value;
    // The window is hidden first, so the fire effect is what shows it, at the firer's hex.
    stack.ShowStackWindow(false);
    frame->PlayFireEffect(firer, hex.column, hex.row, hex.column, hex.row, true);
    EXPECT_FALSE(stack.IsHidden());
    EXPECT_EQ(stack.GetHex(), hex);

    // A hidden side's firer shows only where its enemy has contact 1 with it.
    CGame& game = frame->Game();
    const int side = firer.m_type->GetSide();
    game.SetInfoHidden(true);
    game.SetSideFogOfWar(side, 1);
    ASSERT_TRUE(game.IsSideInfoHidden(side));
    // Contact 1 is checked last, so a window shown by an earlier contact value cannot make it
    // pass. Contact 0 is set with -1 as its last argument and the other values with 3.
    for (const int contact : { 0, 2, 1 }) {
        game.SetContact(hex.column, hex.row, 1 - side, contact, contact ? 3 : -1);
        ASSERT_EQ(game.GetEnemyContact(hex.column, hex.row), contact);
        stack.ShowStackWindow(false);
        frame->PlayFireEffect(firer, hex.column, hex.row, hex.column, hex.row, true);
        EXPECT_EQ(stack.IsHidden(), contact != 1) << contact;
    }
    // With info no longer hidden, the Unit List option alone keeps the window hidden.
    frame->Options().list = true;
    frame->Game().SetInfoHidden(false);
    stack.ShowStackWindow(false);
    frame->PlayFireEffect(firer, hex.column, hex.row, hex.column, hex.row, true);
    EXPECT_TRUE(stack.IsHidden()) << "the Unit List option keeps it away";
}

TEST_F(MoveStepTest, TheGamesMoveCallbackShowsTheStepAndSendsNothingOutsideASpecialMode)
{
    // Records every message the frame sends, so the test can check that none went out.
    struct Recorder final : IGameMessageSink {
        explicit Recorder(std::vector<std::string>& sent)
            : sent(sent)
        {
        }
        void Send(const std::string& message, std::uint32_t /*playerId*/) override { sent.push_back(message); }
        std::vector<std::string>& sent;
    };
    std::vector<std::string> sent;
    Recorder recorder(sent);
    frame->SetMessageSink(&recorder);
    frame->m_forceSound = true;
    // OnGameMoveStep shows the step stored in the game's m_lastMove.
    frame->Game().m_lastMove.emplace(Step({ unit }));
    const int before = draws.taken;
    frame->OnGameMoveStep();
    EXPECT_EQ(draws.taken, before + 1) << "the step sounded";
    EXPECT_EQ(LastName(), "4movement0.wav");
    EXPECT_TRUE(sent.empty()) << "nothing to send outside a special mode";
}

class EndScreenTest : public FrameSoundTest {
protected:
    // The working folder is set after the start, so the victory and defeat pictures are read from
    // the test directory.
    void StartCampaign(int forceId)
    {
        CommandLine line = Scenario("demo.scn");
        line.campaign = true;
        line.campaignForceId = forceId;
        ConfirmChooseDialog();
        Start(line);
        frame->SetSoundDraws(draws);
        services.assets.SetWorkingFolder(dir.Path());
    }
    void WritePicture(int nation)
    {
        // A small 24-bit bitmap, whose colours the pixel checks below rely on.
        const handmade_bmp::Bytes bytes = handmade_bmp::Handmade(24);
        std::ofstream(dir.Path("Victory" + std::to_string(nation) + ".bmp"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
};

TEST_F(EndScreenTest, TheForcesNationPicksPictureAndSound)
{
    // Nation 10: two victory waves.
    WriteTable({ { 59 + 10 * 4 + 2, 2 } });
    WritePicture(10);
    WriteWave("Victory10_1.wav");
    // Force 100 leads here to nation 10's picture and waves.
    StartCampaign(100);
    draws.values = { 0.6 };
    int sound = -1;
    services.dialogs.Script("BlankDialog", [&](ui::Dialog& dialog, auto& controls) {
        auto& page = static_cast<CPictureDialog&>(dialog);
        sound = page.SoundId();
        EXPECT_FALSE(page.IsTimerStarted()) << "the sound's end closes it";
        EXPECT_EQ(controls.ScreenRect(), services.dialogs.screen);
        const gfx::Surface& picture = controls.Picture(CPictureDialog::kArea);
        // The picture is drawn full screen. The 3 by 2 picture starts at (638, 511), so it sits
        // around the centre at (640, 512), with black all round.
        EXPECT_EQ(picture.GetPixel(0, 0) & 0xFFFFFF, 0x000000u) << "black around the picture";
        // The 3 by 2 picture's first pixel, (0, 0, 7), centred.
        EXPECT_EQ(picture.GetPixel(638, 511) & 0xFFFFFF, 0x000007u);
        EXPECT_EQ(picture.GetPixel(640, 512) & 0xFFFFFF, 0x020107u);
        return 0;
    });
    frame->ShowEndOfBattleScreen(0, 2);
    EXPECT_EQ(services.dialogs.shown.back(), "BlankDialog");
    EXPECT_EQ(LastName(), "Victory10_1.wav");
    EXPECT_GT(sound, 0);
    // Closing the page stops its sound.
    EXPECT_FALSE(frame->SoundPlayer().Player()->IsPlaying(sound)) << "closing stops it";
    ASSERT_NE(frame->PictureDialog(), nullptr);
}

TEST_F(EndScreenTest, WithoutItsSoundTheTimerClosesThePage)
{
    WritePicture(10);
    // Result 0 with the default table picks Defeat10_0.wav. The file is removed in case it exists,
    // so the page has no sound to wait for.
    std::filesystem::remove(dir.Path("Defeat10_0.wav"));
    StartCampaign(100);
    bool timer = false;
    services.dialogs.Script("BlankDialog", [&](ui::Dialog& dialog, auto& controls) {
        timer = static_cast<CPictureDialog&>(dialog).IsTimerStarted();
        // Without a sound, a 2000 ms timer closes the page. Firing it ends the dialog with cancel.
        EXPECT_EQ(controls.TimerMs(CPictureDialog::kDelayTimer), 2000);
        EXPECT_TRUE(controls.FireTimer(CPictureDialog::kDelayTimer));
        EXPECT_EQ(dialog.EndCode(), ui::kEndCancel);
        return 0;
    });
    frame->ShowEndOfBattleScreen(0, 0);
    EXPECT_TRUE(timer);
    // The name is still recorded as the last sound, even though no file was there to play.
    EXPECT_EQ(LastName(), "Defeat10_0.wav");
}

TEST_F(EndScreenTest, NoPictureNoForceNoScreen)
{
    // The end screen is a "BlankDialog", as the phase box is: shows are
    // counted around each call.
    const auto pages
        = [&] { return std::count(services.dialogs.shown.begin(), services.dialogs.shown.end(), "BlankDialog"); };
    // No picture has been written yet, so no end screen is shown.
    StartCampaign(100);
    auto before = pages();
    frame->ShowEndOfBattleScreen(0, 2);
    EXPECT_EQ(pages(), before) << "no picture";
    host.reset();
    frame.reset();
    // Force 12345 finds no campaign force, so even with a picture written nothing is shown.
    StartCampaign(12345);
    WritePicture(10);
    before = pages();
    frame->ShowEndOfBattleScreen(0, 2);
    EXPECT_EQ(pages(), before) << "no campaign force";
}

} // namespace
