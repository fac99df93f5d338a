// A linked campaign's ready-made battle on any input: copied with a force's
// strengths and morale (a copy of the copy is the copy again) and its
// briefing read. Copied with a force that leaves every unit its line, the
// battle reads as its original did: both read, or both are refused with the
// same error.
#include <filesystem>
#include <sstream>

#include "launcher/campaign/setup/LinkedBattleSetup.h"
#include "model/GameHexMarks.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// A force of the given units (number, strength), each of morale 7.
std::unique_ptr<UnitRecord> ForceOf(std::initializer_list<std::pair<std::int32_t, std::int32_t>> units)
{
    auto root = std::make_unique<UnitRecord>();
    root->m_number = 100;
    root->m_strength = 5;
    for (const auto& [number, strength] : units) {
        auto unit = std::make_unique<UnitRecord>();
        unit->m_number = number;
        unit->m_strength = strength;
        unit->m_morale = 7;
        AttachChildUnit(std::move(unit), *root);
    }
    return root;
}

// The reader's verdict on a file of the working folder.
std::string ReadError(const char* name)
{
    CGameHexMarks game;
    std::istringstream in(ReadFileText(name));
    return game.ReadBattleFile(in, false) ? std::string() : "refused: " + game.m_battleReadError.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static LauncherRandom random;
    static const std::unique_ptr<UnitRecord> force = ForceOf({ { 101, 0 }, { 102, 1 }, { 103, 2 } });
    // The units of the battle fixtures' organisation, none without strength.
    static const std::unique_ptr<UnitRecord> whole
        = ForceOf({ { 103, 2 }, { 104, 3 }, { 105, 1 }, { 106, 4 }, { 107, 5 }, { 202, 6 } });
    EnterFuzzFolder();
    CampaignContext context(std::filesystem::current_path(), random);
    WriteFuzzFile("fuzz.cpn", FuzzText(data, size));
    if (CopyLinkedBattleFile(context, "fuzz.cpn", "copy.cpn", force.get()).empty()) {
        const std::string copy = ReadFileText("copy.cpn");
        if (!CopyLinkedBattleFile(context, "copy.cpn", "again.cpn", force.get()).empty()
            || ReadFileText("again.cpn") != copy)
            __builtin_trap();
    }
    if (CopyLinkedBattleFile(context, "fuzz.cpn", "whole.cpn", whole.get()).empty()
        && ReadError("fuzz.cpn") != ReadError("whole.cpn"))
        __builtin_trap();
    ReadLinkedBriefing(context, "fuzz.cpn");
    return 0;
}
