#pragma once

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "diagnostics/ErrorReporter.h"
#include "platform/video/DisplayCapture.h"

// The shell on a scripted display, with the program's log switched on and
// kept in `log`.
class DisplayShellTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        display = &program->Backends().Display();
        ErrorReporter::LoggingDisabled = false;
        ErrorReporter::RecordedLogItems = &log;
    }

    // A display that lists 800 x 600 once among others.
    void OfferEightHundredBySixHundred() {
        display->modes = {{640, 480, false, 60}, {800, 600, false, 60}, {1280, 1024, false, 60}};
    }
    platform::WindowBounds Bounds() { return Screen().Bounds(); }
    std::vector<std::string> TakeLog() {
        std::vector<std::string> lines;
        lines.swap(log);
        return lines;
    }
    std::vector<std::string> TakeCalls() {
        std::vector<std::string> calls;
        calls.swap(display->calls);
        return calls;
    }

    platform::ScriptedDisplayCapture* display = nullptr;
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;
