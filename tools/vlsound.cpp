// vlsound: writes the programs' sounds into a folder.
//
//   vlsound <output folder> [recipe folder]
//
// Always: "xbackg1.wav", the launcher's menu music (an eight-second tune that
// starts and ends in silence, so that it loops without a click), and
// "FlipButton.wav", the click of a button, both 8-bit.
//
// With a recipe folder: one 16-bit mono wave per recipe ("<name>.txt" makes
// "<name>.wav") and "sounds.dat", whose counts are the variants made. A recipe
// is a few lines of text:
//
//   # a comment line
//   rate 22050          samples a second (8000 to 48000)
//   length 800          milliseconds
//   seed 7              the sound's own noise generator
//   noise  level=20000 attack=2 decay=300 lowpass=2500 highpass=0 at=0
//   tone   level=8000 freq=120 to=40 attack=1 decay=200 shape=sine at=0
//   crackle level=9000 rate=30 decay=600 lowpass=4000 at=100
//   notes  shape=triangle level=6000 beat=250 repeat=4 : C4 E4 G4 - C5/2
//
// Each layer is added to the sound: "noise" is seeded white noise through
// one-pole filters; "tone" an oscillator (sine, triangle, square, saw) that
// slides from freq to `to` Hz; "crackle" random clicks, `rate` a second;
// "notes" a tune, one note a beat ("-" a rest, "/2" two beats), played
// `repeat` times. Envelopes rise linearly over `attack` ms and fall linearly
// to silence over `decay` ms (notes: over their own length). Everything is
// integer arithmetic: two runs write identical files on any machine.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kLauncherRate = 22050;

void PutTag(std::vector<std::uint8_t>& b, const char* t)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(std::uint8_t(t[i]));
}
void Put(std::vector<std::uint8_t>& b, std::uint32_t v, int n)
{
    for (int i = 0; i < n; ++i)
        b.push_back(std::uint8_t(v >> (8 * i)));
}

// A PCM wave file: 8-bit (unsigned) or 16-bit mono.
std::vector<std::uint8_t> WaveFile(const std::vector<std::int16_t>& samples, int rate, int bits)
{
    const std::uint32_t bytes = std::uint32_t(samples.size()) * std::uint32_t(bits / 8);
    std::vector<std::uint8_t> b;
    PutTag(b, "RIFF");
    Put(b, 36 + bytes + (bytes & 1), 4);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put(b, 16, 4);
    Put(b, 1, 2);
    Put(b, 1, 2);
    Put(b, std::uint32_t(rate), 4);
    Put(b, std::uint32_t(rate * bits / 8), 4);
    Put(b, std::uint32_t(bits / 8), 2);
    Put(b, std::uint32_t(bits), 2);
    PutTag(b, "data");
    Put(b, bytes, 4);
    for (std::int16_t s : samples) {
        if (bits == 8)
            b.push_back(std::uint8_t(128 + s / 256));
        else
            Put(b, std::uint16_t(s), 2);
    }
    if (bytes & 1)
        b.push_back(128);
    return b;
}

std::vector<std::int16_t> Clamp(const std::vector<std::int32_t>& mix)
{
    std::vector<std::int16_t> out;
    out.reserve(mix.size());
    for (std::int32_t v : mix)
        out.push_back(std::int16_t(std::clamp(v, -32768, 32767)));
    return out;
}

// ---- the launcher's two sounds ----

// A triangle wave of `hundredthsHz` / 100 Hz, `frames` long, at `level`
// (0..32767), fading in over 2 ms and out linearly to its end, added to `out`
// from `at`.
void AddNote(std::vector<std::int32_t>& out, std::size_t at, int hundredthsHz, int frames, int level)
{
    std::uint64_t phase = 0;
    const std::uint64_t step = (std::uint64_t(hundredthsHz) << 32) / (std::uint64_t(kLauncherRate) * 100);
    const int attack = kLauncherRate / 500;
    for (int i = 0; i < frames && at + std::size_t(i) < out.size(); ++i) {
        const std::uint32_t p = std::uint32_t(phase >> 16) & 0xFFFF; // one period in 65536
        const int triangle = p < 32768 ? int(p) * 2 - 32768 : 98303 - int(p) * 2; // -32768..32767
        const int envelope = i < attack ? level * i / attack : level * (frames - i) / frames;
        out[at + std::size_t(i)] += std::int32_t(std::int64_t(triangle) * envelope / 32768);
        phase += step;
    }
}

