// Feeds arbitrary bytes to the sound loading as the game opens its files:
// as a sound effect, which the mixer decodes whole whatever kind of file it
// is (WAV, MP3 and the rest), played and stopped; and as a song for the
// movie player, started midway (so that the decoder seeks) and stopped. The
// mixer plays on SDL's dummy audio device.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "ScratchFile.h"
#include "audio/SoundEffectObject.h"
#include "platform/AudioDevice.h"
#include "platform/Backends.h"
#include "platform/FolderItem.h"
#include "platform/MoviePlayer.h"
#include "platform/Sound.h"

namespace {

// The file the sound is read from.
std::string gFile;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The test back ends, but for the mixer: the real one, on the dummy device.
    platform::Backends::Install(platform::BackendChoice::Test());
    if (platform::AudioDevice::IsSilent()) {
        std::fprintf(stderr, "fuzz_sound: no mixer to decode with\n");
        std::abort();
    }
    gFile = fuzz_support::ScratchFile("sound");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
        player.SetPosition(0.5);
        player.Play();
        player.Position();
        player.Stop();
    }
    return 0;
}
