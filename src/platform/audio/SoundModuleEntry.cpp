// The sound module's entry point: its table of functions (SDL2_mixer).
#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundModule.h"
#include "platform/system/DesktopModules.h"

namespace platform::sound_module {

namespace {
const SoundProgram* gProgram = nullptr;
}  // namespace

const SoundProgram& Program() {
    return *gProgram;
}

}  // namespace platform::sound_module

const platform::SoundModule* sortomatica_sound_module(const platform::SoundProgram* program) {
    platform::sound_module::gProgram = program;
    static const platform::SoundModule table{&platform::OpenSdlMixerBackend};
    return &table;
}