std::vector<std::int16_t> MenuMusic()
{
    // Hundredths of hertz: a pentatonic scale in two octaves.
    static constexpr int kScale[] = { 26163, 29366, 32963, 39200, 44000, 52325, 58733, 65926 };
    static constexpr int kTune[32]
        = { 0, 2, 4, 5, 4, 2, 3, 1, 0, 2, 4, 7, 6, 4, 3, 2, 1, 3, 5, 6, 5, 3, 2, 0, 1, 2, 4, 3, 2, 1, 0, 0 };
    static constexpr int kBass[8] = { 13081, 9800, 11000, 9800, 13081, 14683, 9800, 13081 };
    const int beat = kLauncherRate / 4;
    std::vector<std::int32_t> mix(std::size_t(beat) * 32, 0);
    for (int i = 0; i < 32; ++i)
        AddNote(mix, std::size_t(i * beat), kScale[kTune[i]], beat, 9000);
    for (int i = 0; i < 8; ++i)
        AddNote(mix, std::size_t(i * 4 * beat), kBass[i], 4 * beat, 7000);
    return Clamp(mix);
}

std::vector<std::int16_t> ButtonClick()
{
    std::vector<std::int32_t> mix(std::size_t(kLauncherRate * 6 / 100), 0);
    AddNote(mix, 0, 120000, int(mix.size()), 14000);
    AddNote(mix, 0, 60000, int(mix.size()), 9000);
    return Clamp(mix);
}

// ---- recipes ----

// The sound's own generator (xorshift32): never the rules' sequence.
class Noise {
public:
    explicit Noise(std::uint32_t seed)
        : m_state(seed ? seed : 0x9E3779B9u)
    {
    }
    std::uint32_t Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // -32768..32767
    int Sample() { return int(Next() >> 16) - 32768; }

private:
    std::uint32_t m_state;
};

// One period in 65536 steps to -32768..32767.
int Shape(const std::string& shape, std::uint32_t p)
{
    p &= 0xFFFF;
    if (shape == "square")
        return p < 32768 ? 32767 : -32768;
    if (shape == "saw")
        return int(p) - 32768;
    if (shape == "triangle")
        return p < 32768 ? int(p) * 2 - 32768 : 98303 - int(p) * 2;
    // Sine by two parabolas: 4x(1 - x) on each half period.
    const int half = int(p & 0x7FFF); // 0..32767
    const std::int64_t x = half;
    const int value = int(x * (32768 - x) / 8192); // peak 32768
    return p < 32768 ? std::min(value, 32767) : -value;
}

// Linear rise over `attack`, linear fall to silence over `decay` frames.
int Envelope(int i, int attack, int decay, int level)
{
    if (i < attack)
        return int(std::int64_t(level) * i / attack);
    const int t = i - attack;
    if (t >= decay)
        return 0;
    return int(std::int64_t(level) * (decay - t) / decay);
}

// One-pole filters in 16.16 fixed point: the coefficient of `hz` at `rate`
// (2 pi hz / rate, at most 1).
std::int32_t Coefficient(int hz, int rate)
{
    return std::int32_t(std::min<std::int64_t>(65536, std::int64_t(hz) * 411775 / rate));
}

struct Layer {
    std::string kind;
    std::map<std::string, std::string> values;
    std::vector<std::string> notes;

    int Int(const std::string& key, int fallback) const
    {
        const auto it = values.find(key);
        if (it == values.end())
            return fallback;
        try {
            return std::stoi(it->second);
        } catch (...) {
            return fallback;
        }
    }
    std::string Text(const std::string& key, const std::string& fallback) const
    {
        const auto it = values.find(key);
        return it == values.end() ? fallback : it->second;
    }
};

struct Recipe {
    int rate = 22050;
    int lengthMs = 1000;
    std::uint32_t seed = 1;
    std::vector<Layer> layers;
};

