#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TheGameCoreObject;
class NonTrashable;

// What the upgrade shop sells: one row per buy button, with the price and
// the plant pieces behind it. The pieces already stand on the plant,
// hidden; buying one shows it.
struct UpgradeOffer {
    enum class Piece { Conveyer, Machine, Storage };
    int32_t buttonID;
    Piece piece;
    double price;
    // The button can be had while any of these is hidden.
    std::vector<int32_t> availability;
    // A press shows the first hidden one of these, in this order.
    std::vector<int32_t> buyingOrder;
};

// The four offers: belt, washer, compactor, shelf, in the buttons' order.
const std::vector<UpgradeOffer>& UpgradeOffers();
// The offer of a buy button; nullptr for any other ButtonID.
const UpgradeOffer* FindUpgradeOffer(int32_t buttonID);
// The plant piece of the offer's kind at index i; nullptr beyond the plant.
NonTrashable* UpgradePiece(TheGameCoreObject& game, UpgradeOffer::Piece piece, int32_t i);
// "Your Cash: " with the money sign and the day's cash.
std::string UpgradeCashLine(double cash);
