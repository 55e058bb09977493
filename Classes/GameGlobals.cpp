// Storage and load-time values of the game-wide counters and flags.
#include "GameGlobals.h"
#include "BubbleTypes.h"

// Holds the values themselves and hands out the prop counters by type. Each start value stands
// twice, here and in resetGameGlobals(), so a change or a new variable must go into both places.
int32_t g_iCoin = 9999;
int32_t g_iProp_TimeStands = 1;
int32_t g_iProp_RecoveryForce = 1;
int32_t g_iProp_CleanUp = 1;
int32_t g_iProp_Through = 1;
int32_t g_iProp_Bomb = 1;
int32_t g_iProp_Chain = 1;
int32_t g_iProp_Cross = 1;
bool g_bUseSightLine = false;
bool g_bUseDoubleScore = false;
int32_t g_bUseMoreSprite = 1;
int32_t g_bUseBringBack = 1;
bool g_bAllowedMusic = true;
bool g_bAllowedVoice = true;
bool g_bAllowedExit = true;
bool isFirstLogin = true;

void resetGameGlobals() {
    g_iCoin = 9999;
    g_iProp_TimeStands = 1;
    g_iProp_RecoveryForce = 1;
    g_iProp_CleanUp = 1;
    g_iProp_Through = 1;
    g_iProp_Bomb = 1;
    g_iProp_Chain = 1;
    g_iProp_Cross = 1;
    g_bUseSightLine = false;
    g_bUseDoubleScore = false;
    g_bUseMoreSprite = 1;
    g_bUseBringBack = 1;
    g_bAllowedMusic = true;
    g_bAllowedVoice = true;
    g_bAllowedExit = true;
    isFirstLogin = true;
}

int32_t* propCounter(int prop) {
    // The pointer leads to the global itself, so writing through it changes the stock every screen
    // sees, and it stays valid for the whole process.
    switch (prop) {
        case PROP_TIMESTANDS: return &g_iProp_TimeStands;
        case PROP_RECOVERY: return &g_iProp_RecoveryForce;
        case PROP_CLEANUP: return &g_iProp_CleanUp;
        case PROP_THROUGH: return &g_iProp_Through;
        case PROP_BOMB: return &g_iProp_Bomb;
        case PROP_CHAIN: return &g_iProp_Chain;
        case PROP_CROSS: return &g_iProp_Cross;
        // Callers must test for nullptr before reading or changing a count.
        default: return nullptr;
    }
}
