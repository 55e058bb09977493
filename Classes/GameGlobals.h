// The game-wide counters and flags that every screen reads and writes directly.
// They live for the whole process; the user data store loads and saves the
// counters and equipment flags, the sound switches and the scene gate are never stored.
#pragma once
#include <cstdint>

extern int32_t g_iCoin;
extern int32_t g_iProp_TimeStands;
extern int32_t g_iProp_RecoveryForce;
extern int32_t g_iProp_CleanUp;
extern int32_t g_iProp_Through;
extern int32_t g_iProp_Bomb;
extern int32_t g_iProp_Chain;
extern int32_t g_iProp_Cross;
extern bool g_bUseSightLine;
extern bool g_bUseDoubleScore;
extern int32_t g_bUseMoreSprite;  // a flag kept as an int: the database stores it as one
extern int32_t g_bUseBringBack;
extern bool g_bAllowedMusic;
extern bool g_bAllowedVoice;
// Scene-change gate: screens act on scene-changing buttons and the back key only
// while it is set, clear it when a change starts, and set it again once their own
// entering transition has finished, so a second press during a fade does nothing.
extern bool g_bAllowedExit;
extern bool isFirstLogin;

// The stock counter of a prop (the seven with a count); nullptr for the
// equipment and anything else. `prop` is a PROP_TYPE.
int32_t* propCounter(int prop);

// Puts every value above back to its value at load (tests simulate a new run).
void resetGameGlobals();
