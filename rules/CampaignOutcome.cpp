/*
 * Scores a finished campaign battle from the session's tallies. With no force of its own, the
 * victory dialog's total becomes a level; otherwise each side's score from objectives, penalties
 * and the enemy's point loss is weighted by a loss factor, the enemy's gets a base from the
 * force's size class, and the two results choose the screen level. The thresholds come from the
 * mission row of the parameter file.
 */
#include "rules/CampaignOutcome.h"

#include <algorithm>

#include "model/CampaignParameterFile.h"
#include "model/IntRange.h"
#include "model/OrgTree.h"
#include "rules/GameSession.h"

namespace {

// Any side value other than 1, negatives included, maps to index 0.
int Side(int side) { return side == 1 ? 1 : 0; }

// A side's score weight: 1 at the threshold, above it for fewer losses (up
// to 2 for none), falling to 0 at a loss of 100 percent and below for more.
double LossFactor(double lossPercent, int threshold)
{
    // With threshold 15: loss 0 gives 2, loss 15 gives 1, loss 57.5 gives 1 + (15 - 57.5) / 85 =
    // 0.5, and loss 100 gives 0.
    const double t = threshold;
    if (lossPercent <= t)
        return 1.0 + (t - lossPercent) / t;
    return 1.0 + (t - lossPercent) / (100.0 - t);
}

} // namespace

CampaignThresholds CampaignThresholdsOfRow(const std::optional<std::array<std::int32_t, 16>>& row)
{
    CampaignThresholds result;
    if (!row)
        return result;
    // Value 0 of the row is not read.
    result.threshold[0] = (*row)[1];
    result.threshold[1] = (*row)[2];
    result.scale = (*row)[3];
    return result;
}

CampaignThresholds ReadCampaignThresholds(const std::filesystem::path& folder, int missionType)
{
    return CampaignThresholdsOfRow(ReadMissionRow(folder, missionType));
}

int VictoryScore(const CGameSession& game)
{
    int lost[2] = { 0, 0 };
    int points[2] = { 0, 0 };
    game.TallySideLosses(lost, points);
    const int first = Side(game.m_firstSide);
    // Summed in 64 bits and then clamped, so the difference cannot overflow int.
    return ClampToInt(std::int64_t { game.SumHeldObjectiveValue() } - points[first] + points[1 - first]);
}

int VictoryLevel(int score, const int thresholds[4])
{
    // The thresholds are taken as ascending. With 10, 20, 30, 40: a score of 20 gives -1, 25 gives
    // 0, 35 gives 1, and 40 or more gives 2.
    if (score <= thresholds[0])
        return -2;
    if (score <= thresholds[1])
        return -1;
    if (score >= thresholds[3])
        return 2;
    if (score >= thresholds[2])
        return 1;
    return 0;
}

int CampaignOutcomeLevel(int resultA, int resultB)
{
    // In tenths, so that 70 against 100 is exactly 0.7 B.
    const std::int64_t a = resultA;
    const std::int64_t b = resultB;
    // With B 100: A 70 gives 700 <= 700, a defeat; A 100 a draw; A 130 gives 1300 >= 1300, a
    // victory; A 200 a major one. The 64-bit values keep the products from overflowing.
    if (10 * a <= 7 * b)
        return 0;
    if (10 * a >= 13 * b)
        return a >= 2 * b ? 3 : 2;
    return 1;
}

int CampaignBaseForSizeClass(int sizeClass)
{
    switch (sizeClass) {
    case 2:
        return 100;
    case 3:
        return 300;
    case 4:
        return 600;
    case 5:
        return 900;
    case 6:
        return 2700;
    default:
        return 50;
    }
}

CampaignOutcome ComputeCampaignOutcome(
    const CGameSession& game, int playerSide, int forceId, const CampaignThresholds& thresholds)
{
    const int first = Side(game.m_firstSide);
    const int s = Side(playerSide);
    const int o = 1 - s;
    CampaignOutcome outcome;
    if (forceId == -1) {
        // The mission thresholds play no part here; the session's four victory thresholds decide.
        const int level = VictoryLevel(VictoryScore(game), game.m_thresholds);
        outcome.resultA = s == first ? level : -level;
        return outcome;
    }

    int lost[2] = { 0, 0 };
    int points[2] = { 0, 0 };
    game.TallySideLosses(lost, points);
    int units[2] = { 0, 0 };
    game.CountUnitsPerSide(units);
    double factor[2] = { 0, 0 };
    std::int64_t score[2] = { 0, 0 };
    for (int side = 0; side < 2; ++side) {
        // Point loss as a percent of the side's units: 30 points lost over 200 units is 15.
        const double loss = units[side] > 0 ? points[side] * 100.0 / units[side] : 100.0;
        // Held to 1..99: the weighing divides by t and by 100 - t.
        factor[side] = LossFactor(loss, std::clamp(thresholds.threshold[side], 1, 99));
        // Scaled first, then cut for the side that does not move first: value 400 at scale 100
        // stays 400 for the first side and becomes 20 for the other; integer division truncates.
        std::int64_t objectives = std::int64_t { game.SumObjectiveValueForSide(side) } * thresholds.scale / 100;
        // Objectives held by the side that does not move first count a
        // twentieth of their value.
        if (side != first)
            objectives /= 20;
        score[side] = objectives + game.SumPenaltyValueForSide(side) + points[1 - side];
    }
    // The player's weighted score, truncated to int.
    outcome.resultA = TruncateToInt(static_cast<double>(score[s]) * factor[s]);
    const OrgNode* force = game.m_orgTree.FindNode(forceId);
    // A force id not found in the tree counts as size class 0, base 50.
    const int base = CampaignBaseForSizeClass(force ? force->m_level : 0);
    outcome.resultB = ClampToInt(std::int64_t { TruncateToInt(static_cast<double>(score[o]) * factor[o]) } + base);
    if (outcome.resultB == 0)
        outcome.resultB = 1;
    outcome.level = CampaignOutcomeLevel(outcome.resultA, outcome.resultB);
    return outcome;
}

CampaignOutcome ComputeCampaignOutcome(
    const CGameSession& game, int playerSide, int forceId, const std::filesystem::path& folder)
{
    // Force -1 never reads the file, since its result ignores the thresholds.
    const CampaignThresholds thresholds
        = forceId == -1 ? CampaignThresholds {} : ReadCampaignThresholds(folder, game.m_missionType);
    return ComputeCampaignOutcome(game, playerSide, forceId, thresholds);
}
