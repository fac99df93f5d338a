#pragma once
// The time `vl` gives a player to watch and read: the pauses after the
// computer's reports and between an effect's pictures, and how long the
// reports, the phase box and the end screen that close by themselves stay up.
//
// The gui tests wait on the windows, not on a reader's time. VL_NO_PAUSES=1
// (read once; tools/run-gui-test.sh sets it) drops the pauses in any process
// that shows the battle window, its in-process tests too. The program itself
// (never an in-process test, whose checks time these windows as players get
// them) then also shortens the windows' own times with ShortenReadingTimes.

// Whether VL_NO_PAUSES=1 drops the pauses.
bool PausesDropped();

// How long the pause after a report of `ms` lasts: `ms`, none when the
// pauses are dropped, or, with VL_PAUSE_MS=n (read once), n for every pause
// that has one, dropped or not: a gui test of what a player can do during
// the computer's pauses chooses their length.
int ReportPauseMs(int ms);

// From now on, ReadingTimeMs gives at most kShortReadingMs.
void ShortenReadingTimes();

// How long a window that closes by itself stays up: `ms`, or kShortReadingMs
// when shortened and `ms` is longer. Long enough for a watching test to see
// every window come and go.
constexpr int kShortReadingMs = 500;
int ReadingTimeMs(int ms);
