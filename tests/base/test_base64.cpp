// The one base64 codec in its three modes: the game's lenient level decoder, the
// level compiler's strict check and the plists' wrapped <data> text.
#include <gtest/gtest.h>
#include <string>
#include "Base64.h"

TEST(Base64, LenientDecodesStandardAlphabetAndPadding) {
    struct Case { std::string in, out; };
    const Case cases[] = {
        {"", ""}, {"TWFu", "Man"}, {"TWE=", "Ma"}, {"TQ==", "M"},
        {"PD94bWw+", "<?xml>"}, {"/+/+", "\xff\xef\xfe"},
        {"TWFuTQ", "Man"},  // a short trailing group is ignored
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base64Decode(reinterpret_cast<const unsigned char*>(c.in.data()), (int)c.in.size()), c.out)
            << c.in;
    }
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    std::string enc = base64Encode(all);
    EXPECT_EQ(base64Decode(reinterpret_cast<const unsigned char*>(enc.data()), (int)enc.size()), all);
    EXPECT_EQ(base64Decode(nullptr, 8), "");
}

// Bad characters count as 0 and '=' inside a group too: the game has always read
// a damaged asset this way rather than refusing it.
TEST(Base64, LenientNeverFails) {
    std::string out = "stale";
    EXPECT_TRUE(base64Decode("T!Fu", out, Base64Mode::Lenient));
    EXPECT_EQ(out, std::string("\x4c\x01\x6e", 3));
    EXPECT_TRUE(base64Decode("TQ", out, Base64Mode::Lenient));
    EXPECT_EQ(out, "");
}

TEST(Base64, StrictMatchesTheStandardAndRejectsBrokenRuns) {
    struct Case {
        const char* plain;
        const char* encoded;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe?", "//4/"}};
    for (const Case& c : cases) {
        EXPECT_EQ(base64Encode(c.plain), c.encoded);
        std::string back;
        EXPECT_TRUE(base64Decode(c.encoded, back, Base64Mode::Strict));
        EXPECT_EQ(back, c.plain);
    }
    for (const char* bad : {"Zg=", "Zm9v\n", "Z===", "Zg==Zm8=", "Zm-v", "Z=g="}) {
        std::string out;
        EXPECT_FALSE(base64Decode(bad, out, Base64Mode::Strict)) << bad;
    }
}

// Plist <data> arrives wrapped and indented; it ends at the first '=' and may
// stop short of a whole group.
TEST(Base64, WrappedSkipsLineBreaksAndStopsAtPadding) {
    struct Case { const char* in; bool ok; std::string out; };
    const Case cases[] = {
        {"Zm9v\nYmFy", true, "foobar"},
        {"  Zm9v\r\n\tYmE=\n", true, "fooba"},
        {"Zm9vYg==garbage!", true, "foob"},  // nothing after the padding is looked at
        {"Zm9vYg", true, "foob"},            // a short tail gives its whole bytes
        {"Zm-v", false, "f"},                // a stray character ends it, with what came before
        {"", false, ""},
        {"\n \n", false, ""},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(base64Decode(c.in, out, Base64Mode::Wrapped), c.ok) << c.in;
        EXPECT_EQ(out, c.out) << c.in;
    }
}
