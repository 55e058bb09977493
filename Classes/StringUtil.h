// The string toolbox: a token scanner and small free functions on byte strings.
// The daily login reward writes its date with toString<int> and reads it back with split.
#pragma once
#include <sstream>
#include <string>
#include <vector>
#include "engine/Types.h"

namespace StringUtil {

// Scans tokens separated by any character of a delimiter set.
class Tokenizer {
public:
    static const std::string DEFAULT_DELIMITERS;

    explicit Tokenizer(const std::string& source);
    Tokenizer(const std::string& source, const std::string& delimiters);

    // Skips delimiters from the offset; false (offset at the end) when only
    // delimiters remain, otherwise the next token becomes the last token.
    bool nextToken(const std::string& delimiters);
    bool nextToken();
    std::string getToken() const;
    void reset();

private:
    std::string::size_type m_uOffset = 0;
    std::string m_strSource;
    std::string m_strToken;
    std::string m_strDelimiters;
};

// Every token in order: runs of delimiters count as one, so no token is empty.
std::vector<std::string> split(const std::string& source, const std::string& delimiters = Tokenizer::DEFAULT_DELIMITERS);

template <class T>
std::string toString(T value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The number at the start of `text`; `ok` tells whether a number was read there
// (a failed read gives 0, which alone cannot be told from a real 0).
template <class T>
T parseString(const std::string& text, bool& ok) {
    std::istringstream in(text);
    T value = T();
    in >> value;
    ok = !in.fail();
    return ok ? value : T();
}

template <class T>
T parseString(const std::string& text) {
    bool ok = false;
    return parseString<T>(text, ok);
}

void spit2Int(const std::string& source, std::vector<int>& out, const std::string& delimiters = Tokenizer::DEFAULT_DELIMITERS);
void spit2Float(const std::string& source, std::vector<float>& out, const std::string& delimiters = Tokenizer::DEFAULT_DELIMITERS);

// "x,y" and "x,y,w,h"; a missing or unreadable part counts 0.
engine::Vec2 toVecs(const std::string& text);
engine::Rect toRect(const std::string& text);

std::string trimLeft(const std::string& s);
std::string trimRight(const std::string& s);
std::string trim(const std::string& s);
std::string toLower(const std::string& s);
std::string toUpper(const std::string& s);
bool startsWith(const std::string& s, const std::string& prefix);
bool endsWith(const std::string& s, const std::string& suffix);
bool equalsIgnoreCase(const std::string& a, const std::string& b);

// Every occurrence of `from` replaced, scanning on after each inserted `to`;
// an empty `from` matches nothing, so the text comes back unchanged.
std::string replaceAll(const std::string& s, const std::string& from, const std::string& to);

// UTF-8 characters: bytes that are not continuation bytes (0x80-0xBF).
int getNumChars(const std::string& s);
// `s` when it has at most n bytes, else its head cut at a character boundary below n, then "..".
std::string getFitString(const std::string& s, int n);

}  // namespace StringUtil
