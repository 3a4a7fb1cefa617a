#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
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

namespace plant_art {

namespace {

enum Material { kMetal, kPlastic, kGlass, kPaper, kFood, kMaterials, kNoMaterial = kMaterials };

const char* const kMaterialNames[] = {"metal", "plastic", "glass", "paper", "food"};

// Each material's light, base and outline tones, as the palette has them.
const std::array<uint32_t, 3> kMaterialTones[kMaterials] = {
    {0xEC7F72, 0xD94B3D, 0x8C2A1F},  // metal red
    {0x7AA9EA, 0x3D7DD9, 0x1F4A8A},  // plastic blue
    {0x74C98A, 0x3DA65A, 0x1E6233},  // glass green
    {0xF5DD85, 0xE8C440, 0x8F7414},  // paper yellow
    {0xB3834F, 0x8B5A2B, 0x4A2D12},  // food brown
};

bool solidAt(const Picture& pic, int x, int y) {
    return pic.MaskValue(x, y) == 0;
}
bool clearAt(const Picture& pic, int x, int y) {
    return pic.HasMask() && pic.MaskValue(x, y) == 255;
}

// Solid pixels near a colour (the drop glow, the prize rim).
int pixelsNear(const Picture& pic, uint32_t colour, int within) {
    int count = 0;
    for (int y = 0; y < pic.Height(); ++y) {
        for (int x = 0; x < pic.Width(); ++x) {
            count += pic.MaskValue(x, y) < 128 && colourDistance(pic.Pixel(x, y), colour) <= within;
        }
    }
    return count;
}

// How many solid pixels wear each material's tones; the last entry counts
// every solid pixel.
std::array<int, kMaterials + 1> materialCounts(const Picture& pic) {
    std::array<int, kMaterials + 1> counts{};
    for (int y = 0; y < pic.Height(); ++y) {
        for (int x = 0; x < pic.Width(); ++x) {
            if (!solidAt(pic, x, y)) continue;
            ++counts[kMaterials];
            for (int m = 0; m < kMaterials; ++m) {
                const auto& tones = kMaterialTones[m];
                if (std::any_of(tones.begin(), tones.end(), [&](uint32_t t) {
                        return colourDistance(pic.Pixel(x, y), t) <= 30;
                    })) {
                    ++counts[m];
                    break;
                }
            }
        }
    }
    return counts;
}

// The bounding box of the mostly opaque pixels: {left, top, right, bottom}, inclusive.
std::array<int, 4> solidBounds(const Picture& pic) {
    std::array<int, 4> box = {pic.Width(), pic.Height(), -1, -1};
    for (int y = 0; y < pic.Height(); ++y) {
        for (int x = 0; x < pic.Width(); ++x) {
            if (pic.MaskValue(x, y) >= 128) continue;
            box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x),
                   std::max(box[3], y)};
        }
    }
    return box;
}

enum Kind { kMachine, kLot, kGarbage, kBonus, kFixture };

// One picture of the plant: its size limits (min equals max where the
// layout fixes the size), what it is and the material it must show.
struct PlantPicture {
    const char* name;
    int minWidth, maxWidth, minHeight, maxHeight;
    Kind kind;
    Material material;
};

// Garbage items: 36-44 wide and at most 48 high; a tutorial sample slot
// holds at most 60 x 55, which that already keeps.
constexpr PlantPicture garbage(const char* name, Material m) {
    return {name, 36, 44, 30, 48, kGarbage, m};
}
// Lots fit the machines' output bays and the shelves: 60 x 40 at the most.
constexpr PlantPicture lot(const char* name, Material m) {
    return {name, 50, 60, 30, 40, kLot, m};
}
// Bonus items: about 44 x 44, at most 64 x 48.
constexpr PlantPicture bonus(const char* name, int maxWidth = 48) {
    return {name, 40, maxWidth, 40, 48, kBonus, kNoMaterial};
}

