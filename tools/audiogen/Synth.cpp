// The effect synthesiser: band-limited oscillators, FM, additive partials, a state-variable
// filter with a cutoff sweep, envelopes and a feedback echo. Every noise source is seeded
// from the recipe, so a recipe always renders to the same samples.
#include "Dsp.h"
#include "Recipe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace audiogen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = 44100;

// Small, fast and the same on every platform (unlike rand()).
struct Noise {
    uint32_t uState;
    // Xorshift can never leave a state of zero, so a zero seed is swapped for a fixed nonzero one.
    explicit Noise(uint32_t seed) : uState(seed ? seed : 0x9e3779b9u) {}
    float next()
    {
        uState ^= uState << 13;
        uState ^= uState >> 17;
        uState ^= uState << 5;
        return static_cast<float>(uState) / 2147483648.0f - 1.0f;
    }
};

// Rounds off the steps of saw and square waves so high notes do not alias into hiss.
double polyBlep(double t, double dt)
{
    // t is the position in the cycle and dt the step per sample, so the correction acts only
    // within one sample either side of a jump. At t = 0 it returns -1, which puts the saw at 0,
    // halfway through its drop from 1 to -1.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// phase counts cycles, while fm is in radians and reaches only the sine branch; the other waves
// ignore it.
double oscillator(const Voice& v, double phase, double dt, double fm)
{
    switch (v.eWave) {
    case Wave::Sine: {
        double sum = 0.0;
        for (size_t k = 0; k < v.vecPartials.size(); ++k) {
            // Partial k sits at (k + 1) * stretch^k times the base pitch. A stretch of 1 gives
            // plain harmonics; 1.01 moves the third partial from 3 to about 3.06.
            double mult = (k + 1) * std::pow(v.dStretch, static_cast<double>(k));
            sum += v.vecPartials[k] * std::sin(2.0 * kPi * phase * mult + fm);
        }
        return sum;
    }
    case Wave::Triangle: {
        double p = phase - std::floor(phase);
        return 4.0 * std::fabs(p - 0.5) - 1.0;
    }
    case Wave::Saw: {
        double p = phase - std::floor(phase);
        return 2.0 * p - 1.0 - polyBlep(p, dt);
    }
    case Wave::Square:
    case Wave::Pulse: {
        double duty = v.eWave == Wave::Square ? 0.5 : std::clamp(v.dDuty, 0.05, 0.95);
        double p = phase - std::floor(phase);
        // q is the phase counted from the falling edge: with a duty of 0.25, p = 0.25 gives q = 1,
        // which wraps to 0. The second polyBlep can then smooth that edge as the first smooths the
        // rising one.
        double q = p + (1.0 - duty);
        q -= std::floor(q);
        double s = p < duty ? 1.0 : -1.0;
        return s + polyBlep(p, dt) - polyBlep(q, dt);
    }
    // renderTrigger draws noise from its own generator and does not call this for it.
    case Wave::Noise: return 0.0;
    }
    return 0.0;
}

// Zero-delay-feedback state-variable filter: stays stable while the cutoff sweeps.
struct Svf {
    // The filter's memory between samples, so each sounding voice needs an Svf of its own, run in
    // sample order.
    double ic1 = 0.0, ic2 = 0.0;
    double run(double x, double cutoff, double q, FilterKind kind)
    {
        // The tangent below grows without bound towards half the sample rate; the clamp stops at
        // 19845 Hz.
        cutoff = std::clamp(cutoff, 20.0, kRate * 0.45);
        double g = std::tan(kPi * cutoff / kRate);
        double k = 1.0 / std::max(q, 0.05);
        double a1 = 1.0 / (1.0 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        double v3 = x - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        switch (kind) {
        case FilterKind::LowPass: return v2;
        case FilterKind::HighPass: return x - k * v1 - v2;
        case FilterKind::BandPass: return v1;
        case FilterKind::None: return x;
        }
        return x;
    }
};

double envelope(const Voice& v, double t, double len)
{
    // Level while the note is held. A zero attack or decay fails its comparison, so neither is
    // ever divided by. Decay falls along a square: with a sustain of 0.2, halfway down gives 0.2 +
    // 0.8 * 0.25 = 0.4.
    auto held = [&](double u) {
        if (u < v.dAttack) return v.bPowerCurve ? std::sin(0.5 * kPi * u / v.dAttack) : u / v.dAttack;
        u -= v.dAttack;
        if (u < v.dDecay) {
            double r = 1.0 - u / v.dDecay;
            return v.dSustain + (1.0 - v.dSustain) * r * r;
        }
        return v.dSustain;
    };
    if (t < len) return held(t);
    double r = v.dRelease > 0.0 ? 1.0 - (t - len) / v.dRelease : 0.0;
    if (r <= 0.0) return 0.0;
    // Release starts from the level reached at len, not from the sustain level, so a note let go
    // halfway through its attack does not jump.
    return held(len) * (v.bPowerCurve ? std::sin(0.5 * kPi * r) : r * r);
}

void renderTrigger(const Voice& v, const Trigger& trig, uint32_t seed, std::vector<float>& out)
{
    // The trigger's own length wins, then the voice's; with neither, the note lasts for its attack
    // and decay.
    double len = trig.dLen > 0.0 ? trig.dLen : (v.dLen > 0.0 ? v.dLen : v.dAttack + v.dDecay);
    double total = len + std::max(0.0, v.dRelease);
    size_t first = static_cast<size_t>(std::lround(trig.dTime * kRate));
    size_t count = static_cast<size_t>(total * kRate) + 1;
    // Must come before the subtraction below, which would wrap around for a note starting past the
    // end. Notes running over the end are cut there.
    if (first >= out.size()) return;
    count = std::min(count, out.size() - first);
    // Detuned copies add up roughly by power, not amplitude, so four voices get a gain of 0.5
    // each.
    double unisonGain = 1.0 / std::sqrt(static_cast<double>(v.iUnison));
    for (int u = 0; u < v.iUnison; ++u) {
        // Spreads the copies evenly from -dUnisonSemis to +dUnisonSemis: three voices at 0.1 get
        // -0.1, 0 and 0.1. A lone voice skips the division by zero.
        double detune = v.iUnison > 1 ? v.dUnisonSemis * (2.0 * u / (v.iUnison - 1) - 1.0) : 0.0;
        Noise noise(seed * 7919u + u * 104729u + 1u);
        Svf filter;
        double phase = u * 0.37, fmPhase = 0.0;
        for (size_t i = 0; i < count; ++i) {
            double t = static_cast<double>(i) / kRate;
            double glide = v.dGlideTime > 0.0 ? v.dGlideSemis * std::min(1.0, t / v.dGlideTime) : 0.0;
            double vib = v.dVibratoSemis * std::sin(2.0 * kPi * v.dVibratoRate * t);
            double hz = trig.dHz * std::pow(2.0, (glide + vib + detune) / 12.0);
            double dt = hz / kRate;
            double fm = 0.0;
            if (v.dFmIndex != 0.0) {
                double index = v.dFmDecay > 0.0 ? v.dFmIndex * std::exp(-t / v.dFmDecay) : v.dFmIndex;
                fm = index * std::sin(2.0 * kPi * fmPhase);
                fmPhase += dt * v.dFmRatio;
            }
            double s = v.eWave == Wave::Noise ? noise.next() : oscillator(v, phase, dt, fm);
            // Adding up steps, rather than multiplying time by the current pitch, keeps the wave
            // continuous through glide and vibrato.
            phase += dt;
            // Kept rare because stretched partials are not at whole multiples, so dropping whole
            // cycles would shift their phase. At 440 Hz it takes about 38 minutes to get here.
            if (phase > 1e6) phase -= std::floor(phase);
            if (v.eFilter != FilterKind::None) {
                // The sweep is even in pitch, not in hertz: from 400 to 1600 it passes 800 at half
                // time, then holds the target.
                double cutoff = v.dCutoff;
                if (v.dCutoffTo > 0.0 && v.dCutoffTime > 0.0)
                    cutoff *= std::pow(v.dCutoffTo / v.dCutoff, std::min(1.0, t / v.dCutoffTime));
                s = filter.run(s, cutoff, v.dQ, v.eFilter);
            }
            if (v.dTremoloDepth > 0.0)
                s *= 1.0 - v.dTremoloDepth * 0.5 * (1.0 - std::cos(2.0 * kPi * v.dTremoloRate * t));
            s *= envelope(v, t, len) * v.dGain * trig.dVelocity * unisonGain;
            out[first + i] += static_cast<float>(s);
        }
    }
}

void applyEcho(const Recipe& r, std::vector<float>& buf)
{
    size_t delay = static_cast<size_t>(r.dEchoDelay * kRate);
    if (delay == 0 || r.dEchoMix <= 0.0) return;
    std::vector<float> wet(buf.size(), 0.0f);
    // wet feeds on itself, so each repeat is the last one times the feedback. A mix and feedback
    // of 0.5 give echoes at 0.5, 0.25 and 0.125. buf stays dry until the loop is done.
    for (size_t i = delay; i < buf.size(); ++i)
        wet[i] = buf[i - delay] + static_cast<float>(r.dEchoFeedback) * wet[i - delay];
    for (size_t i = 0; i < buf.size(); ++i) buf[i] += static_cast<float>(r.dEchoMix) * wet[i];
}

}  // namespace

Sound renderRecipe(const Recipe& r)
{
    Sound sound;
    sound.iRate = kRate;
    sound.iChannels = 1;
    size_t loopFrames = static_cast<size_t>(std::lround(r.dLength * kRate));
    // A loop is rendered past its end so that ring-out and echoes exist for foldLoop; a one-shot
    // is cut at dLength.
    size_t renderFrames = loopFrames + (r.bLoop ? static_cast<size_t>(r.dTail * kRate) : 0);
    sound.vecSamples.assign(renderFrames, 0.0f);
    uint32_t seed = r.uSeed;
    for (const Voice& v : r.vecVoices) {
        std::vector<Trigger> plays = v.vecPlays;
        if (plays.empty()) {
            Trigger t;
            t.dTime = v.dStart;
            t.dHz = v.dHz;
            plays.push_back(t);
        }
        for (int rep = 0; rep < v.iRepeat; ++rep)
            for (const Trigger& base : plays) {
                Trigger t = base;
                t.dTime += rep * v.dRepeatEvery;
                // The seed moves on for every trigger across all voices, so repeated noise hits
                // differ. Adding or removing a trigger therefore changes the noise of those after
                // it.
                renderTrigger(v, t, ++seed, sound.vecSamples);
            }
    }
    // Echo comes before the fold, so repeats that fall past the loop's end are part of what
    // foldLoop gets. Normalising comes last because the steps before it change the levels.
    applyEcho(r, sound.vecSamples);
    if (r.bLoop) {
        foldLoop(sound, loopFrames);
        // An effect loop has no downbeat to keep: the seam may sit anywhere in it.
        rotateToQuietSeam(sound, 0, static_cast<long>(loopFrames) - 1);
    } else {
        fadeEdges(sound, r.dFadeIn, r.dFadeOut);
    }
    normalise(sound);
    return sound;
}

}  // namespace audiogen
