// "sounds.dat" and the frame's sound player: the table's defaults, what a
// short, broken or hostile file leaves; the player's one box without an
// output, its notices in a handler scope and never after StopSound; and
// the picture page's clicks, keys and caption.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "frame/PictureDialog.h"
#include "frame/SoundPlayerWnd.h"
#include "frame/SoundTable.h"
#include "platform/testing/HeadlessServices.h"
#include "tests/HandmadeBmp.h"
#include "tests/ScopedCurrentDir.h"
#include "tests/TempDir.h"
#include "tests/WaveBytes.h"

using namespace platform;

namespace {

TEST(SoundTable, ReadsWhatTheFileHoldsAndKeepsTheRest)
{
    // The current directory moves into the temporary folder, so the relative name "sounds.dat"
    // used below is resolved there and each case's file is the only one the table can find.
    TempDir dir;
    ScopedCurrentDir cwd(dir.Path());
    // A table built without a file keeps its defaults: weapon entries read 1, as do Assault and
    // Load, while movement, music and end-of-battle entries read 0.
    const SoundTable defaults;
    EXPECT_EQ(defaults.Weapon(0), 1);
    EXPECT_EQ(defaults.Weapon(25), 1);
    EXPECT_EQ(defaults.Movement(0), 0);
    EXPECT_EQ(defaults.Assault(), 1);
    EXPECT_EQ(defaults.Load(), 1);
    EXPECT_EQ(defaults.Music(0), 0);
    EXPECT_EQ(defaults.EndOfBattle(10, SoundTable::kVictory), 0);

    // Entry i holds i + 100, written ten to a line, so entry 0 reads 100, entry 53 (Load) 153 and
    // entry 174 (nation 28's major victory) 274.
    std::string full;
    for (int i = 0; i < SoundTable::kCount; ++i)
        full += std::to_string(i + 100) + (i % 10 == 9 ? "\n" : " ");
    struct Case {
        const char* what;
        std::string text;
        int weapon0; // entry 0
        int load; // entry 53
        int lastNation; // nation 28's major victory, entry 174
    };
    // The cases show that reading stops at the first token that is not an int: after "7 8 x", "9"
    // is never read, and an overlong number ends the file after 7. Signs are accepted ("-3" gives
    // -3). Entries past kCount are dropped, and entries never reached keep their defaults.
    const Case cases[] = {
        { "missing", "", 1, 1, 0 },
        { "short", "7 8 9", 7, 1, 0 },
        { "junk after two", "7 8 x 9", 7, 1, 0 },
        { "a number too long for an int", "7 99999999999 9", 7, 1, 0 },
        { "negative and signed", "-3 +4", -3, 1, 0 },
        { "every entry", full, 100, 153, 274 },
        { "more than the table", full + " 1 2 3", 100, 153, 274 },
    };
    for (const Case& c : cases) {
        // The previous case's file is removed first, so the "missing" case really has no file and
        // every other case reads only its own text.
        std::filesystem::remove(dir.Path("sounds.dat"));
        if (std::string(c.what) != "missing")
            std::ofstream(dir.Path("sounds.dat")) << c.text;
        const SoundTable table("sounds.dat");
        EXPECT_EQ(table.Weapon(0), c.weapon0) << c.what;
        EXPECT_EQ(table.Load(), c.load) << c.what;
        EXPECT_EQ(table.EndOfBattle(28, SoundTable::kMajorVictory), c.lastNation) << c.what;
        // Each lookup outside the table gives 0 in every case, whatever the file held: weapon 26
        // or -1, movement 26, nation 29 or -1, and music 2.
        EXPECT_EQ(table.Weapon(26), 0) << c.what;
        EXPECT_EQ(table.Weapon(-1), 0) << c.what;
        EXPECT_EQ(table.Movement(26), 0) << c.what;
        EXPECT_EQ(table.EndOfBattle(29, SoundTable::kDefeat), 0) << c.what;
        EXPECT_EQ(table.EndOfBattle(-1, SoundTable::kDefeat), 0) << c.what;
        EXPECT_EQ(table.Music(2), 0) << c.what;
    }
    // Found whatever the case of its name.
    std::ofstream(dir.Path("SOUNDS.DAT")) << "5";
    std::filesystem::remove(dir.Path("sounds.dat"));
    EXPECT_EQ(SoundTable("sounds.dat").Weapon(0), 5);
}

class SoundPlayerTest : public ::testing::Test {
protected:
    // Writes a wave built by WaveBytes from 1102 bytes of value 200 into the temporary folder
    // under the given name.
    void Write(const std::string& name) { std::ofstream(dir.Path(name)) << WaveBytes(std::string(1102, char(200))); }

