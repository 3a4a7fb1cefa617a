#include <gtest/gtest.h>

#include "platform/data/Base64.h"

using namespace platform;

// The dictionary documents written before keep their byte blocks: every
// length around the padding, all 256 byte values, and the alphabet's last
// two characters.
TEST(Base64Test, EncodesAsTheDocumentsHold) {
    std::string allBytes;
    for (int b = 0; b < 256; b++)
        allBytes += char(b);
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0", 1), "AA=="},
        {"\xFB\xFF", "+/8="},
        {"\xFF\xFF\xFF", "////"},
        {"/home/ada/Saved Games/plant.xml", "L2hvbWUvYWRhL1NhdmVkIEdhbWVzL3BsYW50LnhtbA=="},
        {allBytes,
         "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+"
         "P0BBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiY2RlZmdoaWprbG1ub3BxcnN0dXZ3eHl6e3x9"
         "fn+AgYKDhIWGh4iJiouMjY6PkJGSk5SVlpeYmZqbnJ2en6ChoqOkpaanqKmqq6ytrq+wsbKztLW2t7i5uru8"
         "vb6/wMHCw8TFxsfIycrLzM3Oz9DR0tPU1dbX2Nna29zd3t/g4eLj5OXm5+jp6uvs7e7v8PHy8/T19vf4+fr7"
         "/P3+/w=="},
    };
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Base64::Encode(bytes), text);
        EXPECT_EQ(Base64::Decode(text), bytes);
    }
}

// Documents written by hand or by other programs break their blocks into
// lines, indent them and may leave the padding off: everything outside the
// alphabet is skipped, and a short last group gives the whole bytes it holds.
TEST(Base64Test, DecodesWhatTheDocumentsMayHold) {
    const std::pair<std::string, std::string> cases[] = {
        {"\n\t\tZm9v\n\t\tYmFy\n\t", "foobar"},
        {"Zm9v YmE=", "fooba"},
        {"Zg", "f"},
        {"Zm8", "fo"},
        {"Zm9vY", "foo"},  // one character left over holds no byte
        {"Z", ""},
        {"====", ""},
        {"", ""},
        {"Zg==Zm8=",
         "f\x06"
         "f"},  // padding in the middle is skipped like the rest
        {"Zm9v*YmFy!", "foobar"},
    };
    for (const auto& [text, bytes] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Base64::Decode(text), bytes);
    }
}
