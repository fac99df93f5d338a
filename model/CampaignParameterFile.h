#pragma once
// "campaign.pdt", the campaign's numeric tables, as both programs read it:
// sections numbered from 0, each ended by a line beginning with "-1". The
// launcher looks up every section (launcher/campaign/CampaignParameters.h);
// the battle program reads the mission row of its battle for the campaign
// result. Every lookup reads the file afresh from the folder, walks to its
// section and answers from that section alone: a key past the section's end
// finds nothing there, never a line of the next section.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kCampaignParameterFile = "campaign.pdt";

// Longest order-of-battle or parameter line the readers take; a longer one
// yields nothing.
inline constexpr std::size_t kMaxCampaignLineLength = 255;

// The whole parameter text of the folder; nothing when the file is missing
// or cannot be read.
std::optional<std::string> ReadCampaignParameterText(const std::filesystem::path& folder);

// The lines of one section of a parameter text, as views into it; an
// over-long line is an empty one. With blankEnds a blank line ends a section
// as well (the stream readers of sections 4 and 8).
std::vector<std::string_view> CampaignParameterSection(std::string_view text, int section, bool blankEnds = false);

// Reads as many integers as the values hold from the front of the line;
// false when one is missing or is not a 32-bit integer.
bool ReadCampaignInts(std::string_view line, std::span<std::int32_t> values);

// Section 6: the decorations in the order a battle ratio reaches them, each
// a line of a number (not used) and the ratio, then its name for each nation
// code 0..28 (trailing blanks cut); up to the first row that is not whole.
inline constexpr int kDecorationNameLines = 29;
struct DecorationRow {
    double ratio = 0;
    std::vector<std::string> names;
};
std::vector<DecorationRow> DecorationRows(std::string_view text);

// Section 0: the 16 values of the mission row at index missionType (from the
// file's first line); nothing without the file, past the section, or on a row
// that does not hold 16 numbers.
std::optional<std::array<std::int32_t, 16>> ReadMissionRow(const std::filesystem::path& folder, int missionType);
