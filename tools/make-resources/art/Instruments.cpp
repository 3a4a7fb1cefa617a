/*
 * Adds one synthesised note at a time into a mono buffer, picking the instrument by voice. addNote
 * turns the MIDI pitch into a frequency and hands it to a per-voice helper. Each helper sets up
 * its oscillators, noise and filters, then passes addSound a closure that is called with the time
 * since the note began and keeps state between calls, such as falling amplitudes and filter
 * memory. So each sample depends on the ones before it. voiceNamed and drumLettered map the names
 * and letters of note lists to voices, and tailOf gives the ring-out time callers use to size note
 * buffers.
 */
#include "Instruments.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

struct Named {
    const char* name;
    Voice voice;
};

const Named kVoices[] = {
    {"mallet", Voice::Mallet},   {"bell", Voice::Bell},       {"bass", Voice::Bass},
    {"pad", Voice::Pad},         {"whistle", Voice::Whistle}, {"brass", Voice::Brass},
    {"timpani", Voice::Timpani},
};

// The release after the held part of a sustained voice.
double release(double t, double length, double seconds) {
    // Stays at 1 through the held part, then decays exponentially: with seconds 0.05, a point 0.05
    // s past the held part gives e^-1, about 0.37.
    return t <= length ? 1.0 : std::exp(-(t - length) / seconds);
}

// Partials of a struck bar or bell: ratio to the fundamental, level and
// decay time in seconds.
struct Mode {
    double ratio, level, decay;
};

template <size_t N>
void addStruck(Samples& out, const Mode (&modes)[N], double start, double length, double hz,
               double level, double attack, double damp) {
    // Lower notes ring longer, as real bars do.
    const double scale = std::pow(440.0 / hz, 0.3);
    // Each partial and the damping after the held part fall by a fixed
    // factor a sample.
    Oscillator partial[N];
    double amplitude[N], fall[N];
    for (size_t k = 0; k < N; k++) {
        // Partials above the audible band would only fold back as noise.
        amplitude[k] = hz * modes[k].ratio < 0.45 * kSampleRate ? modes[k].level : 0.0;
        // This is a per-sample factor, so a partial falls to 1/e after decay*scale seconds. For
        // the mallet's fundamental at 440 Hz, scale is 1, so that is 0.9 s.
        fall[k] = std::exp(-1.0 / (modes[k].decay * scale * kSampleRate));
    }
    const double dampFall = std::exp(-1.0 / (damp * kSampleRate));
    double damping = 1.0;
    // Six damping time constants leave e^-6, about 0.25%. The mallet's damp of 0.1 gives 0.6 s,
    // which matches tailOf(Mallet).
    addSound(out, start, length + damp * 6, level, [&](double t) {
        double v = 0;
        for (size_t k = 0; k < N; k++) {
            v += amplitude[k] * partial[k].sine(hz * modes[k].ratio);
            amplitude[k] *= fall[k];
        }
        // Damping starts only after the held part. It is multiplied in on each call, so it relies
        // on the closure being called once per sample in order.
        if (t > length) damping *= dampFall;
        return v * std::min(1.0, t / attack) * damping;
    });
}

// Columns are ratio, level and decay. The mallet's partials are whole multiples; the bell's ratios
// are not, which gives its metallic ring.
const Mode kMallet[] = {{1, 1.0, 0.9}, {2, 0.22, 0.3}, {3, 0.07, 0.14}, {4, 0.1, 0.07}};
const Mode kBell[] = {{1, 1.0, 1.3}, {2.76, 0.42, 0.45}, {5.40, 0.22, 0.2}, {8.93, 0.1, 0.09}};

void addBass(Samples& out, double start, double length, double hz, double level) {
    static const double kLevels[] = {1.0, 0.38, 0.12, 0.05};
    Oscillator osc;
    addSound(out, start, length + tailOf(Voice::Bass), level, [&](double t) {
        // A plucked start that settles to a steady, round tone.
        const double body = 0.55 + 0.45 * std::exp(-t / 0.25);
        return osc.partials(hz, kLevels, 4) * std::min(1.0, t / 0.006) * body *
               release(t, length, 0.05);
    });
}

