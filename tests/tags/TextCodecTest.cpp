#include "tags/TextCodec.h"

#include <gtest/gtest.h>

using namespace quib;

TEST(TextCodec, Cp1251CoversBothHalves) {
    EXPECT_EQ(Cp1251ToUtf8("abc"), "abc");
    EXPECT_EQ(Cp1251ToUtf8("\x80\x88\x98\xA8\xB8\xB9\xC0\xFF"), "Ђ€\uFFFDЁё№Ая");
}

TEST(TextCodec, Utf16JoinsSurrogatePairs) {
    struct Case {
        std::u16string in;
        std::string out;
    };
    const Case cases[] = {
        {u"Abc", "Abc"},
        {u"Ж€", "Ж€"},
        {u"\U0001F3B5", "\xF0\x9F\x8E\xB5"},
        {std::u16string(1, char16_t(0xD83C)) + u"x", "\uFFFDx"},
        {std::u16string(1, char16_t(0xDFB5)), "\uFFFD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf16ToUtf8(c.in), c.out);
}

TEST(TextCodec, VorbisDecoderStopsAtTheFirstBadSequence) {
    struct Case {
        std::string in;
        std::u16string out;
    };
    const Case cases[] = {
        {"plain", u"plain"},
        {"caf\xC3\xA9", u"café"},
        {"\xE2\x82\xAC"
         "5",
         u"€5"},
        {"ab\xC3", u"ab"},     // cut off by the end
        {"ab\xE2\x82", u"ab"}, // cut off by the end
        {"ab\xC3"
         "A"
         "cd",
         u"ab"}, // continuation byte of the wrong form
        {"x\xE2\x82"
         "A",
         u"x"},
        // A four-byte form is read as a three-byte one and cut to 16 bits;
        // the fourth byte then starts a sequence that is cut off.
        {"x\xF0\x9F\x8E\xB5", std::u16string(u"x") + char16_t(0x07CE)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeVorbisUtf8(c.in), c.out) << c.in;
}

TEST(TextCodec, Utf8Validation) {
    EXPECT_TRUE(IsValidUtf8("Музыка/a.mp3"));
    EXPECT_FALSE(IsValidUtf8("\xCC\xF3\xE7"));
    EXPECT_FALSE(IsValidUtf8("\xC0\x80"));
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));
}
