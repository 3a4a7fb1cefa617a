// The sound module's entry point: its table of functions (SDL2_mixer).
#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundModule.h"
#include "platform/system/DesktopModules.h"

const platform::SoundModule* sortomatica_sound_module() {
    static const platform::SoundModule table{&platform::OpenSdlMixerBackend};
    return &table;
}
