// A full plant frame of the busiest day against SDL blitting one full frame,
// in the same run. The plant is Hawaii's day 10 on the generated Resources:
// every machine, three trucks, three shelves and the chute, 10, 30 or 90
// items on the belts (the benchmarks' argument; 90 stand close, overlapping)
// and one truck reversing into its bay. One frame is what the frame
// loop does on the plant screen: the game core's timers for 16 ms, then the
// background cache and every object composed into the 800 x 600 frame, then
// the frame presented with the list of what changed since the last one, as
// the main window presents it: into the window's surface of a real window
// on SDL's dummy video driver, whose surface is memory (the same present as
// under X but for the X server's own copy), vsync off. The scene is put back
// as it was every 200 frames, outside the timing, so that the truck keeps
// arriving and the belts keep their load. The plant's drawings are recorded
// and the frame composed again only where they differ from the last frame's
// or the cache changed ("interrupted" counts the frames that had to be
// composed at once instead); the same frames starting from the whole cache
// layer, and the same frames presented without the list (the window
// compares the whole frame), are timed beside them.
//
// A counting operator new tells how many allocations a frame makes; frames in
// which a belt takes a new item (garbage or a bonus) or an effect starts are
// counted apart, since they make an object. Before the timing, 100 steady
// frames (none of those) are counted on their own: they should allocate
// nothing.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "BenchSupport.h"
#include "app/ProgramState.h"
#include "core/TheGameCoreObject.h"
#include "dialogs/widgets/DialogButton.h"
#include "objects/ConveyerObject.h"
#include "objects/CurrentGameSettings.h"
#include "objects/LevelObject.h"
#include "objects/SubLevelObject.h"
#include "objects/TruckObject.h"
#include "platform/Backends.h"
#include "platform/base/Clock.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/video/Window.h"
#include "screens/GameHandlerClass.h"
#include "screens/ScreenHost.h"
#include "services/SharedGameFunctions.h"
#include "services/UserProfileObject.h"

