#include "app/App.h"

#include <cstdio>

#include "app/TheMainWindow.h"
#include "diagnostics/ErrorReporter.h"
#include "services/SharedGameFunctions.h"

#ifndef SORTOMATICA_SUPPORT_EMAIL
#define SORTOMATICA_SUPPORT_EMAIL "support@example.org"
#endif
#ifndef SORTOMATICA_SUPPORT_PAGE
#define SORTOMATICA_SUPPORT_PAGE "https://www.example.org/helpme/"
#endif
#ifndef SORTOMATICA_MAIL_SERVER
#define SORTOMATICA_MAIL_SERVER "mail.example.org"
#endif

namespace {
std::unique_ptr<App> gApp;
}

App::App(const Options& options) : options_(options) {
    loop_.SetUnhandledExceptionHandler(
        [this](std::exception_ptr error) { UnhandledException(error); });
    loop_.SetFrameTaskFailedHandler([] {
        if (TheMainWindow::Exists()) {
            TheMainWindow::Get().FrameLoopFailed();
        }
    });
}

App& App::Get() {
    return *gApp;
}

bool App::Exists() {
    return gApp != nullptr;
}

App& App::Create(const Options& options) {
    TheMainWindow::Destroy();
    gApp.reset(new App(options));
    return *gApp;
}

void App::Destroy() {
    TheMainWindow::Destroy();
    gApp.reset();
}

void App::Open() {
    ErrorReporter::LoggingDisabled = true;
    MachineInformation machine;
    machine.Constructor();

    SharedGameFunctions::ApplicationName = "Sortomatica";
    SharedGameFunctions::SetApplicationPublisher("Pellworks");
    SharedGameFunctions::SupportEmailAddress = SORTOMATICA_SUPPORT_EMAIL;
    SharedGameFunctions::SupportPageURL = SORTOMATICA_SUPPORT_PAGE;
    ErrorReporter::AppName = "Sortomatica";
    ErrorReporter::AppPublisher = "Pellworks";
    ErrorReporter::eMailAddress = SORTOMATICA_SUPPORT_EMAIL;
    ErrorReporter::MailServer = std::string(SORTOMATICA_MAIL_SERVER) + ":25";

    ErrorReporter::Add("App", "Open", "showing main window");
    TheMainWindow::Get();
    quitWhenLastWindowCloses_ = true;
    ErrorReporter::Remove("App", "Open");
}

bool App::UnhandledException(std::exception_ptr error) {
    ErrorReporter::HandleExceptionError(error);
    return true;
}

int App::Run() {
    loop_.Guard([this] { Open(); });
    if (!TheMainWindow::Exists()) {
        return 1;
    }
    loop_.Run();
    return exitCode_;
}

void App::Quit(int exitCode) {
    exitCode_ = exitCode;
    loop_.Quit();
}

void App::MainWindowClosed() {
    if (quitWhenLastWindowCloses_) {
        Quit(exitCode_);
    }
}

platform::Window* App::GetWindow() {
    return TheMainWindow::Exists() ? &TheMainWindow::Get().PlatformWindow() : nullptr;
}

std::unique_ptr<platform::Window> App::MakePlatformWindow(int width, int height) {
    if (options_.headless) {
        return platform::Window::CreateHeadless(width, height);
    }
    std::string error;
    auto window = platform::Window::CreateSdl("", width, height, &error);
    if (!window) {
        std::fprintf(stderr, "Sortomatica cannot open its window: %s\n", error.c_str());
        std::fprintf(stderr, "It needs a graphical display (X11 or Wayland).\n");
        std::exit(1);
    }
    return window;
}

int App::Main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--headless") {
            options.headless = true;
        }
    }
    App& app = Create(options);
    const int code = app.Run();
    Destroy();
    return code;
}
