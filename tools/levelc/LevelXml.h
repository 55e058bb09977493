// Writes a board as the game's level XML and compiles a source file into the shipped,
// base64-encoded asset.
#pragma once
#include <string>
#include <vector>

#include "LevelBoard.h"

namespace levelc {

// Root, "MinCol", "MaxCol", then one "SpriteNode" per occupied cell (row, column, flags),
// lowest row first. Each SpriteNode sits on one line with nothing between its children,
// because the game reads them by position.
std::string writeLevelXml(const LevelBoard& board);

// Source text -> base64 of the XML. False with diagnostics on a broken source.
bool compileLevelText(const std::string& text, const std::string& fileName, std::string& asset,
                      std::vector<Diagnostic>& errors);

// Reads `sourcePath`, writes `outputPath` (creating its directory). I/O failures are
// reported as diagnostics at line 0.
bool compileLevelFile(const std::string& sourcePath, const std::string& outputPath,
                      std::vector<Diagnostic>& errors);

bool readWholeFile(const std::string& path, std::string& data);

}  // namespace levelc
