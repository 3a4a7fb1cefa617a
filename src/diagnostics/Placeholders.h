#pragma once

#include <string>

// Fills a placeholder ("<companyname>") of a localisable text: the first
// place where it stands, its letters matched without regard to case, takes
// the value. A text without it comes back as it was.
std::string ReplaceFirst(const std::string& text, const std::string& placeholder,
                         const std::string& value);

// Fills every place where the placeholder stands, matched the same way.
std::string ReplaceAll(const std::string& text, const std::string& placeholder,
                       const std::string& value);
