/*
 * Prepares the next battle of a campaign by drawing its date, region, attacker, replacement
 * points, mission type, place and briefing from the campaign tables, saving the campaign record,
 * then having a BattleGenerator choose forces and write the scenario files. Run drives these steps
 * in a fixed order, because each later draw reads members that earlier ones set: m_date and
 * m_region come before the mission type, and m_placeName comes before the briefing.
 * PrepareNextCampaignBattle is the entry point. Linked campaigns take a separate path; for other
 * campaigns it first reselects and upgrades the force when none is selected, then runs the setup
 * and shows any failure through the context's message box.
 */
#include "launcher/campaign/setup/NextBattleSetup.h"

#include <algorithm>
#include <limits>

#include "launcher/campaign/BattleResult.h"
#include "launcher/campaign/CampaignFile.h"
#include "launcher/campaign/CampaignTables.h"
#include "launcher/campaign/ForceUpgrade.h"
#include "launcher/campaign/NationTables.h"
#include "launcher/campaign/Weather.h"
#include "launcher/campaign/setup/LinkedBattleSetup.h"

namespace {

// The scenario's own extension, used both when the battle is written and when a failed battle's
// files are removed.
constexpr std::string_view kBattleExtension = ".cpn";

} // namespace

// Returns the percentage applied to the replacement points read from the tables, so level 3 turns
// 50 points into 50 * 400 / 100 = 200. Levels outside 2..5, including 0 and 1, get 60.
std::int32_t ReplacementFactor(std::int32_t commandLevel)
{
    switch (commandLevel) {
    case 2:
        return 220;
    case 3:
        return 400;
    case 4:
        return 1000;
    case 5:
        return 3000;
    default:
        return 60;
    }
}

// Each '#', '$' and '%' is replaced by the nation, level and place name, and every other character
// is copied unchanged; there is no way to write one of these markers literally. The reserve is
// only a hint, and the string grows past it when the names are long.
std::string ExpandBriefing(
    std::string_view text, std::string_view nationName, std::string_view levelName, std::string_view placeName)
{
    std::string expanded;
    expanded.reserve(text.size() + placeName.size());
    for (const char c : text) {
        if (c == '#')
            expanded += nationName;
        else if (c == '$')
            expanded += levelName;
        else if (c == '%')
            expanded += placeName;
        else
            expanded += c;
    }
    return expanded;
}

// Only stores its arguments. The formation name is ignored, the side is derived from the nation,
// and m_context binds to *generator.campaign, so that pointer must be set. enemyForce may be null,
// as PrepareNextCampaignBattle passes it.
NextBattleSetup::NextBattleSetup(BattleGeneratorContext& generator, std::int32_t date, std::int32_t region,
    std::int32_t nation, std::int32_t enemyNation, std::string_view /*formationName*/, std::int32_t commandLevel,
    UnitRecord* force, UnitRecord* enemyForce, std::string_view campaignName, std::string_view regionPrefix)
    : m_campaignName(campaignName)
    , m_regionPrefix(regionPrefix)
    , m_date(date)
    , m_levelName(GetCommandLevelName(commandLevel))
    , m_region(region)
    , m_commandLevel(commandLevel)
    , m_side(GetNationSide(nation))
    , m_force(force)
    , m_enemyForce(enemyForce)
    , m_nation(nation)
    , m_enemyNation(enemyNation)
    , m_generator(generator)
    , m_context(*generator.campaign)
{
}

