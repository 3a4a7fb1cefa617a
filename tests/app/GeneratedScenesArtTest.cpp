#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/FolderItem.h"
#include "platform/ImageFile.h"

using platform::FolderItem;
using platform::ImageFile;
using platform::Picture;
using platform::PicturePtr;

namespace {

// The five locations, the first being the one the others fall back to.
const char* const kLocations[] = {"HI", "NY", "DE", "TW", "AU"};

// A screen rectangle, right and bottom excluded.
struct Rect {
    int left, top, right, bottom;
};

// What a rectangle of a picture holds: how dark its darkest pixel is, how
// many pixels stray from its most common colour, whether all are opaque.
struct Area {
    int darkestGrey = 255;
    int strays = 0;
    bool opaque = true;
};

// The largest difference between two colours in any one channel.
int channelGap(uint32_t a, uint32_t b) {
    return std::max({std::abs(platform::RedOf(a) - platform::RedOf(b)), std::abs(platform::GreenOf(a) - platform::GreenOf(b)),
                     std::abs(platform::BlueOf(a) - platform::BlueOf(b))});
}

Area look(const Picture& pic, Rect r, int tolerance = 10) {
    Area area;
    std::map<uint32_t, int> counts;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            ++counts[pic.Pixel(x, y)];
            area.darkestGrey = std::min(area.darkestGrey, int(platform::GreyOf(pic.Pixel(x, y))));
            if (pic.HasMask() && pic.MaskValue(x, y) != 0) area.opaque = false;
        }
    }
    const uint32_t common =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            area.strays += channelGap(pic.Pixel(x, y), common) > tolerance;
        }
    }
    return area;
}

// Pixels of a rectangle dark enough to be printed lettering.
int inkIn(const Picture& pic, Rect r) {
    int ink = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) ink += platform::GreyOf(pic.Pixel(x, y)) < 110;
    }
    return ink;
}

// Expects every two of the locations' pictures (in the order of kLocations)
// to differ by more than gap in some channel on more than minimum pixels of r.
void expectEachOwn(const std::vector<PicturePtr>& pictures, Rect r, int gap, int minimum) {
    ASSERT_EQ(pictures.size(), std::size(kLocations));
    for (size_t a = 0; a < pictures.size(); ++a) {
        for (size_t b = a + 1; b < pictures.size(); ++b) {
            int differing = 0;
            for (int y = r.top; y < r.bottom; ++y) {
                for (int x = r.left; x < r.right; ++x) {
                    differing += channelGap(pictures[a]->Pixel(x, y), pictures[b]->Pixel(x, y)) > gap;
                }
            }
            EXPECT_GT(differing, minimum) << kLocations[a] << " and " << kLocations[b] << " look alike";
        }
    }
}

std::string where(const char* location, const char* file) { return std::string(location) + "/" + file; }

// The Resources folder the build makes beside the test's folder, the same
// place the game looks. Skips when this build made no art.
class GeneratedScenesArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        resources = FolderItem::ExecutableFile().Parent().Parent().Child("Resources");
        if (!resources.Child("HI").Child("background.jpg").Exists()) {
            GTEST_SKIP() << "no generated location art in " << resources.Path();
        }
    }

    PicturePtr load(const char* location, const char* name) const {
        PicturePtr pic = ImageFile::Read(resources.Child(location).Child(name).Path());
        EXPECT_TRUE(pic) << where(location, name) << " is missing or does not load";
        return pic;
    }

    FolderItem resources;
};

}  // namespace

TEST_F(GeneratedScenesArtTest, EveryLocationHasItsPicturesAtTheirSizes) {
    struct File {
        const char* name;
        int width, height;
        bool everywhere;  // false: HI alone holds it and lends it to the others
    };
    const File files[] = {
        {"background.jpg", 800, 600, true},
        {"locationButton.png", 150, 100, true},
    };
    for (const char* location : kLocations) {
        for (const File& file : files) {
            if (!file.everywhere && std::string(location) != "HI") continue;
            SCOPED_TRACE(where(location, file.name));
            PicturePtr pic = load(location, file.name);
            if (!pic) continue;
            EXPECT_EQ(pic->Width(), file.width);
            EXPECT_EQ(pic->Height(), file.height);
        }
    }
}

TEST_F(GeneratedScenesArtTest, BackgroundsAreOpaqueCalmUnderTheMachinesAndOwnedByTheirLocation) {
    // Floor where machines and shelves stand when they are in use; bare on
    // other days, and always the ground items and lots are judged against.
    const Rect floors[] = {{204, 285, 304, 485}, {315, 285, 415, 485}, {421, 293, 541, 485}, {209, 130, 519, 254}};
    std::vector<PicturePtr> backgrounds;
    for (const char* location : kLocations) {
        SCOPED_TRACE(location);
        PicturePtr pic = load(location, "background.jpg");
        if (!pic) continue;
        const Area whole = look(*pic, {0, 0, 800, 600}, 255);
        EXPECT_TRUE(whole.opaque);
        for (const Rect& floor : floors) {
            const Area area = look(*pic, floor, 24);
            EXPECT_GT(area.darkestGrey, 150) << "a dark mark on the floor at x " << floor.left;
            EXPECT_LT(area.strays, (floor.right - floor.left) * (floor.bottom - floor.top) / 20)
                << "a busy floor at x " << floor.left;
        }
        // The yard the trucks reverse into stays plain too, right up to the edge.
        EXPECT_LT(look(*pic, {600, 130, 800, 600}, 24).strays, 200 * 470 / 20);
        backgrounds.push_back(pic);
    }
    // Each location's view out of the plant (windows and the sky over the
    // yard) is its own.
    expectEachOwn(backgrounds, {0, 0, 800, 104}, 30, 800 * 104 / 3);
}

TEST_F(GeneratedScenesArtTest, LocationButtonsPinTheirPlaceWithTheirOwnName) {
    std::vector<PicturePtr> buttons;
    for (const char* location : kLocations) {
        SCOPED_TRACE(location);
        PicturePtr pin = load(location, "locationButton.png");
        if (!pin) continue;
        ASSERT_TRUE(pin->HasMask());
        // The map shows all around the pin ...
        for (int x : {0, 149}) {
            for (int y : {0, 99}) EXPECT_EQ(pin->MaskValue(x, y), 255) << "(" << x << ", " << y << ")";
        }
        int clear = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 150; ++x) clear += pin->MaskValue(x, y) == 255;
        }
        EXPECT_GT(clear, 150 * 100 / 2);
        // ... whose point sits on the place: the picture is drawn 2 px up and
        // left of a button centred on it, so the place is at (77,52).
        EXPECT_EQ(pin->MaskValue(77, 48), 0);
        EXPECT_EQ(pin->MaskValue(77, 56), 255) << "the gap between the point and the name";
        EXPECT_EQ(pin->MaskValue(68, 46), 255) << "the point is sharp";
        // The name is dark lettering on a light tag below the pin.
        EXPECT_GT(inkIn(*pin, {30, 62, 125, 84}), 60);
        EXPECT_GT(platform::GreyOf(pin->Pixel(32, 72)), 200);
        buttons.push_back(pin);
    }
    // Each tag carries its own name.
    expectEachOwn(buttons, {28, 60, 127, 86}, 0, 100);
}
