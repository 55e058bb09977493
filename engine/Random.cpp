// Deterministic pseudo-random numbers and the overridable clock.
#include "Random.h"
#include <cstdint>

namespace engine {
namespace {

// Keeps two separate generator states, one behind rand() and one behind cosmeticRand(), both
// advanced by the same LCG step. rand() feeds random01() and randomMinus1To1(), so a seed or an
// installed override reaches all three, and timeNow() feeds localTimeNow() in the same way.
uint64_t s_uState = 0;
std::function<time_t()> s_fnTime;
std::function<int()> s_fnRand;

uint64_t scramble(unsigned int seed) {
    // Spread small seeds (1, 2, 3 ...) over the whole state so nearby seeds do
    // not start with nearby numbers.
    uint64_t z = static_cast<uint64_t>(seed) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

bool s_bSeeded = false;
uint64_t s_uCosmeticState = scramble(1);

uint64_t stepLcg(uint64_t& state) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return state;
}

}  // namespace

void srand(unsigned int seed) {
    s_uState = scramble(seed);
    s_bSeeded = true;
}

int rand() {
    if (s_fnRand) {
        int v = s_fnRand();
        // Clamping the low side is enough, because kRandMax is already the largest 32-bit int.
        if (v < 0) v = 0;
        return v;
    }
    // Seeding lazily gives a program that never calls srand() the same sequence as srand(1).
    if (!s_bSeeded) srand(1);
    // The shift keeps bits 33 to 63, since the low bits of such a generator repeat with short
    // periods.
    return static_cast<int>((stepLcg(s_uState) >> 33) & static_cast<uint64_t>(kRandMax));
}

int cosmeticRand() { return static_cast<int>((stepLcg(s_uCosmeticState) >> 33) & static_cast<uint64_t>(kRandMax)); }

float random01() { return static_cast<float>(rand()) / static_cast<float>(kRandMax); }

float randomMinus1To1() { return random01() * 2.f - 1.f; }

time_t timeNow() { return s_fnTime ? s_fnTime() : std::time(nullptr); }

std::tm localTimeNow() {
    time_t t = timeNow();
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

void setTimeOverride(std::function<time_t()> now) { s_fnTime = std::move(now); }
void clearTimeOverride() { s_fnTime = nullptr; }
void setRandOverride(std::function<int()> next) { s_fnRand = std::move(next); }
void clearRandOverride() { s_fnRand = nullptr; }

void resetRandom() {
    s_uState = 0;
    s_bSeeded = false;
    s_uCosmeticState = scramble(1);
    s_fnTime = nullptr;
    s_fnRand = nullptr;
}

}  // namespace engine