// Every allocation of the program, counted.
namespace {
std::atomic<uint64_t> gAllocations{0};

void* countedAllocation(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void* countedAlignedAllocation(std::size_t size, std::align_val_t align) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t alignment = static_cast<std::size_t>(align);
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    if (void* p = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded)) {
        return p;
    }
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return countedAllocation(size);
}
void* operator new[](std::size_t size) {
    return countedAllocation(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return countedAlignedAllocation(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return countedAlignedAllocation(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 600;
constexpr double kFrameMs = 16.0;
constexpr int kFramesBetweenRestores = 200;
// The loads the plant frame is timed with.
constexpr size_t kLoads[] = {10, 30, 90};
// Pixels between items as the set-up loads the belts at the most (they load
// themselves every 48, which leaves fewer than 30 on three belts); closer
// where a belt must hold more.
constexpr int32_t kItemSpacing = 32;

// The real window the frames go to (see above).
std::unique_ptr<platform::Window> gWindow;
// Frames are presented with the list of their changes; false: without it.
bool gPresentChanges = true;

// The window the plant runs in for the benchmark: a seeded random generator,
// the pointer out of the way, and nothing to switch to.
class BenchHost : public ScreenHost {
public:
    BenchHost() { rng = std::make_unique<platform::Random>(20261214); }
    void SwitchHandler(std::shared_ptr<GameHandlerClass>, bool) override {}
    void returnToMainMenu() override {}
    int32_t PointerX() const override { return 900; }
    int32_t PointerY() const override { return 700; }
    void Quit(int code) override {
        std::fprintf(stderr, "the plant asked to quit with exit code %d\n", code);
        std::exit(1);
    }
};

// The game core that counts the garbage it makes: a frame that makes some
// makes objects.
class CountingCore : public TheGameCoreObject {
public:
    uint64_t garbageMade = 0;
    std::shared_ptr<TrashableItem> CreateGarbage() override {
        ++garbageMade;
        return TheGameCoreObject::CreateGarbage();
    }
};

// The fonts, the Pause button's faces and a player, as the window has them;
// once for every scene.
void loadShared() {
    static bool loaded = false;
    if (loaded) {
        return;
    }
    loaded = true;
    SharedGameFunctions::LoadFonts();
    DialogButton::Font = SharedGameFunctions::engraved20font;
    DialogButton::LoadFaces();
    auto player = std::make_shared<UserProfileObject>();
    player->Name = "Bench";
    player->seenTutorial = true;
    SharedGameFunctions::CurrentProfile = player;
}

// Hawaii's day 10 running with a given load on the belts, and a copy of its
// moving parts to put back.
class PlantScene {
public:
    BenchHost host;
    std::shared_ptr<CountingCore> core = std::make_shared<CountingCore>();
    platform::PicturePtr frame = platform::NewPicture(kFrameWidth, kFrameHeight);

    explicit PlantScene(size_t load) {
        loadShared();
        frame->TrackChangesSinceShown();
        core->Constructor(&host);
        core->StartGame(core->AvailableLevels.at(0)->SubLevels.at(9));
        if (core->Trucks.size() != 3 || core->Conveyers.size() != 3) {
            std::fprintf(stderr, "the plant was not built\n");
            std::exit(1);
        }
        // The belts fill up, a little closer than they load themselves (as
        // close as a third of the load needs on each), and the trucks park;
        // then the lowest items go until the load is left, and the middle
        // truck comes again.
        const ConveyerObject& first = *core->Conveyers[0];
        const int32_t spacing = std::min<int32_t>(
            kItemSpacing, (first.cutOffPoint - first.Top) / int32_t(load / 3 + 1));
        for (int i = 0; i < 2000; ++i) {
            step();
            for (const auto& belt : core->Conveyers) {
                if (belt->items.empty() || belt->items.back()->Top - belt->Top >= spacing) {
                    belt->AddItem();
                }
            }
        }
        while (beltItems() > load) {
            ConveyerObject* fullest = core->Conveyers[0].get();
            for (const auto& belt : core->Conveyers) {
                if (belt->items.size() > fullest->items.size()) {
                    fullest = belt.get();
                }
            }
            fullest->items.erase(fullest->items.begin());
        }
        if (beltItems() != load) {
            std::fprintf(stderr, "the belts hold %zu items, not %zu\n", beltItems(), load);
            std::exit(1);
        }
        core->Trucks[1]->Reconfigure();
        core->UpdateBackground();
        for (const auto& belt : core->Conveyers) {
            belts_.push_back(*belt);
            for (const TrashableItemPtr& item : belt->items) {
                places_.push_back({item, {item->Left, item->Top}});
            }
        }
        for (const auto& truck : core->Trucks) {
            trucks_.push_back(*truck);
        }
        day_ = *core->CurrentGame;
    }

    // One frame as the frame loop makes it on the plant screen.
    void step() {
        platform::Clock::AdvanceMilliseconds(kFrameMs);
        core->TimerUpdate(kFrameMs);
        platform::Graphics g = frame->GetGraphics();
        core->UpdateForeground(g);
        gWindow->Present(*frame, gPresentChanges ? frame->ChangesSinceShown() : nullptr);
    }

    // The belts, their items, the trucks and the day's state as they were
    // after set-up.
    void restore() {
        for (size_t i = 0; i < belts_.size(); ++i) {
            *core->Conveyers[i] = belts_[i];
        }
        for (const auto& [item, place] : places_) {
            item->Left = place.first;
            item->Top = place.second;
        }
        for (size_t i = 0; i < trucks_.size(); ++i) {
            *core->Trucks[i] = trucks_[i];
        }
        *core->CurrentGame = day_;
        core->UpdateBackground();
    }

    size_t beltItems() const {
        size_t n = 0;
        for (const auto& belt : core->Conveyers) {
            n += belt->items.size();
        }
        return n;
    }

    // What a frame made besides drawing: garbage or a bonus on a belt, or
    // an effect among the moving objects.
    struct Marks {
        uint64_t garbage;
        size_t moving;
        bool operator==(const Marks&) const = default;
    };
    Marks marks() const { return {core->garbageMade, core->UpdateAbleObjects.size()}; }

    bool truckArriving() const { return core->Trucks[1]->Status == TruckStatusArriving; }

    // The scene with that load, made the first time it is asked for.
    static PlantScene& Get(size_t load) {
        static std::map<size_t, std::unique_ptr<PlantScene>> scenes;
        std::unique_ptr<PlantScene>& scene = scenes[load];
        if (!scene) {
            scene = std::make_unique<PlantScene>(load);
        }
        return *scene;
    }

private:
    std::vector<ConveyerObject> belts_;
    std::vector<std::pair<TrashableItemPtr, std::pair<int32_t, int32_t>>> places_;
    std::vector<TruckObject> trucks_;
    // The day's state: its clock never reaches closing time.
    CurrentGameSettings day_;
};

// Steady frames (nothing made) and the others, with their allocations.
struct FrameTally {
    uint64_t steadyFrames = 0;
    uint64_t steadyAllocations = 0;
    uint64_t mostInASteadyFrame = 0;
    uint64_t makingFrames = 0;
    uint64_t makingAllocations = 0;

    // One frame of the scene, counted.
    void step(PlantScene& scene) {
        const PlantScene::Marks before = scene.marks();
        const uint64_t allocations = gAllocations.load(std::memory_order_relaxed);
        scene.step();
        const uint64_t used = gAllocations.load(std::memory_order_relaxed) - allocations;
        if (scene.marks() == before) {
            ++steadyFrames;
            steadyAllocations += used;
            mostInASteadyFrame = std::max(mostInASteadyFrame, used);
        } else {
            ++makingFrames;
            makingAllocations += used;
        }
    }
};

// Plant frames from the restored scene of the benchmark's load, with their
// allocations.
void playPlantFrames(benchmark::State& state) {
    PlantScene& scene = PlantScene::Get(size_t(state.range(0)));
    scene.restore();
    int sinceRestore = 0;
    FrameTally tally;
    const uint64_t interruptions = scene.core->Recorder().Interruptions();
    for (auto _ : state) {
        if (sinceRestore == kFramesBetweenRestores) {
            state.PauseTiming();
            scene.restore();
            sinceRestore = 0;
            state.ResumeTiming();
        }
        tally.step(scene);
        ++sinceRestore;
        benchmark::DoNotOptimize(scene.frame->Pixels());
        benchmark::ClobberMemory();
    }
    state.counters["allocs_quiet"] =
        tally.steadyFrames ? double(tally.steadyAllocations) / double(tally.steadyFrames) : 0.0;
    state.counters["allocs_quiet_max"] = double(tally.mostInASteadyFrame);
    state.counters["allocs_making"] =
        tally.makingFrames ? double(tally.makingAllocations) / double(tally.makingFrames) : 0.0;
    state.counters["making_frames"] = double(tally.makingFrames);
    state.counters["interrupted"] = double(scene.core->Recorder().Interruptions() - interruptions);
}

void BM_PlantFrame(benchmark::State& state) {
    playPlantFrames(state);
}
BENCHMARK(BM_PlantFrame)->Arg(10)->Arg(30)->Arg(90)->Unit(benchmark::kMicrosecond);

// The same frames, each starting from the whole cache layer.
void BM_PlantFrameWholeCache(benchmark::State& state) {
    GameHandlerClass::CopyWholeCache = true;
    playPlantFrames(state);
    GameHandlerClass::CopyWholeCache = false;
}
BENCHMARK(BM_PlantFrameWholeCache)->Arg(30)->Arg(90)->Unit(benchmark::kMicrosecond);

// The same frames, each presented without the list of its changes.
void BM_PlantFramePresentedWhole(benchmark::State& state) {
    gPresentChanges = false;
    playPlantFrames(state);
    gPresentChanges = true;
}
BENCHMARK(BM_PlantFramePresentedWhole)->Arg(30)->Arg(90)->Unit(benchmark::kMicrosecond);

// 100 steady frames from the restored scene, and what the other frames on the
// way allocated, printed once before the timing.
void countSteadyFrames(PlantScene& scene) {
    constexpr uint64_t kSteadyFrames = 100;
    scene.restore();
    int sinceRestore = 0;
    FrameTally tally;
    while (tally.steadyFrames < kSteadyFrames) {
        if (sinceRestore == kFramesBetweenRestores) {
            scene.restore();
            sinceRestore = 0;
        }
        tally.step(scene);
        ++sinceRestore;
    }
    std::printf(
        "%zu items: %llu steady frames: %llu allocations (at most %llu in one); %llu frames "
        "making an item or effect on the way: %llu allocations\n",
        scene.beltItems(), static_cast<unsigned long long>(tally.steadyFrames),
        static_cast<unsigned long long>(tally.steadyAllocations),
        static_cast<unsigned long long>(tally.mostInASteadyFrame),
        static_cast<unsigned long long>(tally.makingFrames),
        static_cast<unsigned long long>(tally.makingAllocations));
}

// One full 800 x 600 ARGB8888 surface, the composed plant frame, blitted
// onto a frame each way at SDL's best: blended, as SDL sets up a surface with
// an alpha channel, onto the window's XRGB8888 frame (SDL's vector blend);
// or copied onto a frame of its own format (SDL copies the rows as they
// stand).
void fullFrameBlit(benchmark::State& state, SDL_BlendMode mode) {
    SDL_Surface* source = ToSurface(*PlantScene::Get(30).frame, SurfaceKind::PixelAlpha);
    SDL_SetSurfaceRLE(source, 0);
    SDL_SetSurfaceBlendMode(source, mode);
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(
        0, kFrameWidth, kFrameHeight, 32,
        mode == SDL_BLENDMODE_NONE ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
    for (auto _ : state) {
        SDL_BlitSurface(source, nullptr, frame, nullptr);
        benchmark::DoNotOptimize(frame->pixels);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(frame);
    SDL_FreeSurface(source);
}

void BM_FullFrameBlitSdl(benchmark::State& state) {
    fullFrameBlit(state, SDL_BLENDMODE_BLEND);
}
BENCHMARK(BM_FullFrameBlitSdl)->Unit(benchmark::kMicrosecond);

// The same surface copied, for scale: the least any full frame costs.
void BM_FullFrameCopySdl(benchmark::State& state) {
    fullFrameBlit(state, SDL_BLENDMODE_NONE);
}
BENCHMARK(BM_FullFrameCopySdl)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_VSYNC", "0", 1);
    std::string error;
    gWindow = platform::Window::CreateSdl("plant", kFrameWidth, kFrameHeight, &error,
                                          platform::Window::PresentPath::WindowSurface);
    if (!gWindow) {
        std::fprintf(stderr, "no window: %s\n", error.c_str());
        return 1;
    }
    std::printf("video driver: %s\n", SDL_GetCurrentVideoDriver());
    platform::BackendChoice choice = platform::BackendChoice::Headless();
    choice.virtualClock = true;
    choice.clockStart = 10'000'000;
    choice.recordedDebugLog = true;
    platform::Backends::Install(choice);
    ResetProgramState();
    for (const size_t load : kLoads) {
        PlantScene& scene = PlantScene::Get(load);
        scene.step();
        std::printf("plant: Hawaii day %d, %zu items on the belts, middle truck %s\n",
                    scene.core->AvailableLevels[0]->SubLevels[9]->Number, scene.beltItems(),
                    scene.truckArriving() ? "arriving" : "not arriving");
        countSteadyFrames(scene);
    }
    RatioReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    reporter.PrintRatio("plant frame, 30 items / SDL full-frame blit", "BM_PlantFrame/30",
                        "BM_FullFrameBlitSdl");
    for (const size_t load : kLoads) {
        const std::string n = std::to_string(load);
        reporter.PrintRatio(("plant frame, " + n + " items / SDL full-frame copy").c_str(),
                            "BM_PlantFrame/" + n, "BM_FullFrameCopySdl");
    }
    for (const char* load : {"30", "90"}) {
        const std::string n = load;
        reporter.PrintRatio(
            ("plant frame from the whole cache, " + n + " items / SDL full-frame copy").c_str(),
            "BM_PlantFrameWholeCache/" + n, "BM_FullFrameCopySdl");
        reporter.PrintRatio(
            ("plant frame / plant frame from the whole cache, " + n + " items").c_str(),
            "BM_PlantFrame/" + n, "BM_PlantFrameWholeCache/" + n);
        reporter.PrintRatio(
            ("plant frame / plant frame presented without its changes, " + n + " items").c_str(),
            "BM_PlantFrame/" + n, "BM_PlantFramePresentedWhole/" + n);
    }
    benchmark::Shutdown();
    gWindow.reset();
    return 0;
}
