// vlsound writes the programs' sounds the same on every run: the launcher's
// tune that starts and ends in silence (so that replaying it loops without a
// click) and a short button click, and the wave of each recipe of data/sounds
// with the "sounds.dat" that counts them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/WaveReader.h"
#include "tests/TempDir.h"

namespace {

// Reads the whole file as bytes, so comparing two runs covers headers as well as samples.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// Builds the command "tool" "folder", adding "recipes" when given. The quotes let paths contain
// spaces, and stderr is discarded so expected failures stay quiet. The result is std::system's
// status, which is zero only when the tool exits with 0.
int RunSound(const std::filesystem::path& folder, const std::filesystem::path& recipes = {})
{
    std::string command = "\"";
    command += VL_SOUND_TOOL;
    command += "\" \"";
    command += folder.string();
    command += "\"";
    if (!recipes.empty()) {
        command += " \"";
        command += recipes.string();
        command += "\"";
    }
    command += " 2>/dev/null";
    return std::system(command.c_str());
}

// Two runs into separate empty folders must write byte-identical files; with no recipe folder,
// only the launcher tune and the click are checked.
TEST(SoundToolTest, WritesTheSameLoopAndClickEveryRun)
{
    TempDir first, second;
    ASSERT_EQ(RunSound(first.Path()), 0);
    ASSERT_EQ(RunSound(second.Path()), 0);
    for (const char* name : { "xbackg1.wav", "FlipButton.wav" }) {
        EXPECT_EQ(ReadAll(first.Path(name)), ReadAll(second.Path(name))) << name;
        const auto sound = platform::audio::ReadWaveFile(first.Path(name));
        ASSERT_TRUE(sound) << name;
        EXPECT_EQ(sound->channels, 1);
        int loud = 0;
        for (std::size_t i = 0; i < sound->Frames(); ++i)
            loud += std::abs(sound->Sample(i, 0)) > 4000;
        EXPECT_GT(loud, 100) << name;
    }
    const auto music = platform::audio::ReadWaveFile(first.Path("xbackg1.wav"));
    ASSERT_TRUE(music);
    // The rate is divided by four before multiplying, so at 22,050 Hz the tune must be 5,512 × 32
    // = 176,384 frames long.
    EXPECT_EQ(music->Frames(), std::size_t(music->rate / 4) * 32) << "32 beats of a quarter second";
    // Silent at both ends: the replay joins without a click.
    EXPECT_LE(std::abs(music->Sample(0, 0)), 256);
    // The last sample is allowed 512, twice the first sample's limit of 256.
    EXPECT_LE(std::abs(music->Sample(music->Frames() - 1, 0)), 512);
    const auto click = platform::audio::ReadWaveFile(first.Path("FlipButton.wav"));
    ASSERT_TRUE(click);
    // A click shorter than a fifth of a second has fewer than 4,410 frames at 22,050 Hz.
    EXPECT_LT(click->Frames(), std::size_t(click->rate) / 5);
}

// The whole set from data/sounds: the same bytes every run, 16-bit waves the
// reader opens, and a "sounds.dat" whose every count names files made.
TEST(SoundToolTest, TheRecipesMakeTheSameSoundsAndTheirTable)
{
    TempDir first, second;
    ASSERT_EQ(RunSound(first.Path(), VL_SOUND_RECIPES), 0);
    ASSERT_EQ(RunSound(second.Path(), VL_SOUND_RECIPES), 0);
    int recipes = 0;
    // Every file in the recipe folder, whatever its extension, must produce a wave with the same
    // stem.
    for (const auto& entry : std::filesystem::directory_iterator(VL_SOUND_RECIPES)) {
        const std::string name = entry.path().stem().string() + ".wav";
        ++recipes;
        EXPECT_EQ(ReadAll(first.Path(name)), ReadAll(second.Path(name))) << name;
        const auto sound = platform::audio::ReadWaveFile(first.Path(name));
        ASSERT_TRUE(sound) << name;
        EXPECT_EQ(sound->bits, 16) << name;
        EXPECT_GT(sound->Frames(), 0u) << name;
    }
    EXPECT_GT(recipes, 50);
    EXPECT_EQ(ReadAll(first.Path("sounds.dat")), ReadAll(second.Path("sounds.dat")));

    std::ifstream in(first.Path("sounds.dat"));
    std::vector<int> counts;
    for (int value; in >> value;)
        counts.push_back(value);
    // The table holds 175 counts. Indices 0 to 25 give each class's weapon and explosion variants
    // (one count for both), 26 to 51 its movement, 52 to 58 the single families, and 59 to 174
    // four counts for each of 29 nations (59 + 4 × 29 = 175).
    ASSERT_EQ(counts.size(), 175u);
    const auto exists = [&](const std::string& name) { return std::filesystem::exists(first.Path(name)); };
    int files = 0;
    // A family's names 0 to count − 1 must exist and name count must not, so each count is exact:
    // a count of 2 needs variants 0 and 1 and forbids 2.
    const auto family = [&](int count, const std::function<std::string(int)>& name) {
        for (int v = 0; v < count; ++v) {
            EXPECT_TRUE(exists(name(v))) << name(v);
            ++files;
        }
        EXPECT_FALSE(exists(name(count))) << name(count) << " made but not counted";
    };
    // Single-number patterns ignore the second argument, which is passed as 0.
    const auto text = [](const char* pattern, int a, int b) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, pattern, a, b);
        return std::string(buffer);
    };
    for (int c = 0; c < 26; ++c) {
        // Class c's weapon and explosion variants share the count at index c; the movement count
        // sits 26 further on.
        family(counts[std::size_t(c)], [&](int v) { return text("%dweapon%d.wav", c, v); });
        family(counts[std::size_t(c)], [&](int v) { return text("%dexplosion%d.wav", c, v); });
        family(counts[std::size_t(26 + c)], [&](int v) { return text("%dmovement%d.wav", c, v); });
    }
    family(counts[52], [&](int v) { return text("assault%d.wav", v, 0); });
    family(counts[53], [&](int v) { return text("load%d.wav", v, 0); });
    family(counts[55], [&](int v) { return text("abackg%d.wav", v, 0); });
    family(counts[57], [&](int v) { return text("backg%d.wav", v, 0); });
    family(counts[58], [&](int v) { return text("nbackg%d.wav", v, 0); });
    for (int n = 0; n < 29; ++n) {
        // Nation n's four counts start at 59 + 4n; nation 28 uses 171 to 174.
        const std::size_t at = std::size_t(59 + 4 * n);
        family(counts[at], [&](int v) { return text("Defeat%d_%d.wav", n, v); });
        family(counts[at + 1], [&](int v) { return text("Draw%d_%d.wav", n, v); });
        family(counts[at + 2], [&](int v) { return text("Victory%d_%d.wav", n, v); });
        family(counts[at + 3], [&](int v) { return text("MVictory%d_%d.wav", n, v); });
    }
    EXPECT_GT(files, 40);
    // Side 1's music is counted from 0; the launcher's menu tune is its "xbackg1".
    EXPECT_GE(counts[56], 1);
    EXPECT_TRUE(exists("xbackg0.wav"));
    // The music loops stream: 30 to 60 seconds of 22,050 Hz mono.
    for (const char* name : { "abackg0.wav", "xbackg0.wav", "nbackg0.wav", "backg0.wav" }) {
        const auto music = platform::audio::ReadWaveFile(first.Path(name));
        ASSERT_TRUE(music) << name;
        EXPECT_EQ(music->rate, 22050);
        EXPECT_EQ(music->channels, 1);
        EXPECT_GE(music->Frames(), std::size_t(30 * 22050)) << name;
        EXPECT_LE(music->Frames(), std::size_t(60 * 22050)) << name;
    }
    for (const char* name : { "airplane.wav", "bomb.wav", "mine.wav", "starshell.wav", "Banzai01.wav" })
        EXPECT_TRUE(exists(name)) << name;
}

