// The order-of-battle reader on any input: every line through the grammar in
// each mode, then the input as a nation's battalion and company files loaded
// and listed as formations; a loaded force saves in a campaign file and reads
// back to the same text. The input as a platoon file: the cached table and
// the plain scan give the same answers.
#include <string>

#include "launcher/campaign/CampaignFile.h"
#include "launcher/campaign/CampaignFiles.h"
#include "launcher/campaign/OrderOfBattle.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TempDir folder;
    static LauncherRandom random;
    const std::string_view text = FuzzText(data, size);
    CampaignContext context(folder.Path(), random);
    context.cacheFiles = false;
    random.SeedWith(static_cast<std::uint32_t>(size));
    const LevelNumberBase base;

    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = PrepareOobLine(text.substr(start, end - start));
        for (const OobLineMode mode : { OobLineMode::kSubunit, OobLineMode::kRoot, OobLineMode::kListing }) {
            OobLineOptions options;
            options.mode = mode;
            options.variedId = "C1002001";
            ParseOobLine(context, base, line, options);
        }
        start = end + 1;
    }

    folder.Write("Battalion10.OOB", text);
    folder.Write("Company10.OOB", text);
    folder.Write("Campaign10.OOB", text);
    // Every unit the loader makes can be saved and read back.
    if (std::unique_ptr<UnitRecord> force = LoadFormationFromOob(context, base, 430201, 10, "B1012001")) {
        CampaignRecord& record = context.g_campaign;
        record = CampaignRecord();
        record.m_name = "fuzz";
        record.m_formationId = "B1012001";
        record.m_force = std::move(force);
        std::string refusal;
        const std::string written = MakeCampaignText(record, 1, refusal);
        if (!refusal.empty())
            __builtin_trap();
        folder.Write("fuzz.ccd", written);
        CampaignRecord again;
        if (!ReadCampaign(context, again, "fuzz.ccd").empty() || MakeCampaignText(again, 1, refusal) != written)
            __builtin_trap();
    }

    // The platoon cache and the scan: every type the table holds is found by
    // the scan with the same id, and the first line words' types alike.
    folder.Write("platoon10.obx", text);
    const std::filesystem::path platoons = folder.Path("platoon10.obx");
    CampaignFileCache cache;
    if (const std::shared_ptr<const PlatoonFileTable> table = cache.Platoons(platoons)) {
        int checked = 0;
        for (const auto& [number, values] : table->byType) {
            if (++checked > 32)
                break;
            const std::optional<PlatoonLineValues> scanned = ScanPlatoonFile(platoons, number);
            if (!scanned || scanned->id != values.id)
                __builtin_trap();
        }
        for (const std::uint32_t number : { 0u, 1u, 10200u, 4294967295u })
            if (ScanPlatoonFile(platoons, number).has_value() != table->byType.contains(number))
                __builtin_trap();
    }

    UnitRecord company;
    company.m_id = "C1002001";
    LoadFormationChildren(context, base, company, 430201);
    ListCampaignFormations(context, base, 10, 5, 430201, 2);
    return 0;
}
