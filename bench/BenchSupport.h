#pragma once

// Pieces the benchmarks share: our pictures as SDL surfaces, for comparing
// our drawing with SDL's blitter on the same work; a command line that asks
// for repetitions in random interleaved order unless told otherwise; and a
// reporter that keeps every repetition's time so that a program can print
// the median ratio of two benchmarks at the end.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/graphics/Picture.h"

// How an SDL surface made from one of our pictures is blitted.
enum class SurfaceKind {
    Opaque,      // XRGB8888, copied
    PixelAlpha,  // ARGB8888 with alpha = 255 - mask, blended, run-length encoded
                 // as an SDL game keeps its sprites
};

// The same pixels as an SDL surface of the given kind.
inline SDL_Surface* ToSurface(const platform::Picture& pic, SurfaceKind kind) {
    const bool alpha = kind == SurfaceKind::PixelAlpha;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, pic.Width(), pic.Height(), 32,
                                       alpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
    if (!s) {
        std::fprintf(stderr, "SDL_CreateRGBSurfaceWithFormat: %s\n", SDL_GetError());
        std::abort();
    }
    for (int y = 0; y < pic.Height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < pic.Width(); ++x) {
            const uint32_t a = alpha ? 255u - pic.MaskValue(x, y) : 0u;
            row[x] = (a << 24) | (pic.Pixel(x, y) & 0xFFFFFFu);
        }
    }
    SDL_SetSurfaceBlendMode(s, alpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    if (alpha) {
        SDL_SetSurfaceRLE(s, 1);
    }
    return s;
}

// The largest difference of one colour channel between a picture and an SDL
// surface of the same size: two ways of drawing the same thing must agree, or
// comparing their speed means nothing.
inline int LargestChannelDifference(const platform::Picture& ours, SDL_Surface* theirs) {
    int worst = 0;
    for (int y = 0; y < ours.Height(); ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(theirs->pixels) +
                                                      y * theirs->pitch);
        for (int x = 0; x < ours.Width(); ++x) {
            const uint32_t a = ours.Pixel(x, y);
            const uint32_t b = row[x];
            for (int shift = 0; shift <= 16; shift += 8) {
                worst =
                    std::max(worst, std::abs(int((a >> shift) & 255u) - int((b >> shift) & 255u)));
            }
        }
    }
    return worst;
}

// The command line with repetitions and random interleaving added, unless it
// sets them itself: one run of each benchmark on a busy machine says little.
class BenchArguments {
public:
    BenchArguments(int argc, char** argv, int repetitions) {
        bool haveRepetitions = false;
        bool haveInterleaving = false;
        for (int i = 0; i < argc; ++i) {
            haveRepetitions |= std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
            haveInterleaving |=
                std::strncmp(argv[i], "--benchmark_enable_random_interleaving", 38) == 0;
            args_.push_back(argv[i]);
        }
        if (!haveRepetitions) {
            extra_.push_back("--benchmark_repetitions=" + std::to_string(repetitions));
        }
        if (!haveInterleaving) {
            extra_.push_back("--benchmark_enable_random_interleaving=true");
        }
        for (std::string& e : extra_) {
            args_.push_back(e.data());
        }
        argc_ = int(args_.size());
    }
    int* argc() { return &argc_; }
    char** argv() { return args_.data(); }

private:
    std::vector<std::string> extra_;
    std::vector<char*> args_;
    int argc_ = 0;
};

// Console output of the aggregates (every run when there are no
// repetitions), with the time of every repetition kept for the ratios. The
// times are processor time of the benchmark's thread: on a machine that runs
// other work beside, the wall clock also counts the time others had.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                // Keyed by the benchmark's function, and its argument
                // where it takes one ("BM_PlantFrame/90").
                const std::string& args = run.run_name.args;
                times_[run.run_name.function_name + (args.empty() ? "" : "/" + args)].push_back(
                    run.GetAdjustedCPUTime());
                if (run.repetitions <= 1) {
                    shown.push_back(run);
                }
            } else {
                shown.push_back(run);
            }
        }
        if (!shown.empty()) {
            ConsoleReporter::ReportRuns(shown);
        }
    }

    // The median time of a benchmark over its repetitions (0 when it did not run).
    double Median(const std::string& name) const {
        auto it = times_.find(name);
        if (it == times_.end() || it->second.empty()) {
            return 0.0;
        }
        std::vector<double> t = it->second;
        std::sort(t.begin(), t.end());
        const size_t n = t.size();
        return n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2.0;
    }

    // Prints ours / theirs for two benchmarks of the same work: the ratio of
    // the medians, and the range of the ratios of single repetitions.
    // Returns the median ratio (0 when either did not run).
    double PrintRatio(const char* what, const std::string& ours, const std::string& theirs) const {
        const double a = Median(ours);
        const double b = Median(theirs);
        if (a <= 0 || b <= 0) {
            return 0.0;
        }
        const std::vector<double>& x = times_.at(ours);
        const std::vector<double>& y = times_.at(theirs);
        double lo = 1e300, hi = 0;
        for (size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
            lo = std::min(lo, x[i] / y[i]);
            hi = std::max(hi, x[i] / y[i]);
        }
        std::printf(
            "%s: median ratio %.3f (%s / %s; single repetitions %.3f to %.3f, %zu of each)\n", what,
            a / b, ours.c_str(), theirs.c_str(), lo, hi, std::min(x.size(), y.size()));
        return a / b;
    }

private:
    std::map<std::string, std::vector<double>> times_;
};

// Runs the benchmarks the command line selects, with repetitions in random
// interleaved order unless it says otherwise, reporting to `reporter`. False
// when the command line holds something unknown.
inline bool RunBenchmarks(int argc, char** argv, RatioReporter& reporter) {
    BenchArguments args(argc, argv, 15);
    benchmark::Initialize(args.argc(), args.argv());
    if (benchmark::ReportUnrecognizedArguments(*args.argc(), args.argv())) {
        return false;
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return true;
}
