/*
 * Sets the link's target: walks the new controller's chain of previous handlers and, when it
 * reaches the owner, holds the controller only weakly, otherwise strongly.
 */
#include "dialogs/host/PreviousHandlerLink.h"

#include <unordered_set>

#include "dialogs/host/DialogHandler.h"

namespace {

// Whether the answers of handler lead, from host to host, to target.
bool AnswersReach(const GameHandlerPtr& handler, const GameHandlerClass* target) {
    std::unordered_set<const GameHandlerClass*> seen;
    GameHandlerPtr at = handler;
    // The seen set ends a chain that loops without meeting target, and the walk also stops at a
    // handler that is not a host or at a null link.
    while (at && seen.insert(at.get()).second) {
        if (at.get() == target) {
            return true;
        }
        const auto* host = dynamic_cast<const DialogHandler*>(at.get());
        at = host ? host->PreviousHandler.get() : nullptr;
    }
    return false;
}

}  // namespace

PreviousHandlerLink& PreviousHandlerLink::operator=(GameHandlerPtr handler) {
    if (AnswersReach(handler, owner_)) {
        strong_.reset();
        weak_ = handler;
    } else {
        strong_ = std::move(handler);
        weak_.reset();
    }
    return *this;
}
