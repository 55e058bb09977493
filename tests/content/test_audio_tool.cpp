// The sound tools' own rules: broken recipes and scores are refused with the file and line,
// the MIDI timing matches the loop length the finisher cuts, loops fold into a seamless
// period, and a recipe renders to the same samples every time.
#include <gtest/gtest.h>

#include "tools/audiogen/Dsp.h"
#include "tools/audiogen/Recipe.h"
#include "tools/audiogen/Score.h"

#include <cmath>
#include <string>
#include <vector>

using namespace audiogen;

namespace {

const char* kGoodScore =
    "tempo 132\nbeats 4\nsteps 4\nloop\n"
    "track lead program 12\n| c5 _ e5 . g5 . - | c6+e6 _ _ _ - |\n"
    "track drums channel 9\n| kick . hat . snare . hat . kick . hat . snare . hat . | *2\n";

struct BadSource {
    const char* text;
    const char* message;  // a part of the message that names the fault
    int line;
};

}  // namespace

TEST(AudioTool, BrokenRecipesAreRefusedWithFileAndLine)
{
    const BadSource cases[] = {
        {"length 0.2\nvoice\n  wave sqaure\n", "wave is one of", 3},
        {"length 0.2\nvoice\n  note h4\n", "note name or a frequency", 3},
        {"length 0.2\nvoice\n  env 0.1 0.2\n", "takes 4 numbers", 3},
        {"length 0.2\nvoice\n  play 0.1\n", "play is", 3},
        {"length 0.2\nvoice\n  gain loud\n", "is not a number", 3},
        {"length 0.2\nwave sine\n", "before the first voice", 2},
        {"length 0.2\nvoice\n  sparkle 3\n", "unknown voice keyword", 3},
        {"length 0\nvoice\n", "length must be above 0", 1},
        {"tail -1\nvoice\n", "tail is 0 to 10 s", 1},
        {"length 0.2\nvoice\n  filter lp 0 1 500 0.1\n", "cutoff must be above 0", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Recipe recipe;
        std::string error;
        EXPECT_FALSE(parseRecipe(c.text, "pop.sfx", recipe, error));
        EXPECT_NE(error.find("pop.sfx:" + std::to_string(c.line) + ":"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    Recipe recipe;
    std::string error;
    EXPECT_FALSE(parseRecipe("length 0.2\n", "empty.sfx", recipe, error));
    EXPECT_NE(error.find("no voice"), std::string::npos) << error;
}

TEST(AudioTool, BrokenScoresAreRefusedWithFileAndLine)
{
    const BadSource cases[] = {
        {"track a\n| c5 . . |\n", "bar line after 3 steps", 2},
        {"track a\n| c5 x5 |\n", "'x5' is not a note or drum name", 2},
        {"track a\n| _ c5 |\n", "'_' with no note to hold", 2},
        {"track a\n- - \ntrack b\n-\n", "track b has 16 steps, track a has 32", 3},
        {"track a program 200\n", "program 0-127", 1},
        {"track a volume 130\n", "volume is 0-127", 1},
        {"track a\ntempo 90\n", "settings go before the first track", 2},
        {"tempo 900\ntrack a\n", "out of range", 1},
        {"length 0\ntrack a\n", "out of range", 1},
        {"| c5 |\n", "notes before the first track", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Score score;
        std::string error;
        EXPECT_FALSE(parseScore(c.text, "song.score", score, error));
        EXPECT_NE(error.find("song.score:" + std::to_string(c.line) + ":"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(AudioTool, ScoreGridReadsNotesHoldsChordsAndRepeats)
{
    Score score;
    std::string error;
    ASSERT_TRUE(parseScore(kGoodScore, "good.score", score, error)) << error;
    ASSERT_EQ(score.vecTracks.size(), 2u);
    EXPECT_TRUE(score.bLoop);
    EXPECT_EQ(score.totalSteps(), 32);
    const auto& lead = score.vecTracks[0].vecNotes;
    ASSERT_EQ(lead.size(), 5u);
    EXPECT_EQ(lead[0].iKey, 72);  // c5
    EXPECT_EQ(lead[0].iSteps, 2);  // held by '_'
    EXPECT_EQ(lead[1].iStep, 2);
    EXPECT_EQ(lead[3].iStep, 16);  // '-' filled the first bar
    EXPECT_EQ(lead[3].iSteps, 4);  // both chord notes are held
    EXPECT_EQ(lead[4].iSteps, 4);
    EXPECT_EQ(score.vecTracks[1].iChannel, 9);
    EXPECT_EQ(score.vecTracks[1].vecNotes.size(), 16u);  // one bar written, repeated twice
    EXPECT_EQ(score.vecTracks[1].vecNotes[0].iKey, 36);  // kick
}

// fluidsynth plays the tempo the MIDI file stores (whole microseconds per beat); the
// finisher must cut the loop at exactly that length, or the music drifts at every repeat.
TEST(AudioTool, MidiTempoMatchesTheLoopLength)
{
    Score score;
    std::string error;
    ASSERT_TRUE(parseScore(kGoodScore, "good.score", score, error)) << error;
    std::string midi = writeMidi(score);
    ASSERT_GE(midi.size(), 14u);
    EXPECT_EQ(midi.substr(0, 4), "MThd");
    EXPECT_EQ(static_cast<unsigned char>(midi[11]), 3u);  // tempo track + two tracks
    size_t tempo = midi.find("\xff\x51\x03");
    ASSERT_NE(tempo, std::string::npos);
    long micros = (static_cast<unsigned char>(midi[tempo + 3]) << 16) |
                  (static_cast<unsigned char>(midi[tempo + 4]) << 8) | static_cast<unsigned char>(midi[tempo + 5]);
    EXPECT_EQ(micros, 454545);  // 60e6 / 132, rounded
    EXPECT_DOUBLE_EQ(score.lengthSeconds(), 8 * micros / 1e6);
    EXPECT_NE(midi.find(std::string("\xc0\x0c", 2)), std::string::npos) << "lead's program change";
}

TEST(AudioTool, FoldedLoopRunsOnAcrossItsSeam)
{
    // A sine that does not fit the loop a whole number of times, ringing on past its end.
    Sound sound;
    const size_t loop = 10000;
    for (size_t i = 0; i < loop + 6000; ++i) {
        double decay = i < loop ? 1.0 : std::exp(-(double(i) - loop) / 800.0);
        sound.vecSamples.push_back(static_cast<float>(0.5 * decay * std::sin(i * 0.0371)));
    }
    foldLoop(sound, loop);
    ASSERT_EQ(sound.frames(), loop);
    rotateToQuietSeam(sound, 0, static_cast<long>(loop) - 1);
    normalise(sound);
    EXPECT_NEAR(peakOf(sound), kTargetPeak, 1e-6);
    // Played as a loop, no step between neighbouring samples, the seam included, may be
    // steeper than the sine itself allows: a cut-off tail or a badly placed seam shows up
    // as a jump somewhere.
    const auto& x = sound.vecSamples;
    const float maxStep = 0.0371f * kTargetPeak * 1.05f;
    for (size_t i = 0; i < loop; ++i)
        ASSERT_LE(std::fabs(x[i] - x[(i + loop - 1) % loop]), maxStep) << "jump before sample " << i;
    EXPECT_LE(std::fabs(x[0]), maxStep) << "the file does not start near zero";
}

TEST(AudioTool, RecipesRenderTheSameSamplesEveryTime)
{
    const std::string text =
        "length 0.3\nloop\nseed 5\nvoice\n  wave noise\n  filter bp 2000 2 4000 0.2\n  env 0.01 0.1 0 0.05\n"
        "voice\n  wave saw\n  note a4\n  glide 12 0.1\n  play 0.1 e5 0.1\n  play 0.2 440\n";
    Recipe recipe;
    std::string error;
    ASSERT_TRUE(parseRecipe(text, "noise.sfx", recipe, error)) << error;
    Sound a = renderRecipe(recipe), b = renderRecipe(recipe);
    ASSERT_EQ(a.frames(), 13230u);  // 0.3 s, the ring-out folded in
    EXPECT_EQ(a.vecSamples, b.vecSamples);
    EXPECT_LE(peakOf(a), kTargetPeak + 1e-6f);
    recipe.uSeed = 6;
    EXPECT_NE(renderRecipe(recipe).vecSamples, a.vecSamples) << "the seed does not reach the noise";
}

TEST(AudioTool, NoteNamesAndComments)
{
    EXPECT_EQ(parseNoteName("c4"), 60);
    EXPECT_EQ(parseNoteName("C#4"), 61);
    EXPECT_EQ(parseNoteName("bb3"), 58);
    EXPECT_EQ(parseNoteName("b3"), 59);
    EXPECT_EQ(parseNoteName("a-1"), 9);
    EXPECT_EQ(parseNoteName("h4"), -1);
    EXPECT_EQ(parseNoteName("c"), -1);
    EXPECT_EQ(parseNoteName("c44"), -1);
    EXPECT_NEAR(midiToHz(69), 440.0, 1e-9);
    EXPECT_EQ(stripComment("  play 0 f#4  # the sharp stays"), "  play 0 f#4  ");
    EXPECT_EQ(stripComment("# whole line"), "");
}