const PlantPicture kPlantPictures[] = {
    {"washingMachineReady.png", 90, 90, 180, 180, kMachine, kNoMaterial},
    {"washingMachineBusy.png", 90, 90, 180, 180, kMachine, kNoMaterial},
    {"washingMachineHighlight.png", 90, 90, 180, 180, kMachine, kNoMaterial},
    {"compactingMachineReady.png", 100, 100, 200, 200, kMachine, kNoMaterial},
    {"compactingMachineBusy.png", 100, 100, 200, 200, kMachine, kNoMaterial},
    {"compactingMachineHighl.png", 100, 100, 200, 200, kMachine, kNoMaterial},
    {"steam.png", 30, 50, 22, 40, kFixture, kNoMaterial},
    {"conveyer.png", 92, 92, 538, 560, kFixture, kNoMaterial},
    {"storage.png", 120, 120, 58, 58, kFixture, kNoMaterial},
    {"storageHighlight.png", 120, 120, 58, 63, kFixture, kNoMaterial},
    {"wasteChute.jpg", 192, 192, 63, 63, kFixture, kNoMaterial},
    {"wasteChuteHighlighted.jpg", 192, 192, 63, 63, kFixture, kNoMaterial},
    lot("compactedGlass.png", kGlass),
    lot("compactedPaper.png", kPaper),
    lot("compactedPlastic.png", kPlastic),
    lot("compactedMetal.png", kMetal),
    lot("cleanGlass.png", kGlass),
    lot("cleanPaper.png", kPaper),
    lot("cleanMetal.png", kMetal),
    lot("cleanPlastic.png", kPlastic),
    garbage("trashMetalCan1.png", kMetal),
    garbage("trashMetalCan2.png", kMetal),
    garbage("trashMetalCan3.png", kMetal),
    garbage("trashMetalCan4.png", kMetal),
    garbage("trashMetalCan5.png", kMetal),
    garbage("trashMetalCan6.png", kMetal),
    garbage("trashGlassBottle1.png", kGlass),
    garbage("trashGlassBottle2.png", kGlass),
    garbage("trashGlassBottle3.png", kGlass),
    garbage("trashPaper1.png", kPaper),
    garbage("trashPaper2.png", kPaper),
    garbage("trashPaper3.png", kPaper),
    garbage("trashPlasticBottle1.png", kPlastic),
    garbage("trashPlasticBottle2.png", kPlastic),
    garbage("trashPlasticBottle3.png", kPlastic),
    garbage("trashFooditem1.png", kFood),
    garbage("trashFooditem2.png", kFood),
    garbage("trashFooditem3.png", kFood),
    bonus("bonusMultiplier.png"),
    bonus("bonusCashMoney.png"),
    bonus("bonusPhone.png"),
    bonus("bonusCamera.png"),
    bonus("bonusPsp.png", 64),
    bonus("bonusiPod.png"),
    bonus("bonusNecklace.png"),
    bonus("bonusQuiverfallArrow.png"),
    bonus("bonusQuiverfallChampion.png"),
};

// A machine's three looks and where the layout reaches into it.
struct Machine {
    const char *ready, *busy, *lit;
    int bayLeft, bayTop, bayWidth;  // the output bay runs down to the bottom edge
    int gaugeX, gaugeY;             // top-left of the 48 x 48 time gauge
};

const Machine kMachines[] = {
    {"washingMachineReady.png", "washingMachineBusy.png", "washingMachineHighlight.png", 15, 140,
     60, 21, 15},
    {"compactingMachineReady.png", "compactingMachineBusy.png", "compactingMachineHighl.png", 20,
     160, 60, 26, 30},
};

constexpr uint32_t kGlow = 0xFF8000;
constexpr uint32_t kPrizeRim = 0xF4A261;

// The plant's pictures, Hawaii's.
class GeneratedPlantArtTest : public GeneratedArt {
protected:
    GeneratedPlantArtTest() : GeneratedArt("HI", "conveyer.png") {}

    static PicturePtr load(const std::string& name) { return GeneratedArt::load("HI", name); }

    FolderItem hi = resourcesFolder().Child("HI");
};

}  // namespace

TEST_F(GeneratedPlantArtTest, EveryPictureLoadsAtItsLayoutSize) {
    for (const PlantPicture& p : kPlantPictures) {
        SCOPED_TRACE(p.name);
        PicturePtr pic = load(p.name);
        if (!pic) continue;
        expectSizeWithin(*pic, p.minWidth, p.maxWidth, p.minHeight, p.maxHeight);
    }
}

