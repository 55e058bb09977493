// The stuck-shot test of the landing detection.
#include "ShotWatch.h"

bool shotIsStuck(float shotY, float flightSeconds, bool throughShot) {
    if (throughShot) return false;
    return shotY < kShotStuckBelowY || flightSeconds > kShotMaxFlightSeconds;
}
