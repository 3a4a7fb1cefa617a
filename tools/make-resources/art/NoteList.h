#pragma once

// The note lists our tunes are written in (assets/music/*.notes), read into
// a song: its tempo, its tracks and every note on a grid of ticks.
//
//   # a comment runs to the end of the line
//   tempo 112                 quarter notes a minute
//   beats 4                   quarter notes a bar
//   peak 0.6                  the loudest sample of the finished mix
//   loop                      the end runs straight back into the start
//   tail 1.5                  or: seconds it rings on after its last bar
//   voice lead mallet level 0.3 pan -0.2 echo 0.2
//   voice drums kit level 0.4
//   section verse             a named run of bars, ended by "end"
//   lead  e5/8 g5 r g5 a5 g5 e5/4 | c5/8 ...
//   drums k+h/8 h s+h h k+h h s+h h | %
//   end
//   song intro verse verse chorus
//
// A note is a pitch (c4 is middle C; # sharp, b flat), several joined by +
// for a chord, or r for a rest; in a kit track the letters k, s, h, o and c
// (kick, snare, hi-hat, open hi-hat, crash). "/8" makes it an eighth ("/12"
// an eighth of a triplet, a dot adds half again); without one it keeps the
// length of the note before. A trailing ~ ties it into the next note, ! plays
// it louder and ? softer. "|" or the end of a line ends a bar, which must hold
// exactly the bar's beats, and % repeats a track's bar before. Every track of a section has as
// many bars as the others.

#include <string>
#include <vector>

#include "Instruments.h"

namespace synth {

constexpr int kTicksPerBeat = 96;

struct Track {
    std::string name;
    bool drums = false;
    Voice voice = Voice::Mallet;  // the instrument of a pitched track
    double level = 1.0;
    double pan = 0.0;   // -1 left .. 1 right
    double echo = 0.0;  // level of the first echo, a dotted eighth later
};

struct NoteEvent {
    int track = 0;
    int start = 0;   // ticks from the start of the song
    int length = 0;  // ticks held
    Voice voice = Voice::Mallet;
    double pitch = 0;  // MIDI note number
    double level = 1.0;
};

struct Song {
    double tempo = 120;
    int beats = 4;
    double peak = 0.7;
    bool loop = false;
    double tail = 1.0;  // seconds after the last bar, for a tune that plays once
    std::vector<Track> tracks;
    std::vector<NoteEvent> notes;
    int length = 0;  // ticks

    double secondsPerTick() const { return 60.0 / tempo / kTicksPerBeat; }
};

// Reads a note list; false with "line N: what is wrong" in `error`.
bool parseNoteList(const std::string& text, Song* song, std::string* error);

}  // namespace synth
