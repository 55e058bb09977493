// audiogen: builds the game's sounds. "sfx" synthesises an effect recipe to WAV, "midi"
// writes a score as a MIDI file, "finish" turns the synthesiser's render of that score into
// the final WAV (looped seamlessly or trimmed, normalised), "stats" prints a WAV's levels.
#include "Dsp.h"
#include "Recipe.h"
#include "Score.h"
#include "Wav.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

using namespace audiogen;

namespace {

// An empty file still counts as read and gives empty text; only a failed open returns false.
bool readText(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Gives the parsers a short name for their messages: "songs/a.txt" becomes "a.txt", and a path
// without a slash stays whole.
std::string baseName(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Returns the exit code, so that a command can report and leave in one statement.
int fail(const std::string& what)
{
    std::fprintf(stderr, "audiogen: %s\n", what.c_str());
    return 1;
}

// Shared by midi and finish, so both steps read a score the same way. err is filled in either case
// of failure.
bool loadScore(const std::string& path, Score& score, std::string& err)
{
    std::string text;
    if (!readText(path, text)) {
        err = "cannot read " + path;
        return false;
    }
    return parseScore(text, baseName(path), score, err);
}

int runSfx(const std::string& recipePath, const std::string& outPath)
{
    std::string text, err;
    if (!readText(recipePath, text)) return fail("cannot read " + recipePath);
    Recipe recipe;
    if (!parseRecipe(text, baseName(recipePath), recipe, err)) return fail(err);
    Sound sound = renderRecipe(recipe);
    // The output is opened only here, so a bad recipe leaves an earlier WAV as it was.
    if (!writeWav(outPath, sound, err)) return fail(err);
    return 0;
}

int runMidi(const std::string& scorePath, const std::string& outPath)
{
    Score score;
    std::string err;
    if (!loadScore(scorePath, score, err)) return fail(err);
    // Opening truncates the file, so it waits until the score has parsed.
    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    std::string midi = writeMidi(score);
    if (!out || !out.write(midi.data(), static_cast<std::streamsize>(midi.size()))) return fail("cannot write " + outPath);
    return 0;
}

// The render must come from this same score, because the loop length is worked out from the score
// and not found in the audio.
int runFinish(const std::string& scorePath, const std::string& rawPath, const std::string& outPath)
{
    Score score;
    Sound sound;
    std::string err;
    if (!loadScore(scorePath, score, err)) return fail(err);
    if (!readWav(rawPath, sound, err)) return fail(err);
    if (score.bMono) toMono(sound);
    // Counted in frames at the render's own rate, so the channel count does not matter: 4 seconds
    // at 44100 Hz is 176400.
    size_t loopFrames = static_cast<size_t>(std::lround(score.lengthSeconds() * sound.iRate));
    if (score.bLoop) {
        // A longer render is expected, as the MIDI tracks run on through the tail; a shorter one
        // could not fill the loop.
        if (sound.frames() < loopFrames) return fail(rawPath + ": the render is shorter than one pass of the loop");
        foldLoop(sound, loopFrames);
        // Open at most 40 ms before the first beat (less than any pickup note), never after it.
        rotateToQuietSeam(sound, -static_cast<long>(0.04 * sound.iRate), 0);
    } else {
        // A jingle ends once its ring-out has fallen 40 dB; the fade hides the cut.
        trimTail(sound, 0.01f * peakOf(sound), 0.15);
        // Multiplying after the cast to whole frames keeps the cut between frames. With dMaxLength
        // at 0, most is 0 and the limit is off. The cut has to precede the fade, or it would
        // remove the faded end.
        size_t most = static_cast<size_t>(score.dMaxLength * sound.iRate) * sound.iChannels;
        if (most > 0 && sound.vecSamples.size() > most) sound.vecSamples.resize(most);
        fadeEdges(sound, 0.0, 0.25);
    }
    // Runs after folding, trimming and fading, so the level is set on the samples that get
    // written.
    normalise(sound);
    if (!writeWav(outPath, sound, err)) return fail(err);
    return 0;
}

int runStats(const std::string& path)
{
    Sound sound;
    std::string err;
    if (!readWav(path, sound, err)) return fail(err);
    // Summed in double so that small squares are not lost in a long file. The rms covers the
    // samples of all channels together, and an empty file gives 0 instead of dividing by zero.
    double sum = 0.0;
    for (float f : sound.vecSamples) sum += static_cast<double>(f) * f;
    double rms = sound.vecSamples.empty() ? 0.0 : std::sqrt(sum / sound.vecSamples.size());
    std::printf("%s: %d ch, %.3f s, peak %.3f, rms %.3f\n", path.c_str(), sound.iChannels,
                static_cast<double>(sound.frames()) / sound.iRate, peakOf(sound), rms);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // argc counts the program name, so sfx with its two paths makes 4. An unknown command or a
    // wrong number of arguments falls through to the usage text and exit code 2, apart from the 1
    // of a command that failed.
    std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "sfx" && argc == 4) return runSfx(argv[2], argv[3]);
    if (cmd == "midi" && argc == 4) return runMidi(argv[2], argv[3]);
    if (cmd == "finish" && argc == 5) return runFinish(argv[2], argv[3], argv[4]);
    if (cmd == "stats" && argc == 3) return runStats(argv[2]);
    std::fprintf(stderr,
                 "usage: audiogen sfx RECIPE OUT.wav\n"
                 "       audiogen midi SCORE OUT.mid\n"
                 "       audiogen finish SCORE RENDER.wav OUT.wav\n"
                 "       audiogen stats FILE.wav\n");
    return 2;
}
