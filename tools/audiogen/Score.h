// Music scores: a step-grid text format (tempo, tracks with GM programs, one token per step)
// and the Standard MIDI File writer that turns a score into something fluidsynth can play.
#pragma once

#include <string>
#include <vector>

namespace audiogen {

struct ScoreNote {
    int iStep = 0;
    int iSteps = 1;
    int iKey = 60;
    int iVelocity = 90;
};

struct ScoreTrack {
    std::string sName;
    int iLine = 0;
    int iProgram = 0;
    int iChannel = 0;
    int iVolume = 100;
    int iPan = 64;
    int iVelocity = 90;
    int iReverb = 40;
    int iChorus = 0;
    int iModulation = 0;  // mod wheel: vibrato depth for the whole track
    int iTranspose = 0;
    double dGate = 0.95;
    int iSteps = 0;  // grid length written so far
    std::vector<ScoreNote> vecNotes;
};

struct Score {
    double dTempo = 120.0;  // quarter notes per minute
    int iBeats = 4;         // per bar
    int iStepsPerBeat = 4;
    double dTail = 4.0;     // seconds rendered after the last bar
    double dMaxLength = 0;  // a one-shot's longest output in seconds; 0: as long as it rings
    bool bLoop = false;
    bool bMono = false;     // fold the stereo render to one channel (effects)
    std::vector<ScoreTrack> vecTracks;

    int totalSteps() const { return vecTracks.empty() ? 0 : vecTracks.front().iSteps; }
    // The tempo as the MIDI file stores it, so our lengths match what the synthesiser plays.
    long microsPerBeat() const;
    double secondsPerStep() const;
    double lengthSeconds() const { return totalSteps() * secondsPerStep(); }
};

// Parses score text; on a fault returns false with "name:line: what is wrong" in sError.
bool parseScore(const std::string& text, const std::string& name, Score& out, std::string& sError);

// Standard MIDI File, format 1: a tempo track and one track per score track. Every track
// ends after the tail, so a renderer keeps going while the last notes ring out.
std::string writeMidi(const Score& score);

}  // namespace audiogen
