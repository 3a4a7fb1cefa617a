#include "platform/graphics/TextPlaceholders.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/Picture.h"

using namespace platform;

namespace {

SystemFont::Style capitalsOf(double height) {
    SystemFont::Style style;
    style.size = 22;
    style.capitalHeight = height;
    return style;
}

TextPlane colourPlaneOf(Picture& picture) {
    return {picture.Pixels(), nullptr, picture.Width(), picture.Height()};
}

// The runs of pixels of the colour along one row, as [first, last] columns.
std::vector<std::pair<int, int>> runsOn(const Picture& picture, int row, uint32_t colour) {
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < picture.Width(); ++x) {
        if (picture.Pixel(x, row) != colour) {
            continue;
        }
        if (!runs.empty() && runs.back().second == x - 1) {
            runs.back().second = x;
        } else {
            runs.emplace_back(x, x);
        }
    }
    return runs;
}

// One box per character as it is read, whatever it is made of; a space
// takes a box's room and shows none.
TEST(TextPlaceholders, OneBoxForEachCharacterAsItIsRead) {
    const SystemFont::Style style = capitalsOf(16);
    const double box = text_placeholders::StringWidth("X", style);
    ASSERT_GT(box, 0);
    struct Case {
        const char* text;
        int characters;
        int boxes;
    };
    const Case cases[] = {
        {"王小明", 3, 3},
        {"e\u0301", 1, 1},                     // a letter and its combining mark
        {"\U0001F469\u200D\U0001F4BB", 1, 1},  // two emoji joined
        {"\U0001F44D\U0001F3FD", 1, 1},        // an emoji and its skin tone
        {"\u2764\uFE0F!", 2, 2},               // a variation selector
        {"王 明", 3, 2},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text_placeholders::StringWidth(c.text, style), c.characters * box);
        Picture picture(200, 40);
        text_placeholders::Draw(colourPlaneOf(picture), c.text, 0, 30, 0x000000, style);
        // The boxes' top edges, one run each.
        EXPECT_EQ(runsOn(picture, 30 - 16, 0x000000).size(), size_t(c.boxes));
    }
}

// Each box is hollow and stands on the baseline as tall as the capitals; it
// is drawn in the colour, or its grey in the mask plane, and clipped to the
// picture.
TEST(TextPlaceholders, HollowBoxesAsTallAsTheCapitals) {
    const SystemFont::Style style = capitalsOf(16);
    Picture picture(80, 40);
    text_placeholders::Draw(colourPlaneOf(picture), "王小明", 10, 30, 0x2B2B2B, style);
    for (const int row : {13, 30}) {
        EXPECT_TRUE(runsOn(picture, row, 0x2B2B2B).empty()) << "row " << row;
    }
    const auto top = runsOn(picture, 14, 0x2B2B2B);
    const auto middle = runsOn(picture, 22, 0x2B2B2B);
    ASSERT_EQ(top.size(), 3u);
    // Two sides of each box in the middle, white between them.
    ASSERT_EQ(middle.size(), 6u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(middle[2 * i].first, top[i].first);
        EXPECT_EQ(middle[2 * i + 1].second, top[i].second);
        EXPECT_EQ(picture.Pixel((top[i].first + top[i].second) / 2, 22), 0xFFFFFFu);
    }
    EXPECT_EQ(runsOn(picture, 29, 0x2B2B2B), top);

    // Into the mask plane: the colour's grey level; past the picture's edge
    // nothing is written.
    Picture masked(20, 40);
    masked.EnsureMask();
    const TextPlane mask{nullptr, masked.MaskPixels(), masked.Width(), masked.Height()};
    text_placeholders::Draw(mask, "王小明", 10, 30, 0x808080, style);
    EXPECT_EQ(masked.MaskPixels()[14 * 20 + 12], GreyOf(0x808080));
    EXPECT_EQ(masked.MaskPixels()[22 * 20 + 15], 0);
    EXPECT_EQ(masked.Pixel(12, 14), 0xFFFFFFu);
}

}  // namespace
