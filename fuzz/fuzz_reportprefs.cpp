// Feeds arbitrary bytes to the report sender's preferences reader. Whatever
// entries it finds must write out, read back to as many entries, and write
// the very same bytes the second time. Set up by TestBackends.cpp.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "diagnostics/ReportSender.h"
#include "platform/data/Dictionary.h"

// GTK, fontconfig and the like keep some of their set-up for good; as in
// the tests' lsan.supp, that is not ours to report.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libglib\nleak:libgobject\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* const folder = ReportSender::kPrefsFolder;
    const char* const name = ReportSender::kPrefsName;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const platform::DictionaryPtr first = ReportSender::ReadPrefsBytes(bytes, folder, name);
    if (first == nullptr) {
        std::abort();  // never nullptr, whatever the bytes
    }
    const std::string written = ReportSender::PrefsBytes(first, folder, name);
    const platform::DictionaryPtr second = ReportSender::ReadPrefsBytes(written, folder, name);
    if (second->Count() != first->Count()) {
        std::abort();  // our own file must read back whole
    }
    if (ReportSender::PrefsBytes(second, folder, name) != written) {
        std::abort();  // and write the same bytes again
    }
    return 0;
}
