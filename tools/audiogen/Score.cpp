// Score parsing and MIDI writing. Grid tokens: a note (c5, f#4, bb3) or a chord (c4+e4+g4)
// starts on the step, '_' holds the previous note one step more, '.' rests, '-' rests to the
// end of the bar (a whole bar at a bar line), '|' marks a bar (checked for its length), drum
// names stand for GM percussion keys, a trailing '!' accents and '?' softens a note, and
// "*N" at the end of a line repeats that line N times.
#include "Dsp.h"
#include "Score.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>

namespace audiogen {
namespace {

// Reads a score from text and writes it out as a MIDI file. parseScore sends each line by its
// first word to header, track or gridLine; gridLine feeds its tokens to stepToken, which appends
// notes to the newest track and counts its steps. Settings must come before the first track,
// because bar lengths depend on them. Once every line is read, all tracks must have the same
// number of steps. writeMidi then converts steps to ticks, sorts each track's events by time and
// lets chunk encode them as differences from one event to the next.
constexpr int kTicksPerBeat = 480;

int drumKey(const std::string& word)
{
    static const std::map<std::string, int> drums = {
        {"kick", 36},   {"rim", 37},     {"snare", 38},  {"clap", 39},    {"hat", 42},     {"phat", 44},
        {"ohat", 46},   {"tomlo", 45},   {"tommid", 47}, {"tomhi", 50},   {"crash", 49},   {"ride", 51},
        {"tamb", 54},   {"cowbell", 56}, {"bongohi", 60}, {"bongolo", 61}, {"conga", 63},  {"cabasa", 69},
        {"shaker", 70}, {"whistle", 72}, {"claves", 75}, {"wood", 76},    {"woodlo", 77},  {"triangle", 81},
        {"mtri", 80}};
    // Returns -1 for an unknown word, as parseNoteName does, so stepToken can try one after the
    // other.
    auto it = drums.find(word);
    return it == drums.end() ? -1 : it->second;
}

bool toInt(const std::string& word, int& out)
{
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    // Refuses words with anything left over, such as 12.5, and leaves out untouched on failure.
    if (word.empty() || !end || *end != '\0') return false;
    out = static_cast<int>(v);
    return true;
}

// Holds indices into the track's vecNotes instead of pointers, since adding a note can move the
// vector's storage.
struct TrackState {
    std::vector<size_t> vecOpen;  // notes that '_' extends
};

// Keeps m_vecStates parallel to the score's vecTracks, so one parser serves one score from start
// to end.
class ScoreParser {
public:
    ScoreParser(const std::string& name, std::string& sError) : m_sName(name), m_sError(sError) {}

    bool fail(int line, const std::string& what)
    {
        m_sError = m_sName + ":" + std::to_string(line) + ": " + what;
        return false;
    }

    bool header(int line, const std::vector<std::string>& w, Score& s)
    {
        const std::string& key = w[0];
        // "loop" and "mono" count only when alone on the line. With a value they run on to the
        // final fail.
        if (key == "loop" && w.size() == 1) return s.bLoop = true;
        if (key == "mono" && w.size() == 1) return s.bMono = true;
        if (w.size() != 2) return fail(line, "'" + key + "' takes one value");
        char* end = nullptr;
        double v = std::strtod(w[1].c_str(), &end);
        if (!end || *end != '\0') return fail(line, "'" + w[1] + "' is not a number");
        // The comma stores the value and then returns true. A value outside its range matches no
        // line here and reaches the fail at the end. The lower limits also keep tempo, beats and
        // steps above zero, which the later divisions and bar arithmetic rely on.
        if (key == "tempo" && v >= 20 && v <= 300) return s.dTempo = v, true;
        if (key == "beats" && v >= 1 && v <= 16) return s.iBeats = static_cast<int>(v), true;
        if (key == "steps" && v >= 1 && v <= 24) return s.iStepsPerBeat = static_cast<int>(v), true;
        if (key == "tail" && v >= 0 && v <= 30) return s.dTail = v, true;
        if (key == "length" && v > 0 && v <= 600) return s.dMaxLength = v, true;
        return fail(line, "unknown setting or value out of range: " + key + " " + w[1]);
    }

