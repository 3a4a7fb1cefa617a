#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "ArtTestSupport.h"
#include "platform/base/Numbers.h"
#include "platform/graphics/ImageFile.h"
#include "platform/system/FolderItem.h"
#include "services/PictureHelpers.h"
#include "text/bitMapTextEnginev2.h"

using platform::FolderItem;
using platform::Graphics;
using platform::ImageFile;
using platform::Picture;
using platform::PicturePtr;
using namespace arttest;

// The trucks with their wheels, glow, shadow and tick, and the head-up
// display with its clock, cells, gauges and Upgrade button, checked against
// the places the plant screen draws them.

namespace trucks_art {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Rgb {
    int r, g, b;
};

Rgb rgbOf(uint32_t c) {
    return {platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c)};
}

bool solid(const Picture& pic, int x, int y) {
    return pic.MaskValue(x, y) == 0;
}
bool clear(const Picture& pic, int x, int y) {
    return pic.HasMask() && pic.MaskValue(x, y) == 255;
}
bool mostlySolid(const Picture& pic, int x, int y) {
    return pic.MaskValue(x, y) < 128;
}

// The materials' colours as the game's texts name them.
struct Material {
    const char* colour;
    uint32_t base;
};
const Material kMaterials[] = {{"Red", 0xD94B3D},
                               {"Blue", 0x3D7DD9},
                               {"Green", 0x3DA65A},
                               {"Yellow", 0xE8C440},
                               {"Brown", 0x8B5A2B}};

// The material colour nearest to c.
const char* nearestMaterial(uint32_t c) {
    const Material* best = &kMaterials[0];
    for (const Material& m : kMaterials) {
        if (colourDistance(c, m.base) < colourDistance(c, best->base)) best = &m;
    }
    return best->colour;
}

// The wheel frames' corner on the truck, and the shield's rectangle.
constexpr int kWheelsX = 81, kWheelsY = 198;
constexpr int kShieldX = 48, kShieldY = 32, kShieldW = 205, kShieldH = 80;

// The trucks and the head-up display.
class GeneratedTrucksArtTest : public GeneratedArt {
protected:
    GeneratedTrucksArtTest() : GeneratedArt("HI", "truckRedReady.png") {}
};

// Each file with the sizes the layout allows.
struct FileSize {
    const char* folder;
    const char* name;
    int minWidth, maxWidth, minHeight, maxHeight;
};

const FileSize kFiles[] = {
    {"HI", "truckGreenReady.png", 330, 330, 250, 250},
    {"HI", "truckGreenMoving.png", 330, 330, 250, 250},
    {"HI", "truckBlueReady.png", 330, 330, 250, 250},
    {"HI", "truckBlueMoving.png", 330, 330, 250, 250},
    {"HI", "truckRedReady.png", 330, 330, 250, 250},
    {"HI", "truckRedMoving.png", 330, 330, 250, 250},
    {"HI", "truckYellowReady.png", 330, 330, 250, 250},
    {"HI", "truckYellowMoving.png", 330, 330, 250, 250},
    {"HI", "truckHighlight.png", 330, 330, 250, 250},
    {"HI", "truckShadow.png", 200, 330, 20, 50},
    {"HI", "truckSatisfiedTick.png", 32, 48, 32, 44},
    {"HI", "wheelAnimation0.png", 200, 249, 40, 52},
    {"HI", "wheelAnimation1.png", 200, 249, 40, 52},
    {"HI", "wheelAnimation2.png", 200, 249, 40, 52},
    // It must reach x 594 and y 600 from (188,482).
    {"shared", "hud.png", 406, 406, 118, 118},
    {"shared", "satisfactionMeterFull.png", 18, 25, 22, 30},
    {"shared", "satisfactionMeterEmpty.png", 18, 25, 22, 30},
    {"shared", "clockHand.png", 60, 60, 60, 60},
    {"shared", "clocks.png", 528, 528, 144, 144},
    {"shared", "updateButton.png", 60, 60, 60, 60},
};

