// The picture pages and the tutorial's truck pages: turning the pages with
// clicks and keys, the answer from the last page only, and the truck pages'
// plant seen through their two layers with the first truck's shield
// enlarged and its words.
#include <gtest/gtest.h>

#include <optional>

#include "DayScreensFixture.h"
#include "objects/TruckObject.h"
#include "platform/graphics/PictureObject.h"

using namespace day_test;

namespace {

class PicturePagesTest : public DayScreensTest {
protected:
    // Pages of their own colours under "image0", "image1", ...; a null page
    // is stored as a nil picture.
    platform::DictionaryPtr Pages(const std::vector<platform::PicturePtr>& pages, int count) {
        auto data = platform::Dictionary::Create();
        for (size_t i = 0; i < pages.size(); ++i) {
            data->SetValue("image" + std::to_string(i),
                           std::make_shared<platform::PictureObject>(pages[i]));
        }
        // A negative count leaves "imageCount" unset, as the one-page test does with -1.
        if (count >= 0) {
            data->SetValue("imageCount", int32_t(count));
        }
        return data;
    }
    // The page on view is the image of the "imageViewer" picture. It is null when that widget is
    // not a picture.
    platform::PicturePtr Showing() const {
        const auto viewer = std::dynamic_pointer_cast<DialogPicture>(Widget("imageViewer"));
        return viewer ? viewer->Image() : nullptr;
    }
    std::string Caption() const {
        const auto button = std::dynamic_pointer_cast<DialogButton>(Widget("button"));
        return button ? button->Caption() : "(no button)";
    }
    // A page is turned either by a click on the "button" widget or by typing the key given.
    void Press(const std::string& way) {
        if (way == "click") {
            Click("button");
        } else {
            Type(way);
        }
    }
};

}  // namespace

TEST_F(PicturePagesTest, OnePageAnswersAtTheFirstPress) {
    const platform::PicturePtr page = Solid(800, 600, 0x3D7DD9);
    // A single page with no "imageCount" key.
    const platform::DictionaryPtr data = Pages({page}, -1);
    OpenOnNewHost(C::ImageViewerDialog, data);
    EXPECT_EQ(Showing(), page);
    // With one page the button reads Done from the start.
    EXPECT_EQ(Caption(), "Done");
    const auto button = std::dynamic_pointer_cast<DialogButton>(Widget("button"));
    ASSERT_TRUE(button);
    EXPECT_EQ(std::pair(button->Left, button->Top), std::pair(322, 539));
    // The one button is both Default and Cancel, so Return and Esc press it too.
    EXPECT_TRUE(button->Default && button->Cancel);

    Click("button");
    const DialogResponsePtr r = OnlyAnswer();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->DialogID, C::ImageViewerDialog);
    EXPECT_EQ(r->ButtonID, C::ButtonIDOK);
    EXPECT_EQ(r->Parameters, data);
    // Answering from the first page writes no "imageLocation" into the data.
    EXPECT_FALSE(data->HasKey("imageLocation"));
}

TEST_F(PicturePagesTest, ClicksReturnAndEscTurnThePagesAndOnlyTheLastAnswers) {
    for (const std::string& way : {std::string("click"), kReturn, kEscape}) {
        // "imageCount" is the index of the last page. A value of 1 means two pages and 2 means
        // three, so the loop builds last + 1 pages.
        for (const int last : {1, 2}) {
            SCOPED_TRACE((way == "click" ? way : "key " + std::to_string(int(way[0]))) +
                         ", imageCount " + std::to_string(last));
            core->answers.clear();
            std::vector<platform::PicturePtr> pages;
            for (int i = 0; i <= last; ++i) {
                // Colours of 0x102030 times the page number from 1, so each page differs from the
                // others.
                pages.push_back(Solid(800, 600, 0x102030 * uint32_t(i + 1)));
            }
            const platform::DictionaryPtr data = Pages(pages, last);
            OpenOnNewHost(C::ImageViewerDialog, data);
            EXPECT_EQ(Showing(), pages[0]);
            EXPECT_EQ(Caption(), "Next");
            for (int i = 1; i <= last; ++i) {
                Press(way);
                EXPECT_EQ(Showing(), pages[size_t(i)]);
                // Each turn writes the new page's index into the caller's dictionary.
                EXPECT_EQ(data->Value("imageLocation").IntegerValue(), i);
                EXPECT_EQ(Caption(), i == last ? "Done" : "Next");
                EXPECT_TRUE(core->answers.empty());
                // The next frame shows the page.
                EXPECT_EQ(Current()->ScreenShot()->Pixel(10, 10), pages[size_t(i)]->Pixel(10, 10));
            }
            // The press on the last page gives the only answer. It carries the same dictionary,
            // leaves "imageLocation" at the last index and asks for no switch.
            Press(way);
            const DialogResponsePtr r = OnlyAnswer();
            ASSERT_TRUE(r);
            EXPECT_EQ(r->Parameters, data);
            EXPECT_EQ(data->Value("imageLocation").IntegerValue(), last);
            EXPECT_TRUE(window->switches.empty());
        }
    }
}

