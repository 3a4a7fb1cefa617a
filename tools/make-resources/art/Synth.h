#pragma once

// The small kit both sound generators are made of: sample buffers, a seeded
// noise source, simple filters, envelopes and the WAV writer. Everything is
// plain arithmetic on doubles in -1..1, so every build makes the same bytes.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2 * kPi;

using Samples = std::vector<double>;

// A silent stretch of the given length.
Samples silence(double seconds);

// The time of sample i, in seconds.
inline double timeOf(size_t i) {
    return double(i) / kSampleRate;
}

// The sample index at a time, never before the start.
size_t indexOf(double seconds);

// Adds `level * sample(t)` into `out` for `seconds` from `start` on, t being
// the time since `start`; samples past the end of `out` are left out.
template <typename Sample>
void addSound(Samples& out, double start, double seconds, double level, Sample sample) {
    const size_t first = indexOf(start);
    const size_t last = std::min(out.size(), first + indexOf(seconds));
    for (size_t i = first; i < last; i++)
        out[i] += level * sample(timeOf(i - first));
}

// A sound of the given length, made of sample(t) for each time t.
template <typename Sample>
Samples generate(double seconds, Sample sample) {
    Samples s = silence(seconds);
    addSound(s, 0, seconds, 1.0, sample);
    return s;
}

// The frequency of a MIDI note number (69 = A4 = 440 Hz).
double noteFrequency(double midiNote);

// The sound scaled so its loudest sample is `peak`, with the last few
// milliseconds faded out so that it never ends on a step.
Samples finish(Samples s, double peak);

// Fades the first `seconds` in and the last `outSeconds` out, in a cosine
// curve, so that a sound starts and ends at silence.
void fadeEdges(Samples& s, double inSeconds, double outSeconds);

// A rising-then-falling envelope: linear attack to 1, then exponential decay
// with the given time constant.
double strike(double t, double attack, double decay);

// 0 outside [start, end], 1 inside, with linear ramps of `ramp` seconds at
// both edges: a gate that never steps.
double gate(double t, double start, double end, double ramp);

// White noise in -1..1 from a fixed seed: the same numbers every build.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return double(state_) / 2147483648.0 - 1.0;
    }

private:
    uint32_t state_;
};

// A one-pole low-pass filter; its high-pass is the input minus the low-pass.
class OnePole {
public:
    explicit OnePole(double cutoffHz) { setCutoff(cutoffHz); }
    void setCutoff(double cutoffHz);
    double lowPass(double x) { return y_ += a_ * (x - y_); }
    double highPass(double x) { return x - lowPass(x); }

private:
    double a_ = 0, y_ = 0;
};

// A resonant band-pass (the usual biquad), for noise with a pitch: water,
// hiss, snares.
class BandPass {
public:
    BandPass(double centreHz, double q) { set(centreHz, q); }
    void set(double centreHz, double q);
    double operator()(double x);

private:
    double b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A sine oscillator that may change its pitch from sample to sample. It
// turns a unit vector by the step of its pitch, so a steady tone costs a few
// multiplications a sample rather than a sine.
class Oscillator {
public:
    // The next sample at the given frequency.
    double sine(double hz) {
        advance(hz);
        return sin_;
    }
    // The sum of the first partials of a tone at the given frequency, each
    // with its own level, for a band-limited, soft-edged wave.
    double partials(double hz, const double* levels, int count);
    // The angle turned so far, in 0..2 pi.
    double phase() const { return phase_; }

private:
    void advance(double hz);
    double cos_ = 1, sin_ = 0, phase_ = 0;
    double stepHz_ = 0, stepCos_ = 1, stepSin_ = 0;
    unsigned steps_ = 0;
};

// The samples as a 16-bit PCM mono WAV file.
std::string wavBytes(const Samples& s);

// Writes the bytes to the file; false when that fails.
bool writeFile(const std::string& path, const std::string& bytes);

}  // namespace synth