struct Truck {
    const char* colour;
    uint32_t base;
};
const Truck kTrucks[] = {
    {"Green", 0x3DA65A}, {"Blue", 0x3D7DD9}, {"Red", 0xD94B3D}, {"Yellow", 0xE8C440}};

}  // namespace

TEST_F(GeneratedTrucksArtTest, EveryFileLoadsAtItsLayoutSize) {
    for (const FileSize& f : kFiles) {
        SCOPED_TRACE(std::string(f.folder) + "/" + f.name);
        PicturePtr pic = load(f.folder, f.name);
        if (!pic) continue;
        expectSizeWithin(*pic, f.minWidth, f.maxWidth, f.minHeight, f.maxHeight);
    }
}

TEST_F(GeneratedTrucksArtTest, TrucksWearTheirMaterialColourWithAPlainSideUnderTheShield) {
    for (const Truck& t : kTrucks) {
        for (const char* state : {"Ready", "Moving"}) {
            const std::string name = std::string("truck") + t.colour + state + ".png";
            SCOPED_TRACE(name);
            PicturePtr pic = load("HI", name);
            if (!pic) continue;
            ASSERT_TRUE(pic->HasMask()) << "needs transparency around the body";
            // The shield's area is copied back from the picture: the box side,
            // solid and plain, in the customer's colour.
            const uint32_t side = pic->Pixel(kShieldX + kShieldW / 2, kShieldY + kShieldH / 2);
            EXPECT_STREQ(nearestMaterial(side), t.colour);
            EXPECT_LT(colourDistance(side, t.base), 12);
            int off = 0;
            for (int y = kShieldY; y < kShieldY + kShieldH; ++y) {
                for (int x = kShieldX; x < kShieldX + kShieldW; ++x) {
                    off += !solid(*pic, x, y) || colourDistance(pic->Pixel(x, y), side) > 12;
                }
            }
            EXPECT_EQ(off, 0)
                << "pixels under the shield that are see-through or not the plain side";
            // Transparent around the body: the lanes overlap.
            for (int x = 0; x < pic->Width(); ++x) {
                ASSERT_TRUE(clear(*pic, x, 0)) << "top row at x " << x;
                ASSERT_TRUE(clear(*pic, x, pic->Height() - 1)) << "bottom row at x " << x;
            }
            for (int y = 0; y < pic->Height(); ++y) {
                ASSERT_TRUE(clear(*pic, 0, y)) << "left column at y " << y;
            }
            // The rear doors face the plant, inside the part a parked truck
            // shows (its left 258 columns): the body starts near the left edge.
            int left = pic->Width();
            for (int y = 0; y < pic->Height(); ++y) {
                for (int x = 0; x < left; ++x) {
                    if (solid(*pic, x, y)) left = x;
                }
            }
            EXPECT_LE(left, 24);
        }
    }
}

