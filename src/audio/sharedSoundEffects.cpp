/*
 * Holds the two shared interface sounds, made as default effects at load and made afresh by Reset.
 */
#include "audio/sharedSoundEffects.h"

namespace sharedSoundEffects {

SoundEffectPtr click = std::make_shared<SoundEffectObject>();
SoundEffectPtr cantClick = std::make_shared<SoundEffectObject>();

void Reset() {
    click = std::make_shared<SoundEffectObject>();
    cantClick = std::make_shared<SoundEffectObject>();
}

}  // namespace sharedSoundEffects
