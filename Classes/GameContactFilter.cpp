// Contact filter of the gameplay world, by group index.
#include "GameContactFilter.h"

// Decides from two group indices whether a pair of fixtures may touch, on behalf of ShouldCollide.
// Swapping the groups gives the same answer: 3 with 4 is false both ways.
bool groupsCollide(int g1, int g2) {
    switch (g1) {
    case GROUP_BOARD_BUBBLE:
    case GROUP_BOARD_SPECIAL:
        return g2 != GROUP_FALLING && g2 != GROUP_THROUGH_SHOT;
    case GROUP_FALLING:
        // Relies on indices 1 to 5 being consecutive; 0, the wall, still collides.
        return !(g2 >= GROUP_BOARD_BUBBLE && g2 <= GROUP_THROUGH_SHOT);
    case GROUP_SHOT:
        return g2 != GROUP_FALLING;
    case GROUP_THROUGH_SHOT:
        return !(g2 >= GROUP_BOARD_BUBBLE && g2 <= GROUP_FALLING);
    default:
        return true;
    }
}

bool GameContactFilter::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    return groupsCollide(fixtureA->GetFilterData().groupIndex, fixtureB->GetFilterData().groupIndex);
}