TEST_F(GeneratedTrucksArtTest, AllTrucksShareOneOutlineAndTheGlowFollowsIt) {
    PicturePtr shape = load("HI", "truckGreenReady.png");
    PicturePtr glow = load("HI", "truckHighlight.png");
    ASSERT_TRUE(shape && glow && shape->HasMask() && glow->HasMask());
    const int w = shape->Width(), h = shape->Height();
    for (const Truck& t : kTrucks) {
        PicturePtr other = load("HI", std::string("truck") + t.colour + "Ready.png");
        ASSERT_TRUE(other);
        int differ = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x)
                differ += mostlySolid(*other, x, y) != mostlySolid(*shape, x, y);
        }
        EXPECT_EQ(differ, 0) << t.colour << " truck's outline differs from the green one's";
    }
    // The outline: truck pixels with a see-through neighbour.
    auto inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && mostlySolid(*shape, x, y);
    };
    std::vector<std::pair<int, int>> outline;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (inside(x, y) && (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) ||
                                 !inside(x, y + 1))) {
                outline.emplace_back(x, y);
            }
        }
    }
    ASSERT_GT(outline.size(), 500u);
    auto glowing = [&](int x, int y) { return glow->MaskValue(x, y) < 160; };
    auto near = [](const std::vector<std::pair<int, int>>& points, int x, int y, int reach) {
        return std::any_of(points.begin(), points.end(), [&](const std::pair<int, int>& p) {
            return std::abs(p.first - x) <= reach && std::abs(p.second - y) <= reach;
        });
    };
    // Every bit of glow hugs the outline, and the whole outline glows.
    int stray = 0, dark = 0, glowCount = 0;
    std::vector<std::pair<int, int>> glowPoints;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!glowing(x, y)) continue;
            ++glowCount;
            glowPoints.emplace_back(x, y);
            stray += !near(outline, x, y, 8);
            const Rgb c = rgbOf(glow->Pixel(x, y));
            dark += !(c.r > 200 && c.r > c.g + 40 && c.g > c.b);
        }
    }
    EXPECT_GT(glowCount, 1000);
    EXPECT_EQ(stray, 0) << "glow away from the truck's outline";
    EXPECT_EQ(dark, 0) << "glow that is not orange";
    int unlit = 0;
    for (const auto& p : outline) {
        // Rows below the picture's edge cannot glow under the wheels.
        if (p.second < h - 4) unlit += !near(glowPoints, p.first, p.second, 3);
    }
    EXPECT_EQ(unlit, 0) << "stretches of outline without glow";
    // The middle of the truck stays clear, so the parked truck shows through.
    for (int y = kShieldY; y < kShieldY + kShieldH; ++y) {
        for (int x = kShieldX; x < kShieldX + kShieldW; ++x)
            ASSERT_TRUE(clear(*glow, x, y)) << x << ", " << y;
    }
}