std::optional<Recipe> ReadRecipe(const std::filesystem::path& path, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot read";
        return std::nullopt;
    }
    Recipe recipe;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // A line whose first word starts with '#' is a comment ("F#4" is a note).
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word.front() == '#')
            continue;
        const auto bad = [&](const std::string& what) {
            error = "line " + std::to_string(number) + ": " + what;
            return std::nullopt;
        };
        if (word == "rate" || word == "length" || word == "seed") {
            long long value = 0;
            if (!(words >> value) || value < 1 || value > 600000)
                return bad("a number from 1 to 600000 after " + word);
            if (word == "rate")
                recipe.rate = int(value);
            else if (word == "length")
                recipe.lengthMs = int(value);
            else
                recipe.seed = std::uint32_t(value);
            continue;
        }
        if (word != "noise" && word != "tone" && word != "crackle" && word != "notes")
            return bad("unknown word " + word);
        Layer layer;
        layer.kind = word;
        bool inNotes = false;
        while (words >> word) {
            if (inNotes) {
                layer.notes.push_back(word);
            } else if (word == ":") {
                inNotes = true;
            } else if (const auto eq = word.find('='); eq != std::string::npos) {
                layer.values[word.substr(0, eq)] = word.substr(eq + 1);
            } else {
                return bad("expected key=value, not " + word);
            }
        }
        recipe.layers.push_back(std::move(layer));
    }
    if (recipe.rate < 8000 || recipe.rate > 48000)
        return (error = "rate out of 8000..48000", std::nullopt);
    return recipe;
}

// Hundredths of hertz of a note name ("A4" = 440 Hz, "C#3", "Bb2").
std::optional<int> NoteHundredths(const std::string& name)
{
    static constexpr int kSemitone[7] = { 9, 11, 0, 2, 4, 5, 7 }; // A B C D E F G
    // C4 .. B4 in hundredths of hertz, equal temperament.
    static constexpr int kOctave4[12]
        = { 26163, 27718, 29366, 31113, 32963, 34923, 36999, 39200, 41530, 44000, 46616, 49388 };
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        return std::nullopt;
    int semitone = kSemitone[name[0] - 'A'];
    std::size_t at = 1;
    if (name[at] == '#')
        ++semitone, ++at;
    else if (name[at] == 'b')
        --semitone, ++at;
    if (at >= name.size() || name[at] < '0' || name[at] > '8')
        return std::nullopt;
    int octave = name[at] - '0';
    if (semitone < 0)
        semitone += 12, --octave;
    if (semitone > 11)
        semitone -= 12, ++octave;
    int hz = kOctave4[semitone];
    for (; octave > 4; --octave)
        hz *= 2;
    for (; octave < 4; ++octave)
        hz /= 2;
    return hz;
}

