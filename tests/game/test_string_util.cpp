// The string toolbox: tokens, numbers, trimming, case, replacement and UTF-8 length.
#include <gtest/gtest.h>
#include "StringUtil.h"

using namespace StringUtil;

// Each character of the delimiter argument separates on its own, so "a b,c" with " ," gives three
// tokens. A run of separators, or one at either end, yields nothing: "--a--b-" gives a and b, and
// text made only of separators gives an empty list.
TEST(StringUtil, SplitDropsEmptyTokens) {
    struct Case {
        const char* source;
        const char* delimiters;
        std::vector<std::string> tokens;
    };
    const Case cases[] = {
        {"2024-3-5", "-", {"2024", "3", "5"}},
        {"--a--b-", "-", {"a", "b"}},
        {"", "-", {}},
        {"---", "-", {}},
        {"a b,c", " ,", {"a", "b", "c"}},
        {"one", "-", {"one"}},
    };
    for (const Case& c : cases) EXPECT_EQ(split(c.source, c.delimiters), c.tokens) << c.source;
    EXPECT_EQ(split("x  y"), (std::vector<std::string>{"x", "y"}));  // the default delimiter is a space
}

// nextToken reports whether another token was found and getToken reads the last one found, so
// callers must test the result of nextToken: after the end getToken still answers "cd".
TEST(StringUtil, TokenizerScansResetsAndEndsAtTheEnd) {
    Tokenizer tokenizer("  ab cd  ");
    ASSERT_TRUE(tokenizer.nextToken());
    EXPECT_EQ(tokenizer.getToken(), "ab");
    ASSERT_TRUE(tokenizer.nextToken());
    EXPECT_EQ(tokenizer.getToken(), "cd");
    EXPECT_FALSE(tokenizer.nextToken());
    EXPECT_EQ(tokenizer.getToken(), "cd");  // the last token stays
    EXPECT_FALSE(tokenizer.nextToken());
    // The scan starts again at the first byte. With "b" as the only delimiter the two leading
    // spaces are ordinary characters, so the token runs up to the b.
    tokenizer.reset();
    ASSERT_TRUE(tokenizer.nextToken("b"));  // a delimiter set for one call only
    EXPECT_EQ(tokenizer.getToken(), "  a");
}

