#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/ShellFixture.h"
#include "audio/MusicPlayerInterface.h"
#include "core/TheGameCoreObject.h"
#include "dialogs/host/DialogHandler.h"
#include "platform/AudioTestFiles.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/RecordingAudioBackend.h"

// The headless game on the recording mixer, with songs of its own.
class AudioShellTest : public ShellTest {
protected:
    using Lines = std::vector<std::string>;
    static constexpr int32_t Stopped = MusicPlayerInterface::MusicStatusStopped;
    static constexpr int32_t Playing = MusicPlayerInterface::MusicStatusPlaying;
    static constexpr int32_t Paused = MusicPlayerInterface::MusicStatusPaused;
    static constexpr int32_t Playlist = MusicPlayerInterface::LoopingTypePlaylist;
    static constexpr int32_t Repeat = MusicPlayerInterface::LoopingTypeRepeat;
    static constexpr int32_t Once = MusicPlayerInterface::LoopingTypeOnce;

    platform::BackendChoice Backends() override {
        platform::BackendChoice choice = ShellTest::Backends();
        choice.audio = mixer;
        return choice;
    }

    // A song file (a short WAV), a new file item each time.
    SongFilePtr Song(const std::string& name) {
        return std::make_shared<platform::FolderItem>(files.Wav(name, 50));
    }
    // What reached the mixer's music side since the last look.
    Lines TakeMusicCalls() {
        Lines lines = mixer->CallsStartingWith("music");
        mixer->Calls.clear();
        return lines;
    }
    // The three lines of a song starting.
    static Lines Starts(const std::string& name, const std::string& at = "0") {
        return {"music load " + name, "music volume 128", "music play " + name + " at " + at};
    }

    MusicPlayerInterface& GamePlayer() { return *Window().Game->MusicPlayer; }
    MusicPlayerInterface& DialogPlayer() { return *Window().Dialogs->MusicPlayer; }

    AudioScratchFolder files;
    std::shared_ptr<platform::RecordingAudioBackend> mixer =
        std::make_shared<platform::RecordingAudioBackend>();
};
