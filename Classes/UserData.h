// The user database "UserData.db" in the writable directory: coins, prop stock
// and the equipment switches, read once at start-up and written on the two save
// moments (going to the background, the title screen's exit confirmation).
#pragma once

// Reads both tables into the game-wide counters and flags, creating what is
// missing; true when both tables were read or created.
bool loadUserData();

// Who saves: the texts of a failed second update differ between the two.
enum UserDataSaver { USERDATA_SAVE_BACKGROUND = 0, USERDATA_SAVE_EXIT = 1 };

// Writes the game-wide counters and flags; false when the database could not be
// opened (the exit confirmation then does not end the application).
// A table is written only when this process has read its row from this database
// file (or created it): values that were never loaded are start-up defaults, and
// writing them would replace the player's stored ones. With nothing read there is
// nothing to write: the file is left alone and the result is true.
bool saveUserData(UserDataSaver saver);

// Forgets which tables were read, as a new process would (tests simulating a
// restart); a save then writes nothing until the next load.
void resetUserDataState();