bool Render(const Recipe& recipe, std::vector<std::int16_t>& out, std::string& error)
{
    const int rate = recipe.rate;
    const auto frames = [&](int ms) { return int(std::int64_t(ms) * rate / 1000); };
    std::vector<std::int32_t> mix(std::size_t(frames(recipe.lengthMs)), 0);
    Noise noise(recipe.seed);
    for (const Layer& layer : recipe.layers) {
        const int start = frames(layer.Int("at", 0));
        const int level = std::clamp(layer.Int("level", 10000), 0, 32767);
        const int attack = std::max(1, frames(layer.Int("attack", 2)));
        const int decay = std::max(1, frames(layer.Int("decay", recipe.lengthMs)));
        const std::int32_t low = Coefficient(layer.Int("lowpass", 0) > 0 ? layer.Int("lowpass", 0) : rate, rate);
        const std::int32_t high = Coefficient(std::max(0, layer.Int("highpass", 0)), rate);
        std::int64_t lowState = 0, highState = 0;
        // The layer's filters after its source.
        const auto filtered = [&](int x) {
            lowState += (std::int64_t(x) * 65536 - lowState) * low / 65536;
            const std::int64_t y = lowState / 65536;
            highState += (y * 65536 - highState) * high / 65536;
            return int(y - highState / 65536);
        };
        const auto add = [&](int i, std::int64_t value) {
            if (i >= 0 && std::size_t(i) < mix.size())
                mix[std::size_t(i)] += std::int32_t(value);
        };
        if (layer.kind == "noise") {
            for (int i = 0; start + i < int(mix.size()); ++i)
                add(start + i, std::int64_t(filtered(noise.Sample())) * Envelope(i, attack, decay, level) / 32768);
        } else if (layer.kind == "tone") {
            const std::string shape = layer.Text("shape", "sine");
            const std::int64_t from = std::int64_t(layer.Int("freq", 220)) * 100;
            const std::int64_t to = std::int64_t(layer.Int("to", layer.Int("freq", 220))) * 100;
            const int length = attack + decay;
            std::uint64_t phase = 0;
            for (int i = 0; i < length && start + i < int(mix.size()); ++i) {
                const std::int64_t hz = from + (to - from) * i / length;
                add(start + i,
                    std::int64_t(filtered(Shape(shape, std::uint32_t(phase >> 16)))) * Envelope(i, attack, decay, level)
                        / 32768);
                phase += (std::uint64_t(hz) << 32) / (std::uint64_t(rate) * 100);
            }
        } else if (layer.kind == "crackle") {
            const int perSecond = std::max(1, layer.Int("rate", 20));
            const int click = std::max(1, frames(4));
            for (int i = 0; start + i < int(mix.size()); ++i) {
                if (int(noise.Next() % std::uint32_t(rate)) >= perSecond)
                    continue;
                const int strength = Envelope(i, attack, decay, level);
                for (int k = 0; k < click; ++k)
                    add(start + i + k, std::int64_t(filtered(noise.Sample())) * strength / 32768 * (click - k) / click);
            }
        } else if (layer.kind == "notes") {
            const std::string shape = layer.Text("shape", "triangle");
            const int beat = std::max(1, frames(layer.Int("beat", 250)));
            const int repeat = std::max(1, layer.Int("repeat", 1));
            int at = start;
            for (int r = 0; r < repeat; ++r) {
                for (const std::string& token : layer.notes) {
                    std::string name = token;
                    int beats = 1;
                    if (const auto slash = token.find('/'); slash != std::string::npos) {
                        name = token.substr(0, slash);
                        beats = std::max(1, std::atoi(token.c_str() + slash + 1));
                    }
                    const int length = beat * beats;
                    if (name != "-") {
                        const auto hz = NoteHundredths(name);
                        if (!hz) {
                            error = "unknown note " + token;
                            return false;
                        }
                        const std::uint64_t step = (std::uint64_t(*hz) << 32) / (std::uint64_t(rate) * 100);
                        std::uint64_t phase = 0;
                        const int rise = std::min(frames(8), length / 2);
                        for (int i = 0; i < length; ++i) {
                            add(at + i,
                                std::int64_t(filtered(Shape(shape, std::uint32_t(phase >> 16))))
                                    * Envelope(i, std::max(1, rise), std::max(1, length - rise), level) / 32768);
                            phase += step;
                        }
                    }
                    at += length;
                }
            }
        }
    }
    // The last 5 ms fade out: sounds end in silence.
    const int tail = std::min<int>(frames(5), int(mix.size()));
    for (int i = 0; i < tail; ++i) {
        auto& v = mix[mix.size() - 1 - std::size_t(i)];
        v = std::int32_t(std::int64_t(v) * i / tail);
    }
    out = Clamp(mix);
    return true;
}

