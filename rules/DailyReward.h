// The daily login reward's rules: when a day counts as new, what each rewarded
// day gives, and how many stamps the board shows.
#pragma once
#include <string>
#include <vector>

struct tagRewardDate {
    int iYear = 0;
    int iMonth = 0;  // 1-12
    int iDay = 0;    // 1-31
};

// 365 x year + 30 x month + day. Months are taken as 30 days long, so 31 January
// and 1 February share a number: a player who took the reward on the 31st gets
// none on the 1st and the next one on the 2nd. Wide enough for any stored year
// of up to nine digits.
long long rewardDayNumber(const tagRewardDate& date);

// The stored date split at "-" read as year, month and day; false unless it is
// exactly three whole numbers.
bool readRewardDate(const std::vector<std::string>& storedParts, tagRewardDate& date);

// storedParts: the stored date split at "-". Anything but three whole numbers
// counts as no stored date, which makes today new.
bool isNewRewardDay(const std::vector<std::string>& storedParts, const tagRewardDate& today);

enum DAILY_REWARD_KIND {
    DAILY_REWARD_NONE = 0,
    DAILY_REWARD_BOMB,
    DAILY_REWARD_CHAIN,
    DAILY_REWARD_CROSS,
    DAILY_REWARD_THROUGH,
    DAILY_REWARD_COIN,
};

struct tagDailyReward {
    DAILY_REWARD_KIND eKind = DAILY_REWARD_NONE;
    int iAmount = 0;  // props or coins added
};

// The reward of the count-th rewarded day (the count after it was raised):
// days 1-4 one bomb, chain, cross, through prop; days 5-7 300, 500, 800 coins;
// later days nothing.
tagDailyReward dailyRewardFor(int count);

constexpr int kDailyRewardDays = 7;
// Stamps on the board for a count: one per rewarded day, at most seven.
int dailyStampCount(int count);