    TempDir dir;
    platform::testing::HeadlessServices services { dir.Path() };
    // The guard ties the dispatcher to the pump; its Depth is what a notice records to show that
    // it ran inside a handler scope.
    ui::HandlerGuard guard { services.dispatcher, services.pump };
};

TEST_F(SoundPlayerTest, WithoutAnOutputItSaysSoOnceAndStaysSilent)
{
    Write("a.wav");
    // With no audio output, the OK answer is queued before any box can appear, so SayWhenSilent's
    // box is answered without blocking.
    services.audio.available = false;
    services.boxes.Answer(ui::kAnswerOk);
    CSoundPlayerWnd player(services, 4, 1);
    // Before Create, PlaySound returns 0 (no sound) even though the file exists.
    EXPECT_EQ(player.PlaySound(dir.Path("a.wav")), 0) << "not created yet";
    player.Create(&guard);
    services.Pump();
    EXPECT_TRUE(services.boxes.shown.empty()) << "not before its owner asks";
    player.SayWhenSilent();
    ASSERT_EQ(services.boxes.shown.size(), 1u);
    // A second call adds no box, so the notice about the missing device is shown once per player.
    player.SayWhenSilent();
    EXPECT_EQ(services.boxes.shown[0].text, "No sound device: sound effects and music are off");
    // While silent, PlaySound still returns 0 and StopSound has no sound to stop, and neither adds
    // a box.
    EXPECT_EQ(player.PlaySound(dir.Path("a.wav")), 0);
    EXPECT_FALSE(player.StopSound(1));
    EXPECT_EQ(services.boxes.shown.size(), 1u);
}

TEST_F(SoundPlayerTest, NoticesRunOnceInAHandlerScopeAndNeverAfterStop)
{
    Write("a.wav");
    CSoundPlayerWnd player(services, 4, 1);
    player.Create(&guard);
    EXPECT_TRUE(services.boxes.shown.empty());
    std::vector<int> depths;
    // Sound ids start at 1 and rise by one per accepted sound; the first notice records the
    // guard's depth when it runs.
    const int first = player.PlaySound(dir.Path("a.wav"), [&] { depths.push_back(guard.Depth()); });
    const int second = player.PlaySound(dir.Path("a.wav"), [&] { depths.push_back(-1); });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    // Stopping the second sound succeeds once; a repeat and id 0 both return false.
    EXPECT_TRUE(player.StopSound(second));
    EXPECT_FALSE(player.StopSound(second));
    EXPECT_FALSE(player.StopSound(0));
    // Each pull of kRate frames is followed by a pump that delivers finished-sound notices. The
    // second pull checks that the first notice does not run again, and the stopped sound's notice
    // (which would push -1) never runs.
    services.audio.Pull(audio::Mixer::kRate);
    services.Pump();
    services.audio.Pull(audio::Mixer::kRate);
    services.Pump();
    EXPECT_EQ(depths, (std::vector<int> { 1 }));
    // A file that cannot be opened gives id 0 and raises no box.
    EXPECT_EQ(player.PlaySound(dir.Path("missing.wav")), 0);
    EXPECT_TRUE(services.boxes.shown.empty()) << "a file that will not open is no box";
}

class PictureDialogTest : public SoundPlayerTest {
protected:
    PictureDialogTest()
    {
        services.dialogs.SetTemplateFolder(std::filesystem::path(VL_RESOURCE_DIR) / "dialogs");
        const handmade_bmp::Bytes bytes = handmade_bmp::Handmade(24);
        std::ofstream(dir.Path("page.bmp"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        Write("a.wav");
        // The player is a member initialised before this body runs, so it can be created here for
        // every picture test.
        player.Create(&guard);
    }
    CSoundPlayerWnd player { services, 4, 1 };
};

TEST_F(PictureDialogTest, AClickOrAKeyClosesWithOkAndStopsTheSound)
{
    struct Case {
        const char* what;
        std::function<void(platform::testing::ScriptedDialogHost::Controls&)> act;
    };
    const Case cases[] = {
        { "click",
            [](auto& controls) {
                controls.ClickSurface(CPictureDialog::kArea, { 10, 10 });
            } },
        { "key", [](auto& controls) { controls.Key(' '); } },
    };
    for (const Case& c : cases) {
        // The 2000 is the page's delay. While its wave plays, no timer is started; with neither a
        // wave nor a delay (the captioned case) there is none either.
        CPictureDialog page(services, dir.Path("a.wav").string(), "page.bmp", &player, 2000);
        int sound = 0;
        // The script runs while the page is modal: it records the playing sound's id, then clicks
        // or presses a key. Either one must end the page with OK and stop that sound.
        services.dialogs.Script("BlankDialog", [&](ui::Dialog&, auto& controls) {
            sound = page.SoundId();
            EXPECT_TRUE(player.Player()->IsPlaying(sound));
            EXPECT_FALSE(page.IsTimerStarted());
            c.act(controls);
            return 0;
        });
        EXPECT_EQ(services.dialogs.RunModal(page), ui::kEndOk) << c.what;
        EXPECT_NE(sound, 0) << c.what;
        EXPECT_FALSE(player.Player()->IsPlaying(sound)) << c.what;
    }
}

TEST_F(PictureDialogTest, TheSoundsEndClosesItWithCancel)
{
    CPictureDialog page(services, dir.Path("a.wav").string(), "page.bmp", &player, 2000);
    services.dialogs.Script("BlankDialog", [&](ui::Dialog&, auto&) {
        // Pulling and pumping inside the modal loop lets the sound finish. Its end closes the page
        // with Cancel and clears the page's sound id to 0.
        services.audio.Pull(audio::Mixer::kRate);
        services.Pump();
        return 0;
    });
    services.dialogs.RunModal(page);
    EXPECT_EQ(page.EndCode(), ui::kEndCancel);
    EXPECT_EQ(page.SoundId(), 0);
}

TEST_F(PictureDialogTest, AMissingPictureClosesAtOnceAndACaptionSitsAtThreeQuarters)
{
    // A picture that cannot be loaded ends the page with Cancel at once, before any timer is
    // started.
    CPictureDialog missing(services, "", "nothing.bmp", &player, 2000);
    EXPECT_EQ(services.dialogs.RunModal(missing), ui::kEndCancel);
    EXPECT_FALSE(missing.IsTimerStarted());

    CPictureDialog captioned(services, "", "page.bmp", &player, 0);
    captioned.SetCaption("Victory");
    services.dialogs.Script("BlankDialog", [&](ui::Dialog&, auto& controls) {
        EXPECT_FALSE(captioned.IsTimerStarted()) << "no wave and no delay: no timer";
        const gfx::Surface& shown = controls.Picture(CPictureDialog::kArea);
        const Rect screen = services.dialogs.screen;
        // White box around (width / 2, 3/4 height), black elsewhere.
        int white = 0;
        // Counts white pixels along the row two pixels above three quarters of the screen height;
        // the mask drops the top byte so only the colour is compared.
        for (int x = 0; x < screen.Width(); ++x)
            white += (shown.GetPixel(x, screen.Height() * 3 / 4 - 2) & 0xFFFFFF) == 0xFFFFFF;
        EXPECT_GT(white, 20);
        // A point at a quarter of the height, on the centre column, lies outside the caption and
        // must stay black.
        EXPECT_EQ(shown.GetPixel(screen.Width() / 2, screen.Height() / 4) & 0xFFFFFF, 0u);
        controls.Key(' ');
        return 0;
    });
    EXPECT_EQ(services.dialogs.RunModal(captioned), ui::kEndOk);
}

} // namespace
