#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "ArtTestSupport.h"
#include "platform/graphics/ImageFile.h"
#include "platform/system/FolderItem.h"

using platform::FolderItem;
using platform::ImageFile;
using platform::Picture;
using platform::PicturePtr;
using namespace arttest;

// The pictures of the dialog screens, the story pages and the tutorial, as
// the build draws them into the Resources folder: each has the size the
// layout asks for, and is light, plain, opaque or clear where the game writes
// or draws on it.

namespace screens_art {

namespace {

// What a rectangle of a picture must be.
enum class Rule {
    Light,   // no dark pixel and light on the whole: dark text is written there
    Plain,   // nearly one colour: a button or text stands there
    Dark,    // darker than the light panels around: a frame
    Opaque,  // every pixel fully opaque
    Clear,   // every pixel fully transparent
    Land,    // land-green: a place on the world map
    Busy,    // many colours: a picture, not an empty fill
};

struct Area {
    int x, y, w, h;
    Rule rule;
    const char* what;
};

struct ScreenArt {
    const char* folder;
    const char* name;
    int minWidth, maxWidth, minHeight, maxHeight;
    bool opaque;  // opaque all over
    std::vector<Area> areas;
};

const char* ruleName(Rule rule) {
    switch (rule) {
        case Rule::Light:
            return "light";
        case Rule::Plain:
            return "plain";
        case Rule::Dark:
            return "dark";
        case Rule::Opaque:
            return "opaque";
        case Rule::Clear:
            return "clear";
        case Rule::Land:
            return "land";
        case Rule::Busy:
            return "busy";
    }
    return "?";
}

// Whether the rectangle keeps its rule; `why` says what broke it.
bool keeps(const Picture& pic, const Area& a, std::string& why) {
    if (a.x < 0 || a.y < 0 || a.x + a.w > pic.Width() || a.y + a.h > pic.Height()) {
        why = "lies outside the picture";
        return false;
    }
    int darkest = 255, count = 0;
    int minChannel[3] = {255, 255, 255}, maxChannel[3] = {0, 0, 0};
    int minMask = 255, maxMask = 0, notGreen = 0;
    double greySum = 0;
    std::set<uint32_t> colours;
    for (int y = a.y; y < a.y + a.h; ++y) {
        for (int x = a.x; x < a.x + a.w; ++x) {
            const uint32_t c = pic.Pixel(x, y);
            const int mask = pic.MaskValue(x, y);
            const int grey = platform::GreyOf(c);
            const int channel[3] = {platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c)};
            darkest = std::min(darkest, grey);
            for (int i = 0; i < 3; ++i) {
                minChannel[i] = std::min(minChannel[i], channel[i]);
                maxChannel[i] = std::max(maxChannel[i], channel[i]);
            }
            minMask = std::min(minMask, mask);
            maxMask = std::max(maxMask, mask);
            notGreen += !(channel[1] > channel[0] + 15 && channel[1] > channel[2] + 15);
            greySum += grey;
            colours.insert(c & 0xF8F8F8);
            ++count;
        }
    }
    const double meanGrey = greySum / count;
    switch (a.rule) {
        case Rule::Light:
            why = "darkest grey " + std::to_string(darkest) + ", mean " +
                  std::to_string(int(meanGrey));
            return darkest >= 150 && meanGrey >= 215;
        case Rule::Plain: {
            int spread = 0;
            for (int i = 0; i < 3; ++i)
                spread = std::max(spread, maxChannel[i] - minChannel[i]);
            why = "colours spread over " + std::to_string(spread) + " levels";
            return spread <= 24;
        }
        case Rule::Dark:
            why = "mean grey " + std::to_string(int(meanGrey));
            return meanGrey <= 190;
        case Rule::Opaque:
            why = "mask reaches " + std::to_string(maxMask);
            return maxMask == 0;
        case Rule::Clear:
            why = "mask falls to " + std::to_string(minMask);
            return minMask == 255;
        case Rule::Land:
            why = std::to_string(notGreen) + " pixels are not green";
            return notGreen == 0;
        case Rule::Busy:
            why = std::to_string(colours.size()) + " colours";
            return colours.size() >= 40;
    }
    return false;
}

// A plain place where a 150 x 31 button is drawn (its face reaches 3 px
// further on each side).
std::vector<Area> buttonPlace(int x, int y, const char* what) {
    return {{x - 3, y - 3, 156, 37, Rule::Plain, what}};
}

// The twenty places of the awards wall: thumbnail and caption, light.
std::vector<Area> awardPlaces() {
    std::vector<Area> places;
    const int tops[] = {105, 215, 325, 435};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 5; ++column) {
            places.push_back({48 + 140 * column + (row > 0 ? 1 : 0), tops[row], 130, 92,
                              Rule::Light, "award place"});
        }
    }
    return places;
}

