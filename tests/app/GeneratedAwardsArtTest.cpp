#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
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

namespace awards_art {

namespace {

enum Kind { kLarge, kSmall, kBoth };  // kBoth: the office block, large picture and thumbnail in one
enum Material { kMetal, kPlastic, kGlass, kPaper, kMaterials, kMedal = kMaterials };

const char* const kMaterialNames[] = {"metal", "plastic", "glass", "paper"};
// The base tone of each material, as the palette has it.
constexpr uint32_t kMaterialBase[kMaterials] = {0xD94B3D, 0x3D7DD9, 0x3DA65A, 0xE8C440};

struct AwardPicture {
    const char* name;
    Kind kind;
    Material material;
};

// Every file of the awards folder, letter for letter, in the order of the
// My Awards grid.
const AwardPicture kAwardPictures[] = {
    {"satisfiedCustomer50Large.png", kLarge, kMedal},
    {"satisfiedCustomer50Small.png", kSmall, kMedal},
    {"satisfiedCustomerl116Large.png", kLarge, kMedal},
    {"satisfiedCustomerl116Small.png", kSmall, kMedal},
    {"satisfiedCustomerl182Large.png", kLarge, kMedal},
    {"satisfiedCustomerl182Small.png", kSmall, kMedal},
    {"satisfiedCustomer250Large.png", kLarge, kMedal},
    {"satisfiedCustomer250Small.png", kSmall, kMedal},
    {"singleTreeLarge.png", kLarge, kPaper},
    {"singleTreeSmall.png", kSmall, kPaper},
    {"smallHouseLarge.png", kLarge, kGlass},
    {"smallHouseSmall.png", kSmall, kGlass},
    {"tuppawareLarge.png", kLarge, kPlastic},
    {"tuppawareSmall.png", kSmall, kPlastic},
    {"sixBicyclesLarge.png", kLarge, kMetal},
    {"sixBicyclesSmall.png", kSmall, kMetal},
    {"twoScootersLarge.png", kLarge, kMetal},
    {"twoScootersSmall.png", kSmall, kMetal},
    {"fivePoolLinersLarge.png", kLarge, kPlastic},
    {"fivePoolLinersSmall.png", kSmall, kPlastic},
    {"fiveTreesLarge.png", kLarge, kPaper},
    {"fiveTreesSmall.png", kSmall, kPaper},
    {"smallApartmentsLarge.png", kLarge, kGlass},
    {"smallApartmentsSmall.png", kSmall, kGlass},
    {"oneMotorbikeLarge.png", kLarge, kMetal},
    {"oneMotorbikeSmall.png", kSmall, kMetal},
    {"75PoolChairsLarge.png", kLarge, kPlastic},
    {"75PoolChairsSmall.png", kSmall, kPlastic},
    {"1400magazinesLarge.png", kLarge, kPaper},
    {"1400magazinesSmall.png", kSmall, kPaper},
    {"LargeApartmentsLarge.png", kLarge, kGlass},
    {"LargeApartmentsSmall.png", kSmall, kGlass},
    {"elevenPoolLinersLarge.png", kLarge, kPlastic},
    {"elevenPoolLinersSmall.png", kSmall, kPlastic},
    {"oneCarLarge.png", kLarge, kMetal},
    {"oneCarSmall.png", kSmall, kMetal},
    {"fifteenTreesLarge.png", kLarge, kPaper},
    {"fifteenTreesSmall.png", kSmall, kPaper},
    {"OfficeBlockLarge.png", kBoth, kGlass},
};

// Size limits of each kind: about 360 x 220 (at most about 600 x 240); about
// 132 x 66, reaching further down its 92-high slot only where it is clear
// (see the caption check); and the office block, about 180 x 120 (at most
// about 190 x 165).
struct Limits {
    int minWidth, maxWidth, minHeight, maxHeight;
};
constexpr Limits kLimits[] = {{300, 600, 180, 240}, {120, 134, 56, 92}, {160, 190, 100, 165}};

// The presentation: the picture is centred on the 800 x 600 screen, under the
// title (y 155-185) and over the message (from y 440), inside the large
// dialog frame at (75, 80), 654 wide.
constexpr int kTitleBottom = 185, kMessageTop = 440, kFrameLeft = 75, kFrameRight = 75 + 654;
// The grid: a thumbnail is drawn 2 px up and left of its slot and the caption
// is written from the slot's y + 65, i.e. from the thumbnail's row 67; the
// office block stands at its own size at (607, 433).
constexpr int kCaptionRow = 67, kOfficeX = 607, kOfficeY = 433;

bool solidAt(const Picture& pic, int x, int y) {
    return pic.MaskValue(x, y) < 128;
}

// The bounding box of the solid pixels: {left, top, right, bottom}, inclusive.
std::array<int, 4> solidBox(const Picture& pic) {
    std::array<int, 4> box = {pic.Width(), pic.Height(), -1, -1};
    for (int y = 0; y < pic.Height(); ++y) {
        for (int x = 0; x < pic.Width(); ++x) {
            if (solidAt(pic, x, y))
                box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), y};
        }
    }
    return box;
}

