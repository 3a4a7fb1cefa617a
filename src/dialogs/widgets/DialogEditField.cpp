#include "dialogs/widgets/DialogEditField.h"

#include <optional>
#include <vector>

#include "dialogs/widgets/SystemFontLook.h"
#include "dialogs/widgets/ThreeSlices.h"
#include "platform/base/Numbers.h"
#include "platform/base/Text.h"
#include "platform/graphics/SystemFont.h"
#include "text/bitMapTextEnginev2.h"

using platform::toInt;

namespace {
constexpr char kTab = 9;
constexpr char kEditFieldEnter = 3;
constexpr char kEditFieldReturn = 13;
constexpr char kEditFieldEscape = 27;
constexpr char kEditFieldBackspace = 8;
// The track's columns: caps and the stretched middle are each this wide.
constexpr int32_t kSlice = 20;
// The text starts this far right of the field's left edge; the caret stands
// this far right of where the text ends.
constexpr int32_t kTextInset = 3;
constexpr int32_t kCaretGap = 6;
constexpr int kCaretPen = 3;

// Characters a name may hold: no control characters (the name goes into the
// preferences file and onto the screen).
bool Typeable(char32_t c) {
    return c >= 32 && c != 127;
}

// How many characters the text holds as the player sees them (a letter
// with its marks, an emoji sequence, a flag: one each).
size_t CharactersSeen(const std::string& text) {
    return platform::SystemFont::ClusterOffsets(text).size() - 1;
}

// The byte length of the text without the last character the player sees.
size_t WithoutLastCharacter(const std::string& text) {
    const std::vector<size_t> offsets = platform::SystemFont::ClusterOffsets(text);
    return offsets.size() < 2 ? 0 : offsets[offsets.size() - 2];
}
}  // namespace

DialogEditField::DialogEditField(const std::string& name, const std::string& text, int32_t left,
                                 int32_t top, int32_t width, int32_t height,
                                 std::shared_ptr<bitMapTextEnginev2> font)
    : text(text), bitmapFont(std::move(font)) {
    setUp(name, left, top, width, height);
}

bool DialogEditField::handleKeyDown(const std::string& key) {
    if (key.size() == 1) {
        const char c = key[0];
        if (c == kTab && !AcceptTabs) {
            return false;
        }
        if (c == kEditFieldEnter || c == kEditFieldReturn || c == kEditFieldEscape) {
            return false;
        }
        if (c == kEditFieldBackspace) {
            text.resize(WithoutLastCharacter(text));
            refusedLast_ = false;
            return true;
        }
    }
    // Every other key is taken, whether it types or not. A character that
    // joins the last one (a mark, a joiner and what it joins, a skin tone,
    // a flag's second letter) adds none the player sees and is kept with
    // it, unless that is where a refused one would have stood.
    for (const char32_t c : platform::CodePoints(key)) {
        if (!Typeable(c) && !(c == char32_t(kTab) && AcceptTabs)) {
            continue;
        }
        std::string longer = text;
        platform::AppendUtf8(longer, c);
        if (platform::LastPastJoinLimit(longer) ||
            platform::CharacterCount(longer) > kMaxCodePoints) {
            continue;
        }
        const size_t seen = CharactersSeen(longer);
        const bool joins = seen == CharactersSeen(text);
        refusedLast_ = joins ? refusedLast_ : seen > kMaxCharacters;
        if (!refusedLast_) {
            text = std::move(longer);
        }
    }
    return true;
}

void DialogEditField::HandleTimerUpdate(double delta) {
    blinkinTimer += delta / 10.0;
    if (blinkinTimer > kBlinkCycle) {
        blinkinTimer = 0;
    }
}

double DialogEditField::StillForMs() const {
    if (!HasFocus()) {
        return DialogObject::StillForMs();
    }
    // The caret goes out at kCaretOnUntil and comes back once the counter
    // has passed kBlinkCycle; a millisecond more, so that the frame that
    // comes then finds it changed.
    const double next = CaretShows() ? kCaretOnUntil : kBlinkCycle;
    return (next - blinkinTimer) * 10.0 + 1.0;
}

void DialogEditField::handleDrawbackground(platform::Graphics* g) {
    if (g && editfieldtrack) {
        DrawThreeSlices(*g, *editfieldtrack, Left, Top, Width, kSlice);
    }
}

void DialogEditField::handleDrawforeground(platform::Graphics* g) {
    if (!g) {
        return;
    }
    std::optional<SystemFontLook> look;
    int32_t caretX = 0;
    int32_t lineHeight = 0;
    if (bitmapFont) {
        const Shown& shown = shownWith(*g);
        bitmapFont->DrawString(*g, shown.text, Left + kTextInset, Top + bitmapFont->TextAscent(),
                               NoWrap, 0);
        // After the last character typed: right of it, or left of it where
        // the text ends in right-to-left writing.
        caretX = shown.caret < shown.width ? Left + kTextInset + shown.caret - kCaretPen
                                           : Left + shown.caret + kCaretGap;
        lineHeight = bitmapFont->TextHeight();
    } else {
        look.emplace(*g, TextFont, TextSize, TextColor);
        g->DrawString(text, Left + kTextInset, Top + g->TextAscent());
        caretX = Left + toInt(g->StringWidth(text)) + kCaretGap;
        lineHeight = toInt(g->TextHeight());
    }
    if (HasFocus() && CaretShows()) {
        const int savedPen = g->PenWidth;
        g->PenWidth = kCaretPen;
        const int32_t x = caretX;
        g->DrawLine(x, Top, x, Top + lineHeight);
        g->PenWidth = savedPen;
    }
}

const DialogEditField::Shown& DialogEditField::shownWith(platform::Graphics& g) {
    // A text longer than the field (a name given to start with) shows its
    // end, after "…", with room for the caret.
    const int32_t room = Width - kTextInset - kCaretGap - kCaretPen;
    if (shownFont_ == bitmapFont.get() && shownRoom_ == room && shownOf_ == text) {
        return shown_;
    }
    shownFont_ = bitmapFont.get();
    shownRoom_ = room;
    shownOf_ = text;
    shown_.text = bitmapFont->CutToWidthFromStart(g, text, room);
    shown_.caret = bitmapFont->CaretOffset(g, shown_.text);
    shown_.width = bitmapFont->StringWidth(g, shown_.text);
    return shown_;
}