// The score board's headers and ten rows in both columns, all light.
std::vector<Area> scoreRows() {
    std::vector<Area> rows = {{16, 127, 368, 30, Rule::Light, "Career header"},
                              {416, 127, 368, 30, Rule::Light, "Free Play header"}};
    for (int i = 0; i < 10; ++i) {
        rows.push_back({16, 165 + 38 * i, 368, 30, Rule::Light, "career row"});
        rows.push_back({416, 165 + 38 * i, 368, 30, Rule::Light, "free play row"});
    }
    return rows;
}

// The five places on the world map, each a little patch of land.
std::vector<Area> mapPlaces() {
    const int points[][2] = {{75, 308}, {234, 256}, {403, 232}, {618, 294}, {666, 415}};
    std::vector<Area> places;
    for (const auto& p : points)
        places.push_back({p[0] - 2, p[1] - 2, 5, 5, Rule::Land, "a city's map point"});
    return places;
}

// One list of areas from several.
std::vector<Area> joined(std::vector<std::vector<Area>> parts) {
    std::vector<Area> all;
    for (const std::vector<Area>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A story page: a picture with the bottom centre plain for its button.
ScreenArt storyPage(const char* name) {
    return {"cartoons",
            name,
            800,
            800,
            600,
            600,
            true,
            joined({{{0, 110, 800, 410, Rule::Busy, "the story's picture"}},
                    buttonPlace(322, 539, "the button")})};
}

// Dialog frames: light page from the title down, opaque rim, clear corners.
const std::vector<Area> kFrameRim = {
    {0, 0, 3, 3, Rule::Clear, "outer corner"},
    {3, 100, 5, 100, Rule::Opaque, "left rim"},
    {646, 100, 2, 100, Rule::Opaque, "right rim"},
    {100, 4, 450, 30, Rule::Opaque, "header"},
};

const std::vector<ScreenArt> kScreenArt = {
    {"shared", "dialogSmall.png", 654, 654, 318, 318, false,
     joined({kFrameRim,
             {{22, 60, 606, 236, Rule::Plain, "the page"},
              {21, 75, 610, 30, Rule::Light, "title"},
              {121, 115, 400, 31, Rule::Light, "name field and Customize"},
              {161, 205, 323, 31, Rule::Light, "button row"}}})},
    {"shared", "dialogLarge.png", 654, 654, 512, 512, false,
     joined({kFrameRim,
             {{22, 60, 606, 430, Rule::Plain, "the page"},
              {21, 75, 610, 320, Rule::Light, "title and content"},
              {12, 115, 626, 210, Rule::Light, "the shop's buy buttons"},
              {161, 340, 323, 31, Rule::Light, "upper button row"},
              {161, 400, 323, 31, Rule::Light, "lower button row"}}})},
    {"shared",
     "interface_buy_button.png",
     140,
     158,
     200,
     225,
     false,
     {{20, 12, 110, 24, Rule::Light, "label"},
      {40, 40, 66, 133, Rule::Light, "machine"},
      {20, 60, 120, 58, Rule::Light, "shelf"},
      {20, 174, 110, 22, Rule::Light, "price"},
      {20, 20, 110, 170, Rule::Opaque, "card"}}},
    {"shared",
     "interface_buy_button_Disabl.png",
     140,
     158,
     200,
     225,
     false,
     {{20, 12, 110, 24, Rule::Light, "label"},
      {40, 40, 66, 133, Rule::Light, "machine"},
      {20, 174, 110, 22, Rule::Light, "price"},
      {20, 20, 110, 170, Rule::Opaque, "card"}}},
    {"shared", "dialogHuge.jpg", 800, 800, 600, 600, true,
     joined({{{150, 72, 500, 30, Rule::Light, "title"}, {150, 72, 500, 30, Rule::Plain, "title"}},
             awardPlaces(),
             buttonPlace(322, 539, "Done")})},
    {"shared",
     "menubackground.jpg",
     800,
     800,
     600,
     600,
     true,
     {{0, 0, 800, 60, Rule::Light, "greeting and hint"},
      {0, 0, 800, 60, Rule::Plain, "greeting and hint"},
      {110, 222, 260, 337, Rule::Light, "button column"},
      {110, 222, 260, 337, Rule::Plain, "button column"},
      {410, 110, 380, 120, Rule::Busy, "the game's name"},
      {400, 60, 400, 540, Rule::Busy, "title art"}}},
    {"shared", "worldMap.jpg", 800, 800, 600, 600, true,
     joined({{{236, 72, 328, 30, Rule::Light, "title"},
              {236, 72, 328, 30, Rule::Plain, "title"},
              {60, 120, 680, 380, Rule::Busy, "the map"}},
             mapPlaces(),
             buttonPlace(322, 539, "Cancel")})},
    {"shared", "scoreBoard.jpg", 800, 800, 600, 600, true,
     joined(
         {{{250, 72, 300, 30, Rule::Light, "title"}}, scoreRows(), buttonPlace(322, 539, "Done")})},
    storyPage("introductionPage1.jpg"),
    storyPage("introductionPage2.jpg"),
    storyPage("NY.jpg"),
    storyPage("DE.jpg"),
    storyPage("TW.jpg"),
    storyPage("AU.jpg"),
    storyPage("theLastPage.jpg"),
    {"Tutorial",
     "westFacingArrow.png",
     224,
     224,
     224,
     224,
     false,
     {{0, 110, 3, 4, Rule::Opaque, "tip at the middle of the left edge"},
      {0, 111, 214, 2, Rule::Opaque, "shaft along the middle row"},
      {0, 0, 40, 40, Rule::Clear, "top left"},
      {0, 184, 40, 40, Rule::Clear, "bottom left"},
      {150, 0, 74, 60, Rule::Clear, "top right"},
      {150, 164, 74, 60, Rule::Clear, "bottom right"}}},
    {"Tutorial",
     "informationPanel.png",
     330,
     488,
     190,
     230,
     false,
     {{0, 0, 2, 2, Rule::Clear, "outer corner"},
      {0, 40, 8, 140, Rule::Opaque, "left frame"},
      {352, 40, 8, 140, Rule::Opaque, "right frame"},
      {40, 0, 280, 8, Rule::Opaque, "top frame"},
      {40, 212, 280, 8, Rule::Opaque, "bottom frame"},
      {16, 16, 328, 188, Rule::Light, "the text"}}},
    {"Tutorial",
     "truckSymbolsLayer2.png",
     800,
     800,
     600,
     600,
     true,
     {{264, 223, 309, 120, Rule::Opaque, "zoom spot"},
      {255, 214, 6, 138, Rule::Dark, "frame left of the zoom spot"},
      {576, 214, 6, 138, Rule::Dark, "frame right of the zoom spot"},
      {151, 371, 569, 149, Rule::Light, "page texts"},
      {140, 200, 590, 330, Rule::Busy, "the page"}}},
    {"Tutorial",
     "truckSymbolsLayer1.png",
     800,
     800,
     600,
     600,
     false,
     {{140, 200, 590, 330, Rule::Clear, "the hole"},
      {0, 0, 800, 180, Rule::Opaque, "above the hole"},
      {0, 550, 800, 50, Rule::Opaque, "below the hole"},
      {0, 0, 120, 600, Rule::Opaque, "left of the hole"},
      {750, 0, 50, 600, Rule::Opaque, "right of the hole"}}},
};

// Names the picture in test reports.
void PrintTo(const ScreenArt& art, std::ostream* out) {
    *out << art.folder << "/" << art.name;
}

// The screens' pictures.
class GeneratedScreensArtTest : public GeneratedArt {
protected:
    GeneratedScreensArtTest() : GeneratedArt("shared", "loadingCover.png") {}
};

// One picture of the table per test.
class GeneratedScreensArtFileTest : public GeneratedScreensArtTest,
                                    public ::testing::WithParamInterface<ScreenArt> {};

}  // namespace

TEST_P(GeneratedScreensArtFileTest, HasItsSizeAndKeepsTheLayoutsRules) {
    const ScreenArt& art = GetParam();
    PicturePtr pic = load(art.folder, art.name);
    ASSERT_TRUE(pic);
    expectSizeWithin(*pic, art.minWidth, art.maxWidth, art.minHeight, art.maxHeight);
    if (art.opaque) {
        EXPECT_TRUE(fullyOpaque(*pic)) << "must be opaque all over";
    }
    for (const Area& a : art.areas) {
        std::string why;
        EXPECT_TRUE(keeps(*pic, a, why)) << a.what << " (" << a.x << "," << a.y << " " << a.w << "x"
                                         << a.h << ") is not " << ruleName(a.rule) << ": " << why;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, GeneratedScreensArtFileTest, ::testing::ValuesIn(kScreenArt),
                         [](const ::testing::TestParamInfo<ScreenArt>& info) {
                             std::string name =
                                 std::string(info.param.folder) + "_" + info.param.name;
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); },
                                 '_');
                             return name;
                         });

