// Standard base64 (A-Z a-z 0-9 + /, '=' padding) for the level compiler and its tests.
// The encoder writes one unbroken run: the game's decoder does not skip line breaks.
#pragma once
#include <string>

namespace levelc {

std::string base64Encode(const std::string& bytes);
// False when the text is not a multiple of four characters or holds a
// character outside the alphabet; `out` then holds what was decoded so far.
bool base64Decode(const std::string& text, std::string& out);

}  // namespace levelc
