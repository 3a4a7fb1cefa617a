// Draws the lines a screen should show over a picture of that screen without
// them, for names_as_written_test.sh to compare with the real window: the
// characters a bitmap font carries with the font, and each stretch of
// characters it lacks as ONE run of the system font alone (Pango shaping
// the whole run in the direction given), in the colour given, sized so that
// its capitals stand as tall as the font's "H", its pen half the font's
// Padding into its place and on the glyphs' baseline. The pieces of a line
// are given left to right, in the order the bidirectional algorithm puts
// them; each starts where the one before it ends (a run ends its advance,
// made whole, after its start).
//
//   name_runs_program <blank picture> <picture to write> <lines file>
//
// The lines file, one instruction a line, fields separated by tabs:
//   font <.pwff file> <ink colour RRGGBB>
//   line <left> <baseline>          a line starting at left, first baseline
//   centred <width> <top>           a line centred in [0, width), its top given
//   checkbox <left> <top>           a line where a check box's caption stands
//   glyphs <text>                   characters the font carries
//   run <ltr|rtl> <text>            characters it lacks, as one run
//   end                             draws the line
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/Numbers.h"
#include "platform/graphics/ImageFile.h"
#include "platform/graphics/SystemFont.h"
#include "platform/system/FolderItem.h"
#include "text/bitMapTextEnginev2.h"

namespace {

// A check box's caption: this far right of the box, centred in a row this high.
constexpr int kCaptionInset = 52;
constexpr int kRowHeight = 45;

struct Piece {
    bool run = false;
    bool rightToLeft = false;
    std::string text;
};

std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t')) {
        fields.push_back(field);
    }
    return fields;
}

// How tall the font's "H" stands: the rows of its ink more than half opaque.
double capitalHeightOf(const bitMapTextEnginev2& font) {
    const platform::PicturePtr capital = font.Glymph("H");
    if (!capital || !capital->MaskPixels()) {
        return 0;
    }
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < capital->Height(); ++y) {
        for (int x = 0; x < capital->Width(); ++x) {
            if (capital->MaskValue(x, y) < 128) {
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
        }
    }
    return top < 0 ? 0 : bottom - top + 1;
}

class Drawer {
public:
    explicit Drawer(platform::Picture& picture) : picture_(picture) {}

    bool Font(const std::string& path, const std::string& ink) {
        font_ = std::make_unique<bitMapTextEnginev2>(platform::FolderItem(path));
        ink_ = uint32_t(std::stoul(ink, nullptr, 16));
        style_.family = font_->FontName();
        style_.size = font_->FontSize();
        style_.capitalHeight = capitalHeightOf(*font_);
        return font_->TextHeight() > 0 && style_.capitalHeight > 0;
    }

    // Draws the pieces from left on the baseline (or centred, when
    // centreWidth is above 0, with the line's top at `top`).
    void Draw(const std::vector<Piece>& pieces, double left, double baselineOrTop,
              int centreWidth) {
        platform::Graphics g = picture_.GetGraphics();
        double baseline = baselineOrTop;
        if (centreWidth > 0) {
            left = platform::toInt((centreWidth - widthOf(g, pieces)) / 2.0);
            baseline = baselineOrTop + font_->TextAscent();
        }
        // The glyphs' own baseline, as their line's top puts it.
        const double lineTop =
            platform::toInt(baseline - (font_->TextAscent() + font_->Padding / 2.0));
        const double glyphBaseline = lineTop + font_->TextAscent() + font_->Padding / 2.0;
        double x = left;
        for (const Piece& piece : pieces) {
            if (piece.run) {
                platform::SystemFont::Style style = style_;
                style.rightToLeft = piece.rightToLeft;
                platform::SystemFont::Draw(picture_, false, piece.text, x + font_->Padding / 2.0,
                                           glyphBaseline, ink_, style);
            } else {
                font_->DrawString(g, piece.text, platform::toInt(x), platform::toInt(baseline),
                                  NoWrap);
            }
            x += advanceOf(g, piece);
        }
    }

    // The baseline of a check box's caption whose box stands at top.
    double CheckBoxBaseline(int top) const {
        return top +
               platform::toInt((kRowHeight - font_->TextHeight()) / 2.0 + font_->TextAscent());
    }

private:
    double advanceOf(platform::Graphics& g, const Piece& piece) const {
        if (!piece.run) {
            return font_->StringWidth(g, piece.text);
        }
        platform::SystemFont::Style style = style_;
        style.rightToLeft = piece.rightToLeft;
        return platform::toInt(platform::SystemFont::StringWidth(piece.text, style));
    }
    double widthOf(platform::Graphics& g, const std::vector<Piece>& pieces) const {
        double width = 0;
        for (const Piece& piece : pieces) {
            width += advanceOf(g, piece);
        }
        return width;
    }

    platform::Picture& picture_;
    std::unique_ptr<bitMapTextEnginev2> font_;
    uint32_t ink_ = 0;
    platform::SystemFont::Style style_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr,
                     "usage: name_runs_program <blank picture> <picture to write> <lines>\n");
        return 2;
    }
    const platform::PicturePtr picture = platform::ImageFile::Read(argv[1], true);
    if (!picture) {
        std::fprintf(stderr, "name_runs_program: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ifstream lines(argv[3]);
    if (!lines) {
        std::fprintf(stderr, "name_runs_program: cannot read %s\n", argv[3]);
        return 1;
    }
    Drawer drawer(*picture);
    std::vector<Piece> pieces;
    double left = 0;
    double baseline = 0;
    int centreWidth = 0;
    std::string line;
    while (std::getline(lines, line)) {
        const std::vector<std::string> f = fieldsOf(line);
        if (f.empty() || f[0].empty()) {
            continue;
        }
        if (f[0] == "font" && f.size() == 3) {
            if (!drawer.Font(f[1], f[2])) {
                std::fprintf(stderr, "name_runs_program: no usable font in %s\n", f[1].c_str());
                return 1;
            }
        } else if (f[0] == "line" && f.size() == 3) {
            pieces.clear();
            left = std::stod(f[1]);
            baseline = std::stod(f[2]);
            centreWidth = 0;
        } else if (f[0] == "centred" && f.size() == 3) {
            pieces.clear();
            centreWidth = std::stoi(f[1]);
            baseline = std::stod(f[2]);
        } else if (f[0] == "checkbox" && f.size() == 3) {
            pieces.clear();
            left = std::stod(f[1]) + kCaptionInset;
            baseline = drawer.CheckBoxBaseline(std::stoi(f[2]));
            centreWidth = 0;
        } else if (f[0] == "glyphs" && f.size() == 2) {
            pieces.push_back(Piece{false, false, f[1]});
        } else if (f[0] == "run" && f.size() == 3) {
            pieces.push_back(Piece{true, f[1] == "rtl", f[2]});
        } else if (f[0] == "end") {
            drawer.Draw(pieces, left, baseline, centreWidth);
        } else {
            std::fprintf(stderr, "name_runs_program: cannot read the line \"%s\"\n", line.c_str());
            return 1;
        }
    }
    return platform::ImageFile::WritePng(*picture, argv[2]) ? 0 : 1;
}