TEST_F(GeneratedPlantArtTest, MachinesKeepTheirOutputBayClearAndAFaceUnderTheGauge) {
    for (const Machine& m : kMachines) {
        for (const char* name : {m.ready, m.busy, m.lit}) {
            SCOPED_TRACE(name);
            PicturePtr pic = load(name);
            if (!pic) continue;
            // The finished lot is drawn under the machine: every pixel of the bay shows it.
            int covered = 0;
            for (int y = m.bayTop; y < pic->Height(); ++y) {
                for (int x = m.bayLeft; x < m.bayLeft + m.bayWidth; ++x)
                    covered += !clearAt(*pic, x, y);
            }
            EXPECT_EQ(covered, 0) << "pixels over the output bay";
            // The legs beside the bay are solid, so the bay reads as part of the machine.
            EXPECT_TRUE(solidAt(*pic, m.bayLeft - 4, m.bayTop + 10));
            EXPECT_TRUE(solidAt(*pic, m.bayLeft + m.bayWidth + 4, m.bayTop + 10));
            // A solid face fills the round gauge, light in the middle where it is seen bare.
            int open = 0;
            for (int y = 0; y < 48; ++y) {
                for (int x = 0; x < 48; ++x) {
                    const int dx = 2 * x - 47, dy = 2 * y - 47;
                    if (dx * dx + dy * dy <= 44 * 44)
                        open += !solidAt(*pic, m.gaugeX + x, m.gaugeY + y);
                }
            }
            EXPECT_EQ(open, 0) << "holes under the time gauge";
            EXPECT_GT(platform::GreyOf(pic->Pixel(m.gaugeX + 14, m.gaugeY + 34)), 200);
        }
    }
}

TEST_F(GeneratedPlantArtTest, BusyLooksDifferAndDropTargetsGlowOverTheirIdleLook) {
    struct Looks {
        const char *idle, *busy, *lit;
    };
    std::vector<Looks> looks = {{"storage.png", nullptr, "storageHighlight.png"},
                                {"wasteChute.jpg", nullptr, "wasteChuteHighlighted.jpg"}};
    for (const Machine& m : kMachines)
        looks.push_back({m.ready, m.busy, m.lit});
    for (const Looks& l : looks) {
        SCOPED_TRACE(l.idle);
        PicturePtr idle = load(l.idle), lit = load(l.lit);
        ASSERT_TRUE(idle && lit);
        // Nothing glows until it is a drop target, and then plenty does.
        EXPECT_EQ(pixelsNear(*idle, kGlow, 60), 0);
        EXPECT_GT(pixelsNear(*lit, kGlow, 60), 150);
        // The lit look is the idle look with a glow: most of the picture stays the same.
        ASSERT_EQ(idle->Width(), lit->Width());
        EXPECT_LT(differingPixels(*idle, *lit), idle->Width() * idle->Height() / 2);
        if (!l.busy) continue;
        PicturePtr busy = load(l.busy);
        ASSERT_TRUE(busy);
        EXPECT_EQ(pixelsNear(*busy, kGlow, 60), 0);
        // At work the machine changes clearly (water in the drum, the ram down).
        EXPECT_GT(differingPixels(*idle, *busy), 600);
    }
}

TEST_F(GeneratedPlantArtTest, GarbageAndLotsWearTheirMaterialsColour) {
    for (const PlantPicture& p : kPlantPictures) {
        if (p.material == kNoMaterial) continue;
        SCOPED_TRACE(p.name);
        PicturePtr pic = load(p.name);
        if (!pic) continue;
        const auto counts = materialCounts(*pic);
        const int solid = counts[kMaterials];
        ASSERT_GT(solid, 0);
        EXPECT_GT(counts[p.material] * 100, solid * 35)
            << kMaterialNames[p.material] << " tones on " << counts[p.material] << " of " << solid
            << " pixels";
        for (int m = 0; m < kMaterials; ++m) {
            if (m == p.material) continue;
            EXPECT_GT(counts[p.material], 3 * counts[m]) << "as much " << kMaterialNames[m];
        }
    }
}

