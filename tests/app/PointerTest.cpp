// The player always has a pointer: the game's own picture, or, where that
// picture cannot be had, the system's.
#include <filesystem>
#include <fstream>
#include <string>

#include "ShellFixture.h"
#include "TestFiles.h"
#include "platform/graphics/ImageFile.h"
#include "screens/customCursorObject.h"

namespace {

struct PointerCase {
    const char* what;
    // The bytes of "cursorPointer.png"; none: there is no such file.
    std::optional<std::string> file;
    bool drawn;
};

void PrintTo(const PointerCase& c, std::ostream* out) {
    *out << c.what;
}

std::string PointerPng() {
    platform::Picture pic(24, 24);
    pic.EnsureMask();
    return platform::ImageFile::PngBytes(pic);
}

// A PNG header declaring far more pixels than anyone can show.
std::string HugePng() {
    std::string png = platform::ImageFile::PngBytes(platform::Picture(1, 1));
    png.replace(16, 8, std::string("\x00\x00\xB3\xB0\x00\x00\xB3\xB0", 8));  // 46000 x 46000
    return png;
}

class PointerTest : public OwnResourcesTest, public ::testing::WithParamInterface<PointerCase> {
protected:
    void PutResources() override {
        if (GetParam().file) {
            std::ofstream(Shared() / "cursorPointer.png", std::ios::binary) << *GetParam().file;
        }
    }
};

}  // namespace

TEST_P(PointerTest, TheSystemPointerShowsWhereThereIsNoPictureToDraw) {
    const PointerCase& c = GetParam();
    EXPECT_EQ(Window().cursorPointer->cursor != nullptr, c.drawn);
    Frame(16);
    EXPECT_EQ(Screen().SystemCursorVisible(), !c.drawn);

    // A screen's own pointer without a picture shows the system's too, and
    // going back to the window's pointer goes back to what it gives.
    const GameHandlerPtr screen = Window().Currenthandler;
    ASSERT_TRUE(screen);
    screen->Cursor = std::make_shared<customCursorObject>();
    Frame(16);
    EXPECT_TRUE(Screen().SystemCursorVisible());
    screen->Cursor.reset();
    Frame(16);
    EXPECT_EQ(Screen().SystemCursorVisible(), !c.drawn);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PointerTest,
                         ::testing::Values(PointerCase{"a picture", PointerPng(), true},
                                           PointerCase{"no file", std::nullopt, false},
                                           PointerCase{"an empty file", std::string(), false},
                                           PointerCase{"no picture in it",
                                                       std::string("not a picture\n"), false},
                                           PointerCase{"a picture too large", HugePng(), false}),
                         [](const ::testing::TestParamInfo<PointerCase>& info) {
                             return test_files::CaseName(info.param.what);
                         });
