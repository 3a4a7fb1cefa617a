// Feeds arbitrary bytes to the sound loading as the game opens its files:
// as a sound effect, which the mixer decodes whole, played and stopped; and
// as a song for the movie player, played to its end (the mixer decodes it as
// it plays), then started midway (so that the decoder seeks) and stopped.
// The mixer plays into SDL's file device writing to /dev/null, resting a
// millisecond between its buffers (23 ms of sound each): a song plays 23
// times as fast as it sounds, and the device's thread leaves the lock and
// the processor to the fuzzer between them. The file is in memory (see
// ScratchFile.h).
#include <stdlib.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "ScratchFile.h"
#include "audio/SoundEffectObject.h"
#include "platform/Backends.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/MoviePlayer.h"
#include "platform/audio/Sound.h"
#include "platform/system/DebugLog.h"
#include "platform/system/FolderItem.h"

namespace {

// The file the sound is read from.
std::string gFile;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    ::setenv("SDL_DISKAUDIODELAY", "1", 1);
    // The test back ends, but for the mixer: the real one, on that device.
    platform::Backends::Install(platform::BackendChoice::Test());
    if (platform::AudioDevice::IsSilent()) {
        std::fprintf(stderr, "fuzz_sound: no mixer to decode with\n");
        std::abort();
    }
    gFile = fuzz_support::ScratchFile("sound");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The test back ends keep the debug log's lines in memory: kept from
    // input to input they would look like memory that grows, and libFuzzer
    // would scan for leaks after every input.
    platform::DebugLog::ClearRecorded();
    std::ofstream(gFile, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    const platform::FolderItem file(gFile);

    const SoundEffectPtr effect = OpenAsSoundEffect(file);
    if (effect && effect->mySound) {
        effect->mySound->Play();
        effect->mySound->Stop();
    }

    if (const std::shared_ptr<platform::Movie> song = platform::Movie::Open(file)) {
        platform::MoviePlayer player;
        player.SetMovie(song);
        player.Play();
        // A song ends with its samples; 50 ms (a second of sound at the
        // device's pace) is more than the inputs of the fuzzer's sizes
        // mostly hold, and a longer one is stopped and started again
        // midway below.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
        while (player.IsPlaying() && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        player.Stop();
        player.SetPosition(0.5);
        player.Play();
        player.Position();
        player.Stop();
    }
    return 0;
}
