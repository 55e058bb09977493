// Standard base64 (RFC 4648 alphabet) for the level files kept encoded among the assets.
#pragma once
#include <string>

// Four characters at a time from the start; '=' counts as 0 and one or two
// trailing '=' drop the last one or two bytes. A trailing group shorter than
// four characters is ignored, and a character outside the alphabet counts as 0.
std::string base64Decode(const unsigned char* data, int length);
std::string base64Encode(const std::string& bytes);