// Solid pixels whose colour passes a test.
template <class ColourTest>
int countSolid(const Picture& pic, ColourTest passes) {
    int count = 0;
    for (int y = 0; y < pic.Height(); ++y) {
        for (int x = 0; x < pic.Width(); ++x)
            count += solidAt(pic, x, y) && passes(pic.Pixel(x, y));
    }
    return count;
}

int solidPixels(const Picture& pic) {
    return countSolid(pic, [](uint32_t) { return true; });
}

// Solid pixels within a colour distance of a tone.
int pixelsNear(const Picture& pic, uint32_t tone, int within) {
    return countSolid(pic, [&](uint32_t colour) { return colourDistance(colour, tone) <= within; });
}

// Solid pixels that stand out from the backdrop: further from each of the
// picture's three commonest colours than a touch of anti-aliasing.
int pixelsOffTheBackdrop(const Picture& pic) {
    std::map<uint32_t, int> histogram;
    for (int y = 0; y < pic.Height(); ++y) {
        for (int x = 0; x < pic.Width(); ++x) {
            if (solidAt(pic, x, y)) ++histogram[pic.Pixel(x, y)];
        }
    }
    std::vector<std::pair<int, uint32_t>> byCount;
    for (const auto& [colour, count] : histogram)
        byCount.push_back({count, colour});
    std::sort(byCount.rbegin(), byCount.rend());
    byCount.resize(std::min<size_t>(byCount.size(), 3));
    int count = 0;
    for (const auto& entry : histogram) {
        const uint32_t colour = entry.first;
        const bool backdrop = std::any_of(byCount.begin(), byCount.end(), [&](const auto& common) {
            return colourDistance(colour, common.second) <= 40;
        });
        if (!backdrop) count += entry.second;
    }
    return count;
}

// The awards' pictures.
class GeneratedAwardsArtTest : public GeneratedArt {
protected:
    GeneratedAwardsArtTest() : GeneratedArt("awards", "OfficeBlockLarge.png") {}

    // Loads every picture of the table in turn and hands it to a check,
    // which reports under the picture's name.
    template <class Check>
    void forEachPicture(Check check) const {
        for (const AwardPicture& p : kAwardPictures) {
            SCOPED_TRACE(p.name);
            PicturePtr pic = load("awards", p.name);
            if (pic) check(p, pic);
        }
    }

    FolderItem awards = resourcesFolder().Child("awards");
};

}  // namespace

TEST_F(GeneratedAwardsArtTest, TheFolderHoldsExactlyTheAwardFilesLetterForLetter) {
    std::set<std::string> expected, found;
    for (const AwardPicture& p : kAwardPictures)
        expected.insert(p.name);
    for (const FolderItem& item : awards.Children())
        found.insert(item.Name());
    EXPECT_EQ(found, expected);
    EXPECT_EQ(expected.size(), 39u);
}

TEST_F(GeneratedAwardsArtTest, EveryPictureLoadsWithAlphaAtItsSize) {
    forEachPicture([](const AwardPicture& p, const PicturePtr& pic) {
        const Limits& limits = kLimits[p.kind];
        expectSizeWithin(*pic, limits.minWidth, limits.maxWidth, limits.minHeight,
                         limits.maxHeight);
        // Transparent around the drawing, so that the dialog or the grid shows there.
        EXPECT_TRUE(pic->HasMask());
        if (!pic->HasMask()) return;
        for (int corner = 0; corner < 4; ++corner) {
            const int x = corner % 2 ? pic->Width() - 1 : 0, y = corner / 2 ? pic->Height() - 1 : 0;
            EXPECT_EQ(pic->MaskValue(x, y), 255) << "corner (" << x << ", " << y << ")";
        }
    });
}

