// Reads the effect recipe text format. One keyword per line; "voice" opens a new voice and
// the lines after it set that voice up. '#' starts a comment.
#include "Dsp.h"
#include "Recipe.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>

namespace audiogen {
namespace {

// Turns recipe text into a Recipe, one line at a time. parseRecipe strips the comment, splits the
// rest into a Line and hands it to globalLine until the first voice opens, then to voiceLine for
// the newest voice. Both write straight into the Recipe, so whatever a recipe leaves out keeps the
// default from its struct. A fault goes through Parser::fail, whose false travels back up and ends
// the parse at the first bad line, leaving the Recipe partly filled.
struct Line {
    std::string sName;
    int iNumber = 0;
    std::vector<std::string> vecWords;
};

// Accepts a word only if strtod consumes all of it: 12x stops at the x and is refused. The out
// value is overwritten even on failure, so use it only after a true result.
bool toNumber(const std::string& word, double& out)
{
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return end && *end == '\0' && !word.empty();
}

// A pitch is a note name (c6, f#4) or a frequency in Hz.
bool toHz(const std::string& word, double& out)
{
    // The note name is tried first. The two forms cannot clash, because a note starts with a
    // letter from a to g and 440 does not.
    int note = parseNoteName(word);
    if (note >= 0) {
        out = midiToHz(note);
        return true;
    }
    // Zero and negative frequencies are refused here, for every keyword that takes a pitch.
    return toNumber(word, out) && out > 0.0;
}

// Holds the file name and a reference to the caller's error string, which must outlive the parser.
class Parser {
public:
    Parser(const std::string& name, std::string& sError) : m_sName(name), m_sError(sError) {}

    // Always returns false, so a check can end in "return fail(...)" or "condition || fail(...)"
    // and report in the same expression.
    bool fail(const Line& line, const std::string& what)
    {
        m_sError = m_sName + ":" + std::to_string(line.iNumber) + ": " + what;
        return false;
    }

    // Reads numbers from word 1 on; at least minCount, at most the size of out.
    bool numbers(const Line& line, size_t minCount, std::vector<double*> out)
    {
        // The keyword itself is not counted. The line must have at least one word, which
        // parseRecipe ensures by skipping blank lines.
        size_t given = line.vecWords.size() - 1;
        if (given < minCount || given > out.size())
            return fail(line, "'" + line.vecWords[0] + "' takes " + std::to_string(minCount) +
                                  (minCount == out.size() ? "" : " to " + std::to_string(out.size())) + " numbers");
        // Only the numbers given are stored, so optional ones at the end keep their values: "fm 2
        // 3" leaves dFmDecay as it was.
        for (size_t i = 0; i < given; ++i)
            if (!toNumber(line.vecWords[i + 1], *out[i]))
                return fail(line, "'" + line.vecWords[i + 1] + "' is not a number");
        return true;
    }

    bool globalLine(const Line& line, Recipe& r)
    {
        const std::string& key = line.vecWords[0];
        double seed = 0;
        // The range is tested only after numbers has succeeded, so a malformed line keeps its own
        // message and fail runs just once.
        if (key == "length") return numbers(line, 1, {&r.dLength}) && (r.dLength > 0 || fail(line, "length must be above 0"));
        if (key == "loop") return r.bLoop = true;
        if (key == "tail") return numbers(line, 1, {&r.dTail}) && ((r.dTail >= 0 && r.dTail <= 10) || fail(line, "tail is 0 to 10 s"));
        if (key == "echo") return numbers(line, 3, {&r.dEchoDelay, &r.dEchoFeedback, &r.dEchoMix});
        if (key == "fade") return numbers(line, 2, {&r.dFadeIn, &r.dFadeOut});
        if (key == "seed") {
            if (!numbers(line, 1, {&seed})) return false;
            r.uSeed = static_cast<unsigned>(seed);
            return true;
        }
        return fail(line, "unknown keyword '" + key + "' before the first voice");
    }

