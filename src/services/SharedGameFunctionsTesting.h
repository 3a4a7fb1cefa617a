#pragma once

#include "platform/FolderItem.h"

// Seams for tests of the shared game functions.
namespace SharedGameFunctions::testing {

// Looks for the resources as if the program were this file (and forgets the
// folder found so far).
void SetExecutable(const platform::FolderItem& exe);
// Back to the real program file, nothing found yet.
void ResetResourcesFolder();
// Forgets the locale answers kept for the run.
void ResetLocaleCaches();

}  // namespace SharedGameFunctions::testing