namespace {

// Pixels of a picture reachable from its border through exact white.
std::vector<bool> whiteFromBorder(const Picture& pic) {
    const int w = pic.Width(), h = pic.Height();
    std::vector<bool> seen(size_t(w) * size_t(h), false);
    std::deque<std::pair<int, int>> todo;
    auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        const size_t i = size_t(y) * size_t(w) + size_t(x);
        if (seen[i] || (pic.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) return;
        seen[i] = true;
        todo.emplace_back(x, y);
    };
    for (int x = 0; x < w; ++x)
        visit(x, 0), visit(x, h - 1);
    for (int y = 0; y < h; ++y)
        visit(0, y), visit(w - 1, y);
    while (!todo.empty()) {
        const auto [x, y] = todo.front();
        todo.pop_front();
        visit(x - 1, y), visit(x + 1, y), visit(x, y - 1), visit(x, y + 1);
    }
    return seen;
}

// Each wheel of a frame as the columns it spans.
std::vector<std::pair<int, int>> wheelSpans(const Picture& pic) {
    std::vector<std::pair<int, int>> spans;
    bool inWheel = false;
    for (int x = 0; x < pic.Width(); ++x) {
        bool any = false;
        for (int y = 0; y < pic.Height() && !any; ++y)
            any = (pic.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        if (any && !inWheel) spans.emplace_back(x, x);
        if (any) spans.back().second = x;
        inWheel = any;
    }
    return spans;
}

// Where the hub's three holes point, as an angle in degrees clockwise from
// straight up, tripled so that the three holes agree: dark pixels on the
// light hub between the cap and the rim.
double hubPhase(const Picture& pic, double cx, double cy) {
    double sx = 0, sy = 0;
    for (int y = 0; y < pic.Height(); ++y) {
        for (int x = 0; x < pic.Width(); ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double r = std::hypot(dx, dy);
            if (r < 4.0 || r > 10.0 || platform::GreyOf(pic.Pixel(x, y)) > 90) continue;
            const double a = 3.0 * std::atan2(dx, -dy);
            sx += std::sin(a);
            sy += std::cos(a);
        }
    }
    return std::atan2(sx, sy) * 180.0 / kPi;
}

}  // namespace

TEST_F(GeneratedTrucksArtTest, WheelFramesSurviveTheWhiteCutOutAndSitOnTheParkedWheels) {
    PicturePtr frames[3];
    for (int i = 0; i < 3; ++i) {
        const std::string name = "wheelAnimation" + std::to_string(i) + ".png";
        SCOPED_TRACE(name);
        frames[i] = load("HI", name);
        ASSERT_TRUE(frames[i]);
        const Picture& f = *frames[i];
        EXPECT_FALSE(f.HasMask()) << "drawn on plain white, with no alpha";
        EXPECT_EQ(f.Width(), frames[0]->Width());
        EXPECT_EQ(f.Height(), frames[0]->Height());
        // No white inside a wheel: all the white reaches the border.
        const std::vector<bool> outside = whiteFromBorder(f);
        int holes = 0;
        for (int y = 0; y < f.Height(); ++y) {
            for (int x = 0; x < f.Width(); ++x) {
                holes += (f.Pixel(x, y) & 0xFFFFFF) == 0xFFFFFF &&
                         !outside[size_t(y) * size_t(f.Width()) + size_t(x)];
            }
        }
        EXPECT_EQ(holes, 0) << "white pixels inside the wheels turn see-through";
        // After the game's cut-out only dark outline pixels touch the clear part.
        PicturePtr cut = SharedGameFunctions::convertMaskto1Bit(f);
        auto white = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < cut->Width() && y < cut->Height() &&
                   (cut->Pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
        };
        int lightEdge = 0;
        std::string first;
        for (int y = 0; y < cut->Height(); ++y) {
            for (int x = 0; x < cut->Width(); ++x) {
                if (white(x, y) ||
                    !(white(x - 1, y) || white(x + 1, y) || white(x, y - 1) || white(x, y + 1)))
                    continue;
                const Rgb c = rgbOf(cut->Pixel(x, y));
                if (c.r <= 50 && c.g <= 50 && c.b <= 50) continue;
                if (lightEdge++ == 0) first = std::to_string(x) + ", " + std::to_string(y);
            }
        }
        EXPECT_EQ(lightEdge, 0) << "light pixels left on the wheels' edge, the first at " << first;
    }

    // Each parked truck shows its wheels where the frames go.
    const Picture& f0 = *frames[0];
    const std::vector<bool> outside = whiteFromBorder(f0);
    for (const Truck& t : kTrucks) {
        PicturePtr ready = load("HI", std::string("truck") + t.colour + "Ready.png");
        PicturePtr moving = load("HI", std::string("truck") + t.colour + "Moving.png");
        ASSERT_TRUE(ready && moving);
        int wheelPixels = 0, mismatched = 0, movingWheels = 0;
        for (int y = 2; y + 2 < f0.Height(); ++y) {
            for (int x = 2; x + 2 < f0.Width(); ++x) {
                // Only pixels well inside a wheel: the frames' edge is hard,
                // the parked truck's soft.
                bool deep = true;
                for (int dy = -2; dy <= 2; ++dy) {
                    for (int dx = -2; dx <= 2; ++dx)
                        deep =
                            deep && !outside[size_t(y + dy) * size_t(f0.Width()) + size_t(x + dx)];
                }
                if (!deep) continue;
                ++wheelPixels;
                const int tx = kWheelsX + x, ty = kWheelsY + y;
                // The parked truck's pixel is the frame's, or a blend of the
                // frame's pixels around it where the edges are drawn differently.
                Rgb low{255, 255, 255}, high{0, 0, 0};
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const Rgb c = rgbOf(f0.Pixel(x + dx, y + dy));
                        low = {std::min(low.r, c.r), std::min(low.g, c.g), std::min(low.b, c.b)};
                        high = {std::max(high.r, c.r), std::max(high.g, c.g),
                                std::max(high.b, c.b)};
                    }
                }
                const Rgb c = rgbOf(ready->Pixel(tx, ty));
                auto within = [](int v, int lo, int hi) { return v >= lo - 8 && v <= hi + 8; };
                mismatched += !solid(*ready, tx, ty) || !within(c.r, low.r, high.r) ||
                              !within(c.g, low.g, high.g) || !within(c.b, low.b, high.b);
                movingWheels += solid(*moving, tx, ty) &&
                                colourDistance(moving->Pixel(tx, ty), f0.Pixel(x, y)) <= 24 &&
                                platform::GreyOf(f0.Pixel(x, y)) > 120;
            }
        }
        EXPECT_GT(wheelPixels, 3000);
        EXPECT_EQ(mismatched, 0) << t.colour << " parked wheels are not where the frames go";
        EXPECT_EQ(movingWheels, 0) << t.colour << " moving truck draws hubs of its own";
    }

    // Three wheels, and from frame to frame the hubs turn anticlockwise by
    // less than half the spacing of their holes, so the eye sees them reverse.
    const std::vector<std::pair<int, int>> spans = wheelSpans(f0);
    ASSERT_EQ(spans.size(), 3u);
    for (const auto& span : spans) {
        const double cx = (span.first + span.second + 1) / 2.0;
        const double cy = f0.Height() / 2.0;
        for (int i = 0; i < 3; ++i) {
            double step = hubPhase(*frames[(i + 1) % 3], cx, cy) - hubPhase(*frames[i], cx, cy);
            while (step > 180.0)
                step -= 360.0;
            while (step <= -180.0)
                step += 360.0;
            EXPECT_LT(step, -60.0) << "wheel at x " << cx << ", frame " << i;
            EXPECT_GT(step, -180.0) << "wheel at x " << cx << ", frame " << i;
        }
    }
}

