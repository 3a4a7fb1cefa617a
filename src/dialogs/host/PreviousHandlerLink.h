#pragma once

#include <memory>

#include "screens/GameHandlerClass.h"

// The link from a dialog host to the controller its dialog answers to. It
// keeps that controller alive, except where that would make the host keep
// itself alive: when the controller is the host itself (a host rebuilt over
// its own screen), or a host whose own answers lead back to this one (the
// main menu rebuilt while the screen it opened is current).
class PreviousHandlerLink {
public:
    // owner: the host the link belongs to.
    explicit PreviousHandlerLink(const GameHandlerClass* owner) : owner_(owner) {}
    PreviousHandlerLink(const PreviousHandlerLink&) = delete;
    PreviousHandlerLink& operator=(const PreviousHandlerLink&) = delete;

    PreviousHandlerLink& operator=(GameHandlerPtr handler);
    PreviousHandlerLink& operator=(std::nullptr_t) { return *this = GameHandlerPtr(); }

    // The controller; null when there is none or it is gone.
    GameHandlerPtr get() const { return strong_ ? strong_ : weak_.lock(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    const GameHandlerClass* owner_;
    GameHandlerPtr strong_;
    std::weak_ptr<GameHandlerClass> weak_;
};
