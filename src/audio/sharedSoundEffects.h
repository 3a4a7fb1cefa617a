#pragma once

#include "audio/SoundEffectObject.h"

// The two interface sounds: `click` when a click is taken, `cantClick` when
// it is refused. The main window loads them from "click.wav" and
// "cantClick.wav" at start-up; until then, and when a file is missing, they
// are effects that play nothing, never empty.
namespace sharedSoundEffects {

extern SoundEffectPtr click;
extern SoundEffectPtr cantClick;

// Both back to effects that play nothing, as at program start (part of the
// program-wide reset).
void Reset();

}  // namespace sharedSoundEffects