TEST_F(GeneratedTrucksArtTest, ShadowIsSoftAndDarkAndTheTickIsAGreenMark) {
    PicturePtr shadow = load("HI", "truckShadow.png");
    ASSERT_TRUE(shadow && shadow->HasMask());
    int covered = 0, lightest = 0, strongest = 0;
    for (int y = 0; y < shadow->Height(); ++y) {
        for (int x = 0; x < shadow->Width(); ++x) {
            const int alpha = 255 - shadow->MaskValue(x, y);
            // Faint pixels carry rounded colours.
            if (alpha < 32) continue;
            ++covered;
            strongest = std::max(strongest, alpha);
            lightest = std::max(lightest, int(platform::GreyOf(shadow->Pixel(x, y))));
        }
    }
    EXPECT_GT(covered, shadow->Width() * 10) << "a shadow along the whole truck";
    EXPECT_LT(lightest, 80);
    EXPECT_GT(strongest, 40);
    EXPECT_LT(strongest, 200) << "the road shows through a shadow";

    PicturePtr tick = load("HI", "truckSatisfiedTick.png");
    ASSERT_TRUE(tick && tick->HasMask());
    const int tw = tick->Width(), th = tick->Height();
    for (auto [x, y] :
         {std::pair{0, 0}, std::pair{tw - 1, 0}, std::pair{0, th - 1}, std::pair{tw - 1, th - 1}}) {
        EXPECT_TRUE(clear(*tick, x, y));
    }
    int green = 0, opaque = 0, top = 0;
    for (int y = 0; y < th; ++y) {
        for (int x = 0; x < tw; ++x) {
            if (!mostlySolid(*tick, x, y)) continue;
            ++opaque;
            top += y < th / 4;
            const Rgb c = rgbOf(tick->Pixel(x, y));
            green += c.g > c.r && c.g > c.b;
        }
    }
    EXPECT_GT(opaque, tw * th / 8);
    EXPECT_GT(green, opaque * 3 / 4);
    // The load figure is written over its top quarter.
    EXPECT_LT(top, opaque / 10);
}

