/*
 * Starts new campaigns, single or linked. NewCampaignChoices builds the list from the description
 * files and the linked segments and tracks the selection, the nations and the command level. For a
 * single campaign, CreateNewCampaign draws the level rolls, then SetUpNewCampaign fills the record
 * and runs the leader dialog and the organisation steps (SelectOrganization). Only after that is
 * the top formation loaded, the commander unit added and the force selected, and the campaign
 * saved, because the load needs the top formation id the set-up returns. A linked campaign instead
 * has its ".ccl" written from a header, stale files removed and the file read back into
 * context.g_campaign.
 */
#include "launcher/campaign/setup/NewCampaign.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <utility>

#include "launcher/campaign/BattleResult.h"
#include "launcher/campaign/CampaignFile.h"
#include "launcher/campaign/CampaignNames.h"
#include "launcher/campaign/LinkedCampaign.h"
#include "launcher/generator/BattleGenerator.h"
#include "model/DataFile.h"
#include "model/TextScan.h"

namespace {

// Shown by CreateNewCampaign when the set-up ends in anything but kChosen or kClosed; the next
// text is shown when the formation load or the commander unit fails.
constexpr std::string_view kNoOrganizationsText = "No organizations are available for the selected date with the "
                                                  "level of command selected. Please change your selections.";
constexpr std::string_view kNotBuiltText
    = "The organization selected was not able to build. Please change your selections.";

// The select screen's copy: every field but the force and the history.
void CopyCampaignFields(const CampaignRecord& from, CampaignRecord& to)
{
    // Field by field, so that the target's force tree and history stay as they were.
    to.m_linked = from.m_linked;
    to.m_linkedBattleId = from.m_linkedBattleId;
    to.m_nation = from.m_nation;
    to.m_enemyNation = from.m_enemyNation;
    to.m_region = from.m_region;
    to.m_charSection = from.m_charSection;
    to.m_name = from.m_name;
    to.m_regionPrefix = from.m_regionPrefix;
    to.m_formationId = from.m_formationId;
    to.m_commanderUnit = from.m_commanderUnit;
    to.m_formationName = from.m_formationName;
    to.m_portrait = from.m_portrait;
    to.m_rank = from.m_rank;
    to.m_score = from.m_score;
    to.m_commandLevel = from.m_commandLevel;
    to.m_startDate = from.m_startDate;
    to.m_endDate = from.m_endDate;
    to.m_currentDate = from.m_currentDate;
    to.m_pendingBattle = from.m_pendingBattle;
    to.m_dayOffset = from.m_dayOffset;
    to.m_decorationCounts = from.m_decorationCounts;
    to.m_value1 = from.m_value1;
    to.m_value2 = from.m_value2;
    to.m_arm = from.m_arm;
    to.m_generatorValue = from.m_generatorValue;
    to.m_selectedForceCost = from.m_selectedForceCost;
}

} // namespace

int GetStartingRank(int commandLevel)
{
    // For example, command level 3 gives rank 5, and 0 or 6 fall to the default 1.
    switch (commandLevel) {
    case 1:
        return 2;
    case 2:
        return 3;
    case 3:
        return 5;
    case 4:
    case 5:
        return 7;
    default:
        return 1;
    }
}

LeaderDialog::LeaderDialog(CampaignContext& context, int nation)
    : m_context(context)
    , m_nation(nation)
{
    context.random->SeedRandom();
    PickLeaderName(context, nation, m_name);
    if (m_name.size() > kMaxNameLength)
        m_name.resize(kMaxNameLength);
}

bool LeaderDialog::IsTankOffered() const { return m_nation != 2 && m_nation != 4 && m_nation != 5 && m_nation != 7; }

std::string LeaderDialog::NameUnusableText()
{
    return "This name cannot name the campaign's files, please choose another. " + CampaignNameRuleText();
}