namespace {}  // namespace

TEST_F(GeneratedScreensArtTest, StoryPagesTellDifferentStoriesAndHawaiiHasNone) {
    const char* pages[] = {
        "introductionPage1.jpg", "introductionPage2.jpg", "NY.jpg", "DE.jpg", "TW.jpg", "AU.jpg",
        "theLastPage.jpg"};
    std::vector<PicturePtr> loaded;
    for (const char* page : pages) {
        loaded.push_back(load("cartoons", page));
        ASSERT_TRUE(loaded.back()) << page;
    }
    // No two pages share most of their pixels (the street of the moving
    // pages is alike, the cities above it are not).
    for (size_t a = 0; a < loaded.size(); ++a) {
        for (size_t b = a + 1; b < loaded.size(); ++b) {
            int differing = 0, total = 0;
            for (int y = 110; y < 430; y += 4) {
                for (int x = 0; x < 800; x += 4) {
                    const int d = std::abs(platform::GreyOf(loaded[a]->Pixel(x, y)) -
                                           platform::GreyOf(loaded[b]->Pixel(x, y)));
                    differing += d > 40;
                    ++total;
                }
            }
            EXPECT_GT(differing * 5, total) << pages[a] << " and " << pages[b] << " look alike";
        }
    }
    // The first location opens with its day intro, so it has no story page.
    EXPECT_FALSE(resourcesFolder().Child("cartoons").Child("HI.jpg").Exists());
}