// The tick lies on the shield at (149, 36), in the column whose label "REQ"
// the shield writes in the small font with its top on row 56: every pixel of
// the label's ink, and the pixels touching it, stay clear of the tick.
TEST_F(GeneratedTrucksArtTest, TheTickLeavesTheShieldsREQLabelReadable) {
    PicturePtr tick = load("HI", "truckSatisfiedTick.png");
    bitMapTextEnginev2 small(resourcesFolder().Child("fonts").Child("mainTextSmall.pwff"));
    ASSERT_TRUE(tick && tick->HasMask());
    ASSERT_EQ(small.ErrorMessage, "");
    constexpr int kTickX = 149, kTickY = 36, kColumn = 149, kColumnWidth = 48, kLabelTop = 56;

    Picture label(kShieldW, kShieldH);
    Graphics g = label.GetGraphics();
    g.ForeColor = 0xFFFFFF;
    g.FillRect(0, 0, kShieldW, kShieldH);
    const int w = small.StringWidth(g, "REQ");
    small.DrawString(g, "REQ", platform::toInt(kColumn + (kColumnWidth - w) / 2.0),
                     kLabelTop + small.TextAscent(), NoWrap);
    int ink = 0, covered = 0;
    for (int y = 0; y < kShieldH; ++y) {
        for (int x = 0; x < kShieldW; ++x) {
            if (platform::GreyOf(label.Pixel(x, y)) > 160) continue;
            ++ink;
            bool hidden = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int tx = x + dx - kTickX, ty = y + dy - kTickY;
                    if (tx >= 0 && ty >= 0 && tx < tick->Width() && ty < tick->Height()) {
                        hidden = hidden || tick->MaskValue(tx, ty) < 224;
                    }
                }
            }
            covered += hidden;
        }
    }
    EXPECT_GT(ink, 40) << "the label is drawn";
    EXPECT_EQ(covered, 0) << "of " << ink << " label pixels under the tick";
}

namespace {

constexpr int kHudX = 188, kHudY = 482;

// Places where the game writes small dark text on the HUD (screen pixels).
struct TextArea {
    const char* what;
    int x, y, w, h;
};
const TextArea kTextAreas[] = {
    {"score", 209, 540, 137, 26},           {"goal line", 205, 579, 141, 17},
    {"day label", 236, 520, 110, 16},       {"elapsed time", 215, 520, 131, 16},
    {"bonus caption", 372, 519, 136, 16},   {"eco-point cells", 370, 542, 130, 30},
    {"ECO-Points label", 374, 579, 90, 17},
};

// A point on the day clock of the HUD picture: clockwise degrees from straight up.
uint32_t clockPixel(const Picture& hud, double degrees, double radius) {
    const double a = degrees * kPi / 180.0;
    return hud.Pixel(int(std::floor(534.0 + radius * std::sin(a))) - kHudX,
                     int(std::floor(548.0 - radius * std::cos(a))) - kHudY);
}

}  // namespace

TEST_F(GeneratedTrucksArtTest, HudIsLightUnderItsTextsAndMarksTheDaySweep) {
    PicturePtr hud = load("shared", "hud.png");
    ASSERT_TRUE(hud);
    ASSERT_EQ(hud->Width(), 406);
    ASSERT_EQ(hud->Height(), 118);
    for (const TextArea& a : kTextAreas) {
        int dark = 0;
        for (int y = a.y; y < a.y + a.h; ++y) {
            for (int x = a.x; x < a.x + a.w; ++x) {
                const int hx = x - kHudX, hy = y - kHudY;
                dark += !solid(*hud, hx, hy) || platform::GreyOf(hud->Pixel(hx, hy)) < 190;
            }
        }
        EXPECT_EQ(dark, 0) << a.what << ": see-through or dark pixels under the text";
    }
    // The lowest truck is cut off along x 594 from y 486 down: the HUD covers
    // all of that corner, so the truck seems to pass behind it.
    for (int y = 486; y < 600; ++y) {
        for (int x = 542; x < 594; ++x)
            ASSERT_TRUE(solid(*hud, x - kHudX, y - kHudY)) << x << ", " << y;
    }
    // The face marks the hand's sweep, 240 to 448.8 degrees, in colour; the
    // rest of the dial stays plain.
    for (double deg : {245.0, 270.0, 300.0, 330.0, 0.0, 30.0, 60.0, 85.0}) {
        EXPECT_GT(saturation(clockPixel(*hud, deg, 20.0)), 60) << deg << " degrees";
    }
    for (double deg : {100.0, 130.0, 160.0, 190.0, 220.0}) {
        EXPECT_LT(saturation(clockPixel(*hud, deg, 20.0)), 30) << deg << " degrees";
    }
    // Its middle is light, so the black hand shows.
    EXPECT_GT(platform::GreyOf(clockPixel(*hud, 0.0, 8.0)), 200);
}

