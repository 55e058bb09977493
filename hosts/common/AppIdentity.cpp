// The application's identity handed to the engine at start-up.
#include "common/AppIdentity.h"

void applyAppIdentity() {}
