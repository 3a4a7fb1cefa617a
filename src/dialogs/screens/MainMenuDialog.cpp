// The main menu. A stand-in for now: no widget yet.
#include "dialogs/host/DialogHandler.h"
#include "dialogs/screens/DialogBuilders.h"

void BuildMainMenuDialog(DialogHandler&) {}
