#include "launcher/campaign/setup/CampaignLaunch.h"

#include <string_view>
#include <vector>

#include "launcher/campaign/BattleResult.h"
#include "launcher/campaign/NationTables.h"
#include "model/DataFile.h"
#include "model/TextScan.h"

namespace {

ProgramArguments CampaignArguments(const CampaignRecord& campaign, const char* flag)
{
    ProgramArguments command;
    command.program = kMainProgramName;
    command.arguments = { "-k", std::to_string(GetNationSide(campaign.m_nation)),
        std::to_string(campaign.m_commanderUnit), std::to_string(campaign.m_generatorValue) };
    if (flag)
        command.arguments.emplace_back(flag);
    command.arguments.push_back(campaign.m_name + ".cpn");
    return command;
}

} // namespace

namespace {

// The integers of one line; false when anything else is on it.
bool LineNumbers(std::string_view line, std::vector<std::int32_t>& numbers)
{
    numbers.clear();
    for (;;) {
        line = TrimLeft(line);
        if (line.empty())
            return true;
        std::int32_t value = 0;
        if (!TakeInt(line, value) || (!line.empty() && !IsBlankChar(line.front())))
            return false;
        numbers.push_back(value);
    }
}

} // namespace

bool HoldsComputerOpponentBlocks(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    std::vector<std::int32_t> numbers;
    std::size_t at = 0;
    auto next = [&]() { return at < lines.size() && LineNumbers(lines[at++], numbers); };
    // The hex sections end at the first line that is only "-1".
    while (at < lines.size() && TrimRight(TrimLeft(lines[at])) != "-1")
        ++at;
    if (at++ == lines.size())
        return false;
    // The loss table: pairs up to "0 -1"; then the trailer's one number.
    for (;;) {
        if (!next() || numbers.size() != 2)
            return false;
        if (numbers[0] == 0 || numbers[1] == -1)
            break;
    }
    if (!next() || numbers.size() != 1)
        return false;
    // What a scenario never holds and a saved battle always does: the
    // computer's orders (seven numbers each, up to "-1"), its two objective
    // lists (pairs up to "-1 -1"), the air attacks left, the objective scores
    // (up to 9999), the two planning flags and the sides' modes.
    for (;;) {
        if (!next())
            return false;
        if (numbers.size() == 1 && numbers[0] == -1)
            break;
        if (numbers.size() != 7)
            return false;
    }
    for (int side = 0; side < 2; ++side)
        if (!next() || numbers.size() < 2 || numbers.size() % 2 != 0 || numbers[numbers.size() - 2] != -1
            || numbers.back() != -1)
            return false;
    if (!next() || numbers.size() != 1)
        return false;
    if (!next() || numbers.empty() || numbers.back() != 9999)
        return false;
    if (!next() || numbers.size() != 2)
        return false;
    return next() && numbers.size() == 4;
}

ProgramArguments StartCampaignBattle(CampaignContext& context)
{
    const CampaignRecord& campaign = context.g_campaign;
    const bool hidden = campaign.m_linked == 0 && context.random->RollRandom(100) <= 10;
    return CampaignArguments(campaign, hidden ? "-n" : nullptr);
}

bool IsSavedCampaignBattle(const CampaignContext& context, const std::string& battleFile)
{
    std::string text;
    if (ReadDataFileText(context.PathOf(battleFile).string(), text) != DataFileRead::kRead)
        return false;
    return HoldsComputerOpponentBlocks(text);
}

ProgramArguments ContinueCampaignBattle(CampaignContext& context)
{
    if (!IsSavedCampaignBattle(context, context.g_campaign.m_name + ".cpn"))
        return StartCampaignBattle(context);
    return CampaignArguments(context.g_campaign, "-o");
}

std::string UndoCampaignBattle(CampaignContext& context)
{
    std::string error = context.g_campaign.RestoreBackup(context);
    if (!error.empty())
        context.ShowMessage(error, kCampaignErrorCaption);
    return error;
}