void NextBattleSetup::DrawDateRegionAttackerAndReplacements()
{
    // AdvanceBattleDate works on an int32 copy of the place-name file. The result is clamped to
    // -128..127 before it is stored back, so out-of-range values saturate instead of wrapping.
    std::int32_t placeNameFile = m_generator.map.m_placeNameFile;
    AdvanceBattleDate(m_context, m_regionPrefix, m_date, placeNameFile, m_region);
    m_generator.map.m_placeNameFile = static_cast<std::int8_t>(std::clamp<std::int32_t>(placeNameFile, -128, 127));
    // A date advanced past the campaign's end is held at the end date, and the region is then
    // looked up again for the date actually used.
    const std::int32_t endDate = m_context.g_campaign.m_endDate;
    if (m_date > endDate)
        m_date = endDate;
    m_region = FindRegionForDate(m_context, m_date);
    int attacker = 1;
    ReadAttacker(m_context, m_regionPrefix, attacker, m_region, m_date);
    m_attacker = attacker;
    // Points cover the span from m_previousDate, which Run sets, to the new date. They are scaled
    // by ReplacementFactor in 64 bits so the product cannot overflow, then clamped to
    // 0..INT32_MAX, which turns a negative table value into 0.
    const std::int64_t points = static_cast<std::int64_t>(ReadReplacementPoints(
                                    m_context, m_regionPrefix, m_side, m_region, m_previousDate, m_date))
        * ReplacementFactor(m_commandLevel) / 100;
    m_replacementPoints
        = static_cast<std::int32_t>(std::clamp<std::int64_t>(points, 0, std::numeric_limits<std::int32_t>::max()));
}

// Must run after DrawDateRegionAttackerAndReplacements, because the table is read for the new
// region and date and the check below compares m_attacker with m_side.
void NextBattleSetup::DrawMissionType()
{
    int missionType = 1;
    ReadEncounterType(m_context, m_regionPrefix, missionType, m_region, m_date);
    m_missionType = static_cast<std::int16_t>(missionType);
    // A side that defends, or a formation of type 0, holds a bridgehead
    // rather than forcing the river.
    if (m_missionType == kRiverCrossing
        && (m_attacker != m_side || GetUnitIdTypeDigit(m_context.g_campaign.m_formationId) == 0))
        m_missionType = kBridgehead;
}

// Besides setting m_placeName for the briefing and the pending battle, moves the campaign's map
// marker and makes the generator's map read its description line.
void NextBattleSetup::DrawPlace()
{
    BattleLocation location;
    ReadBattleLocation(m_context, m_regionPrefix, m_region, m_date, location);
    m_placeName = location.place;
    m_mapDescriptionLine = location.mapLine;
    SetMapMarker(m_context, location.markerX, location.markerY);
    m_generator.map.ReadMapDescription(m_mapDescriptionLine);
}

// The text is picked by nation, mission type and whether the player's side attacks, so it needs
// m_missionType and m_placeName from the earlier draws.
void NextBattleSetup::DrawBriefing()
{
    std::string text;
    ReadBriefing(m_context, text, m_nation, m_missionType, m_side == m_attacker);
    m_briefing = ExpandBriefing(text, GetNationName(m_nation), m_levelName, m_placeName);
}

// A non-empty error string from SaveCampaign becomes m_failure.
bool NextBattleSetup::SaveCampaignRecord()
{
    if (std::string error = SaveCampaign(m_context, m_context.g_campaign); !error.empty())
        return Fail(error);
    return true;
}

// Both rolls share the context's random source and use the month taken from the hundreds and
// thousands digits of m_date.
void NextBattleSetup::RollWeather()
{
    WeatherTables tables;
    tables.Load(m_context.folder, m_regionPrefix, m_region);
    const int month = (m_date % 10000) / 100;
    m_generator.visibilityRadius = tables.RollWeather(*m_context.random, month).value;
    const ConditionRoll conditions = tables.RollBattleConditions(*m_context.random, month);
    // The letters are cleared first and then copied up to the shorter of the two arrays, so
    // surplus rolled letters are dropped and unused slots stay value-initialised.
    m_generator.conditionLetters = {};
    for (std::size_t i = 0; i < conditions.letters.size() && i < m_generator.conditionLetters.size(); ++i)
        m_generator.conditionLetters[i] = conditions.letters[i];
}