TEST_F(PicturePagesTest, ANilPageDrawsNothingAndThePagesGoOn) {
    // A first page that could not be read: the backdrop shows where it was.
    const platform::PicturePtr second = Solid(800, 600, 0x3D7DD9);
    const platform::PicturePtr fourth = Solid(800, 600, 0xE8C440);
    // Pages 0 and 2 are null. The count of 3 makes page 3, the fourth, the last.
    const platform::DictionaryPtr data = Pages({nullptr, second, nullptr, fourth}, 3);
    const DialogHandlerPtr host = OpenOnNewHost(C::ImageViewerDialog, data);
    EXPECT_EQ(Showing(), nullptr);
    ASSERT_TRUE(host->backgroundImage);
    // With nothing on view, the screen at (10, 10) is the host's static layer alone.
    EXPECT_EQ(host->ScreenShot()->Pixel(10, 10), host->backgroundImage->Pixel(10, 10));
    EXPECT_EQ(Caption(), "Next");
    Click("button");
    EXPECT_EQ(Showing(), second);
    Click("button");
    EXPECT_EQ(Showing(), nullptr);
    // A null page in the middle still reads Next: the count decides the caption, not the picture.
    EXPECT_EQ(Caption(), "Next");
    Click("button");
    EXPECT_EQ(Showing(), fourth);
    EXPECT_EQ(Caption(), "Done");
    EXPECT_TRUE(core->answers.empty());
    Click("button");
    EXPECT_TRUE(OnlyAnswer());
}

namespace {

// The tutorial's truck pages over a plant of two colours: the shield's
// spot of the screen in one, the rest in the other.
class TruckPagesTest : public DayScreensTest {
protected:
    static constexpr uint32_t kPlant = 0x204060;
    static constexpr uint32_t kShield = 0xFF2010;

    void SetUp() override {
        DayScreensTest::SetUp();
        StartEndlessDay(0);
        // The plant fills the screen, then the shield's 205 x 79 spot at (572, 93).
        core->paint = [](platform::Graphics& g) {
            g.ForeColor = kPlant;
            g.FillRect(0, 0, 800, 600);
            g.ForeColor = kShield;
            g.FillRect(572, 93, 205, 79);
        };
        // Type 0 and a minimum load of 5 are what page 0's words name: the Red truck and 5 items.
        core->Trucks[0]->AcceptedType = 0;
        TruckObject::minLoad = 5;
    }
    DialogHandlerPtr OpenPage(std::optional<int32_t> what) {
        auto data = platform::Dictionary::Create();
        // Without a value the "What" key is left out, which acts as page 0.
        if (what) {
            data->SetValue("What", *what);
        }
        return OpenOnDialogs(C::TruckIntroDialog, data);
    }
    // Loads a layer from the Tutorial resources folder. Without the file, the page's layer shows
    // no image.
    static platform::PicturePtr Layer(const char* file) {
        return SharedGameFunctions::OpenAsPNG(
            SharedGameFunctions::ResourcesFolder().Child("Tutorial").Child(file), false);
    }
    // Compares the masks over a's size, so b must be at least as large as a.
    static bool SameMask(const platform::Picture& a, const platform::Picture& b) {
        for (int y = 0; y < a.Height(); ++y) {
            for (int x = 0; x < a.Width(); ++x) {
                if (a.MaskValue(x, y) != b.MaskValue(x, y)) {
                    return false;
                }
            }
        }
        return true;
    }
};

}  // namespace

