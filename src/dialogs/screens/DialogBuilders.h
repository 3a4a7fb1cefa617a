#pragma once

class DialogHandler;

// The builders of the dialog kinds, one file each. The quit confirmation
// stands in for its screen for now: it adds no widget yet, so the host
// shows only what lies behind the dialog.
void BuildMainMenuDialog(DialogHandler& host);
void BuildPlayerNameDialog(DialogHandler& host);
void BuildLocationMapDialog(DialogHandler& host);
void BuildHighScoresDialog(DialogHandler& host);
void BuildMessageBoxDialog(DialogHandler& host);
void BuildQuitConfirmDialog(DialogHandler& host);