    bool voiceLine(const Line& line, Voice& v)
    {
        static const std::map<std::string, Wave> waves = {{"sine", Wave::Sine},     {"triangle", Wave::Triangle},
                                                          {"square", Wave::Square}, {"saw", Wave::Saw},
                                                          {"pulse", Wave::Pulse},   {"noise", Wave::Noise}};
        static const std::map<std::string, FilterKind> filters = {
            {"lp", FilterKind::LowPass}, {"hp", FilterKind::HighPass}, {"bp", FilterKind::BandPass}};
        const std::vector<std::string>& w = line.vecWords;
        const std::string& key = w[0];
        if (key == "wave") {
            if (w.size() != 2 || !waves.count(w[1])) return fail(line, "wave is one of sine triangle square saw pulse noise");
            v.eWave = waves.at(w[1]);
            return true;
        }
        if (key == "note" || key == "freq") {
            if (w.size() != 2 || !toHz(w[1], v.dHz)) return fail(line, "'" + key + "' takes a note name or a frequency");
            return true;
        }
        if (key == "duty") return numbers(line, 1, {&v.dDuty});
        if (key == "glide") return numbers(line, 2, {&v.dGlideSemis, &v.dGlideTime});
        if (key == "vibrato") return numbers(line, 2, {&v.dVibratoRate, &v.dVibratoSemis});
        if (key == "fm") return numbers(line, 2, {&v.dFmRatio, &v.dFmIndex, &v.dFmDecay});
        if (key == "stretch") return numbers(line, 1, {&v.dStretch});
        if (key == "env") return numbers(line, 4, {&v.dAttack, &v.dDecay, &v.dSustain, &v.dRelease});
        if (key == "curve") {
            if (w.size() != 2 || (w[1] != "power" && w[1] != "natural")) return fail(line, "curve is power or natural");
            v.bPowerCurve = w[1] == "power";
            return true;
        }
        if (key == "len") return numbers(line, 1, {&v.dLen});
        if (key == "tremolo") return numbers(line, 2, {&v.dTremoloRate, &v.dTremoloDepth});
        if (key == "gain") return numbers(line, 1, {&v.dGain});
        if (key == "start") return numbers(line, 1, {&v.dStart});
        if (key == "unison") {
            double count = 1;
            if (!numbers(line, 2, {&count, &v.dUnisonSemis})) return false;
            // numbers fills only doubles, so the count is read as one and cut to a whole number:
            // 2.9 becomes 2. The range is tested after the cut.
            v.iUnison = static_cast<int>(count);
            return v.iUnison >= 1 && v.iUnison <= 8 ? true : fail(line, "unison count is 1 to 8");
        }
        if (key == "repeat") {
            double count = 1;
            if (!numbers(line, 2, {&count, &v.dRepeatEvery})) return false;
            v.iRepeat = static_cast<int>(count);
            return v.iRepeat >= 1 && v.iRepeat <= 1000 ? true : fail(line, "repeat count is 1 to 1000");
        }
        if (key == "partials") {
            // Drops the default single partial, or those of an earlier line, so the last partials
            // line replaces the list rather than adding to it.
            v.vecPartials.clear();
            for (size_t i = 1; i < w.size(); ++i) {
                double a = 0;
                if (!toNumber(w[i], a)) return fail(line, "'" + w[i] + "' is not a number");
                v.vecPartials.push_back(a);
            }
            return !v.vecPartials.empty() || fail(line, "partials needs at least one amplitude");
        }
        if (key == "filter") {
            if (w.size() < 3 || !filters.count(w[1])) return fail(line, "filter is: lp|hp|bp CUTOFF [Q [TO TIME]]");
            v.eFilter = filters.at(w[1]);
            Line rest = line;
            // Removes the word "filter" so that lp, hp or bp becomes word 0 and the cutoff word 1,
            // where numbers starts reading. A message about the count therefore names the filter
            // kind.
            rest.vecWords.erase(rest.vecWords.begin());
            return numbers(rest, 1, {&v.dCutoff, &v.dQ, &v.dCutoffTo, &v.dCutoffTime}) &&
                   (v.dCutoff > 0 || fail(line, "cutoff must be above 0 Hz"));
        }
        // Each play line adds one trigger. The values go by position, so a velocity can only
        // follow a length; a length left out stays 0.
        if (key == "play") {
            Trigger t;
            t.dHz = v.dHz;
            if (w.size() < 3 || w.size() > 5 || !toNumber(w[1], t.dTime) || !toHz(w[2], t.dHz))
                return fail(line, "play is: TIME PITCH [LEN [VELOCITY]]");
            if (w.size() > 3 && !toNumber(w[3], t.dLen)) return fail(line, "'" + w[3] + "' is not a number");
            if (w.size() > 4 && !toNumber(w[4], t.dVelocity)) return fail(line, "'" + w[4] + "' is not a number");
            v.vecPlays.push_back(t);
            return true;
        }
        return fail(line, "unknown voice keyword '" + key + "'");
    }

private:
    std::string m_sName;
    std::string& m_sError;
};

}  // namespace

bool parseRecipe(const std::string& text, const std::string& name, Recipe& out, std::string& sError)
{
    Parser parser(name, sError);
    // Clears whatever the caller's Recipe held, so no voice or setting from an earlier parse
    // survives.
    out = Recipe();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so the number in a message matches the text.
        ++number;
        std::string body = stripComment(raw);
        Line line;
        line.iNumber = number;
        std::istringstream words(body);
        // Splitting on white space also swallows the carriage return of Windows line endings.
        for (std::string word; words >> word;) line.vecWords.push_back(word);
        if (line.vecWords.empty()) continue;
        if (line.vecWords[0] == "voice") {
            if (line.vecWords.size() != 1) return parser.fail(line, "'voice' stands alone on its line");
            // A new voice starts from the defaults and takes nothing over from the voice before
            // it.
            out.vecVoices.emplace_back();
            out.vecVoices.back().iLine = number;
            continue;
        }
        // After the first voice line, global keywords such as length are refused as unknown voice
        // keywords.
        bool ok = out.vecVoices.empty() ? parser.globalLine(line, out) : parser.voiceLine(line, out.vecVoices.back());
        if (!ok) return false;
    }
    if (out.vecVoices.empty()) {
        sError = name + ": no voice";
        return false;
    }
    // Checked after the whole text is read, so the message has no line number. Exactly 10 s is
    // allowed.
    if (out.dLength > 10.0) {
        sError = name + ": length above 10 s";
        return false;
    }
    return true;
}

}  // namespace audiogen
