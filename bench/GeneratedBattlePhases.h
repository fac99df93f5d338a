#pragma once
// Battles as players make them: the launcher's generator writes one in a
// copy of the demo data, then the computer plays both sides of its first
// five turns from a fixed seed. Each phase is kept as it stood at the phase
// change into it (the battle written, with the process's shared random
// state and the planning's counter of weighted attacks beside it), with the
// CPU time the phase took, so a benchmark can play any one of them again
// exactly as the whole play did.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ai/ComputerTurn.h"
#include "ai/Game.h"
#include "bench/BenchTempPath.h"
#include "launcher/generator/BattleGenerator.h"
#include "model/Clock.h"
#include "model/Random.h"
#include "tests/ScopedCurrentDir.h"
#include "tests/TempDir.h"
#include "tests/ai/TurnDriver.h"

namespace generated_phases {

inline std::int64_t FixedClock() { return 1'700'000'000; }

constexpr int kLastTurn = 5;
constexpr int kDesert = 3; // map description lines
constexpr int kNorthWestEurope = 1;

// One battle: how the launcher is set when it generates it, and how the
// scenario is opened.
struct BattleSpec {
    int description = kDesert;
    std::int32_t aiLevel = 1;
    bool fog = false;
    bool formation = false; // the player's formation given
    std::int16_t mission = 3;
    std::int64_t seed = 1;
    std::int32_t attacker = 0;
};

inline std::string Describe(const BattleSpec& spec)
{
    return std::string(spec.description == kDesert ? "desert" : "NWE") + " ai" + std::to_string(spec.aiLevel)
        + (spec.fog ? " fog" : " open") + (spec.formation ? " formation" : " no-formation") + " mission "
        + std::to_string(spec.mission) + " seed " + std::to_string(spec.seed) + " attacker "
        + std::to_string(spec.attacker);
}

// A phase as it stood at the change into it.
struct SavedPhase {
    int turn = 0;
    int side = 0;
    int phase = 0;
    std::string battle;
    std::uint32_t random = 0;
    int planCounter = 0;
    double seconds = 0; // CPU time of the phase in the whole play
};

// FNV-1a of the battle as written: the same choices give the same digest.
inline std::uint32_t Digest(const CGame& game)
{
    std::ostringstream out;
    game.WriteBattle(out);
    std::uint32_t hash = 2166136261u;
    for (const char c : out.str())
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

inline double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Ends each phase as the frame does and keeps the battle at each phase
// change, until the sixth turn begins.
class CPlayHost : public CComputerTurnHost {
public:
    explicit CPlayHost(CGame& game)
        : m_game(game)
        , m_driver(game)
    {
    }
    bool ShowReport(const String&, const char*, int, int) override { return true; }
    void PlaySound(const char*) override { }
    bool EndPhase() override
    {
        m_phases.back().seconds = CpuSeconds() - m_start;
        m_digests.push_back(Digest(m_game));
        if (!m_driver.NextPhase())
            return false;
        if (m_game.GetCurrentTurn() > kLastTurn) {
            m_computer->RequestStop();
            return true;
        }
        std::ostringstream out;
        m_game.WriteBattle(out);
        m_phases.push_back({ m_game.GetCurrentTurn(), m_game.m_map.GetSide(), m_game.m_map.GetPhase(), out.str(),
            GlobalRandomGenerator().State(), m_game.m_planCounter, 0 });
        m_start = CpuSeconds();
        m_driver.BeginPhase();
        return true;
    }

    CComputerTurn* m_computer = nullptr;
    std::vector<SavedPhase> m_phases;
    std::vector<std::uint32_t> m_digests; // each phase's end
    double m_start = 0;

private:
    CGame& m_game;
    CTurnDriver m_driver;
};

// The generated battle in its folder and its phases of the first five turns
// (the first one's battle is the scenario itself: the benchmark opens it).
class GeneratedBattle {
public:
    explicit GeneratedBattle(const BattleSpec& spec)
        : m_spec(spec)
    {
        CopyDataFiles(VL_BENCH_DATA_DIR, m_folder.Path());
        if (!Generate()) {
            m_error = "the battle was not generated: " + Describe(spec);
            return;
        }
        ScopedCurrentDir inFolder(m_folder.Path());
        SetTimeSource(&FixedClock);
        SetRandomSeed(static_cast<std::uint32_t>(spec.seed));
        auto game = std::make_unique<CGame>();
        CPlayHost host(*game);
        host.m_phases.push_back({ 1, 0, 0, {}, 0, 0, 0 });
        host.m_start = CpuSeconds();
        if (OpenComputerScenario(*game, "Generated.scn", spec.fog ? 1 : 0)) {
            host.m_phases.front().side = game->m_map.GetSide();
            host.m_phases.front().phase = game->m_map.GetPhase();
            CComputerTurn computer(*game, host);
            host.m_computer = &computer;
            computer.RunComputerTurn();
            m_phases = std::move(host.m_phases);
            m_digests = std::move(host.m_digests);
            if (m_digests.size() < m_phases.size())
                m_phases.resize(m_digests.size());
        } else {
            m_error = "the scenario does not open: " + game->m_battleReadError.str();
        }
        SetTimeSource(nullptr);
        if (m_phases.size() < 2 && m_error.empty())
            m_error = "the battle ended in its first phase";
    }

    const std::filesystem::path& Folder() const { return m_folder.Path(); }
    const BattleSpec& Spec() const { return m_spec; }
    const std::string& Error() const { return m_error; }
    const std::vector<SavedPhase>& Phases() const { return m_phases; }
    const std::vector<std::uint32_t>& Digests() const { return m_digests; }

    // The first phase of the turn and side; 0 (the first phase) when the
    // play did not reach it.
    std::size_t PhaseOf(int turn, int side) const
    {
        for (std::size_t i = 0; i < m_phases.size(); ++i)
            if (m_phases[i].turn == turn && m_phases[i].side == side)
                return i;
        return 0;
    }

private:
    // As the launcher generates the campaign's next battle, both forces
    // picked.
    bool Generate()
    {
        LauncherRandom random;
        const std::int64_t seconds = m_spec.seed;
        random.SetTimeSource([seconds] { return seconds; });
        CampaignContext campaign(m_folder.Path(), random);
        campaign.g_campaign.m_nation = 10;
        campaign.g_campaign.m_enemyNation = 1;
        campaign.g_campaign.m_generatorValue = m_spec.aiLevel;
        campaign.g_campaign.m_formationId = m_spec.formation ? "C1012001" : "";
        BattleGeneratorContext context(campaign);
        random.SeedRandom();
        context.map.ReadMapDescription(m_spec.description);
        BattleGenerator generator(context, 10, 1, nullptr, nullptr, 430301, m_spec.attacker, 5, m_spec.mission, "");
        generator.ClearOptions();
        context.conditionLetters = { 'G', 'D', 'N', 'N' };
        context.visibilityRadius = 20;
        generator.ChooseForces();
        return generator.WriteScenario("Generated", ".scn");
    }

    BattleSpec m_spec;
    TempDir m_folder { "vl-bench-generated-" };
    std::string m_error;
    std::vector<SavedPhase> m_phases;
    std::vector<std::uint32_t> m_digests;
};

// Ends the timing at the end of the phase.
class CStopHost : public CComputerTurnHost {
public:
    bool ShowReport(const String&, const char*, int, int) override { return true; }
    void PlaySound(const char*) override { }
    bool EndPhase() override
    {
        m_ended = true;
        m_computer->RequestStop();
        return true;
    }
    CComputerTurn* m_computer = nullptr;
    bool m_ended = false;
};

// Times one phase of the battle: the first one from the scenario's opening
// (the frame's new battle: the read, the turn-start report and the first
// planning), any other from its phase start; each run from the battle read
// afresh outside the timing. The counters give the phase and the digest of
// the battle at its end, which must match the whole play's.
inline void RunGeneratedPhase(benchmark::State& state, const GeneratedBattle& battle, std::size_t index)
{
    if (!battle.Error().empty()) {
        state.SkipWithError(battle.Error().c_str());
        return;
    }
    const SavedPhase& saved = battle.Phases()[index];
    ScopedCurrentDir inFolder(battle.Folder());
    SetTimeSource(&FixedClock);
    std::uint32_t digest = 0;
    int actions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<CGame>();
        auto host = std::make_unique<CStopHost>();
        auto computer = std::make_unique<CComputerTurn>(*game, *host);
        host->m_computer = computer.get();
        auto driver = std::make_unique<CTurnDriver>(*game);
        if (index == 0) {
            SetRandomSeed(static_cast<std::uint32_t>(battle.Spec().seed));
            state.ResumeTiming();
            if (!OpenComputerScenario(*game, "Generated.scn", battle.Spec().fog ? 1 : 0)) {
                state.SkipWithError("the scenario does not open");
                break;
            }
        } else {
            game->ResetBattleState();
            std::istringstream in(saved.battle);
            if (!game->ReadBattle(in, true)) {
                state.SkipWithError(game->m_battleReadError.c_str());
                break;
            }
            GlobalRandomGenerator().SetState(saved.random);
            game->m_planCounter = saved.planCounter;
            state.ResumeTiming();
            driver->BeginPhase();
        }
        computer->RunComputerTurn();

        state.PauseTiming();
        if (!host->m_ended) {
            state.SkipWithError("the phase did not end");
            break;
        }
        digest = Digest(*game);
        actions = computer->m_actions;
        driver.reset();
        computer.reset();
        host.reset();
        game.reset();
        state.ResumeTiming();
    }
    SetTimeSource(nullptr);
    state.SetLabel(Describe(battle.Spec()) + ", turn " + std::to_string(saved.turn) + " side "
        + std::to_string(saved.side) + " phase " + std::to_string(saved.phase));
    state.counters["actions"] = actions;
    state.counters["play_s"] = saved.seconds;
    state.counters["digest"] = digest;
    state.counters["same"] = digest == battle.Digests()[index] ? 1 : 0;
}

} // namespace generated_phases
