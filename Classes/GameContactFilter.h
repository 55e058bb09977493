// Which bodies of the gameplay world touch: shots hit the board and the walls,
// through shots pass the board, falling bubbles only meet the walls.
#pragma once
#include <box2d/box2d.h>

// Group indices of the gameplay bodies.
enum {
    GROUP_WALL = 0,
    GROUP_BOARD_BUBBLE = 1,
    GROUP_BOARD_SPECIAL = 2,
    GROUP_FALLING = 3,
    GROUP_SHOT = 4,
    GROUP_THROUGH_SHOT = 5
};

// The answer for the groups of the first and the second fixture, in that order.
bool groupsCollide(int first, int second);

class GameContactFilter : public b2ContactFilter {
public:
    ~GameContactFilter() override = default;
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};
