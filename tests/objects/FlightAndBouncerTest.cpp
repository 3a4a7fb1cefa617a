/*
 * Checks the flying eco-point cell, the bouncing object and the static picture on the plant rig. A
 * flight is placed with Fly, then stepped and drawn through Frame. The tests read its position,
 * the frame's pixels, the Exploder it leaves, the sounds the recording mixer started and the calls
 * the core recorded. Flight cases vary the cell's value, whether it bursts and the day's
 * eco-points, to see when a landing plays the gain or loss sound, redraws the eco meter and ends
 * the day. Bouncer tests drive the core's TimerUpdate directly and compare the bounce offset and
 * glide position with worked numbers.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "PlantRig.h"
#include "audio/MusicPlayerInterface.h"
#include "objects/Exploder.h"
#include "objects/FlyingExplodingObject.h"
#include "objects/bouncerObject.h"
#include "objects/staticPicture.h"

namespace {
// Colour of the flying cell's flat picture, so a pixel of this colour in the frame shows where the
// cell was drawn.
constexpr uint32_t kCellColour = 0x30C060;

// A music player that counts how often it was stopped.
class StopCountingPlayer : public MusicPlayerInterface {
public:
    // Goes up by one on each Stop call; the day-end test expects one stop per ended day, even when
    // two cells land together.
    int stops = 0;
    void Stop() override { ++stops; }
};

// Eco-point cells with the gain and loss sounds on a running day.
class FlightTest : public PlantRig {
protected:
    // Starts a day at bonus scale 1.0 and gives the core named gain and loss sounds, so
    // SoundsPlayed can tell which one a landing started.
    void SetUp() override {
        PlantRig::SetUp();
        PlayDay(1.0);
        core->soundEffectMadeSatisfaction = Sound("gain.wav");
        core->soundEffectLostSatisfaction = Sound("loss.wav");
    }

    // Launches a cell from (689, 185) to (370, 542) over ms milliseconds. value becomes its
    // satisfaction value, and burst decides whether landing leaves an Exploder. The flight is
    // added to the plant, so Frame steps and draws it.
    std::shared_ptr<FlyingExplodingObject> Fly(int32_t value, bool burst, double ms = 2000.0) {
        auto flight = std::make_shared<FlyingExplodingObject>();
        flight->Run(FlatPicture(24, 24, kCellColour, 0), 689, 185, 370, 542, ms, burst, 4.0,
                    3000.0);
        flight->satisfactionValue = value;
        return Add(flight);
    }
};
}  // namespace

// With 16 ms steps, 125 steps make exactly the flight's 2000 ms, so the cell sits on its target
// and is still listed. The 126th step lands it: one Exploder replaces it, the gain sound plays
// once and the eco meter is redrawn once.
TEST_F(FlightTest, AFlightIsAtItsTargetOnItsLastStepAndLandsOnTheNext) {
    auto flight = Fly(1, true);
    Frame(0);
    EXPECT_EQ(frame->Pixel(689, 185), kCellColour);  // at its start before its first step
    for (int step = 1; step <= 125; ++step) {
        Frame(16);
    }
    EXPECT_TRUE(IsListed(flight.get()));
    EXPECT_EQ(flight->Left, 370);
    EXPECT_EQ(flight->Top, 542);
    EXPECT_EQ(frame->Pixel(370, 542), kCellColour);
    EXPECT_TRUE(Listed<Exploder>().empty());

    Frame(16);
    EXPECT_FALSE(IsListed(flight.get()));
    EXPECT_EQ(Listed<Exploder>().size(), 1u);
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"gain.wav once"});
    EXPECT_EQ(core->Calls("drawEcoMeter").size(), 1u);
}

// Value 1 with a burst plays gain. Value -1 with a burst plays loss, and ends the day when
// eco-points are 0 or below. Value 0, and any cell without a burst, plays nothing and redraws no
// meter. Only bursting cells leave an object behind.
TEST_F(FlightTest, ALandingSoundsAndEndsTheDayAsItsCellSays) {
    struct Case {
        int32_t value;
        bool burst;
        int32_t ecoPoints;
        std::vector<std::string> sounds;
        bool meter, endsDay;
    };
    const Case cases[] = {
        {1, true, 3, {"gain.wav once"}, true, false},
        {-1, true, 1, {"loss.wav once"}, true, false},
        {-1, true, 0, {"loss.wav once"}, true, true},
        {-1, true, -1, {"loss.wav once"}, true, true},
        {0, true, 0, {}, false, false},
        {1, false, 3, {}, false, false},
        {-1, false, 0, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " " << c.burst << " " << c.ecoPoints);
        // Each case starts from an empty list, a fresh game and cleared call and mixer records, so
        // the counts refer to this case's flight alone.
        core->UpdateAbleObjects.clear();
        core->StartGame(nullptr);
        core->calls.clear();
        mixer->Calls.clear();
        core->CurrentGame->ecoPoints = c.ecoPoints;
        Fly(c.value, c.burst);
        // 2000 ms brings the cell to its target, and the extra 1 ms lands it.
        Frame(2000);
        Frame(1);
        EXPECT_EQ(core->UpdateAbleObjects.size(), c.burst ? 1u : 0u);
        EXPECT_EQ(SoundsPlayed(), c.sounds);
        EXPECT_EQ(core->Calls("drawEcoMeter").size(), c.meter ? 1u : 0u);
        EXPECT_EQ(core->Calls("EndGame"), c.endsDay ? std::vector<std::string>{"EndGame(true)"}
                                                    : std::vector<std::string>{});
    }
}

// Two losing cells land in one frame at zero eco-points. Both call EndGame, yet the music stops
// once and the game file is written under the test config home. A later StartGame lets the next
// day end again, stopping the music a second time.
TEST_F(FlightTest, TwoLastCellsLandingTogetherEndTheDayOnce) {
    auto player = std::make_shared<StopCountingPlayer>();
    core->MusicPlayer = player;
    core->StartGame(nullptr);
    core->CurrentGame->ecoPoints = 0;
    Fly(-1, true);
    Fly(-1, true);
    Frame(2001);
    EXPECT_EQ(core->Calls("EndGame").size(), 2u);
    EXPECT_EQ(player->stops, 1);
    EXPECT_TRUE(std::filesystem::exists(configHome.Path() / "Pellworks" / "garbageGame.xml"));

    // The next day may end again.
    core->StartGame(nullptr);
    Fly(-1, true);
    Frame(2001);
    EXPECT_EQ(player->stops, 2);
}

// A flight time of zero or below puts the cell on its target at the first step, however short, and
// leaves its burst there too.
TEST_F(FlightTest, AFlightOfNoTimeLandsOnItsFirstStepAtItsTarget) {
    for (double ms : {0.0, -5.0}) {
        auto flight = Fly(1, true, ms);
        Frame(0.25);
        EXPECT_FALSE(IsListed(flight.get()));
        EXPECT_EQ(flight->Left, 370);
        EXPECT_EQ(flight->Top, 542);
        const auto bursts = Listed<Exploder>();
        ASSERT_FALSE(bursts.empty());
        EXPECT_EQ(bursts.back()->Left, 370);
        EXPECT_EQ(bursts.back()->Top, 542);
    }
}

// Even without a picture, the bouncer changes its offset only every third 16 ms frame, following
// the fourteen-value cycle up to 21 and back to 0. 84 frames give 28 steps, which is the cycle
// twice.
TEST_F(PlantRig, ABouncerRisesAndFallsLikeABallOneStepEveryThirdFrame) {
    auto bouncer = std::make_shared<bouncerObject>();
    bouncer->Constructor(nullptr, 100, 100);
    Add(bouncer);
    const std::vector<int32_t> cycle{6, 11, 15, 18, 20, 21, 21, 21, 20, 18, 15, 11, 6, 0};
    std::vector<int32_t> offsets;
    for (int frameNo = 1; frameNo <= 3 * 28; ++frameNo) {
        core->TimerUpdate(16);
        if (frameNo % 3 == 0) {
            offsets.push_back(bouncer->yBounce);
        } else {
            // Between steps the offset holds still.
            EXPECT_EQ(bouncer->yBounce, offsets.empty() ? 0 : offsets.back()) << frameNo;
        }
    }
    std::vector<int32_t> twice = cycle;
    twice.insert(twice.end(), cycle.begin(), cycle.end());
    EXPECT_EQ(offsets, twice);
    EXPECT_EQ(bouncer->Left, 100);  // with no picture it still bounces
}

// An offset of 10 lifts the drawn picture: vertical bouncing moves it up 10, horizontal moves it
// left 10, and both move it diagonally. With neither flag it is still drawn 10 up, as the (200,
// 190) case shows.
TEST_F(PlantRig, ABouncerIsDrawnLiftedByItsOffsetTheWaysItBounces) {
    constexpr uint32_t kArrow = 0xE04090;
    struct Case {
        bool vertically, horizontally;
        int x, y;
    };
    for (const Case& c : {Case{true, false, 200, 190}, Case{true, true, 190, 190},
                          Case{false, true, 190, 200}, Case{false, false, 200, 190}}) {
        SCOPED_TRACE(testing::Message() << c.vertically << c.horizontally);
        core->UpdateAbleObjects.clear();
        auto bouncer = std::make_shared<bouncerObject>();
        bouncer->Constructor(FlatPicture(10, 10, kArrow), 200, 200);
        bouncer->bounceVertically = c.vertically;
        bouncer->bounceHorizontally = c.horizontally;
        bouncer->yBounce = 10;
        Add(bouncer);
        Frame(0);
        EXPECT_EQ(frame->Pixel(c.x, c.y), kArrow);
        // The picture's last pixel is at +9 and the next one shows the plant colour, so the 10 by
        // 10 picture is drawn unscaled.
        EXPECT_EQ(frame->Pixel(c.x + 9, c.y + 9), kArrow);
        EXPECT_EQ(frame->Pixel(c.x + 10, c.y + 10), kPlantColour);
    }
}

// At 2 ms per pixel, a 300-pixel path (180 across, 240 down) takes 600 ms. The first 16 ms step
// moves 4.8 and 6.4 pixels, landing on 104 and 106. 37 steps make 592 ms and the 38th passes 600,
// putting the bouncer on target with its offset still 0.
TEST_F(PlantRig, ABouncerGlidesStraightOntoItsTargetAndAGlideOfNoTimeSnaps) {
    auto bouncer = std::make_shared<bouncerObject>();
    bouncer->Constructor(nullptr, 100, 100);
    Add(bouncer);
    bouncer->moveTo(280, 340, 2);  // 300 pixels
    EXPECT_EQ(bouncer->movingTime, 600);
    core->TimerUpdate(16);
    EXPECT_EQ(bouncer->Left, 104);  // 16 / 600 of 180 pixels
    EXPECT_EQ(bouncer->Top, 106);
    for (int step = 2; step <= 37; ++step) {
        core->TimerUpdate(16);
    }
    EXPECT_TRUE(bouncer->isMoving);
    core->TimerUpdate(16);
    EXPECT_FALSE(bouncer->isMoving);
    EXPECT_EQ(bouncer->Left, 280);
    EXPECT_EQ(bouncer->Top, 340);
    EXPECT_EQ(bouncer->yBounce, 0);  // the bounce starts only now

    // No way to go, or no time per pixel: on the target through a frame of
    // no time, bouncing from the next.
    for (int32_t msPerPixel : {2, 0}) {
        // At 2 ms per pixel the target is where the bouncer already stands, a path of no length.
        // At 0 ms per pixel the target is x 500, a jump with no time. Either way it lands during a
        // 0 ms frame.
        const int32_t x = msPerPixel == 0 ? 500 : bouncer->Left;
        bouncer->moveTo(x, 340, msPerPixel);
        core->TimerUpdate(0);
        EXPECT_EQ(bouncer->Left, x);
        EXPECT_EQ(bouncer->Top, 340);
        core->TimerUpdate(16);
        EXPECT_FALSE(bouncer->isMoving);
        EXPECT_EQ(bouncer->Left, x);
    }
}

// The picture is drawn at Left and Top, full size 30 by 20 and nothing past it; once hidden, its
// Drawforeground leaves the frame untouched.
TEST_F(PlantRig, AStaticPictureIsDrawnWhereItIsPutUnlessHidden) {
    constexpr uint32_t kPanel = 0x123456;
    auto panel = Add(std::make_shared<staticPicture>());
    panel->backgroundImage = FlatPicture(30, 20, kPanel);
    panel->Left = 50;
    panel->Top = 60;
    Frame(0);
    EXPECT_EQ(frame->Pixel(50, 60), kPanel);
    EXPECT_EQ(frame->Pixel(79, 79), kPanel);
    EXPECT_EQ(frame->Pixel(80, 60), kPlantColour);

    // Hidden, it draws nothing, even when asked to.
    panel->isHidden = true;
    // The frame is repainted by hand here, not through Frame, so only the direct Drawforeground
    // call could put colour back at (50, 60).
    platform::Graphics g = frame->GetGraphics();
    g.ForeColor = kPlantColour;
    g.FillRect(0, 0, 800, 600);
    panel->Drawforeground(g);
    EXPECT_EQ(frame->Pixel(50, 60), kPlantColour);
}
