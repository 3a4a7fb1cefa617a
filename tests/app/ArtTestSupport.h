#pragma once

// What the checks of the generated art share: where the build puts the
// Resources folder, the suites' fixture, and a few ways of comparing
// colours and pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/graphics/ImageFile.h"
#include "platform/graphics/Picture.h"
#include "platform/system/FolderItem.h"

namespace arttest {

// The Resources folder the build makes beside the test's folder, the same
// place the game looks: <program folder>/../Resources.
inline platform::FolderItem resourcesFolder() {
    return platform::FolderItem::ExecutableFile().Parent().Parent().Child("Resources");
}

// A suite of checks of the art every build makes into its Resources folder.
// The suite names one file of its part of the art; where that file is
// missing the build's art step is broken, and every check of the suite
// fails, never skips.
class GeneratedArt : public ::testing::Test {
protected:
    GeneratedArt(std::string folder, std::string marker)
        : folder_(std::move(folder)), marker_(std::move(marker)) {}

    void SetUp() override {
        const platform::FolderItem file = resourcesFolder().Child(folder_).Child(marker_);
        ASSERT_TRUE(file.Exists()) << "no generated art: " << file.Path()
                                   << " is missing, so the build's art step made none";
    }

    // A picture of a folder of Resources; a failed check when it is missing
    // or does not load.
    static platform::PicturePtr load(const std::string& folder, const std::string& name) {
        platform::PicturePtr pic =
            platform::ImageFile::Read(resourcesFolder().Child(folder).Child(name).Path());
        EXPECT_TRUE(pic) << folder << "/" << name << " is missing or does not load";
        return pic;
    }

private:
    std::string folder_;
    std::string marker_;
};

// Checks that a picture's size lies within the layout's bounds.
inline void expectSizeWithin(const platform::Picture& pic, int minWidth, int maxWidth,
                             int minHeight, int maxHeight) {
    EXPECT_GE(pic.Width(), minWidth);
    EXPECT_LE(pic.Width(), maxWidth);
    EXPECT_GE(pic.Height(), minHeight);
    EXPECT_LE(pic.Height(), maxHeight);
}

// How far apart two colours are: the sum of the channels' differences.
inline int colourDistance(uint32_t a, uint32_t b) {
    return std::abs(platform::RedOf(a) - platform::RedOf(b)) +
           std::abs(platform::GreenOf(a) - platform::GreenOf(b)) +
           std::abs(platform::BlueOf(a) - platform::BlueOf(b));
}

// How far a colour is from grey: the spread of its channels.
inline int saturation(uint32_t c) {
    const int r = platform::RedOf(c), g = platform::GreenOf(c), b = platform::BlueOf(c);
    return std::max({r, g, b}) - std::min({r, g, b});
}

// Pixels that look different in two pictures of one size: by more than a
// JPEG's noise in colour, or in the mask.
inline int differingPixels(const platform::Picture& a, const platform::Picture& b) {
    int count = 0;
    for (int y = 0; y < std::min(a.Height(), b.Height()); ++y) {
        for (int x = 0; x < std::min(a.Width(), b.Width()); ++x) {
            count += colourDistance(a.Pixel(x, y), b.Pixel(x, y)) > 30 ||
                     std::abs(a.MaskValue(x, y) - b.MaskValue(x, y)) > 30;
        }
    }
    return count;
}

// Every pixel fully opaque (a picture without a mask is opaque).
inline bool fullyOpaque(const platform::Picture& pic) {
    if (!pic.HasMask()) return true;
    const uint8_t* mask = pic.MaskPixels();
    return std::all_of(mask, mask + size_t(pic.Width()) * size_t(pic.Height()),
                       [](uint8_t m) { return m == 0; });
}

}  // namespace arttest
