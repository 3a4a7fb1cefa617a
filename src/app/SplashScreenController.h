#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "screens/GameHandlerClass.h"

// The first screen of a run: the publisher's logo, the developer's logo and,
// when it is installed, the distributor's logo, each for 2000 ms, then a
// cross-fade to the long-lived dialog host with the main menu. It takes no
// input and cannot be skipped. Its frame is the logo over a blank screen: it
// keeps no layers of its own, and lets go of each logo once it is past.
class SplashScreenController : public GameHandlerClass {
public:
    // Reads the logos; no layers are made (the cache layer would stay
    // blank, the static layer is never shown).
    void createBackground() override;

    // The day a developer asks for (SORTOMATICA_DAY): a location 1-5 and a
    // day 1-10 ("L-D"), or the endless game at a location ("E-L").
    struct DeveloperDay {
        int location = 0;
        int day = 0;
        bool endless = false;
    };
    // The day the text names; nothing when it names none.
    static std::optional<DeveloperDay> ReadDeveloperDay(std::string_view text);

    // Once the splash is over, the picture of its last frame is its last
    // logo itself where that covers the screen: the splash never draws
    // again, so the logo is handed over rather than copied.
    platform::PicturePtr ScreenShot() override;

    // Milliseconds since the splash began: the sum of its frame times.
    double myTime = 0;
    platform::PicturePtr distributerLogo;
    platform::PicturePtr publisherLogo;
    platform::PicturePtr developerLogo;
    // How long each logo is shown, in milliseconds.
    int32_t calculatedFrameDelay = 0;

private:
    // Starts the day SORTOMATICA_DAY names, if it names one.
    bool startDeveloperDay();
    // Set as the cross-fade away from the splash begins.
    bool over_ = false;
    // The file of the logo drawn last ("" before the first frame).
    std::string shownLogo_;
    // The logo the screen name was made for.
    mutable std::string namedLogo_;

    // The logo of the period myTime is in, and its file's name.
    const platform::PicturePtr& currentLogo(const char** name) const;

    // The class name and the logo it shows.
    const std::string& ScreenName() const override;

protected:
    void handleTimerUpdate(double ms) override;
    void handleUpdateForeground(platform::Graphics& g) override;
};
