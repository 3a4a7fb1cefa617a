// Feeds arbitrary text to the preferences reader. Whatever it accepts must
// write back out, read again, and write the very same text the second time.
// Set up by TestBackends.cpp.
#include <cstddef>
#include <cstdint>
#include <string>

#include "XmlRoundTrip.h"
#include "platform/data/Dictionary.h"
#include "services/XMLDictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz_support::TextInput(data, size);
    const platform::DictionaryPtr first = platform::Dictionary::Create();
    if (!XMLDictionary::LoadXML(first, text)) {
        return 0;
    }
    fuzz_support::ExpectRoundTrip(first,
                                  [](const platform::DictionaryPtr& second) { return second; });
    XMLDictionary::ExportXMLString(first, true);
    return 0;
}
