#pragma once

// What the fuzzers of the XML preferences share: the input as text and the
// check that what the game writes reads back to the very same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/data/Dictionary.h"
#include "platform/system/DebugLog.h"
#include "services/XMLDictionary.h"

namespace fuzz_support {

// The input as text; each run starts with an empty debug log.
inline std::string TextInput(const uint8_t* data, size_t size) {
    platform::DebugLog::ClearRecorded();
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Writes the tree, reads what was written into a new tree, lets `reread` make
// of that what is compared (the new tree itself, or what the game takes from
// it) and writes it again. Our own output must always be readable, and read
// back to the same text: aborts otherwise.
template <class Reread>
void ExpectRoundTrip(const platform::DictionaryPtr& tree, Reread reread) {
    const std::string written = XMLDictionary::ExportXMLString(tree, false);
    const platform::DictionaryPtr again = platform::Dictionary::Create();
    if (!XMLDictionary::LoadXML(again, written)) {
        std::abort();
    }
    if (XMLDictionary::ExportXMLString(reread(again), false) != written) {
        std::abort();
    }
}

}  // namespace fuzz_support
