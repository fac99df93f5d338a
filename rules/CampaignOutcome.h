#pragma once
// How a campaign battle ended, as the launcher is told: two numbers, and the
// level of the end-of-battle screen. A campaign that plays a battle without
// a force of its own (force id -1) takes the victory level of the victory
// dialog; otherwise each side's score is weighed by the losses it took
// against what its mission allows ("campaign.pdt", the mission row), and the
// player's is compared with the enemy's.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

class CGameSession;

// Values 1 to 3 of a mission row: the loss percentage each side may take and
// keep its full score, and the scale in percent of the objectives' value.
struct CampaignThresholds {
    int threshold[2] = { 15, 20 };
    int scale = 100;
};

// The row's values; the defaults 15, 20, 100 without a row. The weighing
// holds the thresholds to 1..99.
CampaignThresholds CampaignThresholdsOfRow(const std::optional<std::array<std::int32_t, 16>>& row);
// The same for the row of the mission type in the folder's "campaign.pdt",
// found as the launcher finds it (line m of its first section).
CampaignThresholds ReadCampaignThresholds(const std::filesystem::path& folder, int missionType);

struct CampaignOutcome {
    int resultA = 0;
    int resultB = 0;
    // 0 defeat, 1 draw, 2 victory, 3 major victory: the end-of-battle screen
    // of the table result. -1 for the victory-level result, which shows none.
    int level = -1;

    friend bool operator==(const CampaignOutcome&, const CampaignOutcome&) = default;
};

// The objectives held for the first side less its point loss plus the
// other side's: the total the victory dialog shows.
int VictoryScore(const CGameSession& game);
// The total against the four victory thresholds: -2 major defeat, -1 minor
// defeat, 0 draw, 1 minor victory, 2 major victory of the first side.
int VictoryLevel(int score, const int thresholds[4]);
// Level 0..3 of the player's result against the enemy's: at most 0.7 B a
// defeat, from 1.3 B a victory, from 2 B a major one, else a draw.
int CampaignOutcomeLevel(int resultA, int resultB);
// What the enemy's result starts from, by the size class of the player's
// force: 50, or 100, 300, 600, 900, 2700 for classes 2 to 6.
int CampaignBaseForSizeClass(int sizeClass);

// The result of the battle for the player's side (a side other than 1 is
// side 0). Force id -1: A is the victory level, negated when the player is
// not the first side, and B 0. Otherwise the table result: a side with no
// units counts as having lost all; B of 0 becomes 1.
CampaignOutcome ComputeCampaignOutcome(
    const CGameSession& game, int playerSide, int forceId, const CampaignThresholds& thresholds);
// The same with the thresholds of the battle's mission row in the folder.
CampaignOutcome ComputeCampaignOutcome(
    const CGameSession& game, int playerSide, int forceId, const std::filesystem::path& folder);
