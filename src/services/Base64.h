#pragma once

#include <string>

// Base64, the standard alphabet of RFC 4648, for the byte blocks of our
// dictionary documents.
namespace Base64 {

// The bytes in Base64, padded with "=" to a multiple of four characters.
std::string Encode(const std::string& bytes);
// The bytes of a Base64 text; every character outside the alphabet (line
// breaks, tabs, padding) is skipped.
std::string Decode(const std::string& text);

}  // namespace Base64
