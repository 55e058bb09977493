// The pieces the board's bursts throw about, on top of the frame animations and particle
// files the rules name: a popped bubble's shell shards in its animal's colour and the
// animal flying out, a fallen bubble's hop and sparkle where it leaves the screen, the
// bomb's shock rings and debris, the cross beams' bright heads sweeping their row and
// column, and the victory's confetti. Every piece removes itself when it is done.
#pragma once
#include "engine/Types.h"

namespace engine {
class Node;
}

namespace bursts {

// The colour of an animal code (0-5) for its shards; a neutral shell colour otherwise.
engine::Color3B animalTint(int colour);
// A matched bubble at `at` bursts after `delay`: shards fly out and the animal (frame of
// `colour`, if 0-5) jumps up and away.
void popShell(engine::Node* parent, const engine::Vec2& at, int colour, float delay, int z);
// A falling bubble leaves the bottom at `at`: it hops once as it fades, and sparks fly.
void landingHop(engine::Node* parent, const engine::Vec2& at, int colour, int z);
// Two shock rings widening to `radius` and debris flung out of the blast.
void shockwave(engine::Node* parent, const engine::Vec2& at, float radius, int z);
// Beam heads running from `at` along its row to both edges and along its column.
void crossSweep(engine::Node* parent, const engine::Vec2& at, int z);
// Confetti from above the top edge, fluttering down over the whole screen.
void confetti(engine::Node* parent, int pieces, int z);

}  // namespace bursts
