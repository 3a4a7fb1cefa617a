#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "audio/SoundEffectObject.h"
#include "objects/NonTrashable.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"

// A truck's states, in the order of a visit: it reverses in, waits parked,
// reminds, warns, drives out, and after closing time goes out of use.
constexpr int32_t TruckStatusArriving = 1;
constexpr int32_t TruckStatusWaiting = 2;
constexpr int32_t TruckStatusWarning = 3;
constexpr int32_t TruckStatusLeaving = 4;
constexpr int32_t TruckStatusGone = 5;
constexpr int32_t TruckStatusReminder = 6;

// A customer truck, one per loading bay. A customer wants compacted lots of
// one material (AcceptedType) and at least minLoad items of it. Each visit
// the truck reverses into its bay, waits, shows a reminder and a warning,
// scores its customer and drives out; while the day runs it comes straight
// back as a new customer. A parked truck lives in the game core's background
// cache with its info shield; a moving one is drawn into every frame.
class TruckObject : public NonTrashable {
public:
    int32_t Status = 0;
    // Milliseconds spent in the current phase.
    double Time = 0;
    // The material the customer wants (metal to paper); -1 for a truck the
    // day left out of use.
    int32_t AcceptedType = 0;
    // Milliseconds the truck waits parked before its reminder, whole seconds.
    double WaitingTime = 0;
    // Items delivered to the current customer.
    int32_t CurrentLoad = 0;
    // Left of the parked truck.
    int32_t LeftHandWall = 0;
    // Pixels per millisecond of the moving truck.
    double DistancePerFrame = 0;
    // Milliseconds since flashOn last changed.
    double lastflashupdate = 0;
    // The moving and the parked picture in the customer's colour (shared
    // pictures, not owned).
    platform::PicturePtr movingImage;
    platform::PicturePtr readyImage;
    // The wheel frame shown on the moving truck, 0 to 2.
    int32_t currentWheelFrame = 0;
    double lastwheelupdate = 0;
    // Rows at the top this truck shares with the truck above (drawn over
    // them), and rows at the bottom it shares with the truck below.
    int32_t OverLapTop = 0;
    int32_t OverLapBottom = 0;
    // The truck's index among the plant's trucks. It hides the item's text
    // ID, which nothing reads.
    int32_t ID = 0;
    // The first picture row of the strip shared with the truck below.
    int32_t overlapBottomY = 0;
    // Wheel frames of a moving truck.
    static inline std::array<platform::PicturePtr, 3> wheelAnimation;
    // Items every customer wants; set by the day.
    static inline int32_t minLoad = 0;
    // The truck drawn as a drop target.
    static inline platform::PicturePtr highlightedImage;
    static inline platform::PicturePtr greenTruckMoving;
    static inline platform::PicturePtr greenTruckReady;
    // The plastic truck, which the hints call "Blue".
    static inline platform::PicturePtr grayTruckMoving;
    static inline platform::PicturePtr grayTruckReady;
    static inline platform::PicturePtr redTruckMoving;
    static inline platform::PicturePtr redTruckReady;
    static inline platform::PicturePtr yellowTruckMoving;
    static inline platform::PicturePtr yellowTruckReady;
    // Milliseconds of the whole visit to the end of the warning: the time
    // gauge's full scale.
    int32_t TotalTruckTime = 0;
    // Milliseconds since the arrival began: the time gauge's value. Kept in
    // a Double so that frames shorter than a millisecond still count.
    double TotalTruckVisibleTime = 0;
    // Declared; nothing reads or writes them.
    static inline double TruckDrawingTimeLastValue = 0;
    static inline double truckDrawingTime = 0;
    // The 205 x 80 info shield, built once by constructInfoShield.
    static inline platform::PicturePtr infoShield;
    // Declared; nothing reads or writes it.
    double lastClockUpdate = 0;
    // The reversing sound, repeated while arriving; the warning; leaving.
    static inline SoundEffectPtr soundEffectArriving;
    static inline SoundEffectPtr soundEffectWarning;
    static inline SoundEffectPtr soundEffectLeaving;
    static inline platform::PicturePtr Shadow;
    // Declared; nothing reads or writes it.
    static inline bool disableShadow = false;
    // The reminder and warning glow is in its visible phase.
    bool flashOn = false;
    // The reminder and the warning glow, built with the shield.
    static inline platform::PicturePtr orangeHighlight;
    static inline platform::PicturePtr redHighlight;
    // Shown on the shield once the load reaches minLoad.
    static inline platform::PicturePtr satisfiedTick;
    // Cleared by Reconfigure; nothing reads it.
    bool playedReversingSound = false;
    // Milliseconds since the reversing sound last started, while arriving;
    // a Double for the same reason as TotalTruckVisibleTime.
    double reversingSoundPlayTime = 0;