void addPad(Samples& out, double start, double length, double hz, double level) {
    static const double kLevels[] = {1.0, 0.28, 0.1};
    Oscillator low, high;
    addSound(out, start, length + tailOf(Voice::Pad), level, [&](double t) {
        // The two copies are detuned in opposite directions. At 440 Hz they sit about 2 Hz apart
        // and beat slowly.
        const double v =
            low.partials(hz * 0.9977, kLevels, 3) + high.partials(hz * 1.0023, kLevels, 3);
        // The 0.5 keeps the sum of two oscillators at about the level of one.
        return 0.5 * v * std::min(1.0, t / 0.12) * release(t, length, 0.5);
    });
}

void addWhistle(Samples& out, double start, double length, double hz, double level) {
    // A triangle: odd partials falling with the square of their number.
    static const double kLevels[] = {1.0, 0, 1.0 / 9, 0, 1.0 / 25, 0, 1.0 / 49};
    Oscillator osc;
    addSound(out, start, length + tailOf(Voice::Whistle), level, [&](double t) {
        // The depth is 0.4% at 5 Hz. It starts at 0.15 s and reaches full depth at 0.35 s.
        const double vibrato =
            1.0 + 0.004 * std::min(1.0, std::max(0.0, t - 0.15) / 0.2) * std::sin(kTwoPi * 5.0 * t);
        const double body = 0.8 + 0.2 * std::exp(-t / 0.08);
        return osc.partials(hz * vibrato, kLevels, 7) * std::min(1.0, t / 0.015) * body *
               release(t, length, 0.07);
    });
}

void addBrass(Samples& out, double start, double length, double hz, double level) {
    Oscillator osc;
    double levels[10];
    addSound(out, start, length + tailOf(Voice::Brass), level, [&](double t) {
        // The tone opens up as the player blows: the upper partials come in
        // over the first 60 ms and close again as the note dies.
        const double env = std::min(1.0, t / 0.03) * (0.85 + 0.25 * std::exp(-t / 0.08)) *
                           release(t, length, 0.08);
        // env can rise above 1 early on, because 0.85 + 0.25 is 1.1 at t = 0. Clamping keeps
        // bright within 0..1.
        const double bright = std::min(1.0, env);
        // At full brightness the levels are 1/(k+1), a sawtooth. With bright 0.5, partial k = 4
        // gets 0.25/5 = 0.05, so the upper partials fade as env falls.
        for (int k = 0; k < 10; k++)
            levels[k] = std::pow(bright, 0.5 * k) / (k + 1);
        // Starts 2.5% flat and rises to pitch with a 25 ms time constant.
        const double scoop = 1.0 - 0.025 * std::exp(-t / 0.025);
        const double vibrato =
            1.0 + 0.005 * std::min(1.0, std::max(0.0, t - 0.2) / 0.2) * std::sin(kTwoPi * 5.5 * t);
        return 0.6 * env * osc.partials(hz * scoop * vibrato, levels, 10);
    });
}

void addTimpani(Samples& out, double start, double length, double hz, double level, uint32_t seed) {
    Oscillator osc, overtone;
    Noise noise(seed);
    OnePole thump(400);
    addSound(out, start, length + tailOf(Voice::Timpani), level, [&](double t) {
        // The skin is struck a little sharp and settles; its strongest
        // overtone sounds a fifth above the note, as a kettle drum's does.
        const double pitch = hz * (1.0 + 0.04 * std::exp(-t / 0.05));
        // The 1.5 ratio is the fifth above the note.
        const double tone = osc.sine(pitch) + 0.3 * overtone.sine(1.5 * pitch);
        return tone * strike(t, 0.004, 0.5) +
               0.6 * thump.lowPass(noise.next()) * strike(t, 0.001, 0.03);
    });
}

void addKick(Samples& out, double start, double level, uint32_t seed) {
    Oscillator osc;
    Noise noise(seed);
    addSound(out, start, tailOf(Voice::Kick), level, [&](double t) {
        // Starts at 143 Hz and falls toward 48 Hz with a 30 ms time constant.
        const double pitch = 48.0 + 95.0 * std::exp(-t / 0.03);
        return osc.sine(pitch) * strike(t, 0.002, 0.16) +
               0.15 * noise.next() * strike(t, 0.0005, 0.003);
    });
}

