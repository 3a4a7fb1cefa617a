#pragma once

#include <cstdint>
#include <vector>

class DialogHandler;

// Builds the widgets of one dialog kind on the host. ShowDialog has already
// recorded the kind, the data, the previous controller and its picture; the
// builder adds what the kind shows, with the host's Add, in drawing order.
using DialogBuilder = void (*)(DialogHandler& host);

// A dialog kind of the game: its code, its name and its builder (null for a
// kind whose screen is not built yet: it shows only what lies behind it).
struct DialogKindEntry {
    int32_t code;
    const char* name;
    DialogBuilder build;
};

// The sixteen kinds of the game, in the order ShowDialog looks a code up.
// Each kind's builder lives in a file of its own beside this one.
const std::vector<DialogKindEntry>& DialogKinds();
// The kind with the code; nullptr for a code that is no kind of the game.
const DialogKindEntry* FindDialogKind(int32_t code);
