/*
 * Replaces a placeholder in a text, either where it first stands or everywhere it stands, matching
 * its letters without regard to case. Both functions find it with FindPlaceholder, which runs
 * std::search with a tolower comparison, and build a new string instead of changing the text. An
 * empty placeholder returns the text unchanged.
 */
#include "diagnostics/Placeholders.h"

#include <algorithm>
#include <cctype>

namespace {

// Where the placeholder first stands at or after `from`, its letters matched
// without regard to case; npos when nowhere.
size_t FindPlaceholder(const std::string& text, const std::string& placeholder, size_t from) {
    const auto sameLetter = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    };
    // from must not be past the end of the text; ReplaceAll only passes positions just after a
    // match.
    const auto at = std::search(text.begin() + std::ptrdiff_t(from), text.end(),
                                placeholder.begin(), placeholder.end(), sameLetter);
    return at == text.end() ? std::string::npos : size_t(at - text.begin());
}

}  // namespace

std::string ReplaceFirst(const std::string& text, const std::string& placeholder,
                         const std::string& value) {
    // An empty placeholder would match at every position, so the text is returned as it is.
    if (placeholder.empty()) {
        return text;
    }
    const size_t start = FindPlaceholder(text, placeholder, 0);
    if (start == std::string::npos) {
        return text;
    }
    return text.substr(0, start) + value + text.substr(start + placeholder.size());
}

std::string ReplaceAll(const std::string& text, const std::string& placeholder,
                       const std::string& value) {
    if (placeholder.empty()) {
        return text;
    }
    std::string result;
    size_t from = 0;
    for (size_t at = FindPlaceholder(text, placeholder, 0); at != std::string::npos;
         at = FindPlaceholder(text, placeholder, from)) {
        result += text.substr(from, at - from) + value;
        from = at + placeholder.size();
    }
    return result + text.substr(from);
}