TEST_F(GeneratedAwardsArtTest, LargePicturesStayBetweenTheTitleAndTheMessage) {
    forEachPicture([](const AwardPicture& p, const PicturePtr& pic) {
        if (p.kind == kSmall) return;
        const int left = (800 - pic->Width()) / 2, top = (600 - pic->Height()) / 2;
        const auto box = solidBox(*pic);
        EXPECT_GE(box[2], 0) << "nothing drawn";
        EXPECT_GT(top + box[1], kTitleBottom);
        EXPECT_LT(top + box[3], kMessageTop);
        EXPECT_GT(left + box[0], kFrameLeft + 20);
        EXPECT_LT(left + box[2], kFrameRight - 20);
    });
}

TEST_F(GeneratedAwardsArtTest, ThumbnailsLeaveTheirCaptionsToBeReadAndTheOfficeBlockStaysOnScreen) {
    forEachPicture([](const AwardPicture& p, const PicturePtr& pic) {
        if (p.kind == kBoth) {
            // In the last slot of the grid it hides its own caption, but must not run off the
            // screen.
            EXPECT_LE(kOfficeX + pic->Width(), 800);
            EXPECT_LE(kOfficeY + pic->Height(), 600);
        }
        if (p.kind != kSmall) return;
        int covering = 0;
        for (int y = kCaptionRow - 1; y < pic->Height(); ++y) {
            for (int x = 0; x < pic->Width(); ++x)
                covering += pic->MaskValue(x, y) < 255;
        }
        EXPECT_EQ(covering, 0) << "pixels over the caption";
        // It fills its slot from side to side.
        const auto box = solidBox(*pic);
        EXPECT_LE(box[0], 4);
        EXPECT_GE(box[2], 126);
    });
}

TEST_F(GeneratedAwardsArtTest, MaterialAwardsWearTheirMaterialsColour) {
    forEachPicture([](const AwardPicture& p, const PicturePtr& pic) {
        if (p.material == kMedal) return;
        std::array<int, kMaterials> counts{};
        for (int m = 0; m < kMaterials; ++m)
            counts[m] = pixelsNear(*pic, kMaterialBase[m], 24);
        // The badge, the thumbnail's frame and the large picture's ribbon in
        // the material's colour...
        const int solid = solidPixels(*pic);
        EXPECT_GT(counts[p.material] * 40, solid)
            << kMaterialNames[p.material] << " on " << counts[p.material] << " of " << solid
            << " pixels";
        // ...and no other material's colour anywhere near as much.
        for (int m = 0; m < kMaterials; ++m) {
            if (m == p.material) continue;
            EXPECT_GT(counts[p.material], 3 * counts[m]) << "as much " << kMaterialNames[m];
        }
    });
}

TEST_F(GeneratedAwardsArtTest, EachPictureShowsItsOwnPrize) {
    std::vector<std::pair<const AwardPicture*, PicturePtr>> loaded;
    forEachPicture([&](const AwardPicture& p, const PicturePtr& pic) {
        // More than the stage: a drawing borrowed from another file that fails
        // to load leaves only the backdrop and the badge.
        EXPECT_GT(pixelsOffTheBackdrop(*pic) * 100, solidPixels(*pic) * 15)
            << "hardly anything on the stage";
        loaded.push_back({&p, pic});
    });
    // No picture is a copy of another of its kind, nor the same with another
    // number or colour: they differ on more than a twentieth of their pixels.
    for (size_t i = 0; i < loaded.size(); ++i) {
        for (size_t j = i + 1; j < loaded.size(); ++j) {
            const auto& [a, pa] = loaded[i];
            const auto& [b, pb] = loaded[j];
            if (a->kind != b->kind) continue;
            EXPECT_GT(differingPixels(*pa, *pb) * 20, pa->Width() * pa->Height())
                << a->name << " looks like " << b->name;
        }
    }
}

}  // namespace awards_art
