// The decoded copy of a shipped level in the writable directory: made once, and
// made again whenever the shipped file differs from the one it was made from.
#pragma once
#include <string>

// Suffix of the record beside a copy that says which shipped bytes it came from.
extern const char* const kLevelCopyRecordSuffix;

// `assetPath` names the shipped base64 file ("assets/LevelData/Forest/Forest_1.xml"),
// `copyPath` the decoded copy. A copy with no record (an older version made it)
// counts as stale. A missing or unreadable shipped file keeps the copy as it is.
void refreshLevelCopy(const std::string& assetPath, const std::string& copyPath);
