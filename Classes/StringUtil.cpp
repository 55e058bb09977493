// The string toolbox's scanner and free functions.
#include "StringUtil.h"
#include <cctype>

namespace StringUtil {

// Cuts text into tokens and builds the number list, vector and rectangle parsers on top of that,
// beside independent helpers for trimming, case, matching, replacing and UTF-8 length. A Tokenizer
// keeps an offset into its source: nextToken moves it forward and stores the piece found, which
// getToken then returns. split runs one to the end, the spit2 functions convert its pieces, and
// toVecs and toRect pick the numbers by position.
const std::string Tokenizer::DEFAULT_DELIMITERS = " ";

Tokenizer::Tokenizer(const std::string& source) : Tokenizer(source, DEFAULT_DELIMITERS) {}

Tokenizer::Tokenizer(const std::string& source, const std::string& delimiters)
    : m_strSource(source), m_strDelimiters(delimiters) {}

bool Tokenizer::nextToken(const std::string& delimiters) {
    // The delimiters are a set of single characters, and a run of them counts as one gap, so no
    // token is empty: "a,,b" cut at "," gives "a" and "b".
    std::string::size_type start = m_strSource.find_first_not_of(delimiters, m_uOffset);
    if (start == std::string::npos) {
        // Parked at the end, the scanner keeps returning false until reset(); getToken still gives
        // the last token found.
        m_uOffset = m_strSource.size();
        return false;
    }
    std::string::size_type end = m_strSource.find_first_of(delimiters, start);
    if (end == std::string::npos) end = m_strSource.size();
    m_strToken = m_strSource.substr(start, end - start);
    // The offset stays on the delimiter itself, so a following call with other delimiters can take
    // that character into its token.
    m_uOffset = end;
    return true;
}

bool Tokenizer::nextToken() { return nextToken(m_strDelimiters); }
std::string Tokenizer::getToken() const { return m_strToken; }
void Tokenizer::reset() { m_uOffset = 0; }

std::vector<std::string> split(const std::string& source, const std::string& delimiters) {
    std::vector<std::string> tokens;
    Tokenizer tokenizer(source, delimiters);
    while (tokenizer.nextToken()) tokens.push_back(tokenizer.getToken());
    return tokens;
}

void spit2Int(const std::string& source, std::vector<int>& out, const std::string& delimiters) {
    // Old contents are dropped first, so a source without tokens leaves the list empty.
    out.clear();
    for (const std::string& token : split(source, delimiters)) out.push_back(parseString<int>(token));
}

void spit2Float(const std::string& source, std::vector<float>& out, const std::string& delimiters) {
    out.clear();
    for (const std::string& token : split(source, delimiters)) out.push_back(parseString<float>(token));
}

namespace {
// The i-th comma-separated number, 0 when the text has fewer parts.
float partOf(const std::vector<float>& parts, size_t i) { return i < parts.size() ? parts[i] : 0.f; }

const char* const kSpace = " \t\n\r";
}  // namespace

engine::Vec2 toVecs(const std::string& text) {
    std::vector<float> parts;
    // Empty parts vanish in the split, so later numbers move up: "12,,5" gives (12, 5).
    spit2Float(text, parts, ",");
    return engine::Vec2(partOf(parts, 0), partOf(parts, 1));
}

engine::Rect toRect(const std::string& text) {
    std::vector<float> parts;
    spit2Float(text, parts, ",");
    // Missing trailing numbers become 0: "10,20" gives a rectangle at (10, 20) with no width or
    // height.
    return engine::Rect(partOf(parts, 0), partOf(parts, 1), partOf(parts, 2), partOf(parts, 3));
}

std::string trimLeft(const std::string& s) {
    std::string::size_type start = s.find_first_not_of(kSpace);
    return start == std::string::npos ? std::string() : s.substr(start);
}

std::string trimRight(const std::string& s) {
    std::string::size_type end = s.find_last_not_of(kSpace);
    // end is an index, so the length is one more: "ab  " has end = 1 and keeps 2 characters.
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

std::string trim(const std::string& s) { return trimLeft(trimRight(s)); }

// The C case functions take an unsigned char value (or EOF): bytes above 0x7F
// are negative in a plain char and must not reach them as such.
std::string toLower(const std::string& s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string toUpper(const std::string& s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::string& s, const std::string& suffix) {
    // The size test must come first: the sizes are unsigned, and with a longer suffix the
    // subtraction would wrap to a huge position.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool equalsIgnoreCase(const std::string& a, const std::string& b) { return toLower(a) == toLower(b); }

std::string replaceAll(const std::string& s, const std::string& from, const std::string& to) {
    // An empty pattern matches at every position, so the loop below would never end.
    if (from.empty()) return s;
    std::string out(s);
    std::string::size_type pos = 0;
    while ((pos = out.find(from, pos)) != std::string::npos) {
        out.replace(pos, from.size(), to);
        // Skips the inserted text, so a replacement that contains the pattern is not replaced
        // again: "a" to "aa" turns "ba" into "baa" and stops.
        pos += to.size();
    }
    return out;
}

namespace {
// UTF-8 continuation bytes have the form 10xxxxxx; ASCII and lead bytes do not, so counting the
// others counts characters.
bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

int getNumChars(const std::string& s) {
    int count = 0;
    for (char c : s)
        if (!isContinuation(c)) ++count;
    return count;
}

// n is a limit in bytes, not characters, and the two dots come on top of it. With n = 2, "aéb" (4
// bytes) would be cut inside the two-byte é, so the cut moves back to 1 and the result is "a..".
std::string getFitString(const std::string& s, int n) {
    if (n < 0) n = 0;
    if (s.size() <= static_cast<size_t>(n)) return s;
    // Back off from byte n to the start of the character that crosses it.
    size_t cut = static_cast<size_t>(n);
    while (cut > 0 && isContinuation(s[cut])) --cut;
    return s.substr(0, cut) + "..";
}

}  // namespace StringUtil
