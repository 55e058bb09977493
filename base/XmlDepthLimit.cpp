// The nesting scan that runs before every XML parse.
#include "XmlDepthLimit.h"
#include <cstring>

namespace {
bool startsWith(const std::string& text, size_t at, const char* prefix) {
    return text.compare(at, std::strlen(prefix), prefix) == 0;
}

// The position after `end` from `at`, or the text's length when it never comes.
size_t after(const std::string& text, size_t at, const char* end) {
    size_t found = text.find(end, at);
    return found == std::string::npos ? text.size() : found + std::strlen(end);
}

// Past the end of an opening tag that starts at `at`; `empty` tells "<a/>".
size_t pastOpeningTag(const std::string& text, size_t at, bool& empty) {
    empty = false;
    for (size_t i = at; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"' || c == '\'') {
            size_t close = text.find(c, i + 1);
            if (close == std::string::npos) return text.size();
            i = close;
        } else if (c == '>') {
            empty = i > at && text[i - 1] == '/';
            return i + 1;
        }
    }
    return text.size();
}
}  // namespace

bool xmlDepthWithin(const std::string& text, int maxDepth) {
    int depth = 0;
    size_t i = 0;
    while (i < text.size()) {
        size_t lt = text.find('<', i);
        if (lt == std::string::npos) break;
        if (startsWith(text, lt, "<!--")) {
            i = after(text, lt + 4, "-->");
        } else if (startsWith(text, lt, "<![CDATA[")) {
            i = after(text, lt + 9, "]]>");
        } else if (startsWith(text, lt, "<!") || startsWith(text, lt, "<?")) {
            i = after(text, lt + 2, ">");
        } else if (startsWith(text, lt, "</")) {
            if (depth > 0) --depth;
            i = after(text, lt + 2, ">");
        } else {
            bool empty = false;
            i = pastOpeningTag(text, lt + 1, empty);
            if (!empty && ++depth > maxDepth) return false;
            if (empty && depth + 1 > maxDepth) return false;
        }
    }
    return true;
}
