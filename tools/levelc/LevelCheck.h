// Design checks that every shipped level must pass: a full ceiling row, nothing
// floating, no special that could only be removed by a prop, colours the launcher can feed.
#pragma once
#include <string>
#include <vector>

#include "LevelBoard.h"

namespace levelc {

// Empty rows a shipped board leaves under its lowest bubbles.
enum { kMinLandingRows = 6 };

// One readable sentence per problem; empty when the board is sensible.
std::vector<std::string> checkSensible(const LevelBoard& board);

}  // namespace levelc