    bool track(int line, const std::vector<std::string>& w, Score& s)
    {
        // The word "track", a name and any number of key and value pairs always make an even
        // count.
        if (w.size() < 2 || (w.size() % 2) != 0) return fail(line, "track is: track NAME [KEY VALUE]...");
        ScoreTrack t;
        t.sName = w[1];
        t.iLine = line;
        // The default channel follows the track's position but skips 9, the General MIDI
        // percussion channel: the ninth track gets 8 and the tenth gets 10. A sixteenth track
        // would get 16, so it must set its own channel.
        t.iChannel = static_cast<int>(s.vecTracks.size() >= 9 ? s.vecTracks.size() + 1 : s.vecTracks.size());
        for (size_t i = 2; i + 1 < w.size(); i += 2) {
            const std::string& key = w[i];
            if (key == "gate") {
                // A word that does not start with a number reads as 0 and is refused by the range
                // test.
                t.dGate = std::strtod(w[i + 1].c_str(), nullptr);
                if (t.dGate <= 0.0 || t.dGate > 1.0) return fail(line, "gate is above 0 and at most 1");
                continue;
            }
            int v = 0;
            if (!toInt(w[i + 1], v)) return fail(line, "'" + w[i + 1] + "' is not a whole number");
            // Maps each key to the field of t it sets, so a new whole-number setting needs only an
            // entry here.
            std::map<std::string, int*> fields = {{"program", &t.iProgram}, {"channel", &t.iChannel},
                                                  {"volume", &t.iVolume},   {"pan", &t.iPan},
                                                  {"velocity", &t.iVelocity}, {"reverb", &t.iReverb},
                                                  {"chorus", &t.iChorus},   {"transpose", &t.iTranspose},
                                                  {"mod", &t.iModulation}};
            auto it = fields.find(key);
            if (it == fields.end()) return fail(line, "unknown track setting '" + key + "'");
            // Transpose may be negative. Channel and program are left to the check after the loop,
            // which also covers the default channel.
            if (key != "transpose" && key != "channel" && key != "program" && (v < 0 || v > 127))
                return fail(line, key + " is 0-127");
            *it->second = v;
        }
        if (t.iChannel < 0 || t.iChannel > 15 || t.iProgram < 0 || t.iProgram > 127)
            return fail(line, "channel is 0-15 and program 0-127");
        s.vecTracks.push_back(t);
        // Added together with the track, so that back() of both vectors refers to the same track
        // in gridLine.
        m_vecStates.emplace_back();
        return true;
    }

    bool stepToken(int line, const std::string& word, const Score& s, ScoreTrack& t, TrackState& st)
    {
        if (word == "|") {
            int bar = s.iBeats * s.iStepsPerBeat;
            // With 4 beats of 4 steps a bar is 16 steps, so a bar line is accepted after 16 or 32
            // steps but not after 30. It returns before vecOpen is cleared, so a '_' after it can
            // hold a note across the bar.
            if (t.iSteps % bar != 0)
                return fail(line, "bar line after " + std::to_string(t.iSteps % bar) + " steps of a " +
                                      std::to_string(bar) + "-step bar in track " + t.sName);
            return true;
        }
        if (word == "_") {
            if (st.vecOpen.empty()) return fail(line, "'_' with no note to hold in track " + t.sName);
            // Lengthens every note of a held chord by one step.
            for (size_t i : st.vecOpen) ++t.vecNotes[i].iSteps;
            ++t.iSteps;
            return true;
        }
        // Any token other than '|' and '_' ends the hold, so a '_' after a rest is an error.
        st.vecOpen.clear();
        if (word == ".") {
            ++t.iSteps;
            return true;
        }
        if (word == "-") {
            int bar = s.iBeats * s.iStepsPerBeat;
            // In a 16-step bar, 20 steps grow by 16 - 4 = 12 to 32. At 32 the remainder is 0 and a
            // full 16 are added.
            t.iSteps += bar - t.iSteps % bar;
            return true;
        }
        std::string body = word;
        int velocity = t.iVelocity;
        // Marks add up: from a velocity of 100, one '!' gives 122 and two give 144, which is then
        // cut to 127.
        while (!body.empty() && (body.back() == '!' || body.back() == '?')) {
            velocity += body.back() == '!' ? 22 : -25;
            body.pop_back();
        }
        // The floor is 1 because MIDI treats a note-on with velocity 0 as a note-off.
        velocity = velocity < 1 ? 1 : (velocity > 127 ? 127 : velocity);
        std::stringstream parts(body);
        for (std::string part; std::getline(parts, part, '+');) {
            int key = drumKey(part);
            if (key < 0) {
                key = parseNoteName(part);
                // Only real notes are transposed. Drum keys stay put, and a bad name stays at -1
                // instead of being shifted into range.
                if (key >= 0) key += t.iTranspose;
            }
            if (key < 0 || key > 127) return fail(line, "'" + part + "' is not a note or drum name");
            // The index is taken before the push, so it is that of the note added next.
            st.vecOpen.push_back(t.vecNotes.size());
            t.vecNotes.push_back({t.iSteps, 1, key, velocity});
        }
        // Runs once per token, so all notes of a chord share one step.
        ++t.iSteps;
        return true;
    }

