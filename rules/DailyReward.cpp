// The daily login reward's day rule and reward table.
#include "DailyReward.h"
#include <cstdlib>

// Decides whether a login day is new and what it pays. isNewRewardDay reads the stored parts
// through readRewardDate and compares day numbers, while dailyRewardFor and dailyStampCount work
// from the count alone. The 365LL factor keeps a nine-digit year from overflowing an int.
long long rewardDayNumber(const tagRewardDate& date) {
    return 365LL * date.iYear + 30LL * date.iMonth + date.iDay;
}

namespace {
// A whole decimal number and nothing else; false for "", "3x", " 3".
bool readWholeNumber(const std::string& text, int& value) {
    // With nine digits at most atoi cannot overflow: 999999999 still fits a 32-bit int.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    value = std::atoi(text.c_str());
    return true;
}
}  // namespace

bool readRewardDate(const std::vector<std::string>& storedParts, tagRewardDate& date) {
    return storedParts.size() == 3 && readWholeNumber(storedParts[0], date.iYear) &&
           readWholeNumber(storedParts[1], date.iMonth) && readWholeNumber(storedParts[2], date.iDay);
}

bool isNewRewardDay(const std::vector<std::string>& storedParts, const tagRewardDate& today) {
    tagRewardDate stored;
    if (!readRewardDate(storedParts, stored)) return true;
    // Strictly greater, so a clock set back gives no reward.
    return rewardDayNumber(today) > rewardDayNumber(stored);
}

tagDailyReward dailyRewardFor(int count) {
    static const tagDailyReward kTable[kDailyRewardDays] = {
        {DAILY_REWARD_BOMB, 1},  {DAILY_REWARD_CHAIN, 1}, {DAILY_REWARD_CROSS, 1}, {DAILY_REWARD_THROUGH, 1},
        {DAILY_REWARD_COIN, 300}, {DAILY_REWARD_COIN, 500}, {DAILY_REWARD_COIN, 800},
    };
    if (count < 1 || count > kDailyRewardDays) return tagDailyReward();
    return kTable[count - 1];
}

// Limits the count to 0 to 7: a count of 9 shows seven stamps.
int dailyStampCount(int count) {
    if (count < 0) return 0;
    return count < kDailyRewardDays ? count : kDailyRewardDays;
}
