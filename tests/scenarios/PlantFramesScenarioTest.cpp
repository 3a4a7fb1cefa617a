// The plant's frames as the player sees them, frame by frame: a frame that
// starts from the cache layer only where something changed is the same frame
// as one that starts from the whole cache layer, and a window handed the
// frame with its list of changes shows that frame exactly. The same day is
// played twice on the virtual clock, once each way, with a pointer moving
// over every frame, and every frame compared; the day takes in items picked
// up, trucks arriving and leaving, the clock hand turning, the score
// changing, and the pause screen opening over the plant and closing.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ScenarioFixture.h"
#include "platform/video/Window.h"

namespace {

using namespace menu_test;

// Frames played: the day's first two and a half minutes.
constexpr int kFrames = 150 * 60;
// The player opens the pause screen once the plant has run this long.
constexpr int kPauseAfterFrames = 40 * 60;

// What a day looked like: every frame's pixels, as a hash, and how often
// the things worth seeing happened.
struct Film {
    std::vector<size_t> frames;
    // Frames the window showed otherwise than they were drawn.
    int misShown = 0;
    int plantFrames = 0;
    int pickUps = 0;
    int arrivals = 0;
    int departures = 0;
    int clockTurns = 0;
    int scoreChanges = 0;
    int pauses = 0;
    int returnsFromPause = 0;
    // Plant frames that had to be composed at once rather than from their
    // recorded drawings, and the pixels composed again in all plant frames.
    uint64_t interrupted = 0;
    int64_t recomposed = 0;
};

size_t hashOf(const platform::Picture& frame) {
    const auto* bytes = reinterpret_cast<const char*>(frame.Pixels());
    const size_t size = size_t(frame.Width()) * size_t(frame.Height()) * sizeof(uint32_t);
    return std::hash<std::string_view>{}(std::string_view(bytes, size));
}

class PlantFramesScenarioTest : public scenario::ScenarioTest {
protected:
    void TearDown() override {
        GameHandlerClass::CopyWholeCache = false;
        ScenarioTest::TearDown();
    }

    // Hawaii's first day from the main menu, each frame drawn and a pointer
    // drawn over it as the main window does.
    Film Play(bool wholeCache) {
        GameHandlerClass::CopyWholeCache = wholeCache;
        const auto profile = MakeProfile("Kai");
        profile->seenTutorial = true;
        ShowMenu();
        player->drawEveryFrame = true;
        const platform::PicturePtr pointer = platform::NewPicture(24, 24);
        {
            platform::Graphics g = pointer->GetGraphics();
            g.ForeColor = 0x2B2B2B;
            g.FillRect(0, 0, 24, 24);
            platform::Graphics mask = pointer->MaskGraphics();
            mask.ForeColor = 0xFFFFFF;
            mask.FillRect(0, 0, 24, 24);
            mask.ForeColor = 0x404040;
            mask.FillOval(2, 2, 20, 20);
        }

        // The window the frames go to, as the main window hands them over.
        platform::HeadlessWindow window(800, 600);
        player->Screen().TrackChangesSinceShown();

        Film film;
        int plantRun = 0;
        bool paused = false;
        bool wasOnPlant = false;
        int32_t holding = -1;
        double clock = -1;
        double score = 0;
        std::vector<int32_t> trucks;
        uint64_t interruptions = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
            player->Frame();
            platform::Graphics g = player->Screen().GetGraphics();
            g.DrawPicture(*pointer, (frame * 7) % 820 - 20, (frame * 3) % 620 - 20);
            film.frames.push_back(hashOf(player->Screen()));
            window.Present(player->Screen(), player->Screen().ChangesSinceShown());
            film.misShown += hashOf(*window.LastFrame()) != film.frames.back();

            const bool onPlant = OnPlant();
            const auto core = Core();
            if (onPlant) {
                ++film.plantFrames;
                const platform::FrameRecorder& recorder = core->Recorder();
                film.interrupted += recorder.Interruptions() - interruptions;
                interruptions = recorder.Interruptions();
                film.recomposed += recorder.RedrawnPixels();
                film.returnsFromPause += paused && !wasOnPlant;
                film.pickUps += holding < 0 && core->CurrentGame->HoldingCount() >= 0;
                holding = core->CurrentGame->HoldingCount();
                film.clockTurns += clock >= 0 && core->lastClockUpdate != clock;
                clock = core->lastClockUpdate;
                film.scoreChanges += core->CurrentGame->Score != score;
                score = core->CurrentGame->Score;
                trucks.resize(core->Trucks.size(), 0);
                for (size_t t = 0; t < trucks.size(); ++t) {
                    const int32_t status = core->Trucks[t]->Status;
                    film.arrivals +=
                        trucks[t] == TruckStatusArriving && scenario::Parked(*core->Trucks[t]);
                    film.departures +=
                        trucks[t] != TruckStatusLeaving && status == TruckStatusLeaving;
                    trucks[t] = status;
                }
            }
            wasOnPlant = onPlant;

            if (onPlant && frame % scenario::kLookEvery == 0) {
                if (!paused && ++plantRun * scenario::kLookEvery >= kPauseAfterFrames) {
                    paused = true;
                    ++film.pauses;
                    core->KeyDown(kEscape);
                } else {
                    player->PlayPlant(*core);
                }
            } else if (!onPlant && frame % 30 == 0) {
                player->PressDefaultButton();
            }
        }
        return film;
    }
};

