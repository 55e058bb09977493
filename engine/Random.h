// The seam between the game and libc's rand()/srand()/time(): the same seed gives
// the same sequence on every platform, and tests can pin both numbers and "now".
#pragma once
#include <ctime>
#include <functional>

namespace engine {

// Largest value rand() returns; equal to glibc's RAND_MAX on every platform so
// that `rand() % n` and `rand() / kRandMax` mean the same everywhere.
constexpr int kRandMax = 0x7fffffff;

void srand(unsigned int seed);
// 0 .. kRandMax inclusive; a fixed 64-bit LCG (upper 31 bits), seeded with 1 at start.
int rand();
// 0 .. kRandMax from a stream of its own, for draws that only decorate (which of
// two praise sounds plays): a switch that skips a decoration, such as the sound
// being off, then cannot move the draws the game's play depends on. Seeded with
// 1 at start and by resetRandom(); srand() and the rand() override leave it alone.
int cosmeticRand();
// Uniform in [0, 1].
float random01();
// Uniform in [-1, 1].
float randomMinus1To1();

// Seconds since the epoch, like time(nullptr), unless a test pinned it.
time_t timeNow();
// Local calendar time of timeNow().
std::tm localTimeNow();

// Test seams; an empty function (or the clear call) restores the real source.
void setTimeOverride(std::function<time_t()> now);
void clearTimeOverride();
void setRandOverride(std::function<int()> next);
void clearRandOverride();
// Back to the state at load: unseeded (the first rand() seeds with 1), real clock.
void resetRandom();

}  // namespace engine