TEST_F(GeneratedPlantArtTest, ItemsStandFreeOnTheBeltAndOnlyPrizesWearTheGoldRim) {
    for (const PlantPicture& p : kPlantPictures) {
        if (p.kind != kGarbage && p.kind != kBonus) continue;
        SCOPED_TRACE(p.name);
        PicturePtr pic = load(p.name);
        if (!pic) continue;
        const int w = pic->Width(), h = pic->Height();
        // Transparent around the object, which fills most of the picture.
        ASSERT_TRUE(pic->HasMask());
        for (int corner : {0, 1, 2, 3}) {
            const int x = corner % 2 ? w - 1 : 0, y = corner / 2 ? h - 1 : 0;
            EXPECT_TRUE(clearAt(*pic, x, y)) << "corner (" << x << ", " << y << ")";
        }
        // Long along one side (a bottle stands up, a tin lies wide) and not thin along the other.
        const auto box = solidBounds(*pic);
        const double across = double(box[2] - box[0] + 1) / w,
                     down = double(box[3] - box[1] + 1) / h;
        EXPECT_GE(std::max(across, down), 0.8) << "too small to read";
        EXPECT_GE(std::min(across, down), 0.5) << "too thin to read";
        // Prizes sit on a gold-rimmed badge so that they stand out from the garbage.
        const int rim = pixelsNear(*pic, kPrizeRim, 30);
        if (p.kind == kBonus) {
            EXPECT_GT(rim, 60);
        } else {
            EXPECT_LT(rim, 15);
        }
    }
}

TEST_F(GeneratedPlantArtTest, SteamIsASoftLightPuff) {
    PicturePtr steam = load("steam.png");
    ASSERT_TRUE(steam && steam->HasMask());
    int partly = 0, shown = 0;
    for (int y = 0; y < steam->Height(); ++y) {
        for (int x = 0; x < steam->Width(); ++x) {
            const uint8_t m = steam->MaskValue(x, y);
            shown += m < 255;
            partly += m > 0 && m < 255;
            if (m < 128) {
                EXPECT_GT(platform::GreyOf(steam->Pixel(x, y)), 190)
                    << "(" << x << ", " << y << ")";
            }
        }
    }
    EXPECT_GT(shown, steam->Width() * steam->Height() / 3) << "too small a puff";
    EXPECT_GT(partly * 4, shown) << "hard edges";
    EXPECT_TRUE(solidAt(*steam, steam->Width() / 2, steam->Height() / 2));
    EXPECT_TRUE(clearAt(*steam, 0, 0));
    EXPECT_TRUE(clearAt(*steam, steam->Width() - 1, steam->Height() - 1));
}

TEST_F(GeneratedPlantArtTest, ThreeBeltsSideBySideMakeOneUnbrokenConveyer) {
    PicturePtr belt = load("conveyer.png");
    ASSERT_TRUE(belt);
    // Paint the belt as the plant does, at x -14, 50 and 114, and look at the
    // strip from the screen's left edge to x 206 between the entry at y 64
    // and the chute at y 537: no gap, and a belt under every item's path.
    const int lefts[] = {114, 50, -14};
    for (int screenX = 0; screenX <= 205; ++screenX) {
        int top = -1;  // the last painted belt that covers this column
        for (int left : lefts) {
            if (screenX >= left && screenX < left + belt->Width()) top = left;
        }
        ASSERT_NE(top, -1) << "no belt at x " << screenX;
        for (int y = 64; y < 537; ++y) {
            ASSERT_TRUE(solidAt(*belt, screenX - top, y))
                << "a gap at (" << screenX << ", " << y << ")";
        }
    }
    // The lane the items ride down is one even belt colour on every row,
    // never the light of an edge or the dark of a hole.
    for (int y = 64; y < 520; ++y) {
        const int grey = platform::GreyOf(belt->Pixel(60, y));
        ASSERT_GT(grey, 40) << "row " << y;
        ASSERT_LT(grey, 190) << "row " << y;
    }
}

TEST_F(GeneratedPlantArtTest, TheChuteIsOpaque) {
    for (const char* name : {"wasteChute.jpg", "wasteChuteHighlighted.jpg"}) {
        SCOPED_TRACE(name);
        PicturePtr pic = load(name);
        if (!pic) continue;
        for (int y = 0; y < pic->Height(); ++y) {
            for (int x = 0; x < pic->Width(); ++x)
                ASSERT_TRUE(solidAt(*pic, x, y)) << "(" << x << ", " << y << ")";
        }
    }
}

}  // namespace plant_art