void addSnare(Samples& out, double start, double level, uint32_t seed) {
    Oscillator osc;
    Noise noise(seed);
    BandPass band(2800, 0.6);
    addSound(out, start, tailOf(Voice::Snare), level, [&](double t) {
        return 0.45 * osc.sine(185.0) * strike(t, 0.001, 0.045) +
               1.4 * band(noise.next()) * strike(t, 0.001, 0.08);
    });
}

void addHat(Samples& out, double start, double level, uint32_t seed, double decay, double cutoff) {
    Noise noise(seed);
    OnePole first(cutoff), second(cutoff);
    // Seven decay times: the hi-hat's 0.025 gives 0.175 s, the open hat 0.84 s and the crash 3.85
    // s. Each stays within its tailOf.
    addSound(out, start, decay * 7, level, [&](double t) {
        // Two one-pole high-passes in series cut the lows more steeply than one would.
        return second.highPass(first.highPass(noise.next())) * strike(t, 0.0008, decay);
    });
}

}  // namespace

// A linear search over kVoices. On no match, *voice is left unchanged.
bool voiceNamed(const std::string& name, Voice* voice) {
    for (const Named& n : kVoices) {
        if (name == n.name) {
            *voice = n.voice;
            return true;
        }
    }
    return false;
}

bool drumLettered(char letter, Voice* voice) {
    switch (letter) {
        case 'k':
            *voice = Voice::Kick;
            return true;
        case 's':
            *voice = Voice::Snare;
            return true;
        case 'h':
            *voice = Voice::HiHat;
            return true;
        case 'o':
            *voice = Voice::OpenHat;
            return true;
        case 'c':
            *voice = Voice::Crash;
            return true;
        default:
            return false;
    }
}

// Callers size a note's buffer as its held time plus this tail. Sound a helper adds beyond that is
// dropped.
double tailOf(Voice voice) {
    switch (voice) {
        case Voice::Mallet:
            return 0.6;
        case Voice::Bell:
            return 2.5;
        case Voice::Bass:
            return 0.35;
        case Voice::Pad:
            return 2.5;
        case Voice::Whistle:
            return 0.5;
        case Voice::Brass:
            return 0.6;
        case Voice::Timpani:
            return 3.0;
        case Voice::Kick:
            return 0.9;
        case Voice::Snare:
            return 0.6;
        case Voice::HiHat:
            return 0.2;
        case Voice::OpenHat:
            return 0.9;
        case Voice::Crash:
            return 4.0;
    }
    // Reached only for a value outside the enumerators.
    return 0;
}

void addNote(Samples& out, Voice voice, double start, double length, double pitch, double level,
             uint32_t seed) {
    const double hz = noteFrequency(pitch);
    switch (voice) {
        case Voice::Mallet:
            addStruck(out, kMallet, start, length, hz, level, 0.002, 0.1);
            break;
        case Voice::Bell:
            // The bell's held part is stretched by 2 s, so its damping begins 2 s after the note's
            // end. The 0.48 s damping span that follows still fits within tailOf(Bell) of 2.5 s.
            addStruck(out, kBell, start, length + 2.0, hz, level, 0.001, 0.08);
            break;
        case Voice::Bass:
            addBass(out, start, length, hz, level);
            break;
        case Voice::Pad:
            addPad(out, start, length, hz, level);
            break;
        case Voice::Whistle:
            addWhistle(out, start, length, hz, level);
            break;
        case Voice::Brass:
            addBrass(out, start, length, hz, level);
            break;
        case Voice::Timpani:
            addTimpani(out, start, length, hz, level, seed);
            break;
        // The drums ignore length and pitch; only their tails bound them.
        case Voice::Kick:
            addKick(out, start, level, seed);
            break;
        case Voice::Snare:
            addSnare(out, start, level, seed);
            break;
        case Voice::HiHat:
            // The three cymbals share one generator and differ only in level, decay and high-pass
            // cutoff.
            addHat(out, start, 0.35 * level, seed, 0.025, 7000);
            break;
        case Voice::OpenHat:
            addHat(out, start, 0.35 * level, seed, 0.12, 6000);
            break;
        case Voice::Crash:
            addHat(out, start, 0.5 * level, seed, 0.55, 3500);
            break;
    }
}

}  // namespace synth
