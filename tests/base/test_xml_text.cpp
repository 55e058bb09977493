// Parsing XML from padded text: documents that end inside a UTF-8 sequence
// (the sanitizer build sees any read past the text), and the file load's line
// ends and its "could not open" answer.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <unistd.h>
#include "XmlText.h"

namespace {

TEST(XmlText, ADocumentEndingInALeadByteIsAnErrorNotAReadPastTheText) {
    const char* const kTails[] = {
        "<a><b\xc3",           // a tag name cut after a two-byte lead
        "<a>text\xe2",         // element text cut after a three-byte lead
        "<a k=\"\xf0",         // an attribute value cut after a four-byte lead
        "<a>&#x41;\xf0",       // after an entity
    };
    for (const char* tail : kTails) {
        SCOPED_TRACE(tail);
        for (TiXmlEncoding encoding : {TIXML_ENCODING_UNKNOWN, TIXML_ENCODING_UTF8, TIXML_ENCODING_LEGACY}) {
            std::string text = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n") + tail;
            TiXmlDocument doc;
            EXPECT_FALSE(parseXmlText(doc, text, encoding));
            EXPECT_TRUE(doc.Error());
        }
    }
    // A whole document still reads, and a second parse replaces the first.
    TiXmlDocument doc;
    ASSERT_TRUE(parseXmlText(doc, "<one/>"));
    ASSERT_TRUE(parseXmlText(doc, "<two>caf\xc3\xa9</two>"));
    EXPECT_STREQ(doc.RootElement()->Value(), "two");
    EXPECT_EQ(doc.RootElement()->NextSiblingElement(), nullptr);
    EXPECT_STREQ(doc.RootElement()->GetText(), "caf\xc3\xa9");
}

TEST(XmlText, FileLoadMakesLineEndsNewlinesAndTellsMissingFromBroken) {
    char path[] = "/tmp/bubble-ark-xmltext-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const std::string text = "<a>one\r\ntwo\rthree\n</a>";
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);

    TiXmlBase::SetCondenseWhiteSpace(false);
    bool opened = false;
    TiXmlDocument doc;
    ASSERT_TRUE(loadXmlFile(doc, path, opened));
    EXPECT_TRUE(opened);
    EXPECT_STREQ(doc.RootElement()->GetText(), "one\ntwo\nthree\n");

    std::FILE* f = std::fopen(path, "wb");
    std::fputs("<a><b></a>", f);
    std::fclose(f);
    EXPECT_FALSE(loadXmlFile(doc, path, opened));
    EXPECT_TRUE(opened);
    std::remove(path);

    EXPECT_FALSE(loadXmlFile(doc, path, opened));
    EXPECT_FALSE(opened);
    EXPECT_EQ(doc.RootElement(), nullptr);
    TiXmlBase::SetCondenseWhiteSpace(true);
}

}  // namespace