    bool gridLine(int line, std::vector<std::string> w, Score& s)
    {
        if (s.vecTracks.empty()) return fail(line, "notes before the first track");
        int times = 1;
        // The count is taken off the line before its tokens are read, which is why w is passed by
        // value.
        if (w.back().size() > 1 && w.back()[0] == '*') {
            if (!toInt(w.back().substr(1), times) || times < 1 || times > 64) return fail(line, "repeat is *1 to *64");
            w.pop_back();
        }
        // Repeats by replaying the tokens, so a line that starts with '_' holds the last note of
        // the pass before it.
        for (int i = 0; i < times; ++i)
            for (const std::string& word : w)
                if (!stepToken(line, word, s, s.vecTracks.back(), m_vecStates.back())) return false;
        return true;
    }

    std::vector<TrackState> m_vecStates;

private:
    std::string m_sName;
    std::string& m_sError;
};

void putVarLen(std::string& out, uint32_t v)
{
    unsigned char buf[5];
    int n = 0;
    // Collects groups of 7 bits, lowest first, and then writes them in reverse. All but the last
    // byte written carry the 0x80 flag: 480 becomes 83 60 in hex, and 0 still gives one byte.
    buf[n++] = v & 0x7f;
    while (v >>= 7) buf[n++] = static_cast<unsigned char>((v & 0x7f) | 0x80);
    while (n) out.push_back(static_cast<char>(buf[--n]));
}

void putBe(std::string& out, uint32_t v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// One message with its absolute tick; uTick and iOrder together form the sort key in writeMidi.
struct Event {
    uint32_t uTick;
    int iOrder;  // note-offs before note-ons on the same tick
    std::string sBytes;
};

std::string chunk(const std::vector<Event>& events)
{
    std::string body;
    uint32_t now = 0;
    for (const Event& e : events) {
        // Events must arrive in order of tick, because the unsigned difference would wrap if one
        // went back.
        putVarLen(body, e.uTick - now);
        now = e.uTick;
        body += e.sBytes;
    }
    std::string out = "MTrk";
    // The length counts only the body, without the tag and these four bytes, so the body is built
    // first.
    putBe(out, static_cast<uint32_t>(body.size()), 4);
    return out + body;
}

std::string bytes(std::initializer_list<int> list)
{
    std::string s;
    for (int b : list) s.push_back(static_cast<char>(b));
    return s;
}

}  // namespace

long Score::microsPerBeat() const
{
    // Rounded to a whole number because the MIDI tempo event stores one: 120 beats a minute give
    // 500000.
    return std::lround(60000000.0 / dTempo);
}

double Score::secondsPerStep() const
{
    // Uses the rounded beat rather than dTempo, so it agrees with the tempo in the file: 0.125 s
    // at tempo 120 with 4 steps per beat.
    return microsPerBeat() / 1e6 / iStepsPerBeat;
}

bool parseScore(const std::string& text, const std::string& name, Score& out, std::string& sError)
{
    out = Score();
    ScoreParser parser(name, sError);
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        std::istringstream words(stripComment(raw));
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        bool ok;
        // A first word that is neither "track" nor a setting makes the line a grid line, so a
        // misspelt setting is reported as a missing track or a bad note name.
        if (w[0] == "track") ok = parser.track(number, w, out);
        else if (w[0] == "tempo" || w[0] == "beats" || w[0] == "steps" || w[0] == "tail" || w[0] == "loop" ||
                 w[0] == "mono" || w[0] == "length")
            ok = out.vecTracks.empty() ? parser.header(number, w, out) : parser.fail(number, "settings go before the first track");
        else ok = parser.gridLine(number, w, out);
        if (!ok) return false;
    }
    if (out.vecTracks.empty()) {
        sError = name + ": no track";
        return false;
    }
    for (const ScoreTrack& t : out.vecTracks)
        if (t.iSteps != out.totalSteps()) {
            sError = name + ":" + std::to_string(t.iLine) + ": track " + t.sName + " has " + std::to_string(t.iSteps) +
                     " steps, track " + out.vecTracks.front().sName + " has " + std::to_string(out.totalSteps());
            return false;
        }
    if (out.totalSteps() == 0) {
        sError = name + ": the score is empty";
        return false;
    }
    return true;
}

std::string writeMidi(const Score& score)
{
    // With 4 steps per beat, a step is 480 / 4 = 120 ticks.
    const uint32_t ticksPerStep = kTicksPerBeat / score.iStepsPerBeat;
    // The tail is converted from seconds to ticks: 2 s at tempo 120 is 2000000 / 500000 * 480 =
    // 1920.
    const uint32_t endTick = score.totalSteps() * ticksPerStep +
                             static_cast<uint32_t>(std::lround(score.dTail * 1e6 / score.microsPerBeat() * kTicksPerBeat));
    std::string file = "MThd";
    putBe(file, 6, 4);
    putBe(file, 1, 2);
    // One more than the score's tracks, for the tempo track written first.
    putBe(file, static_cast<uint32_t>(score.vecTracks.size() + 1), 2);
    putBe(file, kTicksPerBeat, 2);

    long mpb = score.microsPerBeat();
    // Tempo, time signature and end of track. The tempo has three bytes, enough because the
    // slowest tempo of 20 gives 3000000 microseconds.
    std::vector<Event> tempo = {
        {0, 0, bytes({0xff, 0x51, 0x03, int((mpb >> 16) & 0xff), int((mpb >> 8) & 0xff), int(mpb & 0xff)})},
        {0, 0, bytes({0xff, 0x58, 0x04, score.iBeats, 2, 24, 8})},
        {endTick, 0, bytes({0xff, 0x2f, 0x00})}};
    file += chunk(tempo);

    for (const ScoreTrack& t : score.vecTracks) {
        const int ch = t.iChannel;
        std::vector<Event> ev;
        std::string title = bytes({0xff, 0x03, static_cast<int>(t.sName.size())}) + t.sName;
        ev.push_back({0, 0, title});
        ev.push_back({0, 0, bytes({0xb0 | ch, 7, t.iVolume & 0x7f})});
        ev.push_back({0, 0, bytes({0xb0 | ch, 10, t.iPan & 0x7f})});
        ev.push_back({0, 0, bytes({0xb0 | ch, 91, t.iReverb & 0x7f})});
        ev.push_back({0, 0, bytes({0xb0 | ch, 93, t.iChorus & 0x7f})});
        if (t.iModulation > 0) ev.push_back({0, 0, bytes({0xb0 | ch, 1, t.iModulation & 0x7f})});
        // The percussion channel gets no program change, so a program set on such a track has no
        // effect.
        if (ch != 9) ev.push_back({0, 0, bytes({0xc0 | ch, t.iProgram})});
        for (const ScoreNote& n : t.vecNotes) {
            uint32_t on = n.iStep * ticksPerStep;
            // The gate shortens the sounding part only: 2 steps of 120 ticks at 0.9 last 216, and
            // the next note keeps its place.
            uint32_t len = static_cast<uint32_t>(std::lround(n.iSteps * ticksPerStep * t.dGate));
            // At least one tick, as a note-off on its own note-on's tick would be sorted before
            // it.
            if (len == 0) len = 1;
            ev.push_back({on, 2, bytes({0x90 | ch, n.iKey, n.iVelocity})});
            ev.push_back({on + len, 1, bytes({0x80 | ch, n.iKey, 0})});
        }
        // With a gate of 1, a note ends on the tick where the next begins; sending the off first
        // keeps it from cutting a repeat of the same key. The stable sort leaves the setup events
        // in the order they were added.
        std::stable_sort(ev.begin(), ev.end(), [](const Event& a, const Event& b) {
            return a.uTick != b.uTick ? a.uTick < b.uTick : a.iOrder < b.iOrder;
        });
        // Added after sorting and never earlier than the last event, so the end of track stays
        // last.
        ev.push_back({std::max(endTick, ev.back().uTick), 3, bytes({0xff, 0x2f, 0x00})});
        file += chunk(ev);
    }
    return file;
}

}  // namespace audiogen
