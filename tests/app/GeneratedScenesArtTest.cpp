#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "ArtTestSupport.h"
#include "platform/graphics/ImageFile.h"
#include "platform/system/FolderItem.h"

using platform::FolderItem;
using platform::ImageFile;
using platform::Picture;
using platform::PicturePtr;

namespace scenes_art {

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
    return std::max({std::abs(platform::RedOf(a) - platform::RedOf(b)),
                     std::abs(platform::GreenOf(a) - platform::GreenOf(b)),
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
    const uint32_t common = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                                return a.second < b.second;
                            })->first;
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
        for (int x = r.left; x < r.right; ++x)
            ink += platform::GreyOf(pic.Pixel(x, y)) < 110;
    }
    return ink;
}

// The mean spread between the strongest and weakest channel: how colourful.
double colourfulness(const Picture& pic, Rect r) {
    double sum = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            const uint32_t c = pic.Pixel(x, y);
            const int channels[] = {platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c)};
            sum += *std::max_element(channels, channels + 3) -
                   *std::min_element(channels, channels + 3);
        }
    }
    return sum / (double(r.right - r.left) * (r.bottom - r.top));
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
                    differing +=
                        channelGap(pictures[a]->Pixel(x, y), pictures[b]->Pixel(x, y)) > gap;
                }
            }
            EXPECT_GT(differing, minimum)
                << kLocations[a] << " and " << kLocations[b] << " look alike";
        }
    }
}

std::string where(const char* location, const char* file) {
    return std::string(location) + "/" + file;
}

// The pictures of each location's scenes.
class GeneratedScenesArtTest : public arttest::GeneratedArt {
protected:
    GeneratedScenesArtTest() : GeneratedArt("HI", "background.jpg") {}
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
        {"beginingOfGameForm.png", 800, 600, true},
        {"endOfGameForm.png", 800, 600, true},
        {"endOfGameFormBad.png", 800, 600, true},
        {"endOfGameFormExpertAward.png", 159, 251, false},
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
    const Rect floors[] = {
        {204, 285, 304, 485}, {315, 285, 415, 485}, {421, 293, 541, 485}, {209, 130, 519, 254}};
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
            for (int y : {0, 99})
                EXPECT_EQ(pin->MaskValue(x, y), 255) << "(" << x << ", " << y << ")";
        }
        int clear = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 150; ++x)
                clear += pin->MaskValue(x, y) == 255;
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

TEST_F(GeneratedScenesArtTest, DayIntroFormKeepsPlainPaperWhereTheGameWrites) {
    const struct {
        const char* what;
        Rect area;
    } plain[] = {
        {"message", {297, 147, 718, 447}},
        {"goal amounts", {562, 407, 700, 470}},
        {"goal labels", {370, 407, 550, 470}},
        {"button row", {308, 536, 704, 574}},
    };
    for (const char* location : kLocations) {
        SCOPED_TRACE(location);
        PicturePtr form = load(location, "beginingOfGameForm.png");
        if (!form) continue;
        for (const auto& p : plain) {
            const Area area = look(*form, p.area);
            EXPECT_TRUE(area.opaque) << p.what;
            EXPECT_GT(area.darkestGrey, 210) << p.what;
            EXPECT_EQ(area.strays, 0) << p.what << " is not plain paper";
        }
        // The form carries its location's heading above the message.
        EXPECT_GT(inkIn(*form, {278, 70, 700, 128}), 400);
    }
}

