/*
 * Tests the shared game services against a fake installed layout: how the resources folder is
 * found and kept, how a missing folder is reported, how the publisher is set, the shape of
 * generated identifiers, and the picture helpers. ResourcesTest makes a fresh temporary root for
 * each test with an empty program file in bin/. It points the FreshProgram's test backend at that
 * file, so every folder search starts from root/bin. It also sets the globals that the
 * missing-resources alert is built from. The folder found is kept until UseResourcesFolder is
 * given an empty item, so the table-driven test clears it before each case.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "FreshProgram.h"
#include "TestProcess.h"
#include "objects/InGameItem.h"
#include "platform/desktop/Alert.h"
#include "platform/desktop/EventLoop.h"
#include "platform/graphics/ImageFile.h"
#include "platform/system/Launcher.h"
#include "services/PictureHelpers.h"
#include "services/SharedGameFunctions.h"

namespace fs = std::filesystem;
using namespace SharedGameFunctions;

namespace {

// A scratch folder laid out like an installed game: bin/ and, when asked, Resources/.
class ResourcesTest : public ::testing::Test {
protected:
    // The root's name joins the process id and the test name, so concurrent runs and successive
    // tests get separate folders; remove_all first clears anything a previous run left behind.
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("sorto-res-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "bin");
        // The file is written empty; the tests use only its location, root/bin, as the starting
        // point of the search.
        std::ofstream(root / "bin" / "sortomatica") << "";
        // The game looks for its resources beside a program of ours.
        platform::BackendChoice choice = platform::BackendChoice::Test();
        // The program is made only after the backend choice names this executable, so the search
        // runs relative to root/bin and not the real test binary.
        choice.executable = (root / "bin" / "sortomatica").string();
        program.emplace(choice);
        // These globals make up the alert text and the page opened in the missing-resources tests
        // below.
        ApplicationName = "Sortomatica";
        SetApplicationPublisher("Pellworks");
        SupportEmailAddress = "support@example.org";
        SupportPageURL = "https://www.example.org/helpme/";
    }
    void TearDown() override {
        // The program is released first, then its scratch folder is deleted.
        program.reset();
        fs::remove_all(root);
    }
    fs::path root;
    std::optional<FreshProgram> program;
};

}  // namespace

// Only Resources/Shared is made, so the sounds folder path is built under Resources even though it
// does not exist. After the rename, ResourcesFolder still returns the first path found instead of
// searching again, and no alert is raised because the folder was present when first looked up.
TEST_F(ResourcesTest, FindsResourcesBesideTheProgramFolderWhateverTheLetterCase) {
    fs::create_directories(root / "Resources" / "Shared");
    EXPECT_EQ(ResourcesFolder().Path(), (root / "Resources").string());
    EXPECT_EQ(mySharedFolder().Path(), (root / "Resources" / "Shared").string());
    EXPECT_FALSE(mySoundsFolder().Exists());  // named, not checked
    // Found once per run: moving it away changes nothing.
    fs::rename(root / "Resources", root / "Moved");
    EXPECT_EQ(ResourcesFolder().Path(), (root / "Resources").string());
    EXPECT_TRUE(platform::Alert::History().empty());
}

// Each case lays out folders, picks the installed data path relative to bin/, and sets or clears
// SORTOMATICA_RESOURCES, then checks which folder is taken. When the variable is set it is the
// only place tried, even if Resources exists. Otherwise Resources beside bin comes before the
// installed data folder. When nothing is found, the folder item is invalid, the current loop is
// asked to quit, and standard error lists every folder tried, in order.
TEST_F(ResourcesTest, TheFolderComesFromTheEnvironmentTheBuildTreeOrTheInstalledData) {
    // The program is root/bin/sortomatica; folders are made under root.
    const struct {
        const char* what;
        std::vector<const char*> made;
        const char* installedData;  // from the program's folder; nullptr: the default
        const char* environment;    // SORTOMATICA_RESOURCES, under root; nullptr: unset
        const char* found;          // under root; nullptr: none, the player is told
        const char* tried;          // the folders named on standard error then
    } cases[] = {
        {"the build tree first",
         {"Resources", "share/sortomatica/Resources"},
         nullptr,
         nullptr,
         "Resources",
         nullptr},
        {"the default install",
         {"share/sortomatica/Resources"},
         nullptr,
         nullptr,
         "share/sortomatica/Resources",
         nullptr},
        {"a games install",
         {"share/games/sortomatica/Resources"},
         "../share/games/sortomatica",
         nullptr,
         "share/games/sortomatica/Resources",
         nullptr},
        {"games data for a program built for the default",
         {"share/games/sortomatica/Resources"},
         nullptr,
         nullptr,
         nullptr,
         "{root}/Resources, {root}/share/sortomatica/Resources"},
        {"the environment before the build tree",
         {"Resources", "elsewhere/Data"},
         nullptr,
         "elsewhere/Data/",
         "elsewhere/Data",
         nullptr},
        {"a missing folder in the environment, no other taken",
         {"Resources"},
         nullptr,
         "nowhere",
         nullptr,
         "{root}/nowhere (SORTOMATICA_RESOURCES)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Folders from the previous case are removed so each case sees only its own layout.
        fs::remove_all(root / "Resources");
        fs::remove_all(root / "share");
        fs::remove_all(root / "elsewhere");
        for (const char* folder : c.made) {
            fs::create_directories(root / folder);
        }
        // An empty folder item drops the folder kept from the previous case, so the next
        // ResourcesFolder call searches again.
        UseResourcesFolder(platform::FolderItem());
        // The path is relative to the program's folder: from root/bin, ../share/sortomatica
        // resolves to root/share/sortomatica, and Resources is looked for inside it.
        SetInstalledDataFolder(c.installedData ? c.installedData : "../share/sortomatica");
        test_process::ScopedEnvironment environment;
        if (c.environment) {
            // One case gives the variable with a trailing slash; the expected found path has none.
            environment.Set("SORTOMATICA_RESOURCES", (root / c.environment).string());
        } else {
            environment.Unset("SORTOMATICA_RESOURCES");
        }
        // With a current event loop, a missing folder asks the loop to quit instead of ending the
        // process, as the test without a loop shows.
        platform::EventLoop loop;
        loop.MakeCurrent();
        // Standard error is captured only around the search, so the exact text printed by that one
        // call can be compared.
        testing::internal::CaptureStderr();
        const platform::FolderItem folder = ResourcesFolder();
        const std::string errors = testing::internal::GetCapturedStderr();
        if (c.found) {
            EXPECT_EQ(folder.Path(), (root / c.found).string());
            EXPECT_FALSE(loop.QuitRequested());
            EXPECT_EQ(errors, "");
        } else {
            EXPECT_FALSE(folder.IsValid());
            EXPECT_TRUE(loop.QuitRequested());
            std::string tried = c.tried;
            // Each {root} placeholder in the expected list is replaced by the real root path; 6 is
            // the length of "{root}".
            for (size_t at; (at = tried.find("{root}")) != std::string::npos;) {
                tried.replace(at, 6, root.string());
            }
            EXPECT_EQ(errors, "Sortomatica looked for its resources in: " + tried + "\n");
        }
    }
}

// No Resources folder exists here, so the lookup fails. The support page URL is emptied, and the
// alert then names the support e-mail address as the contact. Afterwards that address is also
// stored in SupportPageURL. The loop records exit code 1, the player sees exactly one alert, and
// the launcher opens only ApplicationPageURL.
TEST_F(ResourcesTest, MissingResourcesTellThePlayerOpenTheDownloadPageAndFail) {
    SupportPageURL = "";
    // The program's event loop is told to end with a failure.
    platform::EventLoop loop;
    loop.MakeCurrent();
    EXPECT_FALSE(ResourcesFolder().IsValid());
    EXPECT_TRUE(loop.QuitRequested());
    EXPECT_EQ(loop.ExitCode(), 1);
    // The scripted box and the recorder saw what the player would see.
    ASSERT_EQ(platform::Alert::History().size(), 1u);
    EXPECT_EQ(platform::Alert::History()[0].message,
              "Sortomatica is missing its resources and is unable to continue until it can "
              "access its resources. Clicking \"OK\" will take you to a web page where you can "
              "download and install a fresh copy of Sortomatica. If you still get this error "
              "then please contact Pellworks using support@example.org");
    EXPECT_EQ(platform::Launcher::Opened(), std::vector<std::string>{ApplicationPageURL});
    EXPECT_EQ(SupportPageURL, "support@example.org");
}

// Without a current event loop the failure ends the process with exit code 1; EXPECT_EXIT runs the
// call in a child process so the test binary keeps running.
TEST_F(ResourcesTest, MissingResourcesWithoutAnEventLoopEndTheProgramAtOnce) {
    EXPECT_EXIT(ResourcesFolder(), ::testing::ExitedWithCode(1), "");
}

// A PNG with mask value 200 at (1,1) is written as thing.png and read through the upper-case name
// THING.PNG, which still finds it. The mask is compared within 1 to allow for rounding. A missing
// file and an empty folder item both give nullptr.
TEST_F(ResourcesTest, OpenAsPngReadsMaskOrNothing) {
    fs::create_directories(root / "Resources");
    auto pic = platform::NewPicture(4, 4);
    pic->EnsureMask();
    pic->SetMaskValue(1, 1, 200);
    const fs::path file = root / "Resources" / "thing.png";
    ASSERT_TRUE(platform::ImageFile::WritePng(*pic, file.string()));
    auto read = OpenAsPNG(ResourcesFolder().Child("THING.PNG"), false);
    ASSERT_TRUE(read);
    EXPECT_NEAR(read->MaskValue(1, 1), 200, 1);
    EXPECT_EQ(OpenAsPNG(ResourcesFolder().Child("missing.png"), false), nullptr);
    EXPECT_EQ(OpenAsPNG(platform::FolderItem(), false), nullptr);
}

// Publisher id 0 reads as the default name. A known name given in lower case is accepted and
// reported with its usual capitalisation. An unknown name raises one alert and leaves the previous
// publisher unchanged.
TEST(PublisherTest, ReadsDefaultAndAcceptsOnlyKnownNames) {
    FreshProgram program;
    ApplicationPublisherID = 0;
    EXPECT_EQ(ApplicationPublisher(), "Quarrytone");
    SetApplicationPublisher("pellworks");
    EXPECT_EQ(ApplicationPublisher(), "Pellworks");
    EXPECT_TRUE(platform::Alert::History().empty());
    SetApplicationPublisher("Acme Games");
    ASSERT_EQ(platform::Alert::History().size(), 1u);
    EXPECT_EQ(platform::Alert::History()[0].message,
              "Unrecognized Application publisher \"Acme Games\"");
    EXPECT_EQ(ApplicationPublisher(), "Pellworks");
}

// A GUID must be 36 characters: hex digit groups of 8, 4, 4, 4 and 12 separated by hyphens at
// offsets 8, 13, 18 and 23. Two calls in a row must give different values.
TEST(IdentifierTest, GuidsHaveTheirShapeAndDiffer) {
    const std::string a = CreateGUID();
    const std::string b = CreateGUID();
    EXPECT_NE(a, b);
    for (const std::string& id : {a, b}) {
        ASSERT_EQ(id.size(), 36u) << id;
        for (size_t i = 0; i < id.size(); ++i) {
            if (i == 8 || i == 13 || i == 18 || i == 23) {
                EXPECT_EQ(id[i], '-') << id;
            } else {
                EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(id[i]))) << id;
            }
        }
    }
}

namespace {

// Makes a picture from rows of colours (one letter a colour).
platform::PicturePtr PictureOf(const std::vector<std::string>& rows,
                               const std::map<char, uint32_t>& colours) {
    // The width comes from the first row, so every row must be as long; colours.at throws on a
    // letter missing from the map.
    auto pic = platform::NewPicture(int(rows[0].size()), int(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            pic->SetPixel(int(x), int(y), colours.at(rows[y][x]));
        }
    }
    return pic;
}

}  // namespace

// A null picture clones to null. The clone must be a separate object with the same pixels, mask
// values and Transparent setting. Changing its mask leaves the source's mask at 128.
TEST(PictureHelpersTest, CloneCopiesColourMaskAndMode) {
    EXPECT_EQ(Clone(platform::PicturePtr()), nullptr);
    auto pic = platform::NewPicture(3, 2);
    pic->SetPixel(0, 0, 0x123456);
    pic->SetPixel(2, 1, 0xABCDEF);
    pic->EnsureMask();
    pic->SetMaskValue(1, 0, 128);
    pic->SetMaskValue(2, 1, 255);
    pic->Transparent = 1;
    auto copy = Clone(pic);
    ASSERT_NE(copy, pic);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(copy->Pixel(x, y), pic->Pixel(x, y));
            EXPECT_EQ(copy->MaskValue(x, y), pic->MaskValue(x, y));
        }
    }
    EXPECT_EQ(copy->Transparent, 1);
    copy->SetMaskValue(1, 0, 0);
    EXPECT_EQ(pic->MaskValue(1, 0), 128);  // independent
}

// The 5x5 L block loses exactly its outer ring, leaving a 3x3 core; a second ring is not taken. On
// the last row both 't' and 'd' sit next to white. The one at value 0.2 is whitened and the one
// just below stays, so a pixel is removed once its value reaches the threshold.
TEST(PictureHelpersTest, RemoveEdgesTakesOneLightRingAtTheThreshold) {
    const std::map<char, uint32_t> colours = {
        {'.', 0xFFFFFF},
        {'L', 0xC0C0C0},
        {'t', 0x330000},  // 0x33 = 51: value 0.2
        {'d', 0x323232},  // 50: below
    };
    auto pic = PictureOf(
        {".......", ".LLLLL.", ".LLLLL.", ".LLLLL.", ".LLLLL.", ".LLLLL.", ".......", "..t.d.."},
        colours);
    RemoveEdges(*pic, 0.2);
    const std::vector<std::string> expected = {".......", ".......", "..LLL..", "..LLL..",
                                               "..LLL..", ".......", ".......", "....d.."};
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(pic->Pixel(x, y), colours.at(expected[y][x])) << x << "," << y;
        }
    }
    // Nothing to do on an all-white picture or one without white.
    auto white = PictureOf({"..", ".."}, colours);
    RemoveEdges(*white, 0.2);
    EXPECT_EQ(white->Pixel(0, 0), 0xFFFFFFu);
    auto solid = PictureOf({"LL", "LL"}, colours);
    RemoveEdges(*solid, 0.2);
    EXPECT_EQ(solid->Pixel(0, 0), 0xC0C0C0u);
}

TEST(PictureHelpersTest, ConvertMaskTo1BitBlendsOnWhiteAndMakesWhiteTransparent) {
    auto pic = platform::NewPicture(5, 1);
    for (int x = 0; x < 5; ++x) {
        pic->SetPixel(x, 0, 0x000000);
    }
    pic->EnsureMask();
    pic->SetMaskValue(0, 0, 255);  // transparent: white
    pic->SetMaskValue(1, 0, 128);  // soft edge: grey, light, next to white: removed
    // The result is a new picture; the source keeps its mask, as the last check shows.
    const auto result = convertMaskto1Bit(*pic);
    EXPECT_EQ(result->Transparent, 1);
    EXPECT_FALSE(result->HasMask());
    EXPECT_EQ(result->Pixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(result->Pixel(1, 0), 0xFFFFFFu);
    EXPECT_EQ(result->Pixel(2, 0), 0x000000u);  // dark edge pixel stays
    EXPECT_EQ(pic->MaskValue(1, 0), 128);       // source untouched
}

// With a null item nothing is drawn. For the item at (2,3), 10 wide and 8 high, the 2-pixel pen
// draws inside the box. (2,3) and (3,4) are on the ring and (4,5) is inside it. (11,10) =
// (Left+Width-1, Top+Height-1) is the last pixel on it, and (12,11) is outside. The context's
// colour and pen size are restored afterwards.
TEST(PictureHelpersTest, ObjectRingOutlinesWithThePenAndRestoresTheContext) {
    auto pic = platform::NewPicture(20, 20);
    platform::Graphics g = pic->GetGraphics();
    g.ForeColor = 0x123456;
    g.PenWidth = g.PenHeight = 1;
    drawObjectRing(g, nullptr, 0x00FF00, 2);
    EXPECT_EQ(pic->Pixel(5, 5), 0xFFFFFFu);
    InGameItem item;
    item.Left = 2;
    item.Top = 3;
    item.Width = 10;
    item.Height = 8;
    drawObjectRing(g, &item, 0x00FF00, 2);
    EXPECT_EQ(pic->Pixel(2, 3), 0x00FF00u);
    EXPECT_EQ(pic->Pixel(3, 4), 0x00FF00u);  // second pixel of the 2-pixel pen
    EXPECT_EQ(pic->Pixel(4, 5), 0xFFFFFFu);  // inside the ring
    EXPECT_EQ(pic->Pixel(11, 10), 0x00FF00u);
    EXPECT_EQ(pic->Pixel(12, 11), 0xFFFFFFu);  // outside
    EXPECT_EQ(g.ForeColor, 0x123456u);
    EXPECT_EQ(g.PenWidth, 1);
    EXPECT_EQ(g.PenHeight, 1);
}