TEST_F(PlantFramesScenarioTest,
       EveryFrameFromTheCacheLayersChangesIsTheFrameFromTheWholeCacheAndIsShownSo) {
    const Film whole = Play(true);
    // The same day again, in a fresh program with the same dice.
    TearDown();
    SetUp();
    const Film changes = Play(false);

    // The day showed what a frame must get right.
    EXPECT_GT(whole.plantFrames, kFrames / 2);
    EXPECT_GT(whole.pickUps, 0);
    EXPECT_GT(whole.arrivals, 0);
    EXPECT_GT(whole.departures, 0);
    EXPECT_GT(whole.clockTurns, 3);
    EXPECT_GT(whole.scoreChanges, 0);
    EXPECT_EQ(whole.pauses, 1);
    EXPECT_EQ(whole.returnsFromPause, 1);
    // Both days went alike, and every frame is the same.
    EXPECT_EQ(changes.plantFrames, whole.plantFrames);
    EXPECT_EQ(changes.pickUps, whole.pickUps);
    EXPECT_EQ(changes.departures, whole.departures);
    ASSERT_EQ(changes.frames.size(), whole.frames.size());
    int differing = 0;
    int first = -1;
    for (size_t i = 0; i < whole.frames.size(); ++i) {
        if (changes.frames[i] != whole.frames[i]) {
            ++differing;
            first = first < 0 ? int(i) : first;
        }
    }
    EXPECT_EQ(differing, 0) << "first at frame " << first;
    EXPECT_EQ(whole.misShown, 0);
    EXPECT_EQ(changes.misShown, 0);
    // Nearly every plant frame was composed from its recorded drawings, and
    // composed again only in small part.
    EXPECT_EQ(whole.recomposed, 0);
    EXPECT_LT(changes.interrupted * 20, uint64_t(changes.plantFrames));
    EXPECT_LT(changes.recomposed / changes.plantFrames, 800 * 600 / 10);
    std::printf(
        "plant frames %d, pick-ups %d, arrivals %d, departures %d, clock turns %d, "
        "score changes %d; composed at once %llu, pixels composed again per frame %lld\n",
        whole.plantFrames, whole.pickUps, whole.arrivals, whole.departures, whole.clockTurns,
        whole.scoreChanges, static_cast<unsigned long long>(changes.interrupted),
        static_cast<long long>(changes.recomposed / changes.plantFrames));
}

}  // namespace