void LeaderDialog::SetName(std::string_view name)
{
    // Characters, not bytes: a UTF-8 sequence's continuation bytes do not
    // count.
    std::size_t end = 0;
    // Only lead bytes are counted; continuation bytes are passed with continue, so end moves past
    // them. With 20 ASCII letters, end reaches 19 with characters at 19 and breaks, keeping 19. A
    // shorter name runs to its end and is kept whole.
    for (std::size_t characters = 0; end < name.size(); ++end) {
        if ((static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
            continue;
        if (characters++ == kMaxNameLength)
            break;
    }
    m_name = std::string(name.substr(0, end));
}

void LeaderDialog::SetOrganisationType(int type)
{
    // A refused value leaves the previous type, so a nation without tank keeps infantry.
    if (type == 2 || (type == 0 && IsTankOffered()))
        m_organisationType = type;
}

void LeaderDialog::SetAiLevel(int level)
{
    if (level >= 0 && level <= 3)
        m_aiLevel = level;
}

void LeaderDialog::StepPortrait(int direction)
{
    // From 23, a step on gives 0; from 0, a step back gives 23; direction 0 changes nothing.
    if (direction > 0)
        m_portrait = m_portrait >= kPortraits - 1 ? 0 : m_portrait + 1;
    else if (direction < 0)
        m_portrait = m_portrait <= 0 ? kPortraits - 1 : m_portrait - 1;
}

bool LeaderDialog::PressOk()
{
    // An empty name gets the in-use text too. m_accepted stays false on either refusal, so
    // Accepted() turns true only after a successful press.
    if (m_name.empty() || IsCampaignNameInUse(m_context, m_name)) {
        m_context.ShowMessage(kNameInUseText, "");
        return false;
    }
    // The name is the stem of the campaign's files and the main program's
    // last argument.
    if (!IsUsableCampaignName(m_name)) {
        m_context.ShowMessage(NameUnusableText(), "");
        return false;
    }
    m_accepted = true;
    return true;
}

NewCampaignChoices::NewCampaignChoices(CampaignContext& context)
    : m_context(context)
{
    // The level is set after the selection, overriding the level the first choice proposed.
    if (BuildCampaignChoices() > 0)
        SelectCampaignChoice(0);
    m_commandLevel = 1;
}

int NewCampaignChoices::BuildCampaignChoices()
{
    m_names.clear();
    m_segments.clear();
    // Appended in this order, so an index into m_segments is the choice's place on screen.
    // m_description is not refreshed here; the constructor follows with SelectCampaignChoice(0).
    ReadCampaignDescriptions(m_context, m_names, m_segments, 0);
    ReadCampaignDescriptions(m_context, m_names, m_segments, 1);
    ReadLinkedCampaignSegments(m_context, m_names, m_segments);
    m_selected = 0;
    m_firstShown = 0;
    return static_cast<int>(m_segments.size());
}

void NewCampaignChoices::SelectCampaignChoice(int index)
{
    if (index < 0 || index >= static_cast<int>(m_segments.size()))
        return;
    m_selected = index;
    m_description = m_segments[static_cast<std::size_t>(index)];
    m_chosenNation = m_description.m_nation;
    m_opposingNation = m_description.m_enemyNation;
    // The segment's flag is the proposed command level.
    m_commandLevel = m_description.m_flag;
}

void NewCampaignChoices::SwapNation()
{
    if (IsLinked())
        return;
    // A toggle: a chosen nation equal to the description's enemy goes back to the description's
    // own; any other value moves to the enemy. With nation 22 and enemy 24: 22/24 becomes 24/22,
    // then 22/24 again.
    if (m_chosenNation != m_description.m_enemyNation) {
        m_chosenNation = m_description.m_enemyNation;
        m_opposingNation = m_description.m_nation;
    } else {
        m_chosenNation = m_description.m_nation;
        m_opposingNation = m_description.m_enemyNation;
    }
}

void NewCampaignChoices::NextCommandLevel()
{
    if (IsLinked())
        return;
    // For example 3 gives 4, 5 gives 1, and 0 gives 1.
    m_commandLevel = m_commandLevel >= 1 && m_commandLevel <= 4 ? m_commandLevel + 1 : 1;
}

void NewCampaignChoices::ChoiceUp()
{
    if (m_selected <= 0)
        return;
    SelectCampaignChoice(m_selected - 1);
    // The list shows kShownChoices rows from m_firstShown; a selection above the window scrolls it
    // up one row.
    if (m_selected < m_firstShown)
        --m_firstShown;
}

void NewCampaignChoices::ChoiceDown()
{
    if (m_selected >= static_cast<int>(m_segments.size()) - 1)
        return;
    SelectCampaignChoice(m_selected + 1);
    // With m_firstShown 0, selecting index 7 (7 >= 0 + 7) makes it 1, so rows 1..7 show.
    if (m_selected >= m_firstShown + kShownChoices)
        ++m_firstShown;
}

std::string OrganizationStepText(const std::vector<FormationListRow>& rows)
{
    // Highest level first, each named once.
    static constexpr std::pair<char, std::string_view> kLevels[] = { { 'A', "army" }, { 'K', "corps" },
        { 'D', "division" }, { 'G', "brigade" }, { 'R', "regiment" }, { 'B', "battalion" }, { 'C', "company" } };
    std::vector<std::string_view> names;
    for (const auto& level : kLevels) {
        const char letter = level.first;
        // Example: ids leading with 'R' and 'B' give "Choose the regiment or battalion:"; adding a
        // 'D' row gives "Choose the division, regiment or battalion:".
        if (std::ranges::any_of(rows, [letter](const FormationListRow& row) { return row.id.starts_with(letter); }))
            names.push_back(level.second);
    }
    // Also reached for no rows at all.
    if (names.empty())
        return "Choose the formation:";
    std::string text = "Choose the ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? " or " : ", ";
        text += names[i];
    }
    return text + ":";
}

NewCampaignStep SelectOrganization(OrganizationSelection& selection, NewCampaignDialogs& dialogs)
{
    OrganizationSelection::Step step = selection.Start();
    // The loop runs while the selection waits for an answer. An OK on "no lower level" is always
    // passed as true. Any other step ends it: kDone becomes kChosen, the rest kNothingOffered.
    while (step == OrganizationSelection::Step::kListed || step == OrganizationSelection::Step::kNoLowerLevel) {
        if (step == OrganizationSelection::Step::kNoLowerLevel) {
            // Cancel on "you must reselect" is the player giving up.
            if (!dialogs.AnswerNoLowerLevel())
                return NewCampaignStep::kClosed;
            step = selection.AnswerNoLowerLevel(true);
            continue;
        }
        const int row = dialogs.ChooseFormationRow(selection.Rows(), selection.ShowsTopList());
        if (row < 0)
            return NewCampaignStep::kClosed;
        step = selection.Choose(row);
    }
    return step == OrganizationSelection::Step::kDone ? NewCampaignStep::kChosen : NewCampaignStep::kNothingOffered;
}

NewCampaignStep SetUpNewCampaign(CampaignContext& context, const NewCampaignChoices& choices,
    const LevelNumberBase& base, NewCampaignDialogs& dialogs, CampaignRecord& record, std::string& topFormationId)
{
    const CampaignSegment& description = choices.m_description;
    // The record is reset for a single campaign: region for day offset 0, the choice index as
    // m_charSection, and the formation name a placeholder until the organisation step names it.
    record.m_linked = 0;
    record.m_regionPrefix = description.m_file;
    record.m_formationName = "I Batallion";
    record.m_startDate = description.m_startDate;
    record.m_currentDate = description.m_startDate;
    record.m_endDate = description.m_endDate;
    record.m_nation = choices.m_chosenNation;
    record.m_enemyNation = choices.m_opposingNation;
    record.m_region = description.GetRegionForDate(0);
    record.m_charSection = choices.m_selected;
    record.m_rank = GetStartingRank(choices.m_commandLevel);
    record.m_score = 0;
    record.m_dayOffset = 0;
    record.m_commandLevel = choices.m_commandLevel;
    record.m_value1 = 0;
    record.m_value2 = 0;
    record.m_history.reset();
    record.m_decorationCounts = {};
    record.m_pendingBattle.clear();

    LeaderDialog leader(context, record.m_nation);
    // A dialog run that returns true without an accepted OK still counts as closed.
    if (!dialogs.RunLeaderDialog(leader) || !leader.Accepted())
        return NewCampaignStep::kClosed;
    record.m_portrait = leader.m_portrait;
    record.m_name = leader.m_name;
    // SetOrganisationType leaves only 0 or 2 here, so the byte holds it.
    record.m_arm = static_cast<std::uint8_t>(leader.m_organisationType);
    record.m_generatorValue = leader.m_aiLevel;

    FormationQuery query;
    query.nation = record.m_nation;
    query.commandLevel = record.m_commandLevel;
    query.date = record.m_currentDate;
    query.endDate = record.m_endDate;
    query.organisationType = leader.m_organisationType;
    // The query is built after the leader dialog because it depends on the chosen organisation
    // type.
    OrganizationSelection selection(context, base, query);
    if (const NewCampaignStep step = SelectOrganization(selection, dialogs); step != NewCampaignStep::kChosen)
        return step;
    record.m_formationName = selection.m_formationName;
    record.m_formationId = selection.m_unitId;
    topFormationId = selection.m_topFormationId;
    // The selected-campaign copy is taken before any force is loaded. A completed selection with
    // an empty unit id still reports kNothingOffered.
    CopyCampaignFields(record, context.g_selectedCampaign);
    return record.m_formationId.empty() ? NewCampaignStep::kNothingOffered : NewCampaignStep::kChosen;
}

bool CreateNewCampaign(CampaignContext& context, const NewCampaignChoices& choices, LevelNumberBase& levelRolls,
    NewCampaignDialogs& dialogs)
{
    if (choices.IsLinked())
        return CreateLinkedCampaign(context, choices, dialogs);
    CampaignRecord& campaign = context.g_campaign;
    // A fresh empty force replaces any earlier one; LoadFormationFromOob's result replaces it
    // after the set-up.
    campaign.m_force = std::make_unique<UnitRecord>();
    // Drawn in this order, they serve levels 1, 5, 2, 3 and 4.
    for (const std::size_t level : { 1u, 5u, 2u, 3u, 4u })
        levelRolls.rolls[level - 1] = context.random->RollRandom(100);

    std::string topFormationId;
    const NewCampaignStep step = SetUpNewCampaign(context, choices, levelRolls, dialogs, campaign, topFormationId);
    if (step == NewCampaignStep::kClosed)
        return false;
    if (step != NewCampaignStep::kChosen) {
        context.ShowMessage(kNoOrganizationsText, "");
        return false;
    }
    // These calls bracket the load so the screen can show and hide its wait box.
    dialogs.FormationLoadStarting();
    campaign.m_force
        = LoadFormationFromOob(context, levelRolls, campaign.m_currentDate, campaign.m_nation, topFormationId);
    dialogs.FormationLoadEnded();
    // The formation chosen from the lists must be in the tree built.
    if (!campaign.m_force || !AddCommanderUnit(context)) {
        context.ShowMessage(kNotBuiltText, "");
        return false;
    }
    // The name is taken from the built tree, overwriting the one from the dialog.
    campaign.m_selectedForceCost = SelectForceUnder(campaign.m_force.get(), campaign.m_formationId);
    GetOrgNodeText(campaign.m_formationName, campaign.m_force.get(), campaign.m_formationId);
    // The first save; its error is shown under the write-error caption.
    if (std::string error = SaveCampaign(context, campaign); !error.empty()) {
        context.ShowMessage(error, kWriteErrorCaption);
        return false;
    }
    return true;
}

bool CreateLinkedCampaign(CampaignContext& context, const NewCampaignChoices& choices, NewCampaignDialogs& dialogs)
{
    const std::optional<std::string> chosen = dialogs.ChooseLinkedCampaignFile();
    if (!chosen)
        return false;
    // The save dialog may name any folder: the campaign's files live in the
    // working folder, named by a usable stem.
    const std::filesystem::path path(*chosen);
    const std::string fileName = path.filename().string();
    std::error_code error;
    // A bare file name is taken as being in the folder. A relative parent is joined to the folder
    // before comparing. With the error_code overload, a failed comparison yields false, so the
    // name is refused.
    const bool inFolder = !path.has_parent_path()
        || std::filesystem::equivalent(
            path.is_absolute() ? path.parent_path() : context.folder / path.parent_path(), context.folder, error);
    // The extension is matched in any letter case and cut off to give the stem.
    const std::string stem = EndsWithNoCase(fileName, ".ccl") ? fileName.substr(0, fileName.size() - 4) : std::string();
    if (!inFolder || !IsUsableCampaignName(stem)) {
        context.ShowMessage(
            "A linked campaign is saved in the campaign folder as <name>.ccl. " + CampaignNameRuleText(),
            kCampaignErrorCaption);
        return false;
    }
    // A single campaign keeps a ".ccd" of the same stem; a linked one would share its other files.
    if (FileExists(context.folder, stem + ".ccd")) {
        context.ShowMessage(
            "A single campaign of that name exists: its battle and backup files would be lost", kCampaignErrorCaption);
        return false;
    }

    const CampaignSegment& description = choices.m_description;
    LinkedCampaignHeader header;
    header.m_definitionFile = description.m_file;
    header.m_nation = choices.m_chosenNation;
    header.m_currentDate = description.m_startDate;
    header.m_currentBattleId = description.m_firstBattleId;
    header.m_region = description.GetRegionForDate(0);
    // The starting force is the one the definition gives for the first battle id.
    header.m_force = ReadLinkedStartingForce(context, header.m_definitionFile, header.m_currentBattleId);
    std::string refusal;
    const std::string text = WriteLinkedCampaign(header, refusal);
    // A refused header or a failed write returns false without showing a message.
    if (!refusal.empty())
        return false;
    // A file already there under any letter case is overwritten in place; otherwise the plain path
    // is created.
    const std::optional<std::filesystem::path> existing = LocateDataFile(context.PathOf(fileName).string());
    const std::filesystem::path target = existing ? *existing : context.PathOf(fileName);
    const std::string written = WriteFileAtomically(target, [&text](std::ostream& out) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        return static_cast<bool>(out);
    });
    if (!written.empty())
        return false;
    // A battle or backup left by an earlier campaign of the name is not this
    // one's.
    RemoveFilesNamedNoCase(context.folder, stem + ".cpn");
    RemoveFilesNamedNoCase(context.folder, stem + ".ccx");
    // Read back from the written file, so g_campaign holds what the file holds.
    if (std::string read = ReadLinkedCampaignFile(context, context.g_campaign, target.filename().string());
        !read.empty()) {
        context.ShowMessage(read, kCampaignErrorCaption);
        return false;
    }
    return true;
}
