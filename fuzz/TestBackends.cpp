// The set-up of the fuzzers that need nothing but the test back ends: those
// keep the readers' error lines in memory, off the console.
#include "platform/Backends.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Backends::Install(platform::BackendChoice::Test());
    return 0;
}
