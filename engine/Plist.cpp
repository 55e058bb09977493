// Apple XML property lists read with TinyXML into PlistValue trees.
#include "Plist.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tinyxml.h>
#include "XmlText.h"
#include "FileUtils.h"
#include "Log.h"

namespace engine {

namespace {
// A function-local static lives until the program ends, so the reference a failed lookup returns
// never dangles. Looking up a key on it finds no dict and returns the same object, which is what
// lets a chain of missing keys keep going.
const PlistValue& noneValue() {
    static const PlistValue s_none;
    return s_none;
}
const PlistValue::Dict& emptyDict() {
    static const PlistValue::Dict s_dict;
    return s_dict;
}
const PlistValue::Array& emptyArray() {
    static const PlistValue::Array s_array;
    return s_array;
}
}  // namespace

PlistValue PlistValue::makeDict() {
    PlistValue v;
    v.m_eType = Type::Dict;
    v.m_pDict = std::make_shared<Dict>();
    return v;
}
PlistValue PlistValue::makeArray() {
    PlistValue v;
    v.m_eType = Type::Array;
    v.m_pArray = std::make_shared<Array>();
    return v;
}
PlistValue PlistValue::makeString(const std::string& s) {
    PlistValue v;
    v.m_eType = Type::String;
    v.m_strValue = s;
    return v;
}
// The number is held as a double, so integers are exact only up to 2^53 in magnitude;
// 9007199254740993 comes back as 9007199254740992.
PlistValue PlistValue::makeInteger(long long i) {
    PlistValue v;
    v.m_eType = Type::Integer;
    v.m_dValue = (double)i;
    return v;
}
PlistValue PlistValue::makeReal(double d) {
    PlistValue v;
    v.m_eType = Type::Real;
    v.m_dValue = d;
    return v;
}
PlistValue PlistValue::makeBool(bool b) {
    PlistValue v;
    v.m_eType = Type::Bool;
    v.m_dValue = b ? 1.0 : 0.0;
    return v;
}

// The reference points into this value's map, so it holds only while that entry and its container
// exist.
const PlistValue& PlistValue::operator[](const std::string& key) const {
    if (m_eType != Type::Dict || !m_pDict) return noneValue();
    auto it = m_pDict->find(key);
    return it == m_pDict->end() ? noneValue() : it->second;
}

bool PlistValue::has(const std::string& key) const {
    return m_eType == Type::Dict && m_pDict && m_pDict->count(key) != 0;
}

const PlistValue::Dict& PlistValue::asDict() const {
    return (m_eType == Type::Dict && m_pDict) ? *m_pDict : emptyDict();
}

// Copies share their containers until one of them is changed.
PlistValue::Dict& PlistValue::dict() {
    // Any other kind of value is replaced outright, so a string or array held before is lost.
    if (m_eType != Type::Dict || !m_pDict) {
        *this = makeDict();
    } else if (m_pDict.use_count() > 1) {
        // Other values still hold this map, so detach before handing out a writable reference. The
        // copy is one level deep: nested values go on sharing their containers until their own
        // dict() or array() is called. A reference obtained earlier does not detach again, so
        // writes through it also reach copies made since.
        m_pDict = std::make_shared<Dict>(*m_pDict);
    }
    return *m_pDict;
}

const PlistValue& PlistValue::at(size_t index) const {
    if (m_eType != Type::Array || !m_pArray || index >= m_pArray->size()) return noneValue();
    return (*m_pArray)[index];
}

const PlistValue::Array& PlistValue::asArray() const {
    return (m_eType == Type::Array && m_pArray) ? *m_pArray : emptyArray();
}

PlistValue::Array& PlistValue::array() {
    if (m_eType != Type::Array || !m_pArray) {
        *this = makeArray();
    } else if (m_pArray.use_count() > 1) {
        // Same detachment as in dict(). Growing the returned vector can also move its elements,
        // which invalidates references obtained from at().
        m_pArray = std::make_shared<Array>(*m_pArray);
    }
    return *m_pArray;
}

size_t PlistValue::size() const {
    if (m_eType == Type::Dict && m_pDict) return m_pDict->size();
    if (m_eType == Type::Array && m_pArray) return m_pArray->size();
    return 0;
}

std::string PlistValue::asString(const std::string& def) const {
    switch (m_eType) {
        case Type::String: return m_strValue;
        case Type::Integer: return std::to_string((long long)m_dValue);
        case Type::Real: {
            if (!m_strValue.empty()) return m_strValue;
            char buf[64];
            // %g keeps six significant digits: 0.5 gives "0.5", while 1234567 gives "1.23457e+06".
            std::snprintf(buf, sizeof buf, "%g", m_dValue);
            return buf;
        }
        case Type::Bool: return m_dValue != 0.0 ? "true" : "false";
        default: return def;
    }
}

double PlistValue::asDouble(double def) const {
    switch (m_eType) {
        case Type::Integer:
        case Type::Real:
        case Type::Bool: return m_dValue;
        case Type::String: {
            const char* s = m_strValue.c_str();
            char* end = nullptr;
            double d = std::strtod(s, &end);
            // strtod takes the longest numeric prefix, so "12px" gives 12; "abc" or an empty
            // string consumes nothing, leaves end at s and gives the default.
            return end == s ? def : d;
        }
        default: return def;
    }
}

int PlistValue::asInt(int def) const {
    double d = asDouble((double)def);
    // "nan" reads as a number but has no integer value.
    if (std::isnan(d)) return def;
    // Clamp before the cast, because converting a double outside the range of int is undefined
    // behaviour. What remains is cut toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (d > 2147483647.0) return 2147483647;
    if (d < -2147483648.0) return (int)-2147483647 - 1;
    return (int)d;
}

float PlistValue::asFloat(float def) const { return (float)asDouble((double)def); }

bool PlistValue::asBool(bool def) const {
    if (m_eType == Type::String) {
        // The words match only in exactly this case. Other text is tried as a number, so "0" is
        // false, "2" is true, and "yes" gives the default.
        if (m_strValue == "true" || m_strValue == "YES") return true;
        if (m_strValue == "false" || m_strValue == "NO") return false;
        return asDouble(def ? 1.0 : 0.0) != 0.0;
    }
    if (m_eType == Type::None || m_eType == Type::Dict || m_eType == Type::Array) return def;
    return m_dValue != 0.0;
}

// ---- XML -------------------------------------------------------------------

namespace {

const char* textOf(const TiXmlElement* e) {
    // GetText returns null for an empty element such as <string/>, and building a std::string from
    // null is undefined.
    const char* t = e->GetText();
    return t ? t : "";
}

PlistValue readValue(const TiXmlElement* e, int depth) {
    // Deeply nested input is cut off rather than allowed to exhaust the stack.
    if (!e || depth > 64) return PlistValue();
    const std::string tag = e->Value();
    if (tag == "dict") {
        PlistValue v = PlistValue::makeDict();
        auto& d = v.dict();
        // Keys and values are siblings, so each round uses up a pair: in
        // <key>a</key><true/><key>b</key><real>2</real>, k goes from a to its value, and the loop
        // step then reaches b.
        for (const TiXmlElement* k = e->FirstChildElement(); k; k = k->NextSiblingElement()) {
            if (std::strcmp(k->Value(), "key") != 0) continue;
            const TiXmlElement* val = k->NextSiblingElement();
            // A last key with no value passes null and is stored as None, so has() still reports
            // it. A repeated key overwrites the earlier value.
            d[textOf(k)] = readValue(val, depth + 1);
            // Without a value k must stay on the key, since the loop step dereferences it.
            if (val) k = val;
        }
        return v;
    }
    if (tag == "array") {
        PlistValue v = PlistValue::makeArray();
        auto& a = v.array();
        // Every child element takes a slot, with unknown tags stored as None, so indices follow
        // document order.
        for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
            a.push_back(readValue(c, depth + 1));
        return v;
    }
    // Data stays as its encoded text and dates are not interpreted.
    if (tag == "string" || tag == "data" || tag == "date") return PlistValue::makeString(textOf(e));
    // Text without leading digits gives 0, and values beyond long long saturate at its limits.
    if (tag == "integer") return PlistValue::makeInteger(std::strtoll(textOf(e), nullptr, 10));
    if (tag == "real") return PlistValue::makeReal(std::strtod(textOf(e), nullptr));
    if (tag == "true") return PlistValue::makeBool(true);
    if (tag == "false") return PlistValue::makeBool(false);
    return PlistValue();
}

}  // namespace

bool parsePlistString(const std::string& xml, PlistValue& out, const char* nameForLog) {
    out = PlistValue();
    TiXmlDocument doc;
    if (!parseXmlText(doc, xml)) {
        log("Plist: cannot parse '%s': %s", nameForLog, xmlErrorText(doc).c_str());
        return false;
    }
    const TiXmlElement* root = doc.RootElement();
    // The plist wrapper is optional: a bare dict or array root is read too. An empty wrapper
    // leaves root null.
    if (root && std::strcmp(root->Value(), "plist") == 0) root = root->FirstChildElement();
    if (!root) {
        log("Plist: '%s' holds no value", nameForLog);
        return false;
    }
    out = readValue(root, 0);
    // An unrecognised root tag also fails, but without a log line.
    return !out.isNone();
}

bool parsePlistFile(const std::string& path, PlistValue& out) {
    // Cleared first, so a file that cannot be read leaves None rather than the caller's old tree.
    out = PlistValue();
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(path);
    std::string text;
    if (!fu->isFileExist(full) || !fu->getFileData(full, text)) {
        log("Plist: cannot read '%s'", path.c_str());
        return false;
    }
    return parsePlistString(text, out, path.c_str());
}

// ---- geometry strings --------------------------------------------------------

namespace {
// Collects up to n numbers from text such as "{{1,2},{3,4}}".
int numbersFrom(const std::string& s, float* out, int n) {
    int count = 0;
    const char* p = s.c_str();
    while (*p && count < n) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float f = std::strtof(p, &end);
            // A lone sign or point is no number and strtof does not advance; without this step the
            // loop would never end.
            if (end == p) { ++p; continue; }
            out[count++] = f;
            // Resume right after the number; braces and commas are then skipped one at a time, so
            // "{{1,2},{3,4}}" fills 1, 2, 3, 4.
            p = end;
        } else {
            ++p;
        }
    }
    return count;
}
}  // namespace

Vec2 pointFromString(const std::string& s) {
    float v[2] = {0, 0};
    // A partial match is dropped whole: "{5}" gives the default point, not (5,0). Numbers after
    // the second are ignored.
    return numbersFrom(s, v, 2) == 2 ? Vec2(v[0], v[1]) : Vec2();
}

Size sizeFromString(const std::string& s) {
    float v[2] = {0, 0};
    return numbersFrom(s, v, 2) == 2 ? Size(v[0], v[1]) : Size();
}

Rect rectFromString(const std::string& s) {
    float v[4] = {0, 0, 0, 0};
    // All four numbers are required, so "{{1,2},{3}}" gives the default rectangle.
    return numbersFrom(s, v, 4) == 4 ? Rect(v[0], v[1], v[2], v[3]) : Rect();
}

}  // namespace engine
