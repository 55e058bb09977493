// The page address's options, read with the same limits as the command line's.
#include "web/WebOptions.h"
#include <cerrno>
#include <cstdlib>
#include "engine/Log.h"

namespace {

// Accepts a decimal number within lo and hi, both included; on failure out is left untouched.
bool parseWhole(const std::string& text, long long lo, long long hi, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // refuse a good number.
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // The end check refuses trailing text: "12x" stops at 'x'.
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// '+' and "%XX" as a browser writes them in a query; a broken escape stays as it is.
std::string decodeComponent(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            // "%2F" gives 2 * 16 + 15 = 47, which is '/'. The loop's own step then passes the
            // third character.
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Sets the one field its key names. A bad value returns before the assignment, so the default or
// an earlier good value stays.
void apply(WebOptions& o, const std::string& key, const std::string& value) {
    long long n = 0;
    if (key == "scene") {
        o.launch.scene = value;
    } else if (key == "story" || key == "level") {
        if (!parseWhole(value, 1, 1000, n)) {
            engine::log("web: %s wants a positive whole number, not \"%s\"", key.c_str(), value.c_str());
            return;
        }
        (key == "story" ? o.launch.story : o.launch.level) = static_cast<int>(n);
    } else if (key == "clock") {
        if (!parseWhole(value, 0, 1LL << 40, n)) {
            engine::log("web: clock wants seconds since 1970, not \"%s\"", value.c_str());
            return;
        }
        o.clock = n;
    } else if (key == "frames") {
        if (!parseWhole(value, 1, 100000000, n)) {
            engine::log("web: frames wants a positive whole number, not \"%s\"", value.c_str());
            return;
        }
        o.frames = static_cast<int>(n);
    } else if (key == "audio") {
        o.audio = value != "0" && value != "off";
    } else {
        engine::log("web: unknown option \"%s\" ignored", key.c_str());
    }
}

}  // namespace

// Pairs are applied from left to right, so the last good value of a repeated key wins:
// "level=2&level=5" gives 5.
WebOptions parseWebOptions(const std::string& query) {
    WebOptions o;
    size_t pos = !query.empty() && query[0] == '?' ? 1 : 0;
    while (pos < query.size()) {
        size_t amp = query.find('&', pos);
        if (amp == std::string::npos) amp = query.size();
        std::string pair = query.substr(pos, amp - pos);
        pos = amp + 1;
        if (pair.empty()) continue;
        size_t eq = pair.find('=');
        // Splitting comes before decoding, so an escaped '&' or '=' stays part of its key or
        // value. A pair without '=' is all key, with an empty value.
        std::string key = decodeComponent(pair.substr(0, eq));
        std::string value = eq == std::string::npos ? std::string() : decodeComponent(pair.substr(eq + 1));
        apply(o, key, value);
    }
    return o;
}
