#pragma once

#include <string>

// An amount of money as the dialogs write it: the locale's money sign
// directly followed by the whole amount in plain digits, no grouping
// ("$12000").
std::string MoneyText(double amount);
