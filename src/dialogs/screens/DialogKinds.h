#pragma once

#include <cstdint>
#include <vector>

class DialogHandler;

// Builds the widgets of one dialog kind on the host. ShowDialog has already
// recorded the kind, the data, the previous controller and its picture; the
// builder adds what the kind shows.
using DialogBuilder = void (*)(DialogHandler& host);

// A dialog kind the game builds: its code, its name and its builder.
struct DialogKindEntry {
    int32_t code;
    const char* name;
    DialogBuilder build;
};

// Every kind the game builds, in the order ShowDialog looks for a code. Each
// kind's builder lives in a file of its own beside this one.
const std::vector<DialogKindEntry>& DialogKinds();
// The kind with the code; nullptr for a code the game does not build.
const DialogKindEntry* FindDialogKind(int32_t code);
