/*
 * Holds the sample-level pieces for rendering audio at kSampleRate: time and pitch conversions,
 * envelopes, a one-pole and a band-pass filter, a rotating-vector oscillator with a partials sum,
 * and 16-bit mono WAV output. The filters and the oscillator keep state between calls, so each
 * sound needs its own and must be fed one sample per call, in order. finish and fadeEdges work on
 * a whole rendered buffer, and wavBytes then writeFile turn the result into a file.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace synth {

Samples silence(double seconds) {
    // Negative durations give an empty buffer; the sample count is truncated.
    return Samples(size_t(std::max(0.0, seconds) * kSampleRate), 0.0);
}

size_t indexOf(double seconds) {
    // Rounds to the nearest sample, while silence truncates.
    return seconds <= 0 ? 0 : size_t(std::lround(seconds * kSampleRate));
}

double noteFrequency(double midiNote) {
    // Note 69 is 440 Hz and every 12 steps double it: 81 gives 880 and 60 about 261.6.
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

// Scales the buffer so its loudest sample equals peak: peak 0.7 over a loudest 0.35 doubles
// everything. An all-zero buffer is left as is. The last 4 ms then ramp linearly down, and the
// final sample becomes exactly 0.
Samples finish(Samples s, double peak) {
    double loudest = 0;
    for (double v : s)
        loudest = std::max(loudest, std::fabs(v));
    if (loudest > 0) {
        for (double& v : s)
            v *= peak / loudest;
    }
    const size_t fade = std::min(s.size(), size_t(0.004 * kSampleRate));
    for (size_t i = 0; i < fade; i++)
        s[s.size() - 1 - i] *= double(i) / double(fade);
    return s;
}

void fadeEdges(Samples& s, double inSeconds, double outSeconds) {
    const size_t in = std::min(s.size(), indexOf(inSeconds));
    const size_t out = std::min(s.size(), indexOf(outSeconds));
    // Raised-cosine fades starting from exactly 0 at each end; on a buffer shorter than the two
    // fades, they overlap and multiply.
    for (size_t i = 0; i < in; i++)
        s[i] *= 0.5 - 0.5 * std::cos(kPi * double(i) / double(in));
    for (size_t i = 0; i < out; i++)
        s[s.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * double(i) / double(out));
}

// Linear rise to 1 over attack, then an exponential fall: with attack 0.01 and decay 0.5, t =
// 0.005 gives 0.5 and t = 0.51 about 0.37.
double strike(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// 1 in the middle, with linear ramps of ramp seconds at both edges and 0 outside: start 0, end 1,
// ramp 0.1 gives 0.5 at t = 0.05.
double gate(double t, double start, double end, double ramp) {
    if (t <= start || t >= end) return 0;
    return std::min({1.0, (t - start) / ramp, (end - t) / ramp});
}

void OnePole::setCutoff(double cutoffHz) {
    // For a positive cutoff this lies between 0 and 1 and nears 1 as the cutoff rises.
    a_ = 1.0 - std::exp(-kTwoPi * cutoffHz / kSampleRate);
}

// Band-pass biquad in which b1 is zero and b2 = -b0, so only the input and the input two samples
// back feed forward.
void BandPass::set(double centreHz, double q) {
    const double w = kTwoPi * centreHz / kSampleRate;
    const double alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    b0_ = alpha / a0;
    b2_ = -alpha / a0;
    a1_ = -2 * std::cos(w) / a0;
    a2_ = (1 - alpha) / a0;
}

double BandPass::operator()(double x) {
    const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

// Turns the (cos_, sin_) vector by one sample's step; the step's cosine and sine are recomputed
// only when hz changes.
void Oscillator::advance(double hz) {
    if (hz != stepHz_) {
        stepHz_ = hz;
        const double step = kTwoPi * hz / kSampleRate;
        stepCos_ = std::cos(step);
        stepSin_ = std::sin(step);
    }
    const double c = cos_ * stepCos_ - sin_ * stepSin_;
    sin_ = sin_ * stepCos_ + cos_ * stepSin_;
    cos_ = c;
    // Rounding would slowly shrink or grow the vector: put it back on the
    // unit circle now and then.
    if (++steps_ % 1024 == 0) {
        const double length = std::sqrt(cos_ * cos_ + sin_ * sin_);
        cos_ /= length;
        sin_ /= length;
    }
    // phase_ advances apart from the vector and is wrapped back by one turn once it passes 2π.
    phase_ += kTwoPi * hz / kSampleRate;
    if (phase_ > kTwoPi) phase_ -= kTwoPi;
}

double Oscillator::partials(double hz, const double* levels, int count) {
    advance(hz);
    // sin((k+1)x) = 2 cos(x) sin(kx) - sin((k-1)x): the partials follow from
    // the fundamental without a sine of their own.
    const double twiceCos = 2 * cos_;
    // current starts as the sine of the fundamental's angle; previous, 0, stands for sin(0).
    double previous = 0, current = sin_, v = 0;
    for (int k = 0; k < count; k++) {
        // Partials above the audible band would only fold back as noise.
        if ((k + 1) * hz > 0.45 * kSampleRate) break;
        // levels must hold at least count entries.
        v += levels[k] * current;
        const double next = twiceCos * current - previous;
        previous = current;
        current = next;
    }
    return v;
}

namespace {

void put16(std::string& out, uint32_t v) {
    out += char(v & 255);
    out += char((v >> 8) & 255);
}

void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace

std::string wavBytes(const Samples& s) {
    // Two bytes per 16-bit sample.
    const uint32_t dataBytes = uint32_t(s.size() * 2);
    std::string out = "RIFF";
    // The RIFF size counts everything after its first 8 bytes: the 36 header bytes that follow
    // plus the data.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kSampleRate);
    put32(out, kSampleRate * 2);
    put16(out, 2);   // bytes per frame
    put16(out, 16);  // bits per sample
    out += "data";
    put32(out, dataBytes);
    for (double v : s) {
        // Clamped to ±1, then scaled by 32767, so 0.5 becomes 16384 and -1 becomes -32767.
        const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        put16(out, uint32_t(uint16_t(int16_t(q))));
    }
    return out;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    // False if opening or writing fails; close flushes first, so late write errors show here too.
    return bool(out);
}

}  // namespace synth
