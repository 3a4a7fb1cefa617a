#include "diagnostics/Placeholders.h"

#include <algorithm>
#include <cctype>

std::string ReplaceFirst(const std::string& text, const std::string& placeholder,
                         const std::string& value) {
    if (placeholder.empty()) {
        return text;
    }
    const auto sameLetter = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    };
    const auto at =
        std::search(text.begin(), text.end(), placeholder.begin(), placeholder.end(), sameLetter);
    if (at == text.end()) {
        return text;
    }
    const size_t start = size_t(at - text.begin());
    return text.substr(0, start) + value + text.substr(start + placeholder.size());
}
