// The daily login reward's record in the settings store: the date of the last
// reward and how many rewards were taken, and the check whether today is new.
#pragma once
#include "DailyReward.h"

// Settings keys: the last reward's date ("2024-3-5") and the reward count.
extern const char* everydatakeyi;
extern const char* everydatatime;

class GlobleUnits {
public:
    // Made on first use; making it seeds the random generator with the time.
    static GlobleUnits* getInstance();

    // May the board be shown today: no stored date, or today's day number is
    // greater than the stored one.
    bool canshowEveryDataGif() const;
    // Stores today's date and the count + 1, and flushes the store.
    void getAwardData();
    // The stored count, 0 when there is none.
    int getAwardTimes() const;

    // Today by the engine's clock seam, as the store writes it.
    static tagRewardDate today();
    static std::string formatDate(const tagRewardDate& date);

private:
    GlobleUnits();
};

// Adds the reward of the count-th day to the game-wide counters.
void grantDailyReward(int count);