TEST_F(GeneratedTrucksArtTest, ClockHandIsAnOpaqueMaskPointingUpFromTheCentre) {
    PicturePtr hand = load("shared", "clockHand.png");
    ASSERT_TRUE(hand);
    EXPECT_FALSE(hand->HasMask()) << "opaque, no alpha";
    int top = 60, below = 0, outside = 0, dark = 0;
    double leftWeight = 0, rightWeight = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            const uint32_t c = hand->Pixel(x, y) & 0xFFFFFF;
            const double dx = x + 0.5 - 30.0, dy = y + 0.5 - 30.0;
            if (c == 0xFFFFFF) continue;
            // Everything but the hand is pure white, and grey only at its edge.
            const int ink = 255 - platform::GreyOf(c);
            leftWeight += dx < 0 ? ink * -dx : 0;
            rightWeight += dx > 0 ? ink * dx : 0;
            outside += std::hypot(dx, dy) > 29.0;
            if (ink < 128) continue;
            ++dark;
            top = std::min(top, y);
            below += dy > 6.0;
        }
    }
    EXPECT_EQ(outside, 0) << "longer than half the width: the turned corners would cut it";
    EXPECT_GT(dark, 60);
    EXPECT_LT(top, 16) << "reaches up towards the rim";
    EXPECT_EQ(below, 0) << "nothing below the hub";
    EXPECT_NEAR(leftWeight, rightWeight, 0.1 * (leftWeight + rightWeight) + 1)
        << "straight up, not leaning";
    EXPECT_TRUE((hand->Pixel(30, 30) & 0xFFFFFF) != 0xFFFFFF) << "starts at the centre";
}

TEST_F(GeneratedTrucksArtTest, UpgradeButtonCoversTheClockFace) {
    PicturePtr hud = load("shared", "hud.png");
    PicturePtr button = load("shared", "updateButton.png");
    ASSERT_TRUE(hud && button && button->HasMask());
    // The button at (505,519); the face centred on (534,548). Wherever the HUD
    // shows the face, the button is solid.
    int peeking = 0;
    std::string first;
    for (int y = 519; y < 579; ++y) {
        for (int x = 505; x < 565; ++x) {
            const double r = std::hypot(x + 0.5 - 534.0, y + 0.5 - 548.0);
            const uint32_t below = hud->Pixel(x - kHudX, y - kHudY);
            const bool face = r < 31.0 && colourDistance(below, 0x9AA5B1) > 30 &&
                              colourDistance(below, 0xFFF6E0) > 30;
            if (!face || mostlySolid(*button, x - 505, y - 519)) continue;
            if (peeking++ == 0) first = std::to_string(x) + ", " + std::to_string(y);
        }
    }
    EXPECT_EQ(peeking, 0) << "HUD clock pixels that show beside the Upgrade button, the first at "
                          << first;
    // Round, with see-through corners that show the HUD.
    EXPECT_TRUE(clear(*button, 0, 0));
    EXPECT_TRUE(clear(*button, 59, 59));
    EXPECT_GT(saturation(button->Pixel(10, 40)), 60) << "a coloured button face";
}

