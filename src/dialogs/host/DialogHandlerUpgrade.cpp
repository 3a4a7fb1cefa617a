// The upgrade shop's own actions: which buy buttons can be pressed, what a
// press buys, and the plant's layers rebuilt after every press.
#include "core/TheGameCoreObject.h"
#include "dialogs/host/DialogHandler.h"
#include "dialogs/host/UpgradeOffers.h"
#include "dialogs/screens/MoneyText.h"
#include "dialogs/widgets/DialogPictureButton.h"
#include "dialogs/widgets/DialogText.h"
#include "objects/ConveyerObject.h"
#include "objects/CurrentGameSettings.h"
#include "objects/StorageObject.h"
#include "objects/TrashProcessor.h"
#include "screens/ScreenHost.h"

namespace {

// The game core behind the host, when there is one with a day's state.
TheGameCoreObject* ShopGame(const ScreenHost* window) {
    TheGameCoreObject* game = window ? window->Game.get() : nullptr;
    return game && game->CurrentGame ? game : nullptr;
}

template <class T>
NonTrashable* PieceAt(const std::vector<std::shared_ptr<T>>& pieces, int32_t i) {
    return i >= 0 && size_t(i) < pieces.size() ? pieces[size_t(i)].get() : nullptr;
}

bool AnyHidden(TheGameCoreObject& game, const UpgradeOffer& offer) {
    for (const int32_t i : offer.availability) {
        const NonTrashable* piece = UpgradePiece(game, offer.piece, i);
        if (piece && piece->isHidden) {
            return true;
        }
    }
    return false;
}

}  // namespace

const std::vector<UpgradeOffer>& UpgradeOffers() {
    using C = DialogCodes;
    using P = UpgradeOffer::Piece;
    // The first belt, washer, compactor and shelf stand on every endless
    // day: they make no button available and no press shows them.
    static const std::vector<UpgradeOffer> offers = {
        {C::ButtonIDBuyConveyer, P::Conveyer, 1000, {0, 1, 2}, {0, 1, 2}},
        {C::ButtonIDBuyWasher, P::Machine, 2000, {0, 2, 4}, {2, 4}},
        {C::ButtonIDBuyCompactor, P::Machine, 2000, {1, 3}, {3}},
        {C::ButtonIDBuyStorage, P::Storage, 500, {0, 1, 2}, {0, 1, 2}},
    };
    return offers;
}

const UpgradeOffer* FindUpgradeOffer(int32_t buttonID) {
    for (const UpgradeOffer& offer : UpgradeOffers()) {
        if (offer.buttonID == buttonID) {
            return &offer;
        }
    }
    return nullptr;
}

NonTrashable* UpgradePiece(TheGameCoreObject& game, UpgradeOffer::Piece piece, int32_t i) {
    switch (piece) {
        case UpgradeOffer::Piece::Conveyer:
            return PieceAt(game.Conveyers, i);
        case UpgradeOffer::Piece::Machine:
            return PieceAt(game.Machines, i);
        case UpgradeOffer::Piece::Storage:
        default:
            return PieceAt(game.StorageAreas, i);
    }
}

std::string UpgradeCashLine(double cash) {
    return "Your Cash: " + MoneyText(cash);
}

// Each buy button judged afresh from its own kind alone: enabled while the
// cash is strictly above the price and a piece of the kind is hidden. Walks
// the list's own bounds, so it also works while the shop is being built.
void DialogHandler::UpgradeDialogAdjustEnabled() {
    TheGameCoreObject* game = ShopGame(Parent);
    const double cash = game ? game->CurrentGame->Score : 0;
    for (const DialogObjectPtr& widget : MyObjects) {
        auto* button = dynamic_cast<DialogPictureButton*>(widget.get());
        const UpgradeOffer* offer = button ? FindUpgradeOffer(button->ButtonID) : nullptr;
        if (!offer) {
            continue;
        }
        button->Enabled = game && cash > offer->price && AnyHidden(*game, *offer);
    }
    if (auto line = std::dynamic_pointer_cast<DialogText>(GetContol("CashBalance"))) {
        line->Text(UpgradeCashLine(cash));
    }
}

// Shows the first hidden piece of the button's buying order and takes its
// price from the day's cash; nothing when every piece already shows.
void DialogHandler::UpgradeDialogBuy(int32_t buttonID) {
    TheGameCoreObject* game = ShopGame(Parent);
    const UpgradeOffer* offer = FindUpgradeOffer(buttonID);
    if (!game || !offer) {
        return;
    }
    for (const int32_t i : offer->buyingOrder) {
        NonTrashable* piece = UpgradePiece(*game, offer->piece, i);
        if (piece && piece->isHidden) {
            piece->isHidden = false;
            game->CurrentGame->Score -= offer->price;
            return;
        }
    }
}

// The plant's layers anew, with what was bought and the new cash in them,
// for when the plant shows again.
void DialogHandler::UpgradeDialogRefreshPlant() {
    if (TheGameCoreObject* game = Parent ? Parent->Game.get() : nullptr) {
        game->createBackground();
        game->UpdateBackground();
    }
}
