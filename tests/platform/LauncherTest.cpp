/*
 * Checks that platform::Launcher::OpenURL hands an address over intact, in two ways. First, a
 * script named xdg-open is put first on PATH and writes each argument it gets to a file. Second, a
 * BackendGuard installs a recording back end whose Opened() list is read, then found empty once
 * the guard is gone.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Backends.h"
#include "platform/system/Launcher.h"

namespace fs = std::filesystem;

// The address reaches xdg-open as one argument, untouched by any shell.
TEST(LauncherTest, AddressIsOneArgumentNeverAShellCommand) {
    const fs::path dir = fs::temp_directory_path() / ("sorto-launch-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path args = dir / "args";
    const fs::path script = dir / "xdg-open";
    {
        std::ofstream out(script);
        // Each argument goes on its own bracketed line, so one line back means the address came as
        // a single argument.
        out << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" << args.string()
            << "'\n";
    }
    fs::permissions(script, fs::perms::owner_all);
    const char* oldPath = getenv("PATH");
    const std::string saved = oldPath ? oldPath : "";
    // The directory goes first, so lookup finds this script before any installed xdg-open.
    setenv("PATH", (dir.string() + ":" + saved).c_str(), 1);

    // If a shell read this address, the space, ampersand, $(...) and semicolon would split it or
    // run touch.
    const std::string url =
        "https://www.example.org/a b?x=1&y=$(touch " + (dir / "owned").string() + ");";
    EXPECT_TRUE(platform::Launcher::OpenURL(url));
    setenv("PATH", saved.c_str(), 1);

    std::stringstream seen;
    seen << std::ifstream(args).rdbuf();
    EXPECT_EQ(seen.str(), "[" + url + "]\n");
    EXPECT_FALSE(fs::exists(dir / "owned"));
    fs::remove_all(dir);
}

TEST(LauncherTest, RecordingBackEndKeepsTheAddresses) {
    {
        platform::BackendGuard backends;
        platform::Launcher::OpenURL("https://www.example.org/");
        ASSERT_EQ(platform::Launcher::Opened().size(), 1u);
        EXPECT_EQ(platform::Launcher::Opened()[0], "https://www.example.org/");
    }
    // The next back ends start with nothing recorded.
    EXPECT_TRUE(platform::Launcher::Opened().empty());
}