TEST(StringUtil, NumbersToAndFromText) {
    EXPECT_EQ(toString<int>(0), "0");
    EXPECT_EQ(toString<int>(-12), "-12");
    EXPECT_EQ(toString<int>(2024), "2024");

    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // The number at the front counts and what follows it is ignored, so "-7x" is -7; leading
    // spaces are skipped. Text without a number at its front gives 0 and clears the flag.
    const Case cases[] = {{"42", true, 42}, {"-7x", true, -7}, {"  9", true, 9}, {"x9", false, 0}, {"", false, 0}};
    for (const Case& c : cases) {
        // Starts as the opposite of the expected answer, so a parse that left the flag untouched
        // would fail the check.
        bool ok = !c.ok;
        EXPECT_EQ(parseString<int>(c.text, ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    bool ok = false;
    EXPECT_FLOAT_EQ(parseString<float>("2.5", ok), 2.5f);
    EXPECT_TRUE(ok);

    // The 99 must be gone afterwards. The empty piece between the two commas is dropped, not read
    // as 0, so four pieces give three numbers.
    std::vector<int> ints = {99};
    spit2Int("1,-2,,3", ints, ",");
    EXPECT_EQ(ints, (std::vector<int>{1, -2, 3}));
    std::vector<float> floats = {9.f};
    spit2Float("", floats, ",");
    EXPECT_TRUE(floats.empty());  // the list is emptied first
}

TEST(StringUtil, PointsAndRectsCountMissingPartsAsZero) {
    struct Case {
        const char* text;
        engine::Rect rect;
    };
    const Case cases[] = {
        {"1,2,3,4", engine::Rect(1, 2, 3, 4)},
        {"1.5,2", engine::Rect(1.5f, 2, 0, 0)},
        {"7", engine::Rect(7, 0, 0, 0)},
        {"", engine::Rect(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        engine::Rect rect = toRect(c.text);
        EXPECT_FLOAT_EQ(rect.origin.x, c.rect.origin.x) << c.text;
        EXPECT_FLOAT_EQ(rect.origin.y, c.rect.origin.y) << c.text;
        EXPECT_FLOAT_EQ(rect.size.width, c.rect.size.width) << c.text;
        EXPECT_FLOAT_EQ(rect.size.height, c.rect.size.height) << c.text;
        // The same texts go through toVecs, which must agree with the rectangle's origin:
        // "1,2,3,4" gives the point (1, 2) and the last two numbers are ignored.
        engine::Vec2 point = toVecs(c.text);
        EXPECT_FLOAT_EQ(point.x, c.rect.origin.x) << c.text;
        EXPECT_FLOAT_EQ(point.y, c.rect.origin.y) << c.text;
    }
}

TEST(StringUtil, TrimAndCase) {
    EXPECT_EQ(trimLeft(" \t\r\nab \n"), "ab \n");
    EXPECT_EQ(trimRight(" \t ab \r\n"), " \t ab");
    EXPECT_EQ(trim(" \t\r\n"), "");
    EXPECT_EQ(trim(" a b "), "a b");
    EXPECT_EQ(toLower("AbC1"), "abc1");
    EXPECT_EQ(toUpper("aBc1"), "ABC1");
    // Bytes above 0x7F are negative as char; they pass through unchanged.
    const std::string utf8 = "\xC3\xA9t\xC3\xA9";
    EXPECT_EQ(toLower(utf8), utf8);
    // Only the ASCII t changes; the two-byte letters around it keep their case, so case conversion
    // works on ASCII alone.
    EXPECT_EQ(toUpper(utf8), "\xC3\xA9T\xC3\xA9");
    EXPECT_TRUE(equalsIgnoreCase("Forest", "fOREST"));
    EXPECT_FALSE(equalsIgnoreCase("Forest", "Forests"));
}

TEST(StringUtil, PrefixAndSuffix) {
    EXPECT_TRUE(startsWith("Forest_1.xml", "Forest"));
    EXPECT_TRUE(startsWith("abc", ""));
    EXPECT_FALSE(startsWith("ab", "abc"));
    EXPECT_TRUE(endsWith("Forest_1.xml", ".xml"));
    // A suffix longer than the text must give false; subtracting the lengths unsigned, 2 - 3,
    // would wrap round to a huge offset.
    EXPECT_FALSE(endsWith("ml", "xml"));
    EXPECT_FALSE(endsWith("Forest_1.xmlx", ".xml"));
}

TEST(StringUtil, ReplaceAll) {
    struct Case {
        const char* s;
        const char* from;
        const char* to;
        const char* result;
    };
    // The second row has a replacement that contains the pattern, which would never end if
    // inserted text were scanned again.
    const Case cases[] = {
        {"a-b-c", "-", "+", "a+b+c"},
        {"aaa", "a", "aa", "aaaaaa"},  // scanning goes on after the inserted text
        {"abab", "ab", "", ""},
        {"abc", "", "x", "abc"},       // an empty pattern leaves the text as it is
        {"", "a", "b", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(replaceAll(c.s, c.from, c.to), c.result) << c.s << " " << c.from;
}

TEST(StringUtil, Utf8LengthAndFit) {
    const std::string word = "h\xC3\xA9llo";  // 6 bytes, 5 characters
    EXPECT_EQ(getNumChars(word), 5);
    EXPECT_EQ(getNumChars(""), 0);
    // Two characters of three bytes each.
    EXPECT_EQ(getNumChars("\xE6\x97\xA5\xE6\x9C\xAC"), 2);
    EXPECT_EQ(getFitString(word, 6), word);
    // The limit counts bytes, not characters, and leaves out the two dots: 1 + 2 + 1 bytes make
    // "h\xC3\xA9l", and the result is 6 bytes long. Text that fits gets no dots.
    EXPECT_EQ(getFitString(word, 4), "h\xC3\xA9l..");
    EXPECT_EQ(getFitString(word, 2), "h..");  // byte 2 is inside the two-byte character
    EXPECT_EQ(getFitString(word, 0), "..");
}
