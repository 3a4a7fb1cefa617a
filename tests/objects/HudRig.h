#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "PlantRig.h"
#include "objects/Exploder.h"
#include "objects/FlyingExplodingObject.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Numbers.h"
#include "platform/desktop/EventLoop.h"
#include "platform/graphics/ImageFile.h"
#include "platform/video/Window.h"

// Fixture colours of the head-up display's pictures.
constexpr uint32_t kHudColour = 0xE0D0B0;
constexpr uint32_t kFullCellColour = 0x30B030;
constexpr uint32_t kEmptyCellColour = 0x909090;

// The plant with a Resources folder of its own whose shared pictures are
// fixtures (a flat display frame, flat eco cells, a clock hand pointing up,
// a gauge sheet), an empty folder for every location, both HUD fonts and
// the plant's score and eco-point sounds, in a window with the pointer at
// (300, 200).
class HudRig : public PlantRig {
protected:
    // A frame after ms of the program's ticks in which the day's own clocks
    // stand still, so a test can set the day's times and see them drawn.
    void Redraw(double ms) {
        platform::Clock::AdvanceMilliseconds(ms);
        core->TimerUpdate(0);
        platform::Graphics g = frame->GetGraphics();
        core->UpdateForeground(g);
    }

    std::filesystem::path resources;
    // A window whose pointer the game reads, at (300, 200).
    platform::EventLoop loop;
    platform::HeadlessWindow window{800, 600};

    void SetUp() override {
        PlantRig::SetUp();
        loop.MakeCurrent();
        loop.SetWindow(&window);
        window.InjectMouseMove(300, 200);
        SharedGameFunctions::scoreText =
            std::make_shared<bitMapTextEnginev2>(GeneratedFont("scoreText.pwff"));
        ASSERT_EQ(SharedGameFunctions::scoreText->ErrorMessage, "");
        resources = std::filesystem::path(sounds.Path()) / "Resources";
        std::filesystem::create_directories(resources / "shared");
        for (const auto& location : core->AvailableLevels) {
            std::filesystem::create_directories(resources / location->ID);
        }
        SharedGameFunctions::UseResourcesFolder(platform::FolderItem(resources.string()));
        WriteShared("hud.png", *FlatPicture(406, 118, kHudColour, 0));
        WriteShared("satisfactionMeterFull.png", *FlatPicture(24, 28, kFullCellColour, 0));
        WriteShared("satisfactionMeterEmpty.png", *FlatPicture(24, 28, kEmptyCellColour, 0));
        WriteShared("clockHand.png", *ClockHand());
        WriteShared("clocks.png", *GaugeSheet());
        core->soundEffectMultiplier = Sound("multiplier.wav");
        core->soundEffectLostCash = Sound("lostCash.wav");
        core->soundEffectMadeSatisfaction = Sound("madeSatisfaction.wav");
        core->soundEffectLostSatisfaction = Sound("lostSatisfaction.wav");
    }

    void WriteShared(const std::string& name, const platform::Picture& picture) {
        ASSERT_TRUE(platform::ImageFile::WritePng(picture, (resources / "shared" / name).string()));
    }

    // A hand as the game ships it: dark on white, from the centre straight
    // up, on a 60 x 60 square.
    static platform::PicturePtr ClockHand() {
        platform::PicturePtr hand = FlatPicture(60, 60, 0xFFFFFF);
        platform::Graphics g = hand->GetGraphics();
        g.ForeColor = 0x000000;
        g.FillRect(28, 4, 4, 27);
        return hand;
    }

    static platform::PicturePtr GaugeSheet() {
        platform::PicturePtr sheet = platform::NewPicture(528, 144);
        platform::Graphics g = sheet->GetGraphics();
        for (int row = 0; row < 3; ++row) {
            for (int cell = 0; cell < 11; ++cell) {
                g.ForeColor = GaugeColour(cell, row);
                g.FillRect(cell * 48, row * 48, 48, 48);
            }
        }
        return sheet;
    }

    // Plays a day of the core's own content, its layers built afresh.
    void Play(const std::shared_ptr<SubLevelObject>& day, int32_t ecoPoints = 3) {
        core->CurrentGame->Reset();
        core->CurrentGame->CurrentLevel = day;
        core->CurrentGame->ecoPoints = ecoPoints;
        core->createBackground();
        core->UpdateBackground();
    }
    std::shared_ptr<SubLevelObject> CareerDay(int location, int day) {
        return core->AvailableLevels[size_t(location - 1)]->SubLevels[size_t(day - 1)];
    }
    // An endless day at the first location.
    std::shared_ptr<SubLevelObject> EndlessDay() {
        auto day = std::make_shared<SubLevelObject>();
        day->isFreePlay = true;
        day->itemPrice = 4.0;
        day->Time = 180000.0;
        day->Level = core->AvailableLevels[0];
        return day;
    }

    // Whether the rectangle of a picture shows exactly what the font
    // draws of text at (x, baseline) over the colour `ground`; the first
    // difference is named.
    static ::testing::AssertionResult ShowsText(const platform::Picture& picture,
                                                const std::shared_ptr<bitMapTextEnginev2>& font,
                                                const std::string& text, int32_t x,
                                                int32_t baseline, uint32_t ground, int32_t left,
                                                int32_t top, int32_t width, int32_t height) {
        platform::PicturePtr expected = FlatPicture(800, 600, ground);
        platform::Graphics g = expected->GetGraphics();
        font->DrawString(g, text, x, baseline, NoWrap, 0);
        return SameRect(picture, *expected, left, top, width, height, "\"" + text + "\"");
    }
    static ::testing::AssertionResult SameRect(const platform::Picture& actual,
                                               const platform::Picture& expected, int32_t left,
                                               int32_t top, int32_t width, int32_t height,
                                               const std::string& what) {
        for (int32_t y = top; y < top + height; ++y) {
            for (int32_t x = left; x < left + width; ++x) {
                if (actual.Pixel(x, y) != expected.Pixel(x, y)) {
                    char at[96];
                    std::snprintf(at, sizeof at, " differs at (%d, %d): %06X, not %06X", x, y,
                                  actual.Pixel(x, y), expected.Pixel(x, y));
                    return ::testing::AssertionFailure() << what << at;
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    // Whether an effect grows a picture of exactly the font's rendering of
    // text (compared by its starting mask).
    static ::testing::AssertionResult GrowsText(const Exploder& effect, const std::string& text) {
        const platform::PicturePtr expected =
            SharedGameFunctions::scoreText->asPicture(text, NoWrap);
        if (!effect.Mask || effect.Mask->Width() != expected->Width() ||
            effect.Mask->Height() != expected->Height()) {
            return ::testing::AssertionFailure()
                   << "the effect is not the size of \"" << text << "\"";
        }
        for (int y = 0; y < expected->Height(); ++y) {
            for (int x = 0; x < expected->Width(); ++x) {
                const int level = expected->MaskValue(x, y);
                if (effect.Mask->Pixel(x, y) != platform::RGB(level, level, level)) {
                    return ::testing::AssertionFailure()
                           << "the effect's text is not \"" << text << "\" at " << x << ", " << y;
                }
            }
        }
        return ::testing::AssertionSuccess();
    }
};
