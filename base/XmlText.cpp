// TinyXML parsing from padded copies of the text.
#include "XmlText.h"
#include <cstdio>

namespace {
// The longest UTF-8 sequence is four bytes: a lead byte in the last place
// steps at most three past the end.
const size_t kPadding = 8;

// CR LF and a lone CR become LF; the text ends at its first zero byte.
std::string withUnixLineEnds(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
        if (text[i] != '\r') {
            out += text[i];
            continue;
        }
        out += '\n';
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    return out;
}
}  // namespace

bool parseXmlText(TiXmlDocument& doc, const std::string& text, TiXmlEncoding encoding) {
    std::string padded = text;
    // Reading byte by byte, the library does not know a byte-order mark.
    static const char kBom[] = "\xEF\xBB\xBF";
    if (encoding == TIXML_ENCODING_LEGACY && padded.compare(0, 3, kBom) == 0) padded.erase(0, 3);
    padded.append(kPadding, '\0');
    doc.Clear();
    doc.Parse(padded.c_str(), nullptr, encoding);
    return !doc.Error();
}

bool loadXmlFile(TiXmlDocument& doc, const std::string& path, bool& opened, TiXmlEncoding encoding) {
    opened = false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        doc.Clear();
        doc.Parse("", nullptr, encoding);  // leaves the document empty, with an error
        return false;
    }
    opened = true;
    std::string text;
    char buf[16384];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    return parseXmlText(doc, withUnixLineEnds(text), encoding);
}
