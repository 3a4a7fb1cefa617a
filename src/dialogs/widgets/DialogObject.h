#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "platform/base/CountedObject.h"
#include "platform/graphics/Graphics.h"

class DialogHandler;

// The root of our own widget family. A widget holds an integer rectangle of
// the 800 x 600 screen and its flags; every public operation raises an event
// that the widget classes handle (an event a class does not handle does
// nothing, and one with a result answers False). Widgets draw into the
// host's three layers: the static layer from createBackground, the cache
// from DrawBackground, the frame from Drawforeground. Everything here also
// works for a widget without a host (the plant screen's own buttons).
class DialogObject : public platform::CountedObject {
public:
    virtual ~DialogObject() = default;

    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    // Takes clicks (the host's hit test asks for it) and draws its enabled look.
    bool Enabled = false;
    // Nothing reads or writes it; kept with the widget.
    std::string ToolTip;
    // What the host finds the widget by, without regard to case.
    std::string Name;
    // Draws, and can be hit by the host's hit test.
    bool Visible = false;
    bool mHasfocus = false;
    // The host that holds the widget (set by its Add); it does not keep the
    // host alive. Null for a widget outside any host.
    DialogHandler* parent = nullptr;
    // The pointer is over the widget, as the host last saw it.
    bool mouseOver = false;

    bool HasFocus() const { return mHasfocus; }

    // The operations. Widget classes handle the events below and never
    // replace these.
    void TimerUpdate(double ms);
    // Draws the cache look, while Visible.
    void DrawBackground(platform::Graphics* g);
    // Draws the frame look, while Visible.
    void Drawforeground(platform::Graphics* g);
    // The point lies in the rectangle, both edges included: the hit area is
    // one pixel wider and higher than Width x Height.
    bool isWithin(int32_t x, int32_t y) const;
    int32_t CenterX() const;
    int32_t CenterY() const;
    bool KeyDown(const std::string& key);
    bool MouseDown(int32_t x, int32_t y);
    void MouseDrag(int32_t x, int32_t y);
    void MouseUP(int32_t x, int32_t y);
    // Repaints the widget's rectangle of the host's cache: the static layer
    // first, then the widget's cache look (none while invisible). Nothing
    // without a host.
    void updateBackground();
    // Draws the static-layer look (whether Visible or not).
    void createBackground(platform::Graphics* g);
    void mouseIn();
    void mouseOut();
    // Centres the widget on x (Left moves) or on y (Top moves).
    void CenterX(int32_t v);
    void centerY(int32_t v);
    void GotFocus();
    void LostFocus();
    // How long the widget's look stays as it is while nothing stirs, in
    // milliseconds from the last frame (see TimerUpdate): for ever
    // (infinity) unless its class says otherwise.
    virtual double StillForMs() const { return std::numeric_limits<double>::infinity(); }

protected:
    // How a widget's maker starts: enabled, visible, named, in its rectangle.
    void setUp(const std::string& name, int32_t left, int32_t top, int32_t width, int32_t height);

    virtual void HandleTimerUpdate(double ms) {}
    virtual void handleDrawbackground(platform::Graphics* g) {}
    virtual void handleDrawforeground(platform::Graphics* g) {}
    virtual bool handleKeyDown(const std::string& key) { return false; }
    virtual bool HandleMouseDown(int32_t x, int32_t y) { return false; }
    virtual void handleMouseDrag(int32_t x, int32_t y) {}
    virtual void HandleMouseUP(int32_t x, int32_t y) {}
    virtual void handleCreateBackground(platform::Graphics* g) {}
    virtual void handleMouseIn() {}
    virtual void handleMouseOut() {}
    virtual void handleGotFocus() {}
    virtual void handleLostFocus() {}
};

using DialogObjectPtr = std::shared_ptr<DialogObject>;
