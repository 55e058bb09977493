// The record that ties a decoded level copy to the shipped bytes it came from.
#include <gtest/gtest.h>
#include "LevelCopyRecord.h"

TEST(LevelCopyRecord, HashIsFnv1a64) {
    // Published FNV-1a 64 test vectors.
    EXPECT_EQ(fnv1a64(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(fnv1a64("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(fnv1a64("foobar"), 0x85944171f73967e8ull);
}

TEST(LevelCopyRecord, MatchesOnlyTheBytesItWasWrittenFor) {
    std::string shipped = "PEwvPg==";
    std::string record = formatLevelCopyRecord(shipped);
    EXPECT_EQ(record.rfind("size 8\nfnv1a64 ", 0), 0u) << record;
    EXPECT_TRUE(levelCopyRecordMatches(record, shipped));
    // Same size, other bytes; other size; an old version's copy with no record; a torn record.
    for (const std::string& other : {std::string("PEwvPh=="), std::string("PEwvPg==\n")})
        EXPECT_FALSE(levelCopyRecordMatches(record, other)) << other;
    EXPECT_FALSE(levelCopyRecordMatches("", shipped));
    EXPECT_FALSE(levelCopyRecordMatches(record.substr(0, record.size() / 2), shipped));
}
