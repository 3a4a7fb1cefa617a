#pragma once

// What the dialog tests share: a window that records what the host asks of
// it, a controller that records the answers it gets, a mixer that records
// the interface sounds, pictures of one colour and fonts whose "…" and
// missing letters can be found on the screen.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FreshProgram.h"
#include "audio/sharedSoundEffects.h"
#include "dialogs/host/DialogHandler.h"
#include "platform/AudioTestFiles.h"
#include "platform/audio/MoviePlayer.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "screens/ScreenHost.h"
#include "text/bitMapTextEnginev2.h"

namespace dialog_test {

// A window that only records: switches, returns to the menu.
class FakeWindow : public ScreenHost {
public:
    std::vector<std::pair<GameHandlerPtr, bool>> switches;
    int menus = 0;
    platform::MoviePlayer player;

    void SwitchHandler(GameHandlerPtr handler, bool immediate) override {
        switches.emplace_back(std::move(handler), immediate);
    }
    void returnToMainMenu() override { ++menus; }
    int32_t PointerX() const override { return 0; }
    int32_t PointerY() const override { return 0; }
    void Quit(int) override {}
    platform::MoviePlayer* MoviePlayer1Control() override { return &player; }
};

// A screen of one colour that keeps every answer it is given.
class Receiver : public GameHandlerClass {
public:
    explicit Receiver(uint32_t colour = 0xFFFFFF) : colour(colour) {}
    uint32_t colour;
    std::vector<DialogResponsePtr> answers;

protected:
    void handleDialogResponse(std::shared_ptr<DialogResponse> r) override {
        answers.push_back(std::move(r));
    }
    void handleUpdateForeground(platform::Graphics& g) override {
        g.ForeColor = colour;
        g.FillRect(0, 0, 800, 600);
    }
};

// A picture of one colour, opaque, with a mask.
inline platform::PicturePtr Solid(int width, int height, uint32_t colour) {
    platform::PicturePtr pic = platform::NewPicture(width, height);
    platform::Graphics g = pic->GetGraphics();
    g.ForeColor = colour;
    g.FillRect(0, 0, width, height);
    pic->EnsureMask();
    return pic;
}

// A font of one character, "A", whose glyph is a black block of the given
// width and height, with the baseline `ascent` below its top.
inline std::shared_ptr<bitMapTextEnginev2> BlockFont(int width, int height = 20, int ascent = 15) {
    auto font = std::make_shared<bitMapTextEnginev2>();
    font->Characters = std::map<int32_t, int32_t>{{'A', 0}};
    font->Glymphs = {Solid(width, height, 0x000000)};
    font->IntCurrentTextAscent = ascent;
    return font;
}

// What MarkEllipsis draws: "…" as a magenta block, the letters a font lacks
// in pure green.
constexpr uint32_t kEllipsisMark = 0xFF00FF;
constexpr uint32_t kLettersInk = 0x00FF00;

// The font draws the character as a block of the colour as wide as its own
// glyph (inside the glyph's margins) over the middle third of its height.
inline void PaintGlyph(bitMapTextEnginev2& font, const std::string& character, uint32_t colour) {
    const platform::PicturePtr glyph = font.Glymph(character);
    ASSERT_TRUE(glyph) << "the font has no \"" << character << "\"";
    const int margin = font.Padding / 2;
    const int w = glyph->Width(), h = glyph->Height();
    platform::PicturePtr block = Solid(w, h, colour);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool inside = x >= margin && x < w - margin && y >= h / 3 && y < h - h / 3;
            block->SetMaskValue(x, y, inside ? 0 : 255);
        }
    }
    font.Glymph(character, block);
}

// The font draws "…" as a block of kEllipsisMark (PaintGlyph), and the
// letters it lacks in kLettersInk, so that a test can find each on the
// screen.
inline void MarkEllipsis(bitMapTextEnginev2& font) {
    PaintGlyph(font, "…", kEllipsisMark);
    font.InkColor = kLettersInk;
}

// A host with its layers built over a plain screen of the given colour.
inline std::shared_ptr<DialogHandler> BuiltHost(uint32_t colour) {
    auto host = std::make_shared<DialogHandler>();
    host->Constructor(nullptr);
    host->ShowDialog(99999, nullptr, std::make_shared<Receiver>(colour));
    return host;
}

// A fresh program whose interface sounds are short tones on a recording
// mixer; TakeSounds says which of them started since the last look.
class SoundsFixture {
public:
    SoundsFixture() {
        sharedSoundEffects::click = OpenAsSoundEffect(files.Wav("click.wav", 20));
        sharedSoundEffects::cantClick = OpenAsSoundEffect(files.Wav("cantClick.wav", 20));
        mixer->Calls.clear();
    }
    // "click.wav" and "cantClick.wav", in the order they started.
    std::vector<std::string> TakeSounds() {
        std::vector<std::string> played;
        for (const std::string& line : mixer->Calls) {
            const size_t at = line.find(" play ");
            if (at != std::string::npos) {
                played.push_back(line.substr(at + 6, line.find(' ', at + 6) - at - 6));
            }
        }
        mixer->Calls.clear();
        return played;
    }

    AudioScratchFolder files;
    std::shared_ptr<platform::RecordingAudioBackend> mixer =
        std::make_shared<platform::RecordingAudioBackend>();
    FreshProgram program{TestBackendsWith(mixer)};
};

// Adds widgets to a built host as its kind's builder would have: the
// count then reaches them.
inline void AddBuilt(DialogHandler& host, const std::vector<DialogObjectPtr>& widgets) {
    for (const DialogObjectPtr& w : widgets) {
        host.Add(w);
    }
    host.MyObjectCount = int32_t(host.MyObjects.size()) - 1;
}

}  // namespace dialog_test
