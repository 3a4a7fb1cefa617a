// MakeSounds: synthesises the game's sound effects at build time.
//
//   MakeSounds <sounds folder>
//
// Every effect is made from a few sine partials and envelopes, written as a
// 16-bit PCM mono WAV at 44.1 kHz. Nothing is random, so every build makes
// the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kSampleRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

using Samples = std::vector<double>;

// A silent stretch of the given length.
Samples silence(double seconds) { return Samples(size_t(seconds * kSampleRate), 0.0); }

double timeOf(size_t i) { return double(i) / kSampleRate; }

// Scales the sound so its loudest sample is `peak` and fades the last few
// milliseconds out so that it never ends on a step.
void finish(Samples& s, double peak) {
    double loudest = 0;
    for (double v : s) loudest = std::max(loudest, std::fabs(v));
    if (loudest > 0) {
        for (double& v : s) v *= peak / loudest;
    }
    const size_t fade = std::min(s.size(), size_t(0.004 * kSampleRate));
    for (size_t i = 0; i < fade; i++) s[s.size() - 1 - i] *= double(i) / double(fade);
}

// An accepted click: a bright, quickly falling "tock" over a soft wooden body.
Samples click() {
    Samples s = silence(0.12);
    double phaseHigh = 0, phaseLow = 0;
    for (size_t i = 0; i < s.size(); i++) {
        const double t = timeOf(i);
        const double attack = std::min(1.0, t / 0.0015);
        // The pitch slides down a little, which reads as a friendly "tick".
        phaseHigh += kTwoPi * (1250.0 + 700.0 * std::exp(-t / 0.01)) / kSampleRate;
        phaseLow += kTwoPi * 620.0 / kSampleRate;
        s[i] = attack * (0.65 * std::sin(phaseHigh) * std::exp(-t / 0.014) +
                         0.45 * std::sin(phaseLow) * std::exp(-t / 0.03));
    }
    finish(s, 0.6);
    return s;
}

// A refused click: a low, slightly wobbling buzz, two short pulses ("uh-uh").
Samples cantClick() {
    Samples s = silence(0.32);
    double phase = 0;
    for (size_t i = 0; i < s.size(); i++) {
        const double t = timeOf(i);
        // Two pulses of 0.14 s with a short breath between them.
        const double local = t < 0.16 ? t : t - 0.17;
        const double length = 0.14;
        if (local < 0 || local > length) continue;
        const double envelope = std::min(1.0, local / 0.008) * std::min(1.0, (length - local) / 0.03);
        const double pitch = (t < 0.16 ? 125.0 : 105.0) * (1.0 + 0.02 * std::sin(kTwoPi * 28.0 * t));
        phase += kTwoPi * pitch / kSampleRate;
        // A band-limited sawtooth: the odd and even partials up to about 2.5 kHz.
        double v = 0;
        for (int k = 1; k * pitch < 2500.0; k++) v += std::sin(k * phase) / k;
        s[i] = envelope * v;
    }
    finish(s, 0.45);
    return s;
}

void put16(std::string& out, uint32_t v) {
    out += char(v & 255);
    out += char((v >> 8) & 255);
}

void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// The samples as a 16-bit PCM mono WAV file.
std::string wavBytes(const Samples& s) {
    const uint32_t dataBytes = uint32_t(s.size() * 2);
    std::string out = "RIFF";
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
    return bool(out);
}

struct Effect {
    const char* fileName;
    Samples (*make)();
};

const Effect kEffects[] = {
    {"click.wav", click},
    {"cantClick.wav", cantClick},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeSounds <sounds folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (const Effect& effect : kEffects) {
        const std::string path = folder + "/" + effect.fileName;
        if (!writeFile(path, wavBytes(effect.make()))) {
            std::fprintf(stderr, "MakeSounds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