    // Forgets the shared pictures and sounds (part of the program-wide reset).
    static void ResetShared();

    // A new customer: a material no truck wants, a waiting time no other
    // truck leaves with, and the arrival from one truck width right of the bay.
    void Reconfigure();
    // Scores the customer and starts the drive-out.
    void RunLeavingRoutine();
    // Milliseconds of parked time still ahead of the truck.
    double LeavingTime() const;
    // Draws the truck, or with eraseOnly only removes it from the cache, and
    // repairs the strips it shares with its neighbours. toBackground: into
    // the background cache (g is not used); else the moving truck into g.
    void UpdateImage(platform::Graphics* g, bool toBackground, bool eraseOnly);
    // Draws the info shield of the parked truck into g, or into the
    // background cache when g is nothing.
    void UpdateInfoPanel(platform::Graphics* g);
    // Builds the shield and the two glows, once for the whole run.
    void constructInfoShield();
    // The truck is shown, wants type and is arriving or parked: where the
    // shelves' hints send a lot.
    bool canTakeGarbage(int32_t type) const;

protected:
    // A compacted lot of the wanted material, while parked.
    bool handleAcceptItem(const std::shared_ptr<InGameItem>& item) override;
    // A lot dropped on the truck: taken, or refused with a hint.
    bool handleAction(const HeldItems& items) override;
    // The state machine.
    void handleTimerUpdate(double ms) override;
    // The moving truck, or the parked truck's gauge and glow.
    void handleDrawforeground(platform::Graphics& g) override;
    void handleDrawbackground(platform::Graphics& g) override;
    void drawDropRingChanged() override;

private:
    // Parked: waiting, in reminder or in warning.
    bool isParked() const;
    // Shown and neither arriving nor leaving: its cache picture may be
    // repaired.
    bool standsStill() const;
    // The truck above or below among the plant's trucks, or nothing.
    std::shared_ptr<TruckObject> neighbour(int32_t offset) const;
    // The shield as UpdateInfoPanel draws it, composed once per state of
    // what it shows, so that a moving neighbour passing under it costs one
    // copy a frame; nothing when the shield cannot be composed apart (the
    // truck's picture lets the frame show through under it, or a part of it
    // reaches past it).
    platform::PicturePtr composedShield();
    // The shield's parts drawn one by one at (sx, sy): the truck's own
    // pixels, the shield, the material, the tick and the figure.
    void drawShieldParts(platform::Graphics& g, int32_t sx, int32_t sy) const;

    // What the composed shield shows; a new state composes a new picture.
    struct ShieldState {
        const platform::Picture* truck = nullptr;
        const platform::Picture* shield = nullptr;
        const platform::Picture* lot = nullptr;
        const platform::Picture* tick = nullptr;
        const void* font = nullptr;
        int32_t surplus = 0;
        bool operator==(const ShieldState&) const = default;
    };
    ShieldState shieldState_;
    bool shieldChecked_ = false;
    platform::PicturePtr shieldPicture_;
    // The hint for a compacted lot this customer does not want.
    std::string wrongLotHint(int32_t type) const;
};

using TruckObjectPtr = std::shared_ptr<TruckObject>;