// Keeps the reason for PrepareNextCampaignBattle to show, and returns false so callers can write
// return Fail(...).
bool NextBattleSetup::Fail(std::string reason)
{
    m_failure = std::move(reason);
    return false;
}

// The random source is reseeded and the old date is kept for the replacement span before the draws
// run. The record is then saved with the new date, a zero day offset and the pending place, all
// before forces are chosen. A failed save or replacement offer returns before any scenario file is
// written.
bool NextBattleSetup::Run(const ReplacementChooser& chooser)
{
    m_context.random->SeedRandom();
    m_previousDate = m_date;
    DrawDateRegionAttackerAndReplacements();
    DrawMissionType();
    DrawPlace();
    DrawBriefing();

    CampaignRecord& campaign = m_context.g_campaign;
    campaign.m_currentDate = m_date;
    campaign.m_dayOffset = 0;
    campaign.m_pendingBattle = m_placeName;
    if (!SaveCampaignRecord())
        return false;

    BattleGenerator generator(m_generator, m_nation, m_enemyNation, m_force, m_enemyForce, m_date, m_attacker,
        m_commandLevel, m_missionType, m_regionPrefix);
    generator.ClearOptions();
    RollWeather();

    // Replacements are offered only once the campaign has a battle history and some points are
    // due.
    if (campaign.m_history && m_replacementPoints != 0) {
        PlatoonRoster roster(m_force, RosterMode::kReplacements);
        if (std::string error = OfferBattleReplacements(m_context, roster, m_replacementPoints, chooser);
            !error.empty())
            return Fail(error);
    }

    generator.ChooseForces();
    if (!generator.WriteScenario(m_campaignName, kBattleExtension)) {
        // No half battle is left for the status screen to continue.
        for (std::string_view extension :
            { kBattleExtension, BattleGenerator::kMapExtension, BattleGenerator::kOrganisationExtension })
            RemoveFilesNamedNoCase(m_context.folder, m_campaignName + std::string(extension));
        // The message names the campaign folder, where all three files would have been written.
        return Fail("The battle's files could not be written in " + m_context.folder.string());
    }
    return true;
}

// Linked campaigns are prepared elsewhere and only their prepared flag and briefing are copied. A
// selected force cost of zero means no force is chosen yet: the selection is cleared, upgrades are
// applied for the current date, and a force is selected again under the formation. On failure the
// message is shown here and prepared stays false.
NextBattlePreparation PrepareNextCampaignBattle(BattleGeneratorContext& generator, const ReplacementChooser& chooser)
{
    CampaignContext& context = *generator.campaign;
    CampaignRecord& campaign = context.g_campaign;
    NextBattlePreparation result;
    if (campaign.m_linked) {
        LinkedBattlePreparation linked = PrepareLinkedCampaignBattle(context, chooser);
        result.prepared = linked.prepared;
        result.briefing = std::move(linked.briefing);
        return result;
    }
    if (campaign.m_selectedForceCost == 0) {
        ClearBattleSelection(campaign.m_force.get());
        result.upgradesArrived
            = UpgradeForceUnits(context, generator.levelRolls, campaign.m_force.get(), campaign.m_currentDate);
        if (result.upgradesArrived)
            context.ShowMessage("Upgrades have arrived.", "");
        campaign.m_selectedForceCost = SelectForceUnder(campaign.m_force.get(), campaign.m_formationId);
    }
    NextBattleSetup setup(generator, campaign.m_currentDate, campaign.m_region, campaign.m_nation,
        campaign.m_enemyNation, campaign.m_formationName, campaign.m_commandLevel, campaign.m_force.get(), nullptr,
        campaign.m_name, campaign.m_regionPrefix);
    if (!setup.Run(chooser)) {
        context.ShowMessage(setup.m_failure, kCampaignErrorCaption);
        return result;
    }
    result.prepared = true;
    result.briefing = std::move(setup.m_briefing);
    return result;
}