TEST_F(TruckPagesTest, ThePagesTextsByPageNumber) {
    struct Case {
        const char* name;
        std::optional<int32_t> what;
        std::vector<std::string> texts;
    };
    const std::vector<std::string> page0 = {
        "The Red truck is here to collect" + kCR + "Red items. It asks for 5 items.",
        "as shown by the Red (Metal) symbol in the center and" + kCR + "the number 5."};
    // Pages 0 and 3 have two texts each. Pages 1, 2 and 7 have none.
    const Case cases[] = {
        {"page 0", 0, page0},
        {"no page given", std::nullopt, page0},
        {"page 3",
         3,
         {"When the clock turns red, do not" + kCR + "Process Anymore recycling for" + kCR +
              "this truck because it is about" + kCR + "to leave.",
          "Pay attention to the truck clock during the game" + kCR +
              "to know when trucks are leaving."}},
        {"page 1", 1, {}},
        {"page 2", 2, {}},
        {"page 7", 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DialogHandlerPtr host = OpenPage(c.what);
        const std::vector<std::string>& expected = c.texts;
        std::vector<std::string> texts;
        for (const DialogObjectPtr& w : host->MyObjects) {
            if (const auto text = std::dynamic_pointer_cast<DialogText>(w)) {
                texts.push_back(text->Text());
            }
        }
        EXPECT_EQ(texts, expected);
        // Three widgets besides the texts: the two layer pictures first and the Done button last.
        EXPECT_EQ(host->MyObjects.size(), 3 + expected.size());
        const auto done = std::dynamic_pointer_cast<DialogButton>(host->MyObjects.back());
        ASSERT_TRUE(done);
        EXPECT_EQ(done->Caption(), "Done");
        // Done answers ButtonIDCancel and is both Default and Cancel, so Return and Esc press it
        // as well.
        EXPECT_EQ(done->ButtonID, C::ButtonIDCancel);
        EXPECT_TRUE(done->Default && done->Cancel);
    }
}

TEST_F(TruckPagesTest, ThePlantShowsUndimmedThroughTheLayersWithTheShieldEnlarged) {
    const DialogHandlerPtr host = OpenPage(0);
    ASSERT_TRUE(host->backgroundImage);
    // The static layer shows the plant's own colour at (10, 10), with no darkening.
    EXPECT_EQ(host->backgroundImage->Pixel(10, 10), kPlant) << "undimmed";

    const auto under = std::dynamic_pointer_cast<DialogPicture>(host->MyObjects[0]);
    const auto over = std::dynamic_pointer_cast<DialogPicture>(host->MyObjects[1]);
    ASSERT_TRUE(under && under->Image() && over && over->Image());
    // Layer 2: the shield's spot, 309 x 120 at (264, 223).
    const platform::Picture& zoomed = *under->Image();
    // The spot's first pixel, its centre and its last pixel, (572, 342), all show the shield.
    for (const auto& [x, y] : {std::pair{264, 223}, {418, 283}, {572, 342}}) {
        EXPECT_EQ(zoomed.Pixel(x, y), kShield) << x << ", " << y;
    }
    // Points just outside the spot on each side do not show the shield.
    for (const auto& [x, y] : {std::pair{262, 283}, {575, 283}, {418, 220}, {418, 345}}) {
        EXPECT_NE(zoomed.Pixel(x, y), kShield) << x << ", " << y;
    }
    // Layer 1: the plant wherever it is opaque.
    const platform::Picture& framed = *over->Image();
    // Where layer 1's mask is 0 at (5, 5), the plant shows through unchanged.
    ASSERT_EQ(framed.MaskValue(5, 5), 0);
    EXPECT_EQ(framed.Pixel(5, 5), kPlant);
    // Both keep the masks of their files.
    const platform::PicturePtr layer2 = Layer("truckSymbolsLayer2.png");
    const platform::PicturePtr layer1 = Layer("truckSymbolsLayer1.png");
    ASSERT_TRUE(layer2 && layer1);
    EXPECT_TRUE(SameMask(zoomed, *layer2));
    EXPECT_TRUE(SameMask(framed, *layer1));
    // The file has no shield colour at the spot's centre, so the red there comes from the plant.
    EXPECT_NE(layer2->Pixel(418, 283), kShield);
}

TEST_F(TruckPagesTest, DoneAnswersTheGameCoreWithThePagesData) {
    const DialogHandlerPtr host = OpenPage(3);
    // The page keeps the dictionary it was given, and its answer must carry that same one.
    const platform::DictionaryPtr data = host->tParamaters;
    // "cancel" is the name of the Done button.
    Click("cancel");
    const DialogResponsePtr r = OnlyAnswer();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->DialogID, C::TruckIntroDialog);
    EXPECT_EQ(r->ButtonID, C::ButtonIDCancel);
    EXPECT_EQ(r->Parameters, data);
}

TEST_F(TruckPagesTest, WithoutTheLayerPicturesThePageStillEnds) {
    // An empty folder as the resources, so neither layer file can be read.
    const fs::path folder = configHome / "NoResources";
    fs::create_directories(folder);
    SharedGameFunctions::UseResourcesFolder(platform::FolderItem(folder.string()));
    const DialogHandlerPtr host = OpenPage(1);
    // Both layer pictures still stand at indexes 0 and 1, only without images.
    for (const size_t i : {0u, 1u}) {
        const auto layer = std::dynamic_pointer_cast<DialogPicture>(host->MyObjects[i]);
        ASSERT_TRUE(layer);
        EXPECT_FALSE(layer->Image());
    }
    // Esc still presses Done and answers Cancel.
    Type(kEscape);
    ASSERT_TRUE(OnlyAnswer());
    EXPECT_EQ(OnlyAnswer()->ButtonID, C::ButtonIDCancel);
}