TEST(SoundToolTest, RefusesBrokenRecipes)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
    };
    // Each case writes its recipes into a fresh folder, one line each, and the tool must exit
    // nonzero. Load0 and load2 without load1 leave a gap, class 26 lies past 0 to 25, and nation
    // 29 lies past 0 to 28.
    const Case cases[] = {
        { "a gap in the variants", { { "load0.txt", "length 10" }, { "load2.txt", "length 10" } } },
        { "a weapon without its explosion", { { "3weapon0.txt", "length 10" } } },
        { "a class out of range", { { "26movement0.txt", "length 10" } } },
        { "a nation out of range", { { "Draw29_0.txt", "length 10" } } },
        { "an unknown note", { { "x.txt", "notes : H4" } } },
        { "an unknown word", { { "x.txt", "loud 3" } } },
        { "a rate out of range", { { "x.txt", "rate 4000" } } },
        { "a length that is no number", { { "x.txt", "length long" } } },
        { "a value that is no pair", { { "x.txt", "tone level 3" } } },
    };
    for (const Case& c : cases) {
        TempDir recipes, out;
        for (const auto& [name, text] : c.files)
            std::ofstream(recipes.Path(name)) << text << "\n";
        EXPECT_NE(RunSound(out.Path(), recipes.Path()), 0) << c.what;
    }
    TempDir out;
    // A recipe folder that does not exist must also be refused.
    EXPECT_NE(RunSound(out.Path(), out.Path("missing")), 0) << "no recipe folder";
}

TEST(SoundToolTest, RefusesAFolderItCannotWrite)
{
    TempDir dir;
    std::ofstream(dir.Path("file")) << "x";
    // The output folder would lie below a plain file, so it cannot be created and the tool must
    // fail.
    EXPECT_NE(RunSound(dir.Path("file") / "sub"), 0);
}

} // namespace