TEST_F(GeneratedScenesArtTest, ReportFormsPrintLabelsAndLightBoxesForTheHandwriting) {
    // Each box the game writes a value into, and where its printed label stands.
    const struct {
        const char* label;
        Rect box;
        Rect caption;
    } boxes[] = {
        {"Level", {361, 162, 457, 188}, {380, 140, 440, 158}},
        {"Score", {460, 162, 609, 188}, {500, 140, 570, 158}},
        {"Satisfaction", {612, 162, 748, 188}, {630, 140, 730, 158}},
        {"Report", {370, 205, 758, 387}, {270, 205, 360, 232}},
        {"Metal", {363, 405, 450, 430}, {372, 390, 410, 402}},
        {"Glass", {458, 405, 535, 430}, {464, 390, 500, 402}},
        {"Plastic", {548, 405, 640, 430}, {557, 390, 605, 402}},
        {"Paper", {655, 405, 759, 430}, {664, 390, 705, 402}},
        {"Total Score", {562, 442, 737, 467}, {440, 440, 552, 468}},
        {"Total Recycled", {562, 477, 737, 502}, {420, 475, 552, 503}},
    };
    // The coloured dot before each material's name follows the colour code.
    const struct {
        const char* material;
        int x, y;
        uint32_t colour;
    } dots[] = {
        {"Metal", 368, 396, 0xD94B3D},
        {"Glass", 460, 396, 0x3DA65A},
        {"Plastic", 553, 396, 0x3D7DD9},
        {"Paper", 660, 396, 0xE8C440},
    };
    for (const char* location : kLocations) {
        PicturePtr good, bad;
        for (const char* name : {"endOfGameForm.png", "endOfGameFormBad.png"}) {
            SCOPED_TRACE(where(location, name));
            PicturePtr form = load(location, name);
            if (!form) continue;
            for (const auto& b : boxes) {
                const Area area = look(*form, b.box);
                EXPECT_TRUE(area.opaque) << b.label;
                EXPECT_GT(area.darkestGrey, 195) << b.label << " box is not light";
                // The report's box has faint lines for the writing; the rest are blank.
                if (std::string(b.label) != "Report") {
                    EXPECT_EQ(area.strays, 0) << b.label << " box is not blank";
                }
                EXPECT_GT(inkIn(*form, b.caption), 25) << "no printed label " << b.label;
                // A printed frame: a rule darker than the box a few pixels left of it.
                const int midY = (b.box.top + b.box.bottom) / 2;
                const int inside = platform::GreyOf(form->Pixel(b.box.left + 4, midY));
                bool framed = false;
                for (int x = b.box.left - 1; x >= b.box.left - 8; --x) {
                    framed = framed || platform::GreyOf(form->Pixel(x, midY)) + 20 < inside;
                }
                EXPECT_TRUE(framed) << b.label << " box has no frame";
            }
            for (const auto& d : dots) {
                EXPECT_LE(channelGap(form->Pixel(d.x, d.y), d.colour), 12) << d.material;
            }
            const Area buttons = look(*form, {387, 536, 716, 574});
            EXPECT_TRUE(buttons.opaque);
            EXPECT_EQ(buttons.strays, 0) << "the button row is not plain paper";
            (std::string(name) == "endOfGameForm.png" ? good : bad) = form;
        }
        if (!good || !bad) continue;
        // The bad day's report is the gloomier one: greyer all over.
        SCOPED_TRACE(location);
        EXPECT_LT(colourfulness(*bad, {246, 28, 794, 598}) + 10,
                  colourfulness(*good, {246, 28, 794, 598}));
    }
}

TEST_F(GeneratedScenesArtTest, ExpertRosetteHangsFromTheTopClearOfTheReport) {
    PicturePtr rosette = load("HI", "endOfGameFormExpertAward.png");
    ASSERT_TRUE(rosette);
    ASSERT_TRUE(rosette->HasMask());
    constexpr int kLeft = 641;  // where the form lays it
    int hanging = 0;
    for (int x = 0; x < rosette->Width(); ++x)
        hanging += rosette->MaskValue(x, 0) == 0;
    EXPECT_GT(hanging, 20) << "it should hang from the top edge";
    EXPECT_EQ(rosette->MaskValue(0, 250), 255);
    EXPECT_EQ(rosette->MaskValue(0, 0), 255);
    // The Satisfaction label and box and the report's lines stay in view.
    const Rect keepClear[] = {{630, 140, 749, 190}, {370, 205, 758, 388}};
    for (const Rect& r : keepClear) {
        for (int y = r.top; y < std::min(r.bottom, rosette->Height()); ++y) {
            for (int x = std::max(r.left, kLeft); x < r.right; ++x) {
                ASSERT_EQ(rosette->MaskValue(x - kLeft, y), 255)
                    << "covers the form at (" << x << ", " << y << ")";
            }
        }
    }
    // A real badge, not a sliver: a good part of the corner is covered.
    int covered = 0;
    for (int y = 0; y < rosette->Height(); ++y) {
        for (int x = 0; x < rosette->Width(); ++x)
            covered += rosette->MaskValue(x, y) == 0;
    }
    EXPECT_GT(covered, 8000);
}

}  // namespace scenes_art
