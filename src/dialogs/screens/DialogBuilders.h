/*
 * Declarations of the builders that the kinds table in DialogKinds.cpp points at. Each builder
 * fills the host that ShowDialog has prepared. Calling one outside ShowDialog skips the widget
 * count and the backdrop that ShowDialog sets up after the build.
 */
#pragma once

class DialogHandler;

// The builders of the dialog kinds, one file each.
void BuildMainMenuDialog(DialogHandler& host);
void BuildPlayerNameDialog(DialogHandler& host);
void BuildLocationMapDialog(DialogHandler& host);
void BuildHighScoresDialog(DialogHandler& host);
void BuildMessageBoxDialog(DialogHandler& host);
void BuildQuitConfirmDialog(DialogHandler& host);
void BuildPauseDialog(DialogHandler& host);
void BuildChangePlayerDialog(DialogHandler& host);
void BuildCustomizeDialog(DialogHandler& host);
void BuildEndOfGameDialog(DialogHandler& host);
void BuildAwardWonDialog(DialogHandler& host);
void BuildMyAwardsDialog(DialogHandler& host);
void BuildUpgradeDialog(DialogHandler& host);
void BuildBeginningOfGameDialog(DialogHandler& host);
void BuildImageViewerDialog(DialogHandler& host);
void BuildTruckIntroDialog(DialogHandler& host);
