// The quit confirmation. A stand-in for now: no widget yet.
#include "dialogs/host/DialogHandler.h"
#include "dialogs/screens/DialogBuilders.h"

void BuildQuitConfirmDialog(DialogHandler&) {}