TEST_F(GeneratedTrucksArtTest, EcoCellsAreAGreenLeafAndItsGreyOutline) {
    PicturePtr full = load("shared", "satisfactionMeterFull.png");
    PicturePtr empty = load("shared", "satisfactionMeterEmpty.png");
    ASSERT_TRUE(full && empty && full->HasMask() && empty->HasMask());
    // Both take the same place in the meter.
    ASSERT_EQ(full->Width(), empty->Width());
    ASSERT_EQ(full->Height(), empty->Height());
    int fullGreen = 0, fullSolid = 0, emptySolid = 0, emptyGrey = 0, emptyInside = 0;
    for (int y = 0; y < full->Height(); ++y) {
        for (int x = 0; x < full->Width(); ++x) {
            if (mostlySolid(*full, x, y)) {
                ++fullSolid;
                const Rgb c = rgbOf(full->Pixel(x, y));
                fullGreen += c.g > c.r + 20 && c.g > c.b + 20;
                // An empty cell's pixels lie on the full leaf's outline or vein.
                emptyInside += mostlySolid(*empty, x, y);
            }
            if (mostlySolid(*empty, x, y)) {
                ++emptySolid;
                emptyGrey += saturation(empty->Pixel(x, y)) < 40;
            }
        }
    }
    EXPECT_GT(fullSolid, full->Width() * full->Height() / 3);
    EXPECT_GT(fullGreen, fullSolid * 3 / 4);
    EXPECT_GT(emptySolid, 40);
    EXPECT_EQ(emptyGrey, emptySolid);
    EXPECT_LT(emptySolid, fullSolid * 2 / 3) << "an outline, not a filled leaf";
    EXPECT_GT(emptyInside, emptySolid * 9 / 10) << "the outline of the same leaf";
}

TEST_F(GeneratedTrucksArtTest, TimeGaugesFillUpClockwiseInThreeColours) {
    PicturePtr sheet = load("shared", "clocks.png");
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->Width(), 528);
    ASSERT_EQ(sheet->Height(), 144);
    // Normal green, reminder orange, warning red.
    auto rowColour = [](int row, const Rgb& c) {
        if (row == 0) return c.g > c.r + 40 && c.g > c.b + 40;
        if (row == 1) return c.r > 200 && c.g > c.b + 40 && c.r > c.g + 30;
        return c.r > 180 && c.r > c.g + 100 && c.r > c.b + 80;
    };
    for (int row = 0; row < 3; ++row) {
        int previous = -1;
        for (int n = 0; n <= 10; ++n) {
            SCOPED_TRACE("row " + std::to_string(row) + ", frame " + std::to_string(n));
            const int ox = 48 * n, oy = 48 * row;
            // The dial's inside, short of the rim.
            int filled = 0, inside = 0;
            double sx = 0, sy = 0;
            for (int y = 0; y < 48; ++y) {
                for (int x = 0; x < 48; ++x) {
                    const double dx = x + 0.5 - 24.0, dy = y + 0.5 - 24.0;
                    if (std::hypot(dx, dy) > 15.0 || std::hypot(dx, dy) < 5.0) continue;
                    ++inside;
                    if (!rowColour(row, rgbOf(sheet->Pixel(ox + x, oy + y)))) continue;
                    ++filled;
                    sx += dx;
                    sy += dy;
                }
            }
            EXPECT_TRUE(solid(*sheet, ox + 24, oy + 24));
            EXPECT_TRUE(rowColour(row, rgbOf(sheet->Pixel(ox + 24, oy + 5))))
                << "the rim shows the row's colour";
            EXPECT_NEAR(double(filled) / inside, n / 10.0, 0.08);
            EXPECT_GT(filled, previous);
            previous = filled;
            if (n == 1) {
                // The first tenth lies just right of twelve o'clock.
                EXPECT_GT(sx, 0.0);
                EXPECT_LT(sy, 0.0);
                EXPECT_GT(-sy, 2.0 * sx);
            }
        }
    }
}

}  // namespace trucks_art
