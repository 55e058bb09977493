// Whole-buffer steps shared by effects and music: loop folding, seam placement, normalising.
#pragma once

#include "Wav.h"

#include <string>

namespace audiogen {

// Peak we aim for before encoding: -1.5 dBFS. Vorbis and MP3 overshoot sharp attacks by up
// to about 1 dB, so the decoded sound peaks near -1 dBFS and never reaches full scale.
constexpr float kTargetPeak = 0.84f;

// Makes a buffer of exactly loopFrames periodic: everything past the loop end (release
// tails, echoes, reverb) is added onto the start, as it would be when the loop repeats.
void foldLoop(Sound& sound, size_t loopFrames);

// Rotates a periodic buffer so that it starts where every channel is near zero, the wave
// runs on smoothly across the seam and the sound around it is quiet (a lossy encoder's
// error is smallest there). Searches from earliest to latest frames around the start
// (earliest is negative: the file then opens a moment before the loop's first beat).
void rotateToQuietSeam(Sound& sound, long earliest, long latest);

// Scales to kTargetPeak. A silent buffer stays silent.
void normalise(Sound& sound);

// Linear fades at the very start and end, so a one-shot never begins or stops with a click.
void fadeEdges(Sound& sound, double inSeconds, double outSeconds);

// Drops trailing frames whose level stays below threshold, keeping a short pad.
void trimTail(Sound& sound, float threshold, double padSeconds);

float peakOf(const Sound& sound);

// Averages all channels into one.
void toMono(Sound& sound);

// Note names as written in recipes and scores: c4 = MIDI 60, c#4/db4 = 61, b3 = 59.
// Returns -1 when the text is not a note name.
int parseNoteName(const std::string& text);
double midiToHz(double note);

// Cuts a '#' comment off a source line. A comment's '#' starts the line or follows a space,
// so the sharp in f#4 is left alone.
std::string stripComment(const std::string& line);

}  // namespace audiogen
