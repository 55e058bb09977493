// Standard base64 (RFC 4648 alphabet) for the level files kept encoded among the
// assets, the level compiler's strict check and the particle plists' inline pictures.
#pragma once
#include <string>

enum class Base64Mode {
    // The game's level decoder: four characters at a time from the start; '='
    // and any character outside the alphabet count as 0, one or two trailing '='
    // drop the last one or two bytes, a trailing group shorter than four is ignored.
    // Never fails.
    Lenient,
    // The level compiler's check: false on a length that is not a multiple of
    // four, a character outside the alphabet, or '=' anywhere but the last one
    // or two places.
    Strict,
    // Plist <data> text: spaces, tabs and line breaks (the plist's wrapping) are
    // skipped, decoding stops at the first '=', a short tail gives the bytes its
    // bits make up. False on any other character or when nothing was decoded.
    Wrapped
};

// Decodes `text` into `out` (cleared first). False when the mode rejects the
// text; `out` then holds what was decoded up to the fault.
bool base64Decode(const std::string& text, std::string& out, Base64Mode mode);

// The lenient decoder over a raw buffer, as the game reads a level asset.
std::string base64Decode(const unsigned char* data, int length);

// One unbroken run with '=' padding: the lenient decoder does not skip line breaks.
std::string base64Encode(const std::string& bytes);
