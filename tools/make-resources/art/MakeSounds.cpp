// MakeSounds: synthesises the game's sound effects at build time.
//
//   MakeSounds <sounds folder>
//
// Every effect is made from a few sine partials, seeded noise and envelopes,
// written as a 16-bit PCM mono WAV at 44.1 kHz. Nothing is random, so every
// build makes the same bytes. The sounds heard all the time (clicks, the
// score's "ka-ching", picking up a lot) are short and soft; the machines and
// trucks are longer and lower.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Instruments.h"
#include "Synth.h"

using namespace synth;

namespace {

// Partial levels of the waves the effects are made of, band-limited so
// they never sound harsh: a sawtooth (1/k), a square (odd partials, 1/k)
// and a triangle (odd partials, 1/k squared).
const double kSawtooth[] = {1.0,     1 / 2.0, 1 / 3.0, 1 / 4.0, 1 / 5.0,
                            1 / 6.0, 1 / 7.0, 1 / 8.0, 1 / 9.0, 1 / 10.0};
const double kSquare[] = {1.0, 0, 1 / 3.0, 0, 1 / 5.0, 0, 1 / 7.0};
const double kTriangle[] = {1.0, 0, 1 / 9.0, 0, 1 / 25.0};

// An accepted click: a bright, quickly falling "tock" over a soft wooden body.
Samples click() {
    double phaseHigh = 0, phaseLow = 0;
    return finish(generate(0.12,
                           [&](double t) {
                               const double attack = std::min(1.0, t / 0.0015);
                               // The pitch slides down a little, which reads as a friendly "tick".
                               phaseHigh +=
                                   kTwoPi * (1250.0 + 700.0 * std::exp(-t / 0.01)) / kSampleRate;
                               phaseLow += kTwoPi * 620.0 / kSampleRate;
                               return attack * (0.65 * std::sin(phaseHigh) * std::exp(-t / 0.014) +
                                                0.45 * std::sin(phaseLow) * std::exp(-t / 0.03));
                           }),
                  0.6);
}

// A refused click: a low, slightly wobbling buzz, two short pulses ("uh-uh").
Samples cantClick() {
    double phase = 0;
    return finish(generate(0.32,
                           [&](double t) {
                               // Two pulses of 0.14 s with a short breath between them.
                               const double local = t < 0.16 ? t : t - 0.17;
                               const double length = 0.14;
                               if (local < 0 || local > length) return 0.0;
                               const double envelope = std::min(1.0, local / 0.008) *
                                                       std::min(1.0, (length - local) / 0.03);
                               const double pitch = (t < 0.16 ? 125.0 : 105.0) *
                                                    (1.0 + 0.02 * std::sin(kTwoPi * 28.0 * t));
                               phase += kTwoPi * pitch / kSampleRate;
                               // A band-limited sawtooth: the odd and even partials up to about 2.5
                               // kHz.
                               double v = 0;
                               for (int k = 1; k * pitch < 2500.0; k++)
                                   v += std::sin(k * phase) / k;
                               return envelope * v;
                           }),
                  0.45);
}

// A washer taking its load: the drum's motor spins up under sloshing water
// and a few rising bubbles.
Samples washer() {
    Oscillator motor;
    Noise noise(11);
    BandPass water(800, 1.4);
    static const double kHum[] = {1.0, 0.5, 0.3, 0.15};
    return finish(generate(1.6,
                           [&](double t) {
                               const double spin = 70.0 + 60.0 * std::min(1.0, t / 0.6) +
                                                   3.0 * std::sin(kTwoPi * 1.7 * t);
                               const double hum =
                                   0.35 * motor.partials(spin, kHum, 4) * std::min(1.0, t / 0.15);
                               // The water swells and falls with the drum's turns.
                               const double slosh = 0.5 + 0.5 * std::sin(kTwoPi * 2.2 * t - 1.2);
                               water.set(600.0 + 500.0 * slosh, 1.4);
                               double v = hum + 2.2 * water(noise.next()) * (0.25 + 0.75 * slosh) *
                                                    std::min(1.0, t / 0.1);
                               for (double at : {0.32, 0.58, 0.83, 1.02, 1.21}) {
                                   // A bubble: a quick upward chirp.
                                   const double b = t - at;
                                   if (b >= 0 && b <= 0.06) {
                                       v += 0.5 * std::sin(kTwoPi * (450.0 * b + 4500.0 * b * b)) *
                                            std::sin(kPi * b / 0.06);
                                   }
                               }
                               return v * gate(t, 0, 1.6, 0.35);
                           }),
                  0.5);
}

// A compactor taking its load: a hiss of air, the hydraulic motor labouring
// lower as it presses, a crunch of crushed cans and a thump, then the
// release valve.
Samples compactor() {
    Oscillator motor, thump;
    Noise noise(23), crackles(29);
    OnePole airFirst(3000), airSecond(3000), growl(900);
    BandPass crunch(1600, 0.9);
    return finish(
        generate(1.5,
                 [&](double t) {
                     const double air = airSecond.highPass(airFirst.highPass(noise.next()));
                     const double valve = gate(t, 1.18, 1.5, 0.05) * std::exp(-(t - 1.18) / 0.12);
                     double v = 0.5 * air * (gate(t, 0.0, 0.3, 0.12) + 0.8 * valve);
                     // The motor slows from 95 to 60 Hz as the load resists.
                     const double hz = 95.0 - 35.0 * std::clamp((t - 0.15) / 0.9, 0.0, 1.0);
                     v += 0.8 * growl.lowPass(motor.partials(hz, kSawtooth, 10)) *
                          gate(t, 0.1, 1.2, 0.08);
                     // The crunch: a burst of short cracks while the plate meets the cans.
                     const double crack = std::fabs(std::sin(kTwoPi * 23.0 * t)) > 0.8 ? 1.0 : 0.2;
                     v += 3.0 * crunch(crackles.next()) * crack * gate(t, 0.7, 1.15, 0.03);
                     if (t > 1.12) {
                         const double fall = 55.0 + 60.0 * std::exp(-(t - 1.12) / 0.02);
                         v += 1.1 * thump.sine(fall) * strike(t - 1.12, 0.002, 0.09);
                     }
                     return v;
                 }),
        0.55);
}

// A coin: the classic short-then-ringing pair of notes a fourth apart, on a
// soft square wave.
Samples madeCash() {
    Oscillator osc;
    return finish(
        generate(0.5,
                 [&](double t) {
                     if (t < 0.075)
                         return osc.partials(987.8, kSquare, 7) * gate(t, 0, 0.075, 0.003);  // B5
                     const double local = t - 0.075;
                     return osc.partials(1318.5, kSquare, 7) * strike(local, 0.003, 0.12);  // E6
                 }),
        0.45);
}

// Adds a struck metal tone: the glockenspiel's bar, at a pitch and a time.
void ring(Samples& s, double at, double midi, double level) {
    addNote(s, Voice::Bell, at, 0.05, midi, level, 0);
}

// "Ka-ching": a soft mechanical clack, then a bright, shimmering bell chord.
Samples multiplier() {
    Noise noise(37);
    BandPass clack(3500, 1.5);
    Samples s = generate(
        0.4, [&](double t) { return 2.0 * clack(noise.next()) * strike(t, 0.001, 0.006); });
    ring(s, 0.035, 93, 0.55);    // A6
    ring(s, 0.035, 100.1, 0.4);  // E7, a hair sharp, for shimmer
    ring(s, 0.035, 88, 0.35);    // E6 underneath
    // Short, since it is heard so often: the bells are damped after a moment.
    for (size_t i = 0; i < s.size(); i++)
        s[i] *= std::exp(-std::max(0.0, timeOf(i) - 0.08) / 0.09);
    return finish(std::move(s), 0.42);
}

// Money lost: a soft "bwoop" that slides down a sixth.
Samples lostCash() {
    Oscillator osc;
    return finish(generate(0.4,
                           [&](double t) {
                               const double hz =
                                   392.0 - 160.0 * std::clamp((t - 0.05) / 0.22, 0.0, 1.0);
                               return osc.partials(hz, kTriangle, 5) * gate(t, 0, 0.4, 0.01) *
                                      std::exp(-t / 0.25);
                           }),
                  0.45);
}

// A satisfied customer's eco-point: a rising major arpeggio of bells.
Samples madeSatisfaction() {
    Samples s = silence(0.8);
    const double notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
    for (int k = 0; k < 4; k++)
        ring(s, 0.07 * k, notes[k], 0.7 + 0.1 * k);
    fadeEdges(s, 0, 0.25);
    return finish(std::move(s), 0.5);
}

// A lost eco-point: a muted horn's "wah-wah", falling a major third.
Samples lostSatisfaction() {
    Oscillator osc;
    double levels[10];
    return finish(generate(0.75,
                           [&](double t) {
                               const bool second = t >= 0.3;
                               const double local = second ? t - 0.3 : t;
                               const double length = second ? 0.45 : 0.28;
                               // The mute opens and closes: bright in the middle, dull at the ends.
                               const double open = std::sin(kPi * std::min(1.0, local / length));
                               for (int k = 0; k < 10; k++)
                                   levels[k] = std::pow(0.3 + 0.6 * open, k) / (k + 1);
                               // The second, lower note wobbles sadly.
                               const double hz =
                                   second ? 155.6 * (1.0 + 0.012 * std::sin(kTwoPi * 6.0 * local))
                                          : 196.0;
                               return osc.partials(hz, levels, 10) * gate(local, 0, length, 0.02);
                           }),
                  0.5);
}

// A washed or pressed lot picked up: a soft thud and a quick upward pop.
Samples processedGarbage() {
    Oscillator thud, pop;
    return finish(generate(0.25,
                           [&](double t) {
                               double v = thud.sine(80.0 + 90.0 * std::exp(-t / 0.03)) *
                                          strike(t, 0.003, 0.05);
                               if (t > 0.03)
                                   v += 0.6 * pop.sine(420.0 + 5000.0 * (t - 0.03)) *
                                        strike(t - 0.03, 0.004, 0.04);
                               return v;
                           }),
                  0.45);
}

// The day's time is up: a hand bell rung twice, ringing out.
Samples timeUp() {
    // A real bell's partials: hum, prime, minor third, fifth, nominal and
    // a little above: ratio, level and how long each rings.
    struct Partial {
        double ratio, level, decay;
    };
    const Partial partials[] = {{0.5, 0.35, 0.9},  {1.0, 1.0, 0.7},  {1.19, 0.5, 0.45},
                                {1.5, 0.35, 0.35}, {2.0, 0.45, 0.3}, {2.52, 0.2, 0.15}};
    Samples s = silence(1.6);
    for (double at : {0.0, 0.32}) {
        for (const Partial& p : partials) {
            addSound(s, at, 1.6, p.level, [&](double t) {
                return std::sin(kTwoPi * 880.0 * p.ratio * t) * strike(t, 0.002, p.decay);
            });
        }
    }
    fadeEdges(s, 0, 0.3);
    return finish(std::move(s), 0.6);
}

// A truck reversing: one beep of the reversing alarm. The game starts it
// again about every second, which makes the familiar beep ... beep.
Samples truckArriving() {
    Oscillator osc;
    static const double kBeep[] = {1.0, 0, 0.22, 0, 0.08};
    return finish(generate(0.9,
                           [&](double t) {
                               return osc.partials(1040.0, kBeep, 5) * gate(t, 0.0, 0.42, 0.008);
                           }),
                  0.4);
}

// A truck warns that it will leave soon: two honks of a two-tone horn.
Samples truckWarning() {
    Oscillator low, high;
    OnePole soften(2500);
    return finish(generate(0.8,
                           [&](double t) {
                               const double honk =
                                   gate(t, 0.0, 0.22, 0.015) + gate(t, 0.3, 0.78, 0.02);
                               if (honk <= 0) return soften.lowPass(0);
                               // Each honk starts a little flat, as the air gets going.
                               const double local = t < 0.26 ? t : t - 0.3;
                               const double sag = 1.0 - 0.03 * std::exp(-local / 0.03);
                               const double v = low.partials(220.0 * sag, kSawtooth, 10) +
                                                0.8 * high.partials(277.2 * sag, kSawtooth, 10);
                               return soften.lowPass(v) * honk;
                           }),
                  0.55);
}

// A truck drives off: the diesel revs up, shifts gear once and fades into
// the distance.
Samples truckLeaving() {
    Oscillator engine;
    Noise noise(41);
    OnePole rumble(300), distance(4000);
    Samples s = generate(1.8, [&](double t) {
        // The firing rate climbs, drops at the gear change, then climbs again.
        const double rate =
            t < 0.85 ? 30.0 + 28.0 * (t / 0.85) : 42.0 + 14.0 * std::min(1.0, (t - 0.85) / 0.6);
        const double tone = engine.partials(rate, kSawtooth, 10);
        // Each firing stroke puffs a little noise: the chug of a diesel.
        const double chug = 0.5 + 0.5 * std::cos(engine.phase());
        const double v = tone + 1.5 * rumble.lowPass(noise.next()) * chug * chug;
        // Further away it is softer and duller.
        const double away = std::clamp((t - 0.6) / 1.2, 0.0, 1.0);
        distance.setCutoff(3000.0 - 2400.0 * away);
        return distance.lowPass(v) * std::min(1.0, t / 0.12) * (1.0 - 0.85 * away);
    });
    fadeEdges(s, 0, 0.2);
    return finish(std::move(s), 0.55);
}

struct Effect {
    const char* fileName;
    Samples (*make)();
};

const Effect kEffects[] = {
    {"click.wav", click},
    {"cantClick.wav", cantClick},
    {"washer.wav", washer},
    {"compactor.wav", compactor},
    {"madeCash.wav", madeCash},
    {"multiplier.wav", multiplier},
    {"lostCash.wav", lostCash},
    {"madeSatisfaction.wav", madeSatisfaction},
    {"lostSatisfaction.wav", lostSatisfaction},
    {"processedGarbage.wav", processedGarbage},
    {"timeUp.wav", timeUp},
    {"truckArriving.wav", truckArriving},
    {"truckWarning.wav", truckWarning},
    {"truckLeaving.wav", truckLeaving},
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