TEST_F(GeneratedScreensArtTest, DisabledBuyButtonIsTheSameCardGreyedOut) {
    PicturePtr normal = load("shared", "interface_buy_button.png");
    PicturePtr disabled = load("shared", "interface_buy_button_Disabl.png");
    ASSERT_TRUE(normal && disabled);
    ASSERT_EQ(disabled->Width(), normal->Width());
    ASSERT_EQ(disabled->Height(), normal->Height());
    long normalColour = 0, disabledColour = 0, sameShape = 0, pixels = 0;
    for (int y = 0; y < normal->Height(); ++y) {
        for (int x = 0; x < normal->Width(); ++x) {
            normalColour += saturation(normal->Pixel(x, y));
            disabledColour += saturation(disabled->Pixel(x, y));
            sameShape += std::abs(normal->MaskValue(x, y) - disabled->MaskValue(x, y)) < 32;
            ++pixels;
        }
    }
    EXPECT_LT(disabledColour * 3, normalColour) << "the disabled card is not greyed";
    EXPECT_EQ(sameShape, pixels) << "the two cards differ in shape";
}

TEST_F(GeneratedScreensArtTest, ArrowIsSymmetricAboutItsMiddleRowAndPointsLeft) {
    PicturePtr arrow = load("Tutorial", "westFacingArrow.png");
    ASSERT_TRUE(arrow);
    ASSERT_EQ(arrow->Width(), arrow->Height());
    const int size = arrow->Width();
    // Turned by quarter turns, the tip lands at the middle of another edge
    // only if the outline is the same above and below the middle row.
    int asymmetric = 0;
    for (int y = 0; y < size / 2; ++y) {
        for (int x = 0; x < size; ++x) {
            asymmetric += std::abs(arrow->MaskValue(x, y) - arrow->MaskValue(x, size - 1 - y)) > 24;
        }
    }
    EXPECT_EQ(asymmetric, 0);
    // The head (wide) is on the left, the shaft (narrow) on the right.
    auto opaqueRows = [&](int x) {
        int rows = 0;
        for (int y = 0; y < size; ++y)
            rows += arrow->MaskValue(x, y) < 128;
        return rows;
    };
    EXPECT_GT(opaqueRows(size / 3), 2 * opaqueRows(size * 3 / 4));
    EXPECT_GT(opaqueRows(size * 3 / 4), 20) << "no shaft";
}

}  // namespace screens_art
