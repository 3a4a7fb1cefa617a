/*
 * Tests sound effects against a recording mixer whose Calls list holds one text line per command
 * it gets, so each test compares the exact commands an effect sends. Effects are opened from WAV
 * files written into a scratch folder, either at once or only when first played. Volume comes from
 * the current profile when there is one and is full otherwise. An effect whose file is missing or
 * broken still exists but sends no channel command.
 */
#include "audio/SoundEffectObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FreshProgram.h"
#include "audio/sharedSoundEffects.h"
#include "platform/AudioTestFiles.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "services/SharedGameFunctions.h"
#include "services/UserProfileObject.h"

using Lines = std::vector<std::string>;

namespace {

// Members start in declaration order, so the mixer exists before the program is built on it.
class SoundEffectObjectTest : public ::testing::Test {
protected:
    AudioScratchFolder files;
    std::shared_ptr<platform::RecordingAudioBackend> mixer =
        std::make_shared<platform::RecordingAudioBackend>();
    FreshProgram program{TestBackendsWith(mixer)};
};

}  // namespace

TEST_F(SoundEffectObjectTest, WithoutAProfileEffectsPlayAtFullVolumeAndTheTruckPanLeansRight) {
    auto truck = OpenAsSoundEffect(files.Wav("truckHorn.wav", 50));
    auto click = OpenAsSoundEffect(files.Wav("click.wav", 50));
    ASSERT_NE(truck->mySound, nullptr);
    // Panning 50 lowers the left side to 127 and leaves the right at 255; an effect without
    // panning gets 255 on both sides.
    truck->Panning = 50;
    // Clearing after opening leaves only the commands the plays send.
    mixer->Calls.clear();
    truck->Play();
    // Channels are given in the order effects start: the horn gets 0 and the click gets 1.
    click->playLooping();
    EXPECT_EQ(mixer->Calls, (Lines{
                                "channel 0 volume 128",
                                "channel 0 panning 127 255",
                                "channel 0 play truckHorn.wav once",
                                "channel 1 volume 128",
                                "channel 1 panning 255 255",
                                "channel 1 play click.wav looping",
                            }));
    EXPECT_TRUE(truck->isPlaying());
    EXPECT_TRUE(click->isPlaying());
    click->Stop();
    EXPECT_FALSE(click->isPlaying());
    EXPECT_EQ(mixer->Calls.back(), "channel 1 halt");
}

TEST_F(SoundEffectObjectTest, TheCurrentProfileSetsTheVolume) {
    auto click = OpenAsSoundEffect(files.Wav("click.wav", 50));
    // An effectsVolume of 50 scales full volume 128 down to 64.
    SharedGameFunctions::CurrentProfile = std::make_shared<UserProfileObject>();
    SharedGameFunctions::CurrentProfile->effectsVolume = 50;
    mixer->Calls.clear();
    click->Play();
    // The profile is shared by all tests, so it is reset before any ASSERT could leave the test
    // early with it still set.
    SharedGameFunctions::CurrentProfile.reset();
    ASSERT_FALSE(mixer->Calls.empty());
    EXPECT_EQ(mixer->Calls.front(), "channel 0 volume 64");
}

TEST_F(SoundEffectObjectTest, AMissingOrBrokenFileGivesAnEffectThatPlaysNothing) {
    // A missing file, a file of zero bytes and an empty FolderItem.
    const platform::FolderItem broken[] = {files.File("missing.wav"), files.Bytes("empty.wav", ""),
                                           platform::FolderItem()};
    for (const auto& file : broken) {
        SCOPED_TRACE(file.Path());
        SoundEffectPtr effect = OpenAsSoundEffect(file);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->mySound, nullptr);
        effect->Play();
        effect->playLooping();
        EXPECT_FALSE(effect->isPlaying());
        effect->Stop();
    }
    // The interface sounds, before start-up loads them, are such effects too.
    for (const SoundEffectPtr& effect :
         {sharedSoundEffects::click, sharedSoundEffects::cantClick}) {
        ASSERT_NE(effect, nullptr);
        effect->Play();
        EXPECT_FALSE(effect->isPlaying());
    }
    // Playing, looping and stopping any of these sends no channel command at all.
    EXPECT_TRUE(mixer->CallsStartingWith("channel").empty());
}

TEST_F(SoundEffectObjectTest, AnEffectOpenedOnFirstPlayReadsItsFileOnceWhenFirstStarted) {
    // Opening on first play reads nothing yet; the file is loaded by the first Play.
    auto truck = OpenAsSoundEffectOnFirstPlay(files.Wav("truckHorn.wav", 50));
    auto broken = OpenAsSoundEffectOnFirstPlay(files.Bytes("empty.wav", ""));
    truck->Panning = 50;
    mixer->Calls.clear();
    // Before its first start it has read nothing and plays nothing.
    EXPECT_FALSE(truck->isPlaying());
    // Checking and stopping before the first start loads nothing and sends nothing.
    truck->Stop();
    EXPECT_EQ(truck->mySound, nullptr);
    EXPECT_TRUE(mixer->Calls.empty());

    truck->Play();
    // The second Play uses the sound already loaded, so there is no second "sound load", and it
    // plays on channel 0 again.
    truck->Play();
    broken->Play();
    // The broken file is tried once on its first Play; playLooping after that does not try it
    // again.
    broken->playLooping();
    EXPECT_EQ(mixer->Calls, (Lines{
                                "sound load truckHorn.wav",
                                "channel 0 volume 128",
                                "channel 0 panning 127 255",
                                "channel 0 play truckHorn.wav once",
                                "channel 0 volume 128",
                                "channel 0 panning 127 255",
                                "channel 0 play truckHorn.wav once",
                                "sound load empty.wav",
                            }));
    EXPECT_TRUE(truck->isPlaying());
    EXPECT_FALSE(broken->isPlaying());
    EXPECT_EQ(broken->mySound, nullptr);

    // A file the effect is given again waits for the next start.
    truck->OpenOnFirstPlay(files.Wav("other.wav", 50));
    EXPECT_EQ(truck->mySound, nullptr);
    EXPECT_FALSE(truck->isPlaying());
}
