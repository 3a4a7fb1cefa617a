// Text drawing with a bitmap font against SDL's blitter placing the same
// glyph pictures (run-length encoded, as an SDL game keeps them), and the
// preferences document written and read back.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchSupport.h"
#include "platform/Dictionary.h"
#include "platform/Graphics.h"
#include "platform/Text.h"
#include "services/UserProfileObject.h"
#include "services/XMLDictionary.h"
#include "text/bitMapTextEnginev2.h"

namespace {

const char* const kLine = "Sortomatica: 1,234 items recycled today, goal 2,000 - well done!";
constexpr int kLines = 20;

// A small-text font made the way the game makes its fonts, and the glyph
// pictures of the line with their places, as SDL surfaces.
struct TextScene {
    bitMapTextEnginev2 font;
    std::vector<SDL_Surface*> glyphs;
    std::vector<int> xs;

    TextScene() {
        font.CreateFont("DejaVu Sans", 13, 0, false, 2);
        int x = 10;
        for (char32_t c : platform::CodePoints(kLine)) {
            const auto it = font.Characters->find(int32_t(c));
            if (it == font.Characters->end()) {
                continue;
            }
            const platform::PicturePtr& glyph = font.Glymphs[size_t(it->second)];
            glyphs.push_back(ToSurface(*glyph, SurfaceKind::PixelAlpha));
            xs.push_back(x);
            x += glyph->Width() - font.Padding;
        }
    }
    ~TextScene() {
        for (SDL_Surface* s : glyphs) {
            SDL_FreeSurface(s);
        }
    }
    static TextScene& Get() {
        static TextScene scene;
        return scene;
    }
};

void BM_DrawTextOurs(benchmark::State& state) {
    TextScene& scene = TextScene::Get();
    platform::Picture frame(800, 600);
    platform::Graphics g = frame.GetGraphics();
    for (auto _ : state) {
        for (int line = 0; line < kLines; ++line) {
            scene.font.DrawString(g, kLine, 10, 30 + line * 20, NoWrap);
        }
        benchmark::DoNotOptimize(frame.Pixels());
    }
}
BENCHMARK(BM_DrawTextOurs)->Unit(benchmark::kMicrosecond);

void BM_DrawTextSdl(benchmark::State& state) {
    TextScene& scene = TextScene::Get();
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
    for (auto _ : state) {
        for (int line = 0; line < kLines; ++line) {
            // The glyph tops lie ascent + padding above the baseline, as ours.
            const int top = 30 + line * 20 - scene.font.TextAscent() - scene.font.Padding / 2;
            for (size_t i = 0; i < scene.glyphs.size(); ++i) {
                SDL_Rect at{scene.xs[i], top, 0, 0};
                SDL_BlitSurface(scene.glyphs[i], nullptr, frame, &at);
            }
        }
        benchmark::DoNotOptimize(frame->pixels);
    }
    SDL_FreeSurface(frame);
}
BENCHMARK(BM_DrawTextSdl)->Unit(benchmark::kMicrosecond);

// Four full profiles and two high-score tables, written as the preferences
// document and read back.
void BM_PreferencesRoundTrip(benchmark::State& state) {
    auto prefs = platform::Dictionary::Create();
    auto profiles = platform::Dictionary::Create();
    for (int i = 0; i < 4; ++i) {
        UserProfileObject profile;
        profile.Name = "Player " + std::to_string(i);
        profiles->SetValue(int32_t(i), profile.AsDictionary());
    }
    prefs->SetValue("UserProfiles", profiles);
    for (const char* table : {"highScoreCareer", "highScoreEndless"}) {
        auto rows = platform::Dictionary::Create();
        for (int r = 0; r < 10; ++r) {
            auto row = platform::Dictionary::Create();
            row->SetValue("Name", std::string("Somebody"));
            row->SetValue("Score", int32_t(10000 - 1000 * r));
            rows->SetValue(int32_t(r), row);
        }
        prefs->SetValue(table, rows);
    }
    for (auto _ : state) {
        const std::string text = XMLDictionary::ExportXMLString(prefs, false);
        auto back = platform::Dictionary::Create();
        benchmark::DoNotOptimize(XMLDictionary::LoadXML(back, text));
    }
}
BENCHMARK(BM_PreferencesRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    reporter.PrintRatio("text drawing", "BM_DrawTextOurs", "BM_DrawTextSdl");
    benchmark::Shutdown();
    return 0;
}
