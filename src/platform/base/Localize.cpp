/*
 * Keeps one process-wide table from keys to texts: Localize returns the text found for a key, or
 * the fallback when absent, while Install replaces the whole table and Clear empties it.
 */
#include "platform/base/Localize.h"

#include <utility>

namespace platform {

namespace {
std::map<std::string, std::string>& Table() {
    // A function-local static, so the table is built on first use, before any lookup or install
    // reaches it.
    static std::map<std::string, std::string> table;
    return table;
}
}  // namespace

std::string Localize(const std::string& key, const std::string& fallback) {
    const auto& table = Table();
    const auto found = table.find(key);
    return found == table.end() ? fallback : found->second;
}

void Localizations::Install(std::map<std::string, std::string> table) {
    // Replaces rather than merges: no key of an earlier table survives.
    Table() = std::move(table);
}

void Localizations::Clear() {
    Table().clear();
}

}  // namespace platform
