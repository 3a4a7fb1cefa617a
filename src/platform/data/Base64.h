#pragma once

#include <string>

namespace platform {

// Base64, the standard alphabet of RFC 4648, for the byte blocks of our
// dictionary documents (GLib's coder).
namespace Base64 {

// The bytes in Base64, padded with "=" to a multiple of four characters, on
// one line.
std::string Encode(const std::string& bytes);
// The bytes of a Base64 text; every character outside the alphabet (line
// breaks, tabs, padding) is skipped, and a text that stops short of a whole
// group of four gives the whole bytes its characters hold.
std::string Decode(const std::string& text);

}  // namespace Base64

}  // namespace platform
