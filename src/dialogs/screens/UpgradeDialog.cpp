// The upgrade shop of the endless game: the large frame, the title, the
// cash line, Done and four buy buttons, each painted afresh with the
// location's equipment, its label and its price. The host carries out the
// buttons (DialogHandlerUpgrade.cpp).
#include "core/TheGameCoreObject.h"
#include "dialogs/host/DialogHandler.h"
#include "dialogs/host/UpgradeOffers.h"
#include "dialogs/screens/DialogBuilders.h"
#include "dialogs/screens/DialogLayout.h"
#include "dialogs/screens/MoneyText.h"
#include "dialogs/widgets/DialogPictureButton.h"
#include "objects/ConveyerObject.h"
#include "objects/CurrentGameSettings.h"
#include "objects/StorageObject.h"
#include "objects/TrashProcessor.h"
#include "platform/base/Numbers.h"
#include "screens/ScreenHost.h"
#include "services/SharedGameFunctions.h"
#include "text/bitMapTextEnginev2.h"

using platform::toInt;

namespace {

constexpr int32_t kTextLeft = 85;
constexpr int32_t kTextWidth = 610;
constexpr int32_t kTextHeight = 30;
constexpr int32_t kUpgradeTitleTop = 155;
constexpr int32_t kCashTop = 420;
constexpr int32_t kBuyTop = 195;
constexpr int32_t kBuyStep = 160;
// The size of the buy-button art; a button whose picture is missing keeps
// this rectangle, so it can still be pressed.
constexpr int32_t kBuyWidth = 150;
constexpr int32_t kBuyHeight = 210;
// Baselines of the label and the price on the button.
constexpr int32_t kLabelBaseline = 30;
constexpr int32_t kPriceBaseline = 190;

struct BuyButtonRow {
    const char* name;
    const char* label;
};

// In the order of UpgradeOffers(): belt, washer, compactor, shelf.
const BuyButtonRow kUpgradeRows[] = {
    {"newCompactor", "Conveyer"},
    {"newWasher", "Washer"},
    {"newCompactor", "Compactor"},
    {"newStorage", "Storage"},
};

platform::PicturePtr SharedPNG(const char* file) {
    return SharedGameFunctions::OpenAsPNG(SharedGameFunctions::mySharedFolder().Child(file), false);
}

// The location's equipment of the offer, drawn where the button shows it.
void DrawEquipment(platform::Picture& face, UpgradeOffer::Piece piece, int32_t buttonID) {
    platform::Graphics g = face.GetGraphics();
    if (piece == UpgradeOffer::Piece::Conveyer) {
        if (const auto& belt = ConveyerObject::conveyerBackground) {
            // The belt's top 280 rows, half as wide and 120 high.
            const int w = belt->Width();
            g.DrawPicture(*belt, 40, 40, toInt(w / 2.0), 120, 0, 0, w, 280);
        }
    } else if (piece == UpgradeOffer::Piece::Machine) {
        const auto& machine = buttonID == DialogCodes::ButtonIDBuyWasher
                                  ? TrashProcessor::washerReadyImage
                                  : TrashProcessor::compactingReady;
        if (machine) {
            const int w = machine->Width();
            const int h = machine->Height();
            g.DrawPicture(*machine, 40, 40, toInt(w / 1.5), toInt(h / 1.5), 0, 0, w, h);
        }
    } else if (const auto& shelf = StorageObject::emptyStorage) {
        // The shelf's top 58 rows, unscaled.
        const int w = shelf->Width();
        g.DrawPicture(*shelf, 20, 60, w, 58, 0, 0, w, 58);
    }
}

// A text centred across the button at the baseline, in the button font.
void DrawCentred(platform::Picture& face, const std::string& text, int32_t buttonWidth,
                 int32_t baseline) {
    const auto& font = DialogButton::Font;
    if (!font) {
        return;
    }
    platform::Graphics g = face.GetGraphics();
    const int32_t x = toInt((buttonWidth - font->StringWidth(g, text)) / 2.0);
    font->DrawString(g, text, x, baseline, NoWrap);
}

DialogPictureButtonPtr MakeBuyButton(const UpgradeOffer& offer, const BuyButtonRow& row,
                                     int32_t k) {
    platform::PicturePtr normal = SharedPNG("interface_buy_button.png");
    auto button = std::make_shared<DialogPictureButton>(row.name, normal, kTextLeft + kBuyStep * k,
                                                        kBuyTop, -1, -1, offer.buttonID);
    if (!normal) {
        button->Width = kBuyWidth;
        button->Height = kBuyHeight;
    }
    button->disabledImage = SharedPNG("interface_buy_button_Disabl.png");
    // The disabled face first, then the normal one, each with the same art.
    const std::string price = MoneyText(offer.price);
    for (const platform::PicturePtr& face : {button->disabledImage, normal}) {
        if (face) {
            DrawEquipment(*face, offer.piece, offer.buttonID);
        }
    }
    for (const auto& [text, baseline] :
         {std::pair<std::string, int32_t>{row.label, kLabelBaseline}, {price, kPriceBaseline}}) {
        for (const platform::PicturePtr& face : {normal, button->disabledImage}) {
            if (face) {
                DrawCentred(*face, text, button->Width, baseline);
            }
        }
    }
    return button;
}

}  // namespace

void BuildUpgradeDialog(DialogHandler& host) {
    using C = DialogCodes;
    TheGameCoreObject* game = host.Parent ? host.Parent->Game.get() : nullptr;
    const double cash = game && game->CurrentGame ? game->CurrentGame->Score : 0;
    const auto& large = SharedGameFunctions::mainTextLarge;

    AddLargeFrame(host);
    host.Add(std::make_shared<DialogText>("sttext0", "Upgrade Your Equipment", kTextLeft, kUpgradeTitleTop,
                                          kTextWidth, kTextHeight, large, DialogText::AlignCenter));
    host.Add(std::make_shared<DialogText>("CashBalance", UpgradeCashLine(cash), kTextLeft, kCashTop,
                                          kTextWidth, kTextHeight, large, DialogText::AlignCenter));
    AddLargeRowButton(host, RowPlace::Single, "Cancel", "Done", C::ButtonIDOK, true, true);
    const auto& offers = UpgradeOffers();
    for (size_t k = 0; k < offers.size() && k < std::size(kUpgradeRows); ++k) {
        host.Add(MakeBuyButton(offers[k], kUpgradeRows[k], int32_t(k)));
    }
    host.UpgradeDialogAdjustEnabled();
}
