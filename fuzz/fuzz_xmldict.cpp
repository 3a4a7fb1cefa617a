// Feeds arbitrary text to the preferences reader. Whatever it accepts must
// write back out, read again, and write the very same text the second time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Backends.h"
#include "platform/DebugLog.h"
#include "platform/Dictionary.h"
#include "services/XMLDictionary.h"

// The test back ends keep the parse-error lines off the console.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Backends::Install(platform::BackendChoice::Test());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each run starts with an empty debug log.
    platform::DebugLog::ClearRecorded();

    const std::string text(reinterpret_cast<const char*>(data), size);
    const platform::DictionaryPtr first = platform::Dictionary::Create();
    if (!XMLDictionary::LoadXML(first, text)) {
        return 0;
    }

    const std::string written = XMLDictionary::ExportXMLString(first, false);
    const platform::DictionaryPtr second = platform::Dictionary::Create();
    if (!XMLDictionary::LoadXML(second, written)) {
        std::abort();  // our own output must always be readable
    }
    if (XMLDictionary::ExportXMLString(second, false) != written) {
        std::abort();  // and read back to the same tree
    }

    XMLDictionary::ExportXMLString(first, true);
    return 0;
}
