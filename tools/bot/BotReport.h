// The bot's report over many runs: levels.csv (one line per level, setting and
// seed), summary.txt (per story: win rate per setting, mean shots, three-star
// reach of the strong setting; then the levels that miss the targets) and
// difficulty.png (the curve across the six stories).
#pragma once
#include <string>
#include <vector>
#include "LevelPlay.h"

const char* settingName(BotSetting setting);
BotSetting settingFromName(const std::string& name);  // "strong" for a name it does not know
// The report's paragraph on what each setting sees, knows and holds.
const char* settingsExplained();

// CSV text with the header line; runs in the order given. With diagnostics
// three columns follow: forecast_hits, forecast_shots, cpu_seconds.
std::string formatLevelsCsv(const std::vector<RunResult>& runs, bool diagnostics = false);
// Parses formatLevelsCsv's text back (the worker processes hand their runs over
// this way); lines that do not parse are skipped.
std::vector<RunResult> parseLevelsCsv(const std::string& text);

std::string formatSummary(const std::vector<RunResult>& runs);

// Draws the difficulty curve; false (and a message) when the file cannot be written.
bool drawDifficultyPlot(const std::vector<RunResult>& runs, const std::string& path);

// Replaces `path` atomically (a temporary file beside it, then a rename).
bool writeFileAtomic(const std::string& path, const std::string& text);
