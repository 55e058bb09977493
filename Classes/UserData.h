// The user database "UserData.db" in the writable directory: coins, prop stock
// and the equipment switches, read once at start-up and written on the two save
// moments (going to the background, the title screen's exit confirmation).
#pragma once
#include <cstdint>

// Reads both tables into the game-wide counters and flags, creating what is
// missing; true when both tables were read or created.
bool loadUserData();

// Who saves: the texts of a failed second update differ between the background
// and the exit. USERDATA_SAVE_CHANGE is the save made as soon as coins or props
// change (a level's coins, a daily reward, a prop used, a purchase), so that a
// process that dies before the background or the exit loses none of them.
enum UserDataSaver { USERDATA_SAVE_BACKGROUND = 0, USERDATA_SAVE_EXIT = 1, USERDATA_SAVE_CHANGE = 2 };

// Writes the game-wide counters and flags; false when the database could not be
// opened (the exit confirmation then does not end the application).
// A table is written only when this process has read its row from this database
// file (or created it): values that were never loaded are start-up defaults, and
// writing them would replace the player's stored ones. With nothing read there is
// nothing to write: the file is left alone and the result is true.
bool saveUserData(UserDataSaver saver);

// Saves with USERDATA_SAVE_CHANGE when coins or props differ from what they were
// when it was made: one line at a place that may or may not spend a prop.
class UserDataSaveOnChange {
public:
    UserDataSaveOnChange();
    ~UserDataSaveOnChange();
    UserDataSaveOnChange(const UserDataSaveOnChange&) = delete;
    UserDataSaveOnChange& operator=(const UserDataSaveOnChange&) = delete;

private:
    int32_t m_arrBefore[8];
};

// Forgets which tables were read, as a new process would (tests simulating a
// restart); a save then writes nothing until the next load.
void resetUserDataState();
