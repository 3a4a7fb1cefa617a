// Text drawing with a bitmap font against SDL's blitter drawing the same
// lines with the same glyph pictures (run-length encoded with their alpha, as
// an SDL game keeps its sprites), and the preferences document written and
// read back. Both text sides do the whole work of a line in every iteration:
// decode the UTF-8 text, look each glyph up, advance by its width less the
// padding and put it on the frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

#include "BenchSupport.h"
#include "platform/base/Text.h"
#include "platform/data/Dictionary.h"
#include "platform/graphics/Graphics.h"
#include "services/UserProfileObject.h"
#include "services/XMLDictionary.h"
#include "text/bitMapTextEnginev2.h"

namespace {

// The lines drawn, taken in turn: plain ASCII, and Latin-1 letters that take
// two bytes of UTF-8 each.
const char* const kLines[] = {
    "Sortomatica: 1,234 items recycled today, goal 2,000 - well done!",
    "M\xC3\xBCll sortiert: 87 Dosen, 12 Flaschen; Pr\xC3\xA4mie \xC2\xA3"
    "25, \xC2\xBD Tag frei.",
};
constexpr int kLineCount = 20;
constexpr int kLeft = 10;

// The baseline of line k.
int baselineOf(int k) {
    return 30 + k * 20;
}

// A small-text font made the way the game makes its fonts, and the same glyph
// pictures as SDL surfaces in a table indexed by code point, as an SDL game
// would keep the glyphs of a font.
struct TextScene {
    bitMapTextEnginev2 font;
    std::array<SDL_Surface*, 256> glyphs{};
    std::array<int, 256> advances{};

    TextScene() {
        font.CreateFont("DejaVu Sans", 13, 0, false, 2);
        for (const auto& [code, index] : *font.Characters) {
            if (code < 0 || code >= 256) {
                continue;
            }
            const platform::Picture& glyph = *font.Glymphs[size_t(index)];
            glyphs[size_t(code)] = ToSurface(glyph, SurfaceKind::PixelAlpha);
            advances[size_t(code)] = glyph.Width() - font.Padding;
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

    // One line of text with SDL: glyph tops ascent and half the padding above
    // the baseline, as ours; CR and LF start a new line, as ours.
    void DrawSdl(std::string_view text, int x, int baseline, SDL_Surface* frame) const {
        int top = baseline - font.TextAscent() - font.Padding / 2;
        int cursor = x;
        for (size_t pos = 0; pos < text.size();) {
            const char32_t c = platform::DecodeUtf8(text, pos);
            if (c == 13 || c == 10) {
                top += font.LineSpacing();
                cursor = x;
                continue;
            }
            if (c >= glyphs.size() || !glyphs[c]) {
                continue;
            }
            SDL_Rect at{cursor, top, 0, 0};
            SDL_BlitSurface(glyphs[c], nullptr, frame, &at);
            cursor += advances[c];
        }
    }
};

void drawOurs(TextScene& scene, platform::Graphics& g) {
    for (int k = 0; k < kLineCount; ++k) {
        scene.font.DrawString(g, kLines[k % 2], kLeft, baselineOf(k), NoWrap);
    }
}

void drawSdl(const TextScene& scene, SDL_Surface* frame) {
    for (int k = 0; k < kLineCount; ++k) {
        scene.DrawSdl(kLines[k % 2], kLeft, baselineOf(k), frame);
    }
}

SDL_Surface* newFrame() {
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(frame, nullptr, 0xFFFFFFFFu);
    return frame;
}

// The two ways must draw the same text, or comparing their speed means
// nothing: both on white, every channel within SDL's rounding of ours.
bool sameText() {
    TextScene& scene = TextScene::Get();
    platform::Picture ours(800, 600);
    platform::Graphics g = ours.GetGraphics();
    drawOurs(scene, g);
    SDL_Surface* theirs = newFrame();
    drawSdl(scene, theirs);
    const int worst = LargestChannelDifference(ours, theirs);
    SDL_FreeSurface(theirs);
    std::printf("text drawing: largest channel difference from SDL's %d\n", worst);
    return worst <= 3;
}

void BM_DrawTextOurs(benchmark::State& state) {
    TextScene& scene = TextScene::Get();
    platform::Picture frame(800, 600);
    platform::Graphics g = frame.GetGraphics();
    for (auto _ : state) {
        drawOurs(scene, g);
        benchmark::DoNotOptimize(frame.Pixels());
    }
}
BENCHMARK(BM_DrawTextOurs)->Unit(benchmark::kMicrosecond);

void BM_DrawTextSdl(benchmark::State& state) {
    const TextScene& scene = TextScene::Get();
    SDL_Surface* frame = newFrame();
    for (auto _ : state) {
        drawSdl(scene, frame);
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
    if (!sameText()) {
        std::fprintf(stderr, "our text and SDL's differ: the comparison would mean nothing\n");
        return 1;
    }
    RatioReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    reporter.PrintRatio("text drawing", "BM_DrawTextOurs", "BM_DrawTextSdl");
    benchmark::Shutdown();
    return 0;
}