// The variant counts of "sounds.dat" from the names made, in its order; a
// gap in a family's variants is an error.
bool SoundCounts(const std::vector<std::string>& names, std::array<int, 175>& counts, std::string& error)
{
    counts.fill(0);
    counts[54] = 1; // read, not used
    // Each family: its name, the table entry of its number 0 (explosions
    // share the weapon entries, kept apart here from 1000 up), the entries'
    // stride and the last number. Without a number, one entry.
    struct Family {
        std::regex pattern;
        int base;
        int stride;
        int last;
    };
    const std::vector<Family> families {
        { std::regex(R"(^(\d+)weapon(\d+)$)"), 0, 1, 25 },
        { std::regex(R"(^(\d+)explosion(\d+)$)"), 1000, 1, 25 },
        { std::regex(R"(^(\d+)movement(\d+)$)"), 26, 1, 25 },
        { std::regex(R"(^assault(\d+)$)"), 52, 0, 0 },
        { std::regex(R"(^load(\d+)$)"), 53, 0, 0 },
        { std::regex(R"(^abackg(\d+)$)"), 55, 0, 0 },
        { std::regex(R"(^xbackg(\d+)$)"), 56, 0, 0 },
        { std::regex(R"(^backg(\d+)$)"), 57, 0, 0 },
        { std::regex(R"(^nbackg(\d+)$)"), 58, 0, 0 },
        { std::regex(R"(^Defeat(\d+)_(\d+)$)"), 59, 4, 28 },
        { std::regex(R"(^Draw(\d+)_(\d+)$)"), 60, 4, 28 },
        { std::regex(R"(^Victory(\d+)_(\d+)$)"), 61, 4, 28 },
        { std::regex(R"(^MVictory(\d+)_(\d+)$)"), 62, 4, 28 },
    };
    std::map<int, std::vector<int>> made; // entry -> variants made
    for (const std::string& name : names) {
        for (const Family& family : families) {
            std::smatch m;
            if (!std::regex_match(name, m, family.pattern))
                continue;
            const int number = m.size() > 2 ? std::stoi(m[1]) : 0;
            if (number > family.last) {
                error = name + ": class or nation out of range";
                return false;
            }
            made[family.base + family.stride * number].push_back(std::stoi(m[m.size() - 1]));
            break;
        }
    }
    for (auto& [at, variants] : made) {
        std::sort(variants.begin(), variants.end());
        for (std::size_t i = 0; i < variants.size(); ++i)
            if (variants[i] != int(i)) {
                error = "variants of one sound must run from 0 without a gap";
                return false;
            }
    }
    // A weapon class needs its shot and its impact alike.
    for (int c = 0; c < 26; ++c)
        if (made[c].size() != made[1000 + c].size()) {
            error = "weapon class " + std::to_string(c) + " needs as many explosions as weapons";
            return false;
        }
    for (const auto& [at, variants] : made)
        if (at < 175)
            counts[std::size_t(at)] = int(variants.size());
    return true;
}

bool Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

int MakeRecipes(const std::filesystem::path& recipes, const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(recipes, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".txt")
            files.push_back(entry.path());
    if (ec) {
        std::fprintf(stderr, "vlsound: cannot read the recipes in %s\n", recipes.c_str());
        return 1;
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> names;
    for (const auto& file : files) {
        std::string error;
        const auto recipe = ReadRecipe(file, error);
        std::vector<std::int16_t> samples;
        if (!recipe || !Render(*recipe, samples, error)) {
            std::fprintf(stderr, "vlsound: %s: %s\n", file.c_str(), error.c_str());
            return 1;
        }
        const std::string name = file.stem().string();
        if (!Write(folder / (name + ".wav"), WaveFile(samples, recipe->rate, 16))) {
            std::fprintf(stderr, "vlsound: cannot write into %s\n", folder.c_str());
            return 1;
        }
        names.push_back(name);
    }
    std::array<int, 175> counts {};
    std::string error;
    if (!SoundCounts(names, counts, error)) {
        std::fprintf(stderr, "vlsound: %s\n", error.c_str());
        return 1;
    }
    std::ofstream table(folder / "sounds.dat");
    // The rows of the table: weapon classes, movement classes, then one line
    // of single counts and one line a nation.
    for (int i = 0; i < 175; ++i) {
        table << counts[std::size_t(i)];
        const bool rowEnd = i == 25 || i == 51 || i == 58 || (i > 58 && (i - 58) % 4 == 0);
        table << (rowEnd ? '\n' : ' ');
    }
    if (!table) {
        std::fprintf(stderr, "vlsound: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: vlsound <output folder> [recipe folder]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!Write(folder / "xbackg1.wav", WaveFile(MenuMusic(), kLauncherRate, 8))
        || !Write(folder / "FlipButton.wav", WaveFile(ButtonClick(), kLauncherRate, 8))) {
        std::fprintf(stderr, "vlsound: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return argc == 3 ? MakeRecipes(argv[2], folder) : 0;
}
