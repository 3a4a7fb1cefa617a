#include "dialogs/screens/MoneyText.h"

#include "platform/base/Numbers.h"
#include "services/SharedGameFunctions.h"

std::string MoneyText(double amount) {
    // The amounts shown are whole already; the conversion only drops ".0".
    return SharedGameFunctions::CurrencySymbol() + std::to_string(platform::toInt(amount));
}
