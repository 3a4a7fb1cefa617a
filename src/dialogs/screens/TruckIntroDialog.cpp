// The tutorial's truck pages: the plant itself, undimmed, seen through two
// picture layers; the first truck's shield enlarged in the middle; on page 0
// what the first truck wants and on page 3 the truck clock's warning; Done.
#include <string>

#include "core/TheGameCoreObject.h"
#include "dialogs/host/DialogHandler.h"
#include "dialogs/screens/DialogBuilders.h"
#include "dialogs/screens/DialogLayout.h"
#include "objects/TruckObject.h"
#include "platform/graphics/PictureEffects.h"
#include "screens/ScreenHost.h"
#include "services/SharedGameFunctions.h"

namespace {

const std::string kTruckIntroCR(1, char(13));

// Where the first truck's shield stands while it is parked, and where and
// how large the layer shows it.
constexpr int32_t kZoomLeft = 572;
constexpr int32_t kZoomTop = 93;
constexpr int32_t kZoomWidth = 205;
constexpr int32_t kZoomHeight = 79;
constexpr int32_t kShownLeft = 264;
constexpr int32_t kShownTop = 223;
constexpr int32_t kShownWidth = 309;
constexpr int32_t kShownHeight = 120;

platform::PicturePtr TutorialLayer(const char* file) {
    return SharedGameFunctions::OpenAsPNG(
        SharedGameFunctions::ResourcesFolder().Child("tutorial").Child(file), false);
}

void AddPageText(DialogHandler& host, const char* name, const std::string& text, int32_t left,
                 int32_t top, int32_t height, const std::shared_ptr<bitMapTextEnginev2>& font) {
    host.Add(std::make_shared<DialogText>(name, text, left, top, 533, height, font,
                                          DialogText::AlignLeft));
}

}  // namespace

void BuildTruckIntroDialog(DialogHandler& host) {
    using C = DialogCodes;
    TheGameCoreObject* game = host.Parent ? host.Parent->Game.get() : nullptr;

    // The plant undimmed behind the page, and the shield's spot of it.
    platform::PicturePtr zoom;
    if (game) {
        host.LastHandlerScreenShot = game->ScreenShot();
        const platform::PicturePtr plant = game->ScreenShot();
        zoom = platform::NewPicture(kZoomWidth, kZoomHeight);
        zoom->GetGraphics().DrawPicture(*plant, 0, 0, kZoomWidth, kZoomHeight, kZoomLeft, kZoomTop,
                                        kZoomWidth, kZoomHeight);
    }

    // Drawing into a layer changes its colours only: its mask still decides
    // where it shows. A layer that cannot be read shows nothing.
    const platform::PicturePtr under = TutorialLayer("truckSymbolsLayer2.png");
    AddFullScreenPicture(host, under);
    if (under && zoom) {
        const platform::PicturePtr enlarged =
            platform::BilinearScale(*zoom, kShownWidth, kShownHeight);
        under->GetGraphics().DrawPicture(*enlarged, kShownLeft, kShownTop);
    }
    const platform::PicturePtr over = TutorialLayer("truckSymbolsLayer1.png");
    AddFullScreenPicture(host, over);
    if (over && host.LastHandlerScreenShot) {
        over->GetGraphics().DrawPicture(*host.LastHandlerScreenShot, 0, 0);
    }

    const platform::DictionaryPtr& data = host.tParamaters;
    const int32_t page = data ? data->Lookup("what", int32_t(0)).IntegerValue() : 0;
    const auto& large = SharedGameFunctions::mainTextLarge;
    const auto& small = SharedGameFunctions::mainTextSmall;
    if (page == 0) {
        const int32_t type =
            game && !game->Trucks.empty() && game->Trucks[0] ? game->Trucks[0]->AcceptedType : -1;
        const std::string colour = game ? game->GarbageColorAsString(type) : "";
        const std::string material = game ? game->GarbageTypeAsString(type) : "";
        const std::string load = std::to_string(TruckObject::minLoad);
        AddPageText(host, "sttext0",
                    "The " + colour + " truck is here to collect" + kTruckIntroCR + colour +
                        " items. It asks for " + load + " items.",
                    151, 371, 35, large);
        AddPageText(host, "sttext1",
                    "as shown by the " + colour + " (" + material + ") symbol in the center and" +
                        kTruckIntroCR + "the number " + load + ".",
                    175, 451, 35, small);
    } else if (page == 3) {
        AddPageText(host, "sttext0",
                    "When the clock turns red, do not" + kTruckIntroCR + "Process Anymore recycling for" +
                        kTruckIntroCR + "this truck because it is about" + kTruckIntroCR + "to leave.",
                    161, 371, 100, large);
        AddPageText(host, "sttext1",
                    "Pay attention to the truck clock during the game" + kTruckIntroCR +
                        "to know when trucks are leaving.",
                    191, 486, 35, small);
    }
    AddFullScreenButton(host, "cancel", "Done", C::ButtonIDCancel, true, true);
}
