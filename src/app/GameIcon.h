#pragma once

#include <string_view>

// The game's icon for its main window: the desktop entry's art as a 64 x 64
// PNG, compiled into the program at build time.
namespace GameIcon {
std::string_view PngBytes();
}
