// A small reader for Apple XML property lists (sprite sheets, particle
// definitions): the file becomes a tree of PlistValue. Missing keys read as a
// None value whose accessors return the caller's default, so lookups chain safely:
//     PlistValue root;
//     if (parsePlistFile("ParticleEffects/stars.plist", root))
//         float life = root["particleLifespan"].asFloat(1.f);
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "Types.h"

namespace engine {

class PlistValue {
public:
    enum class Type { None, Dict, Array, String, Integer, Real, Bool };
    using Dict = std::map<std::string, PlistValue>;
    using Array = std::vector<PlistValue>;

    PlistValue() = default;
    static PlistValue makeDict();
    static PlistValue makeArray();
    static PlistValue makeString(const std::string& s);
    static PlistValue makeInteger(long long v);
    static PlistValue makeReal(double v);
    static PlistValue makeBool(bool v);

    Type getType() const { return m_eType; }
    bool isNone() const { return m_eType == Type::None; }
    bool isDict() const { return m_eType == Type::Dict; }
    bool isArray() const { return m_eType == Type::Array; }
    bool isString() const { return m_eType == Type::String; }
    bool isNumber() const { return m_eType == Type::Integer || m_eType == Type::Real; }

    // Dict access; a missing key (or a non-dict) gives a shared None value.
    const PlistValue& operator[](const std::string& key) const;
    bool has(const std::string& key) const;
    const Dict& asDict() const;    // empty for non-dicts
    Dict& dict();                  // for building; turns a None into a Dict
    // Array access; out of range gives None.
    const PlistValue& at(size_t index) const;
    const Array& asArray() const;  // empty for non-arrays
    Array& array();                // for building; turns a None into an Array
    size_t size() const;           // entries of a dict or array, else 0

    // Conversions: numbers and numeric strings convert both ways; true/false
    // read as 1/0; anything else gives the default.
    std::string asString(const std::string& def = "") const;
    int asInt(int def = 0) const;
    float asFloat(float def = 0.f) const;
    double asDouble(double def = 0.0) const;
    bool asBool(bool def = false) const;

private:
    Type m_eType = Type::None;
    std::string m_strValue;  // strings; also keeps the text of numbers
    double m_dValue = 0.0;   // numbers and bools
    std::shared_ptr<Dict> m_pDict;
    std::shared_ptr<Array> m_pArray;
};

// Reads a plist file (resolved through FileUtils); false + log on a missing or
// broken file, leaving out as None.
bool parsePlistFile(const std::string& path, PlistValue& out);
bool parsePlistString(const std::string& xml, PlistValue& out, const char* nameForLog = "plist");

// The geometry strings of sprite-sheet plists: "{x,y}", "{w,h}", "{{x,y},{w,h}}".
// Malformed text gives zeros.
Vec2 pointFromString(const std::string& s);
Size sizeFromString(const std::string& s);
Rect rectFromString(const std::string& s);

}  // namespace engine
