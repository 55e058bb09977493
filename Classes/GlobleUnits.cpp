// The daily login reward's store record, its day check and the granting.
#include "GlobleUnits.h"
#include <cstdint>
#include "GameGlobals.h"
#include "StringUtil.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/UserDefault.h"

// The date and count keys are only ever written as a pair by getAwardData. Changing either string
// cuts players off from what they saved: the date would read as absent, or the count as 0.
const char* everydatakeyi = "fgfdgfdgfdg";
const char* everydatatime = "fgfdgffdgfdgfg";

GlobleUnits::GlobleUnits() { engine::srand(static_cast<unsigned int>(engine::timeNow())); }

GlobleUnits* GlobleUnits::getInstance() {
    static GlobleUnits s_instance;
    return &s_instance;
}

// The C calendar struct counts years from 1900 and months from 0, so 124, 2, 5 becomes 2024, 3, 5.
tagRewardDate GlobleUnits::today() {
    std::tm now = engine::localTimeNow();
    tagRewardDate date;
    date.iYear = now.tm_year + 1900;
    date.iMonth = now.tm_mon + 1;
    date.iDay = now.tm_mday;
    return date;
}

// Fields are not zero-padded, and the separator must stay the "-" that canshowEveryDataGif splits
// on.
std::string GlobleUnits::formatDate(const tagRewardDate& date) {
    return StringUtil::toString<int>(date.iYear) + "-" + StringUtil::toString<int>(date.iMonth) + "-" +
           StringUtil::toString<int>(date.iDay);
}

// The parsed readBack only decides whether to log; isNewRewardDay judges the raw parts itself. An
// empty store is a normal first run and logs nothing.
bool GlobleUnits::canshowEveryDataGif() const {
    std::string stored = engine::UserDefault::getInstance()->getStringForKey(everydatakeyi);
    std::vector<std::string> parts = StringUtil::split(stored, "-");
    tagRewardDate readBack;
    if (!stored.empty() && !readRewardDate(parts, readBack)) engine::log("daily reward: stored date \"%s\" unreadable, taken as none", stored.c_str());
    return isNewRewardDay(parts, today());
}

int GlobleUnits::getAwardTimes() const {
    return engine::UserDefault::getInstance()->getIntegerForKey(everydatatime, 0);
}

// A negative count returns before the date is written, so neither key changes.
void GlobleUnits::getAwardData() {
    std::string date = formatDate(today());
    int count = getAwardTimes();
    if (count < 0) {
        engine::log("daily reward: stored count %d is negative, nothing recorded", count);
        return;
    }
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setStringForKey(everydatakeyi, date);
    // Only the first days of the table give anything; a damaged count at the
    // top of the range stays there instead of overflowing.
    store->setIntegerForKey(everydatatime, count < INT32_MAX ? count + 1 : count);
    // One flush covers both values, so it has to follow both setters.
    store->flush();
}

// Changes only the counters in memory; the stored date and count are getAwardData's job.
void grantDailyReward(int count) {
    tagDailyReward reward = dailyRewardFor(count);
    switch (reward.eKind) {
        case DAILY_REWARD_BOMB: g_iProp_Bomb += reward.iAmount; break;
        case DAILY_REWARD_CHAIN: g_iProp_Chain += reward.iAmount; break;
        case DAILY_REWARD_CROSS: g_iProp_Cross += reward.iAmount; break;
        case DAILY_REWARD_THROUGH: g_iProp_Through += reward.iAmount; break;
        case DAILY_REWARD_COIN: g_iCoin += reward.iAmount; break;
        case DAILY_REWARD_NONE: break;
    }
}
