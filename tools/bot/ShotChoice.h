// The bot's choice of the next shot: a fan of aims for the ready bubble and,
// swapped, for the next one; every aim is forecast (ShotModel), aims that end in
// the same cell are merged into one candidate aimed at the middle of their
// range, each landing is scored, and the best few are looked at one shot deeper
// with the other launcher bubble. The strong setting takes the best; the weak
// one, a stand-in for a casual player, picks at random among the top few; the
// player model weighs each by the chance its hand hits it.
#pragma once
#include <random>
#include <vector>
#include "PlayerModel.h"
#include "ShotModel.h"

// What the launcher holds and the state that weighs a landing.
struct ShotContext {
    int readyColour = -1, readyProp = PROP_NONE;
    int nextColour = -1, nextProp = PROP_NONE;  // -1: no next bubble
    int comboCount = 0;
    int shotsLeft = 60;
    bool bombClockRunning = false;
    int bombSecondsLeft = 60;
    float highLineY = 0.f;
    float lowestY = 0.f;   // screen y of the lowest bubble now (0: none)
    // Owned shot props the bot may load from the bar (through, bomb, chain, cross).
    int ownedThrough = 0, ownedBomb = 0, ownedChain = 0, ownedCross = 0;
};

struct ShotPlan {
    bool valid = false;
    bool swap = false;     // tap the next bubble first
    int loadProp = PROP_NONE;  // press this shot prop's bar button first
    float angle = 1.5708f;
    CellRef cell;          // the cell the forecast settles in
    double value = 0.0;
    Outcome outcome;
};

// Strong: the best shot, aimed exactly, with the whole board in view. Weak: one
// of the top few, aimed exactly. Player: what a person sees and hits (PlayerModel).
enum BotSetting { SETTING_STRONG = 0, SETTING_WEAK = 1, SETTING_PLAYER = 2 };
const int SETTING_COUNT = 3;

// A casual player's value of a bubble left for later.
const double kCasualRestPerBubble = 150.0;

struct ChoiceOptions {
    BotSetting setting = SETTING_STRONG;
    float angleStepDegrees = 0.4f;
    int topFew = 3;         // the weak setting picks among these
    int deeper = 4;         // the strong setting looks one shot deeper at these, per way to play
    // What a bubble still on the board is taken to score later. The strong
    // setting values it high: it keeps bubbles up while it builds a combo and
    // clears them when the combo runs high. A casual player clears what it can.
    double restPerBubble = 450.0;
    AimSkill aim;           // the player model's hand
};

// One candidate aim of one launcher bubble.
struct Candidate {
    float angle = 0.f;
    float width = 0.f;     // degrees of aims that end in the same cell
    Flight flight;
    Outcome outcome;
    double value = 0.0;    // the landing's score, `rest` included
    double rest = 0.0;     // what the board it leaves is still worth (estimateRest)
};

// The board is near the red line (its lowest bubble below this y)…
const float kEmergencyY = 380.f;
// …or the last shots are left, or the time bomb's clock is running out: the
// bot then also weighs the props it owns.
bool inEmergency(const ShotContext& ctx);

// Candidates for a bubble of `colour` carrying `prop`, one per landing cell.
std::vector<Candidate> candidatesFor(const BoardView& view, int colour, int prop, const ShotContext& ctx,
                                     const ChoiceOptions& options);
// How good a landing is; `after` is the board it leaves.
double scoreLanding(const Flight& flight, const Outcome& o, const BubbleGrid& after, const BoardView& view,
                    const ShotContext& ctx, int colour, int prop);

// What the board left after a landing is still worth: the victory show's
// points when it is clear, otherwise a rough forecast of the rest of the level.
double estimateRest(const BubbleGrid& after, int comboAfter, int shotsLeft, double restPerBubble);
// What a combo of `combo` running now adds to the matches still to come.
double comboHeadStart(int combo, int bubblesLeft);

ShotPlan chooseShot(const BoardView& view, const ShotContext& ctx, const ChoiceOptions& options, std::mt19937& rng);
