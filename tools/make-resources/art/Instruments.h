#pragma once

// The instruments of the game's tunes, also lent to a few sound effects:
// each adds one note into a mono buffer. Pitched voices take a MIDI note
// number; the drums ignore it.

#include <cstdint>
#include <string>

#include "Synth.h"

namespace synth {

enum class Voice {
    Mallet,   // a soft wooden mallet, the tunes' lead
    Bell,     // a glockenspiel bar: bright, ringing, for sparkles
    Bass,     // a round plucked bass
    Pad,      // soft sustained chord tones, two slightly detuned sines
    Whistle,  // a soft, flute-like triangle lead with a late vibrato
    Brass,    // a bright horn that opens up as it sounds, for fanfares
    Timpani,  // a tuned kettle drum
    Kick,
    Snare,
    HiHat,
    OpenHat,
    Crash,
};

// The voice of a name in the note lists ("mallet", "bass", ...); false when
// there is none.
bool voiceNamed(const std::string& name, Voice* voice);

// The drum of a letter in a drum part: k kick, s snare, h hi-hat, o open
// hi-hat, c crash; false for any other letter.
bool drumLettered(char letter, Voice* voice);

// How long the voice rings on after its note's held part, in seconds.
double tailOf(Voice voice);

// Adds one note: it starts at `start` seconds, is held for `length` seconds
// (then rings out for tailOf(voice)), at the MIDI `pitch`, scaled by `level`.
// `seed` picks the noise of the drums, so that hits differ yet every build
// is the same. Samples past the end of `out` are left out.
void addNote(Samples& out, Voice voice, double start, double length, double pitch, double level,
             uint32_t seed);

}  // namespace synth
