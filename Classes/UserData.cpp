// The user database. Not built yet: nothing is read or written.
#include "UserData.h"

bool loadUserData() { return false; }
bool saveUserData(UserDataSaver) { return false; }
