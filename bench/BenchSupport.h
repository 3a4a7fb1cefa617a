#pragma once

// Pieces the benchmarks share: our pictures as SDL surfaces, for comparing
// our drawing with SDL's blitter on the same work, and a reporter that keeps
// each run's time so a program can print the ratio at the end.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/Picture.h"

// The same pixels as an ARGB8888 surface; alpha = 255 - mask.
inline SDL_Surface* ToSurface(const platform::Picture& pic, bool blend) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, pic.Width(), pic.Height(), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        std::fprintf(stderr, "SDL_CreateRGBSurfaceWithFormat: %s\n", SDL_GetError());
        std::abort();
    }
    for (int y = 0; y < pic.Height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < pic.Width(); ++x) {
            const uint32_t alpha = 255u - pic.MaskValue(x, y);
            row[x] = (alpha << 24) | (pic.Pixel(x, y) & 0xFFFFFFu);
        }
    }
    SDL_SetSurfaceBlendMode(s, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    return s;
}

// Console output as usual, plus the time of each run kept so the ratio can be
// printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // benchmark_name() carries "_mean" and the like for aggregates.
            if (run.iterations > 0) {
                times_[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The mean over repetitions when there were some, else the one run.
    double time(const std::string& name) const {
        auto it = times_.find(name + "_mean");
        if (it == times_.end()) {
            it = times_.find(name);
        }
        return it == times_.end() ? 0.0 : it->second;
    }

    // Prints ours / theirs for two benchmarks of the same work.
    void PrintRatio(const char* what, const std::string& ours, const std::string& theirs) const {
        const double a = time(ours);
        const double b = time(theirs);
        if (a > 0 && b > 0) {
            std::printf("%s ratio ours/SDL: %.3f (%s)\n", what, a / b,
                        a <= b ? "ours is as fast or faster" : "ours is SLOWER");
        }
    }

private:
    std::map<std::string, double> times_;
};
