// Sound-effect recipes: a small text format of voices (oscillator, pitch moves, envelope,
// filter) with their triggers, and the synthesiser that renders one to a mono buffer.
#pragma once

#include "Wav.h"

#include <string>
#include <vector>

namespace audiogen {

enum class Wave { Sine, Triangle, Square, Saw, Pulse, Noise };
enum class FilterKind { None, LowPass, HighPass, BandPass };

struct Trigger {
    double dTime = 0.0;
    double dHz = 440.0;
    double dLen = 0.0;  // 0: the voice's own length
    double dVelocity = 1.0;
};

struct Voice {
    int iLine = 0;
    Wave eWave = Wave::Sine;
    double dDuty = 0.5;
    double dHz = 440.0;
    double dGlideSemis = 0.0, dGlideTime = 0.0;
    double dVibratoRate = 0.0, dVibratoSemis = 0.0;
    double dFmRatio = 0.0, dFmIndex = 0.0, dFmDecay = 0.0;
    std::vector<double> vecPartials{1.0};
    double dStretch = 1.0;
    int iUnison = 1;
    double dUnisonSemis = 0.0;
    double dAttack = 0.002, dDecay = 0.1, dSustain = 0.0, dRelease = 0.02;
    bool bPowerCurve = false;  // sine/cosine attack and release: a loop's overlaps keep their loudness
    double dLen = 0.0;  // 0: attack + decay
    FilterKind eFilter = FilterKind::None;
    double dCutoff = 1000.0, dQ = 0.707, dCutoffTo = -1.0, dCutoffTime = 0.0;
    double dTremoloRate = 0.0, dTremoloDepth = 0.0;
    double dGain = 1.0;
    double dStart = 0.0;
    std::vector<Trigger> vecPlays;
    int iRepeat = 1;
    double dRepeatEvery = 0.0;
};

struct Recipe {
    double dLength = 0.3;
    bool bLoop = false;
    double dTail = 1.0;
    unsigned uSeed = 1;
    double dEchoDelay = 0.0, dEchoFeedback = 0.0, dEchoMix = 0.0;
    double dFadeIn = 0.002, dFadeOut = 0.02;
    std::vector<Voice> vecVoices;
};

// Parses recipe text; on a fault returns false with "name:line: what is wrong" in sError.
bool parseRecipe(const std::string& text, const std::string& name, Recipe& out, std::string& sError);

// Renders at 44.1 kHz mono, finished: looped recipes are folded and given a quiet seam,
// one-shots are faded at their edges; both are normalised.
Sound renderRecipe(const Recipe& recipe);

}  // namespace audiogen
