#pragma once

class DialogHandler;

// The builders of the dialog kinds, one file each. The main menu and the quit
// confirmation stand in for their screens for now: they add no widget yet,
// so the host shows only what lies behind the dialog.
void BuildMainMenuDialog(DialogHandler& host);
void BuildQuitConfirmDialog(DialogHandler& host);
