// The end of a day and the game core's answers to the dialogs it opens.
#include "core/TheGameCoreObject.h"

void TheGameCoreObject::EndGame(bool immediate) {}

void TheGameCoreObject::CreateReport() {}

void TheGameCoreObject::Event_handleDialogResponse(std::shared_ptr<DialogResponse> r) {}
