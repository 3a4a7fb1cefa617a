/*
 * Checks that a BackendGuard installs the back ends of its BackendChoice for its lifetime and puts
 * back whatever was in place before when it goes, nested guards included, by asking each facility
 * what it is using. The second test checks the headless choice: a fixed 800 by 600 screen, silent
 * audio, and message boxes answered without a person.
 */
#include "platform/Backends.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioDevice.h"
#include "platform/base/Clock.h"
#include "platform/base/RuntimeException.h"
#include "platform/desktop/Alert.h"
#include "platform/system/DebugLog.h"
#include "platform/system/FolderItem.h"
#include "platform/system/Launcher.h"
#include "platform/video/DisplayCapture.h"

using namespace platform;

namespace {

// Which back ends are in use, as the facilities answer.
struct InUse {
    bool virtualClock;
    bool scriptedAlerts;
    bool scriptedDisplay;
    bool recordedDebugLog;
    std::string executable;
};

// Writes one probe line to the debug log: exactly one recorded entry means the recording back end
// is in place. Clearing first keeps earlier entries out of the count, and clearing after keeps the
// probe out of later checks.
InUse Look() {
    DebugLog::ClearRecorded();
    DebugLog::Write("probe");
    const bool recorded = DebugLog::Recorded().size() == 1;
    DebugLog::ClearRecorded();
    return InUse{Clock::IsVirtual(), Alert::IsScripted(), DisplayCapture::Scripted() != nullptr,
                 recorded, FolderItem::ExecutableFile().Path()};
}

}  // namespace

TEST(BackendsTest, AGuardInstallsItsBackEndsAndPutsBackTheOnesBefore) {
    testing::internal::CaptureStderr();  // the real debug log prints
    BackendGuard real(BackendChoice::Real());
    const InUse before = Look();
    EXPECT_FALSE(before.virtualClock || before.scriptedAlerts || before.scriptedDisplay ||
                 before.recordedDebugLog);
    {
        BackendChoice choice = BackendChoice::Test();
        choice.clockStart = 5000;
        choice.executable = "/opt/elsewhere/bin/sortomatica";
        BackendGuard test(choice);
        const InUse during = Look();
        EXPECT_TRUE(during.virtualClock && during.scriptedAlerts && during.scriptedDisplay &&
                    during.recordedDebugLog);
        EXPECT_EQ(during.executable, "/opt/elsewhere/bin/sortomatica");
        EXPECT_DOUBLE_EQ(Clock::Microseconds(), 5000);
        Alert::Show("recorded");
        Launcher::OpenURL("https://www.example.org/");
        test.Display().screenWidth = 640;
        {
            // Nested: a fresh start of every facility, and back again after.
            BackendGuard inner;
            EXPECT_TRUE(Alert::History().empty());
            EXPECT_TRUE(Launcher::Opened().empty());
            // A fresh guard's display starts at 1280 wide, so the 640 set on the outer display
            // must not show through.
            EXPECT_EQ(inner.Display().screenWidth, 1280);
            EXPECT_DOUBLE_EQ(Clock::Microseconds(), 0);
        }
        // Leaving the inner guard brings back the outer test back ends, with their clock still at
        // 5000 rather than restarted.
        EXPECT_TRUE(Look().virtualClock);
        EXPECT_DOUBLE_EQ(Clock::Microseconds(), 5000);
    }
    const InUse after = Look();
    // The captured text is thrown away; capturing only kept the real log's prints off the console.
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(after.virtualClock || after.scriptedAlerts || after.scriptedDisplay ||
                 after.recordedDebugLog);
    EXPECT_EQ(after.executable, before.executable);
    EXPECT_TRUE(Alert::History().empty());
    // Only the test back ends have a scripted display, so asking the real guard for one throws.
    EXPECT_THROW(real.Display(), NilObjectException);
}

TEST(BackendsTest, AHeadlessRunHasAScreenOfTheGamesSizeAndNoSound) {
    BackendGuard headless(BackendChoice::Headless());
    EXPECT_FALSE(Clock::IsVirtual());
    EXPECT_TRUE(AudioDevice::IsSilent());
    EXPECT_EQ(DisplayCapture::MainScreenWidth(), 800);
    EXPECT_EQ(DisplayCapture::MainScreenHeight(), 600);
    // Message boxes are answered with the default button and also written out.
    testing::internal::CaptureStderr();
    // Index 1, the OK button, is the answer the headless back end gives.
    EXPECT_EQ(Alert::Show("No resources", "", {"Cancel", "OK"}), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "No resources\n");
}
