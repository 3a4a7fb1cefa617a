// MakeMusic: plays one of our note lists on our own instruments and stores
// the tune as an MP3 at build time.
//
//   MakeMusic <note list> <tune.mp3>
//
// Every note is played on its track's instrument, placed left or right, given
// an echo and mixed to 44.1 kHz stereo. A tune marked "loop" is played as a
// circle: what still rings after its last bar is laid over its first bars,
// just as the song's next round would hear it, so the end runs back into the
// start.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Instruments.h"
#include "NoteList.h"
#include "Synth.h"
#include "platform/audio/mp3/Mp3Encoder.h"

using namespace synth;

namespace {

constexpr int kKilobitsPerSecond = 128;

struct Mix {
    Samples left, right;
};

// Three echoes a dotted eighth apart, each half the one before, going from
// side to side: the share of each echo on the left and on the right.
const double kEchoes[3][2] = {{0.3, 0.7}, {0.35, 0.15}, {0.08, 0.17}};

// Plays every note of the song, each on its own into a small buffer, then
// lays it into the mix at its place, panned, with its track's echoes. A
// looped tune lays what rings past its end over its start, as the next
// round would hear it. (Nothing but the mix is as long as the song: fresh
// pages of memory are dear.)
Mix play(const Song& song) {
    const double tick = song.secondsPerTick();
    const size_t length = indexOf(song.length * tick);
    const size_t delay = indexOf(0.75 * kTicksPerBeat * tick);
    const size_t size = song.loop ? length : length + indexOf(song.tail);
    Mix mix{Samples(size, 0.0), Samples(size, 0.0)};
    // Adds a note's sample at a place of the mix; false past the end of a
    // tune that plays once.
    auto lay = [&](size_t at, double left, double right) {
        if (at >= size) {
            if (!song.loop) return false;
            at %= size;
        }
        mix.left[at] += left;
        mix.right[at] += right;
        return true;
    };
    Samples note;
    uint32_t seed = 1;
    for (const NoteEvent& n : song.notes) {
        const Track& track = song.tracks[size_t(n.track)];
        // A short breath between notes, so repeated notes are heard as two.
        const double held = std::max(0.02, n.length * tick - 0.03);
        note.assign(indexOf(held + tailOf(n.voice)), 0.0);
        addNote(note, n.voice, 0, held, n.pitch, n.level * track.level, seed++);
        // Equal-power panning.
        const double angle = (track.pan + 1) * kPi / 4;
        const double toLeft = std::cos(angle), toRight = std::sin(angle);
        const size_t start = indexOf(n.start * tick);
        for (size_t i = 0; i < note.size(); i++) {
            if (!lay(start + i, toLeft * note[i], toRight * note[i])) break;
        }
        for (size_t tap = 0; track.echo > 0 && tap < 3; tap++) {
            const double left = track.echo * kEchoes[tap][0], right = track.echo * kEchoes[tap][1];
            for (size_t i = 0; i < note.size(); i++) {
                if (!lay(start + (tap + 1) * delay + i, left * note[i], right * note[i])) break;
            }
        }
    }
    return mix;
}

// Brings the loudest sample to the song's peak and makes both ends meet
// silence: a looped tune fades only over its last few milliseconds (its last
// beat is written as a breath), a tune that plays once rings on for its tail
// and fades away within it.
void master(const Song& song, Mix& mix) {
    double loudest = 0;
    for (const Samples* s : {&mix.left, &mix.right}) {
        for (double v : *s)
            loudest = std::max(loudest, std::fabs(v));
    }
    const double gain = loudest > 0 ? song.peak / loudest : 0;
    for (Samples* s : {&mix.left, &mix.right}) {
        for (double& v : *s)
            v *= gain;
        if (song.loop) {
            fadeEdges(*s, 0.003, 0.04);
        } else {
            fadeEdges(*s, 0.002, 0.8 * song.tail);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: MakeMusic <note list> <tune.mp3>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        std::fprintf(stderr, "MakeMusic: cannot read %s\n", argv[1]);
        return 1;
    }
    Song song;
    std::string error;
    if (!parseNoteList(text.str(), &song, &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    Mix mix = play(song);
    master(song, mix);
    const std::optional<std::string> mp3 =
        platform::Mp3Encoder::Encode(mix.left, mix.right, kSampleRate, kKilobitsPerSecond, &error);
    if (!mp3) {
        std::fprintf(stderr, "MakeMusic: %s\n", error.c_str());
        return 1;
    }
    if (!writeFile(argv[2], *mp3)) {
        std::fprintf(stderr, "MakeMusic: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
