#pragma once

#include <memory>
#include <string>

namespace platform {

class AudioBackend;

// The mixer on the sound card (see OpenSdlMixerBackend in AudioDevice.h).
struct SoundModule {
    std::shared_ptr<AudioBackend> (*openMixer)(std::string* error);
};

}  // namespace platform
