// The font module's own ways with a line of text: where a long stretch is
// cut into pieces for shaping, and the order of its stretches held against
// Pango's own.
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "NameSpelling.h"
#include "platform/base/Text.h"
#include "platform/graphics/PangoText.h"
#include "platform/graphics/SystemFont.h"

using namespace platform;

namespace {

// The text repeated n times.
std::string times(const std::string& text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += text;
    return out;
}

// The characters between the cuts of a stretch, as UTF-8 pieces.
std::vector<std::string> piecesOf(const std::string& text) {
    const std::vector<int> cuts = pango_text::PieceCuts(text, 0, int(text.size()));
    std::vector<std::string> pieces;
    for (size_t k = 0; k + 1 < cuts.size(); ++k)
        pieces.push_back(text.substr(size_t(cuts[k]), size_t(cuts[k + 1] - cuts[k])));
    return pieces;
}

}  // namespace

// A stretch longer than a piece is cut after kPieceCharacters characters at
// the next place a character as it is read begins: never between a flag's
// two letters, a letter and its marks, the parts of an emoji joined by a
// zero-width joiner, or a virama and the consonant it joins (a joiner
// between them or not); a stretch with no such place is cut at twice the
// piece all the same.
TEST(PangoTextTest, PiecesAreCutOnlyBetweenCharactersAsRead) {
    const int piece = pango_text::kPieceCharacters;
    const std::string a = "a";
    const std::string ka = "\u0915";
    const std::string flag = "\U0001F1EF\U0001F1F5";
    struct Case {
        const char* what;
        std::string before;  // the first piece's characters but the last
        std::string held;    // what stands across the place a plain cut would fall
        std::string after;   // the second piece
    };
    const Case cases[] = {
        {"a plain letter", times(a, piece - 1), "a", "b"},
        {"a flag after an odd count", times(a, piece - 1), flag, "b"},
        {"flags only", times(flag, 127) + "\U0001F1EF", "\U0001F1F5", flag + "b"},
        {"a letter with marks", times(a, piece - 1), "e\u0301\u0308", "b"},
        {"an emoji joined", times(a, piece - 1), "\U0001F469\u200D\U0001F4BB", "b"},
        {"an emoji with a skin tone", times(a, piece - 1), "\U0001F44D\U0001F3FD", "b"},
        {"a conjunct", times(ka, piece - 1), "\u0915\u094D\u0937\u093E", "\u0915"},
        {"a half form", times(ka, piece - 1), "\u0915\u094D\u200D\u0937", "\u0915"},
        {"a Bengali conjunct", times("\u0995", piece - 2), "\u0995\u0995\u09CD\u09B7", "\u0995"},
        {"Arabic", times("\u0633", piece - 1), "\u0633", "\u0627\u0631\u0629"},
        {"CR LF", times(a, piece - 1), "\r\n", "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = c.before + c.held + c.after;
        EXPECT_EQ(piecesOf(text), (std::vector<std::string>{c.before + c.held, c.after}));
    }

    // Within one piece, or only just longer, nothing is cut.
    EXPECT_EQ(piecesOf(times(a, piece)).size(), 1u);
    EXPECT_EQ(piecesOf(times(ka, piece - 1) + "\u0915\u094D\u0937").size(), 1u);
    // Long stretches: every piece as long as a piece, the last the rest.
    const std::vector<std::string> letters = piecesOf(times(a, piece * 3 + 5));
    EXPECT_EQ(letters, (std::vector<std::string>{times(a, piece), times(a, piece), times(a, piece),
                                                 times(a, 5)}));
    // One character as read of many hundred (Hangul's leading consonants
    // join each other): cut all the same at twice the piece.
    const std::string jamo = "\u1100";
    EXPECT_EQ(piecesOf(times(jamo, piece * 3)),
              (std::vector<std::string>{times(jamo, piece * 2), times(jamo, piece)}));

    // A stretch inside a text: its cuts are offsets into the text.
    const std::string text = "xyz" + times(flag, piece) + "!";
    const std::vector<int> cuts = pango_text::PieceCuts(text, 3, int(text.size()) - 4);
    EXPECT_EQ(cuts, (std::vector<int>{3, 3 + 8 * (piece / 2), int(text.size()) - 1}));
}

// Shaped whole, a flag or a conjunct just past the piece is as wide as on its
// own: cut apart, the flag would show two letters in boxes and the conjunct
// a virama and a full consonant.
TEST(PangoTextTest, WhatStandsAcrossAPlainCutIsShapedWhole) {
    SystemFont::Style style;
    style.size = 20;
    const int piece = pango_text::kPieceCharacters;
    struct Case {
        const char* what;
        std::string filler;
        std::string held;
    };
    const Case cases[] = {
        {"a flag after emoji", "\U0001F44D", "\U0001F1EF\U0001F1F5"},
        {"a conjunct", "\u0915", "\u0915\u094D\u0937"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double filler = SystemFont::StringWidth(c.filler, style);
        const double held = SystemFont::StringWidth(c.held, style);
        const double whole = SystemFont::StringWidth(times(c.filler, piece - 1) + c.held, style);
        EXPECT_NEAR(whole, filler * (piece - 1) + held, 0.01);
    }
}

// Our order of a line's stretches is Pango's own (pango_reorder_items) for
// every name the names fuzzer starts from and for lines of nested
// directions, in lines of either direction.
TEST(PangoTextTest, StretchesStandInPangosOrder) {
    std::vector<std::string> texts = {
        "Ann \u05D0\u05D1\u05D2 123 def",
        "\u0633\u0627\u0631\u0629 2024 Ann \u0645\u0631\u062D\u0628\u0627",
        "a\u202Bb\u05D0\u202Ac d\u202C\u05D1\u202Ce f",
        "\u202E\u05D0 abc 12\u202C tail",
        "\u2067abc \u05D0\u05D1\u2069 \u2066\u05D2 12\u2069 x",
        "(\u05D0[b]\u05D1) 1.5% \u0661\u0662\u0663 \U0001F44D \u0645 \U0001F1EF\U0001F1F5",
        "1 2 3",
    };
    const std::filesystem::path seeds = NAME_SEEDS;
    size_t seedCount = 0;
    for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        ASSERT_GE(bytes.size(), 2u) << entry.path();
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        const std::string name =
            fuzz_support::NameOf(data + 2, bytes.size() - 2, fuzz_support::RepeatsOf(data[1]));
        ASSERT_FALSE(name.empty()) << entry.path();
        // As the system font hands it on: a NUL as U+FFFD.
        std::string text;
        for (const char32_t c : CodePoints(name))
            AppendUtf8(text, c == 0 ? 0xFFFD : c);
        texts.push_back(text);
        ++seedCount;
    }
    ASSERT_GE(seedCount, 6u);

    PangoFontMap* fontMap = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(fontMap);
    PangoFontDescription* description = pango_font_description_from_string("DejaVu Sans 12");
    pango_context_set_font_description(context, description);
    size_t mostItems = 0;
    for (const std::string& text : texts) {
        for (const bool rightToLeft : {false, true}) {
            SCOPED_TRACE(testing::Message() << EscapeControls(text.substr(0, 80)) << " from the "
                                            << (rightToLeft ? "right" : "left"));
            PangoAttrList* attributes = pango_attr_list_new();
            GList* items = pango_itemize_with_base_dir(
                context, rightToLeft ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR, text.c_str(), 0,
                int(text.size()), attributes, nullptr);
            pango_attr_list_unref(attributes);
            std::vector<PangoItem*> logical;
            std::vector<uint8_t> levels;
            for (GList* at = items; at; at = at->next) {
                logical.push_back(static_cast<PangoItem*>(at->data));
                levels.push_back(logical.back()->analysis.level);
            }
            mostItems = std::max(mostItems, logical.size());
            std::vector<PangoItem*> ours;
            for (const size_t index : pango_text::VisualOrder(levels))
                ours.push_back(logical.at(index));
            std::vector<PangoItem*> pangos;
            GList* reordered = pango_reorder_items(items);
            for (GList* at = reordered; at; at = at->next)
                pangos.push_back(static_cast<PangoItem*>(at->data));
            g_list_free(reordered);
            EXPECT_EQ(ours, pangos);
            g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pango_item_free));
        }
    }
    // Some line turned several stretches round.
    EXPECT_GE(mostItems, 5u);
    pango_font_description_free(description);
    g_object_unref(context);
    g_object_unref(fontMap);
}
