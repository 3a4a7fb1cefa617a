#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "PrefsTestSupport.h"
#include "platform/desktop/Alert.h"
#include "platform/desktop/EventLoop.h"
#include "platform/system/FolderItem.h"
#include "services/HighScoreLineItem.h"
#include "services/HighScores.h"
#include "services/Preferences.h"
#include "services/SharedGameFunctions.h"
#include "services/UserProfileObject.h"
#include "services/XMLDictionary.h"

using namespace SharedGameFunctions;
namespace fs = std::filesystem;

namespace {

using prefs_test::Rows;
using prefs_test::RowsOf;

Rows DefaultRows() {
    Rows rows;
    for (int i = 0; i < kHighScoreRows; ++i) {
        rows.emplace_back(DefaultHighScoreRow(i)->Name, DefaultHighScoreRow(i)->Score);
    }
    return rows;
}

std::shared_ptr<UserProfileObject> MakeProfile(int n) {
    auto p = std::make_shared<UserProfileObject>();
    p->ID = "a1b2c3d4-0000-0000-0000-00000000000" + std::to_string(n);
    p->Name = "Player " + std::to_string(n);
    p->Level = n % 5;
    p->subLevel = n;
    p->Score = 1000.5 * n;
    p->ecoPoints = n % 6;
    p->tempECOpoints = n;
    p->musicVolume = 10 * n;
    p->effectsVolume = 100 - n;
    p->fullScreen = n % 2 == 0;
    p->seenTutorial = n > 1;
    p->useiTunes = n == 3;
    p->sortedMetal = 11 * n;
    p->sortedGlass = 12 * n;
    p->sortedPaper = 13 * n;
    p->sortedPlastic = 14 * n;
    p->sortedWaste = 15 * n;
    p->satisfiedCustomers = 16 * n;
    p->expertAwards = n;
    p->playTime = 123456.75 * n;
    if (n % 2 == 1) {
        p->myAwards->SetValue("Award " + std::to_string(n), true);
    }
    return p;
}

// The text a profile writes, as a way to compare every field at once.
std::string Written(const UserProfileObject& p) {
    return XMLDictionary::ExportXMLString(p.AsDictionary(), false);
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// A listening socket on the loopback address, to see whether anything calls.
class LoopbackListener {
public:
    LoopbackListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd_, 4) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackListener() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int Port() const { return port_; }
    bool SomeoneCalled() const {
        const int client = ::accept(fd_, nullptr, nullptr);
        if (client >= 0) {
            ::close(client);
            return true;
        }
        return false;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

class PreferencesTest : public prefs_test::PrefsFolderTest {
protected:
    void SetUp() override {
        PrefsFolderTest::SetUp();
        initateHighScores();
    }
    // As at start-up: default tables, then the file.
    void Restart() {
        ResetProgramState();
        initateHighScores();
        LoadPrefs();
    }
};

}  // namespace

TEST_F(PreferencesTest, FirstRunHasNothingAndTheFirstSaveMakesTheFile) {
    LoadPrefs();
    EXPECT_TRUE(UserProfiles.empty());
    EXPECT_FALSE(CurrentProfile);
    EXPECT_EQ(RowsOf(highScoreCareer), DefaultRows());
    EXPECT_EQ(RowsOf(highScoreEndless), DefaultRows());
    EXPECT_FALSE(fs::exists(configHome / "Pellworks"));  // reading creates nothing

    EXPECT_TRUE(SavePrefs());
    ASSERT_TRUE(fs::is_regular_file(PrefsFile()));
    const std::string text = prefs_test::ReadFile(PrefsFile());
    EXPECT_NE(
        text.find("\n<xmldict version=\"1.1\">\n\t<key>UserProfiles</key>\n\t<dict>\n\t</dict>\n"
                  "\t<key>careerHighScores</key>\n\t<dict>\n\t\t<key>0</key>\n\t\t<dict>\n"
                  "\t\t\t<key>Name</key>\n\t\t\t<string>Bottle Baron</string>\n"),
        std::string::npos)
        << text;
    EXPECT_EQ(text.find("CurrentProfile"), std::string::npos);

    Restart();
    EXPECT_TRUE(UserProfiles.empty());
    EXPECT_TRUE(LogText().empty()) << LogText();
}

TEST_F(PreferencesTest, SaveAndLoadRestoreEveryProfileInOrderAndTheCurrentOneByID) {
    for (int n = 1; n <= 5; ++n) {
        UserProfiles.push_back(MakeProfile(n));
    }
    CurrentProfile = UserProfiles[2];
    highScoreCareer[4]->Name = "Tom & Jerry <3";
    highScoreCareer[4]->Score = -42;
    highScoreEndless[9]->Name = "";
    std::vector<std::string> written;
    for (const auto& p : UserProfiles) {
        p->Poster = "";
        written.push_back(Written(*p));
    }
    const Rows career = RowsOf(highScoreCareer);
    const Rows endless = RowsOf(highScoreEndless);
    ASSERT_TRUE(SavePrefs());

    // The stored current profile names its ID in other letter case.
    const std::string id = CurrentProfile->ID;
    std::string upper = id;
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const std::string stored = "<key>CurrentProfile</key>\n\t<string>";
    prefs_test::WriteFile(PrefsFile(),
                          Replace(prefs_test::ReadFile(PrefsFile()), stored + id, stored + upper));

    Restart();
    ASSERT_EQ(UserProfiles.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(Written(*UserProfiles[i]), written[i]) << i;
    }
    EXPECT_EQ(CurrentProfile, UserProfiles[2]);
    EXPECT_EQ(RowsOf(highScoreCareer), career);
    EXPECT_EQ(RowsOf(highScoreEndless), endless);

    // Saving what was loaded writes the same file again.
    CurrentProfile->ID = id;
    const std::string before = prefs_test::ReadFile(PrefsFile());
    ASSERT_TRUE(SavePrefs());
    EXPECT_EQ(prefs_test::ReadFile(PrefsFile()), Replace(before, stored + upper, stored + id));
}

TEST_F(PreferencesTest, CurrentProfileIsTheLastWithItsIDOrNone) {
    UserProfiles = {MakeProfile(1), MakeProfile(1), MakeProfile(2)};
    CurrentProfile = UserProfiles[0];
    ASSERT_TRUE(SavePrefs());
    Restart();
    ASSERT_EQ(UserProfiles.size(), 3u);
    EXPECT_EQ(CurrentProfile, UserProfiles[1]);

    CurrentProfile.reset();
    ASSERT_TRUE(SavePrefs());
    Restart();
    EXPECT_EQ(UserProfiles.size(), 3u);
    EXPECT_FALSE(CurrentProfile);
}

TEST_F(PreferencesTest, StoredTablesComeBackWithTenRowsInTheOrderOfTheirPlaces) {
    const auto row = [](const std::string& key, const std::string& name, int score) {
        return "<key>" + key + "</key><dict><key>Name</key><string>" + name +
               "</string><key>Score</key><integer>" + std::to_string(score) + "</integer></dict>";
    };
    std::string twelve;
    for (int i = 0; i < 12; ++i) {
        twelve += row(std::to_string(i), "E" + std::to_string(i), 100 - i);
    }
    prefs_test::WriteFile(PrefsFile(),
                          "<?xml version=\"1.0\"?>\n<xmldict version=\"1.1\">"
                          "<key>careerHighScores</key><dict>" +
                              row("10", "Ten", 10) + row("2", "Two", 20) +
                              "<key>x</key><string>not a row</string>" + row("0", "Zero", 30) +
                              "</dict><key>endlessHighScores</key><dict>" + twelve +
                              "</dict><key>UserProfiles</key><string>not profiles</string>"
                              "<key>CurrentProfile</key><string>abc</string></xmldict>\n");
    Restart();
    Rows career = DefaultRows();
    career[0] = {"Zero", 30};
    career[1] = {"Two", 20};
    career[2] = {"Ten", 10};
    EXPECT_EQ(RowsOf(highScoreCareer), career);
    Rows endless;
    for (int i = 0; i < 10; ++i) {
        endless.emplace_back("E" + std::to_string(i), 100 - i);
    }
    EXPECT_EQ(RowsOf(highScoreEndless), endless);
    EXPECT_TRUE(UserProfiles.empty());
    EXPECT_FALSE(CurrentProfile);

    // A file with only the career table leaves the endless defaults.
    prefs_test::WriteFile(PrefsFile(), "<xmldict><key>careerHighScores</key><dict>" +
                                           row("0", "Solo", 1) + "</dict></xmldict>");
    Restart();
    EXPECT_EQ(RowsOf(highScoreCareer)[0], (std::pair<std::string, int32_t>{"Solo", 1}));
    EXPECT_EQ(RowsOf(highScoreCareer)[1], DefaultRows()[1]);
    EXPECT_EQ(RowsOf(highScoreEndless), DefaultRows());
}

// Broken files load as a missing file (and are kept aside) or, where the
// reader can make sense of them, as what they hold; none crashes, none fetches.
TEST_F(PreferencesTest, BrokenFilesLoadSafelyAndAreKeptAside) {
    UserProfiles = {MakeProfile(1)};
    CurrentProfile = UserProfiles[0];
    ASSERT_TRUE(SavePrefs());
    const std::string good = prefs_test::ReadFile(PrefsFile());
    LoopbackListener listener;
    ASSERT_GT(listener.Port(), 0);
    const std::string address = "http://127.0.0.1:" + std::to_string(listener.Port());
    const std::string doctypeLine = prefs_test::Lines(good)[1];

    // Links in the file's place, to what no save may go through.
    const fs::path pipe = configHome / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path loop = configHome / "loop-a";
    fs::create_symlink(configHome / "loop-b", loop);
    fs::create_symlink(loop, configHome / "loop-b");

    struct Case {
        const char* what;
        std::string content;
        bool keptAside;
        std::function<void()> check;  // for files that are read
        fs::path linkTo = {};         // the file is a link to this instead
        const char* why = "";         // what the debug log says of it
    };
    std::vector<Case> cases = {
        {"empty", "", true, nullptr},
        {"truncated in a tag", good.substr(0, good.find("<key>Name") + 6), true, nullptr},
        {"wrong root: a property list of an array",
         "<?xml version=\"1.0\"?>\n<plist "
         "version=\"1.0\"><array><string>x</string></array></plist>\n",
         true, nullptr},
        {"a version from the future", Replace(good, "version=\"1.1\"", "version=\"1.2\""), true,
         nullptr},
        {"invalid UTF-8", Replace(good, "Player 1", "Play\xFF\xFEr 1"), true, nullptr},
        {"a bare ampersand", Replace(good, "Player 1", "Salt&Pepper"), true, nullptr},
        {"a reference to the character 0", Replace(good, "Player 1", "Player&#0;1"), true,
         nullptr},
        {"another root name",
         Replace(Replace(good, "<xmldict", "<settings"), "</xmldict>", "</settings>"), false,
         [] {
             ASSERT_EQ(UserProfiles.size(), 1u);
             EXPECT_EQ(UserProfiles[0]->Name, "Player 1");
             EXPECT_EQ(CurrentProfile, UserProfiles[0]);
         }},
        {"a 5,000-digit number",
         Replace(Replace(good, "<integer>10000</integer>",
                         "<integer>" + std::string(5000, '9') + "</integer>"),
                 "<key>Level</key>\n\t\t\t<integer>1</integer>",
                 "<key>Level</key>\n\t\t\t<integer>" + std::string(5000, '8') + "</integer>"),
         false,
         [] {
             EXPECT_EQ(highScoreCareer[0]->Score, INT_MAX);
             ASSERT_EQ(UserProfiles.size(), 1u);
             EXPECT_EQ(UserProfiles[0]->Level, 4);
         }},
        {"a DOCTYPE naming a network address",
         Replace(Replace(good, doctypeLine,
                         "<!DOCTYPE xmldict SYSTEM \"" + address +
                             "/evil.dtd\" [\n<!ENTITY % remote SYSTEM \"" + address +
                             "/remote.dtd\">\n%remote;\n<!ENTITY ext SYSTEM \"" + address +
                             "/ext\">\n]>"),
                 "Player 1", "&ext;"),
         false,
         [] {
             ASSERT_EQ(UserProfiles.size(), 1u);
             EXPECT_EQ(UserProfiles[0]->Name, "&ext;");
         }},
        {"a link to a pipe", "", true, nullptr, pipe, "it is no plain file"},
        {"a link to a loop of links", "", true, nullptr, loop, "it is a loop of symbolic links"},
    };
    const std::optional<fs::path> device = test_files::DeviceToLinkTo(configHome);
    if (device) {
        cases.push_back({"a link to a device", "", true, nullptr, *device, "it is no plain file"});
    }
    const fs::path secondBad = BadFile().string() + "-2";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // What is kept aside is the file, or the link itself.
        const auto keptRight = [&] {
            if (c.linkTo.empty()) {
                EXPECT_EQ(prefs_test::ReadFile(secondBad), c.content);
            } else {
                EXPECT_EQ(fs::read_symlink(secondBad), c.linkTo);
            }
        };
        fs::remove(PrefsFile());
        if (c.linkTo.empty()) {
            prefs_test::WriteFile(PrefsFile(), c.content);
        } else {
            fs::create_symlink(c.linkTo, PrefsFile());
        }
        prefs_test::WriteFile(BadFile(), "an older broken file");
        fs::remove(secondBad);
        platform::DebugLog::ClearRecorded();
        platform::Alert::ClearHistory();
        Restart();
        const auto& boxes = platform::Alert::History();

        if (c.keptAside) {
            EXPECT_TRUE(UserProfiles.empty());
            EXPECT_FALSE(CurrentProfile);
            EXPECT_EQ(RowsOf(highScoreCareer), DefaultRows());
            EXPECT_EQ(RowsOf(highScoreEndless), DefaultRows());
            EXPECT_FALSE(fs::exists(fs::symlink_status(PrefsFile())));
            keptRight();
            // A link is said in one line on standard error: what it leads
            // to and where it went.
            if (!c.linkTo.empty()) {
                EXPECT_EQ(platform::DebugLog::Recorded().size(), 1u) << LogText();
            }
            EXPECT_NE(LogText().find("(" + std::string(c.why)), std::string::npos) << LogText();
            EXPECT_NE(LogText().find("kept as " + secondBad.string()), std::string::npos)
                << LogText();
            // The player, who sees the game start afresh, is told where
            // the file went (at once: no loop runs).
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].icon, platform::AlertIcon::Caution);
            EXPECT_EQ(boxes[0].message, "Your saved players could not be read.");
            EXPECT_EQ(boxes[0].detail, "The file they were in is kept as " + secondBad.string() +
                                           ", untouched. The game starts afresh, with no "
                                           "players, awards or high scores.");
            // The next save writes a fresh file and leaves the broken ones alone.
            EXPECT_TRUE(SavePrefs());
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(PrefsFile())));
            keptRight();
            EXPECT_EQ(prefs_test::ReadFile(BadFile()), "an older broken file");
        } else {
            c.check();
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(prefs_test::ReadFile(BadFile()), "an older broken file");
            EXPECT_EQ(prefs_test::ReadFile(PrefsFile()), c.content);
        }
    }
    EXPECT_FALSE(listener.SomeoneCalled());
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(!device || fs::is_character_file(*device));
}

// Files of the wrong shape, which read but yield less than they hold, beside
// the game's own: what each loads, whether it is kept aside (before anything
// is saved, so that the next save cannot wipe it) and what the player is
// told. A file the game takes nothing of starts the game afresh; one it takes
// part of goes on with that part, which is saved in the file's place at once.
TEST_F(PreferencesTest, FilesOfTheWrongShapeAreKeptAsideAndTold) {
    UserProfiles = {MakeProfile(1)};
    CurrentProfile = UserProfiles[0];
    highScoreCareer[0]->Name = "Best";
    ASSERT_TRUE(SavePrefs());
    const std::string good = prefs_test::ReadFile(PrefsFile());
    const std::string profilesOpen = "<key>UserProfiles</key>\n\t<dict>";
    const std::string profilesClose = "\n\t</dict>\n\t<key>CurrentProfile</key>";
    const auto profilesAs = [&](const std::string& container) {
        return Replace(Replace(good, profilesOpen, "<key>UserProfiles</key>\n\t<" + container + ">"),
                       profilesClose,
                       "\n\t</" + container + ">\n\t<key>CurrentProfile</key>");
    };
    const std::string lastKey = "<key>tempECOpoints</key>";
    const std::string lastValue = lastKey + "\n\t\t\t<integer>1</integer>";

    enum class Told { Nothing, Afresh, Part };
    struct Case {
        const char* what;
        std::string content;
        size_t profiles;   // loaded
        bool careerTable;  // loaded
        Told told;         // and kept aside unless Nothing
    };
    const Case cases[] = {
        {"the game's own file", good, 1, true, Told::Nothing},
        {"a wrong root", "<?xml version=\"1.0\"?>\n<notes><note>Remember the milk</note></notes>\n",
         0, false, Told::Afresh},
        {"entries of no game's keys",
         "<?xml version=\"1.0\"?>\n<xmldict version=\"1.1\"><key>milk</key><true/></xmldict>\n",
         0, false, Told::Afresh},
        {"the players' container misspelt", profilesAs("dictionary"), 0, true, Told::Part},
        {"an array for the players' dictionary", profilesAs("array"), 0, true, Told::Part},
        {"a key without a value", Replace(good, lastValue, lastKey), 1, true, Told::Part},
        {"a newer version's element in a profile",
         Replace(good, lastValue, lastValue + "<key>hat</key><set><string>red</string></set>"), 1,
         true, Told::Part},
        {"a newer version's key in a profile",
         Replace(good, lastValue, lastValue + "<key>hat</key><string>red</string>"), 1, true,
         Told::Part},
        {"a newer version's section",
         Replace(good, profilesOpen, "<key>seasons</key><dict/>" + profilesOpen), 1, true,
         Told::Part},
    };
    const auto& boxes = platform::Alert::History();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(PrefsFile().parent_path());
        prefs_test::WriteFile(PrefsFile(), c.content);
        platform::Alert::ClearHistory();
        Restart();
        EXPECT_EQ(UserProfiles.size(), c.profiles);
        EXPECT_EQ(CurrentProfile != nullptr, c.profiles > 0);
        EXPECT_EQ(highScoreCareer[0]->Name, c.careerTable ? "Best" : DefaultHighScoreRow(0)->Name);
        if (c.told == Told::Nothing) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_FALSE(fs::exists(BadFile()));
            EXPECT_EQ(prefs_test::ReadFile(PrefsFile()), c.content);
            continue;
        }
        EXPECT_EQ(prefs_test::ReadFile(BadFile()), c.content);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].message, "Your saved players could not be read.");
        EXPECT_EQ(boxes[0].detail,
                  "The file they were in is kept as " + BadFile().string() + ", untouched. " +
                      (c.told == Told::Afresh
                           ? "The game starts afresh, with no players, awards or high scores."
                           : "The game could read only part of it, and goes on with that part, "
                             "which it saves in the file's place."));
        EXPECT_NE(LogText().find("(the game reads only part of it: "), std::string::npos)
            << LogText();
        // What was read is in the file's place, and a second start finds it
        // without a word.
        EXPECT_EQ(fs::exists(PrefsFile()), c.told == Told::Part);
        Restart();
        EXPECT_EQ(UserProfiles.size(), c.profiles);
        EXPECT_EQ(boxes.size(), 1u);
        // A new player's save leaves the kept file as it was.
        UserProfiles.push_back(MakeProfile(2));
        EXPECT_TRUE(SavePrefs());
        EXPECT_EQ(prefs_test::ReadFile(BadFile()), c.content);
        EXPECT_FALSE(fs::exists(BadFile().string() + "-2"));
    }
}

// A link to what no save may go through that takes the file's place after
// loading is kept aside at the save, as a damaged file is, and the save
// goes on; where it cannot be moved aside, the save is refused and told.
// Never is the pipe or the device opened, waited on or replaced.
TEST_F(PreferencesTest, ALinkThatCameAfterLoadingIsNeverSavedThrough) {
    const fs::path pipe = configHome / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path loop = configHome / "loop";
    fs::create_symlink(loop, loop);
    struct Case {
        const char* what;
        fs::path linkTo;
        bool blocked;  // the kept name is taken by a folder
    };
    std::vector<Case> cases = {
        {"a link to a pipe", pipe, false},
        {"a loop of links", loop, false},
        {"a link to a pipe that cannot be moved aside", pipe, true},
    };
    const std::optional<fs::path> device = test_files::DeviceToLinkTo(configHome);
    if (device) {
        cases.push_back({"a link to a device", *device, false});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(PrefsFile().parent_path());
        platform::Alert::ClearHistory();
        UserProfiles = {MakeProfile(1)};
        ASSERT_TRUE(SavePrefs());
        Restart();
        if (c.blocked) {
            prefs_test::WriteFile(BadFile() / "what I keep.txt", "mine");
        }
        fs::remove(PrefsFile());
        fs::create_symlink(c.linkTo, PrefsFile());
        UserProfiles = {MakeProfile(2)};

        EXPECT_EQ(SavePrefs(), !c.blocked);
        const fs::path link = c.blocked ? PrefsFile() : BadFile();
        EXPECT_EQ(fs::read_symlink(link), c.linkTo);
        if (c.blocked) {
            ASSERT_EQ(platform::Alert::History().size(), 1u);
            EXPECT_NE(platform::Alert::History()[0].message.find(
                          "the damaged file garbageGame.xml there cannot be moved aside"),
                      std::string::npos)
                << platform::Alert::History()[0].message;
        } else {
            EXPECT_TRUE(platform::Alert::History().empty());
            Restart();
            ASSERT_EQ(UserProfiles.size(), 1u);
            EXPECT_EQ(UserProfiles[0]->Name, "Player 2");
        }
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(!device || fs::is_character_file(*device));
}

TEST_F(PreferencesTest, AFileThatCannotBeOpenedIsKeptAsideToo) {
    fs::create_directories(PrefsFile());  // a folder where the file should be
    Restart();
    EXPECT_TRUE(UserProfiles.empty());
    EXPECT_TRUE(fs::is_directory(BadFile()));
    EXPECT_TRUE(SavePrefs());
    EXPECT_TRUE(fs::is_regular_file(PrefsFile()));
}

TEST_F(PreferencesTest, ASaveThatCannotBeMadeIsReported) {
    prefs_test::WriteFile(configHome / "Pellworks", "a file, not a folder");
    UserProfiles = {MakeProfile(1)};
    EXPECT_FALSE(SavePrefs());
    EXPECT_NE(LogText().find("could not be saved"), std::string::npos) << LogText();
    // With no event loop running, the player is told at once.
    ASSERT_EQ(platform::Alert::History().size(), 1u);
    EXPECT_EQ(
        platform::Alert::History()[0].message.rfind(
            "Your progress could not be saved to " + (configHome / "Pellworks").string() + ": ", 0),
        0u)
        << platform::Alert::History()[0].message;
    EXPECT_EQ(prefs_test::ReadFile(configHome / "Pellworks"), "a file, not a folder");
    highScoreAdd("Still playing", 99999, false);  // goes on without the file
    EXPECT_EQ(highScoreCareer[0]->Name, "Still playing");
}

namespace {

// A damaged preferences file found at start-up beside other things in the
// folder, in a preferences folder of its own.
struct DamagedCase {
    const char* what;
    std::string damaged;
    // Files already in the folder "Pellworks" (a name with a slash lies in a
    // folder of that name); each must stay as it was.
    std::vector<std::pair<std::string, std::string>> before;
    // Where the damaged file is kept; empty when it cannot be moved and must
    // stay where it is.
    std::string keptAs;
    // What the debug log must say.
    std::vector<std::string> logSays;
};

void PrintTo(const DamagedCase& c, std::ostream* out) {
    *out << c.what;
}

class DamagedPreferencesTest : public PreferencesTest,
                               public ::testing::WithParamInterface<DamagedCase> {};

const std::string kDamaged = "<?xml version=\"1.0\"?>\n<xmldict version=\"1.1\"><key>Name";

}  // namespace

TEST_P(DamagedPreferencesTest, TheDamagedFileAndEveryEarlierOneAreKept) {
    const DamagedCase& c = GetParam();
    const fs::path folder = PrefsFile().parent_path();
    for (const auto& [name, content] : c.before) {
        prefs_test::WriteFile(folder / name, content);
    }
    prefs_test::WriteFile(PrefsFile(), c.damaged);
    Restart();
    EXPECT_TRUE(UserProfiles.empty());

    UserProfiles = {MakeProfile(1)};
    const bool saved = SavePrefs();
    for (const auto& [name, content] : c.before) {
        EXPECT_EQ(prefs_test::ReadFile(folder / name), content) << name;
    }
    if (!c.keptAs.empty()) {
        EXPECT_EQ(prefs_test::ReadFile(folder / c.keptAs), c.damaged);
        EXPECT_NE(LogText().find("kept as " + (folder / c.keptAs).string()), std::string::npos)
            << LogText();
        EXPECT_TRUE(saved);
        Restart();
        ASSERT_EQ(UserProfiles.size(), 1u);
        EXPECT_EQ(UserProfiles[0]->Name, "Player 1");
    } else {
        // Never saved over: the player's file is all there is of that game.
        EXPECT_FALSE(saved);
        ASSERT_EQ(platform::Alert::History().size(), 1u);
        EXPECT_NE(platform::Alert::History()[0].message.find(
                      "the damaged file garbageGame.xml there cannot be moved aside"),
                  std::string::npos)
            << platform::Alert::History()[0].message;
        EXPECT_EQ(prefs_test::ReadFile(PrefsFile()), c.damaged);
        EXPECT_NE(LogText().find("Preferences not saved: " + PrefsFile().string()),
                  std::string::npos)
            << LogText();
    }
    for (const std::string& words : c.logSays) {
        EXPECT_NE(LogText().find(words), std::string::npos) << words << "\n" << LogText();
    }
    EXPECT_EQ(LogText().find_first_of("\x1b\x07"), std::string::npos) << LogText();
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedPreferencesTest,
    ::testing::Values(
        DamagedCase{"a second damaged file while one is kept",
                    kDamaged,
                    {{"garbageGame.xml.bad", "the first damaged file\x01"}},
                    "garbageGame.xml.bad-2",
                    {}},
        DamagedCase{"a third one",
                    kDamaged + "3",
                    {{"garbageGame.xml.bad", "first"}, {"garbageGame.xml.bad-2", "second"}},
                    "garbageGame.xml.bad-3",
                    {}},
        DamagedCase{"the kept name is a folder with content",
                    kDamaged,
                    {{"garbageGame.xml.bad/what I keep.txt", "mine"}},
                    "",
                    {"garbageGame.xml.bad is in the way"}},
        DamagedCase{"a file read only in part, whose kept name is a folder",
                    "<?xml version=\"1.0\"?>\n<xmldict version=\"1.1\"><key>UserProfiles</key>"
                    "<array><dict><key>Name</key><string>Ann</string></dict></array></xmldict>\n",
                    {{"garbageGame.xml.bad/what I keep.txt", "mine"}},
                    "",
                    {"garbageGame.xml.bad is in the way"}},
        DamagedCase{"a damaged line holding ESC and BEL",
                    "<?xml version=\"1.0\"?>\n<xmldict version=\"1.1\">\n"
                    "\t<key>Name</key><string>\x1b]0;owned\x07\x1b[2J</strin>\n</xmldict>\n",
                    {},
                    "garbageGame.xml.bad",
                    {"\\x1b]0;owned\\x07\\x1b[2J"}}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) {
        return test_files::CaseName(info.param.what);
    });

// A damaged file left where it was is saved over once the player has moved
// it away or mended it, or once it can be moved aside after all.
TEST_F(PreferencesTest, AFileLeftInPlaceIsSavedOverOnceItIsOutOfHarm) {
    const fs::path folder = PrefsFile().parent_path();
    const fs::path elsewhere = configHome / "moved away.xml";
    UserProfiles = {MakeProfile(2)};
    ASSERT_TRUE(SavePrefs());
    const std::string good = prefs_test::ReadFile(PrefsFile());

    struct Mend {
        const char* what;
        std::function<void()> mend;
        fs::path damagedNow;  // where the damaged file is after the save; empty: mended
    };
    const Mend mends[] = {
        {"moved away", [&] { fs::rename(PrefsFile(), elsewhere); }, elsewhere},
        {"mended", [&] { prefs_test::WriteFile(PrefsFile(), good); }, {}},
        {"the way cleared", [&] { fs::remove_all(BadFile()); }, BadFile()},
    };
    for (const Mend& m : mends) {
        SCOPED_TRACE(m.what);
        fs::remove_all(folder);
        fs::remove(elsewhere);
        prefs_test::WriteFile(BadFile() / "what I keep.txt", "mine");
        prefs_test::WriteFile(PrefsFile(), kDamaged);
        Restart();
        UserProfiles = {MakeProfile(1)};
        ASSERT_FALSE(SavePrefs());
        ASSERT_FALSE(SavePrefs());  // still refused: nothing changed

        m.mend();
        EXPECT_TRUE(SavePrefs());
        if (!m.damagedNow.empty()) {
            EXPECT_EQ(prefs_test::ReadFile(m.damagedNow), kDamaged);
        }
        Restart();
        ASSERT_EQ(UserProfiles.size(), 1u);
        EXPECT_EQ(UserProfiles[0]->Name, "Player 1");
    }
}

// What interrupted saves left beside the file goes with the next save, but
// not what may be another game's save in progress.
TEST_F(PreferencesTest, StaleTemporaryFilesGoWithTheNextSave) {
    ASSERT_TRUE(SavePrefs());
    const fs::path folder = PrefsFile().parent_path();
    const auto before = fs::file_time_type::clock::now() - std::chrono::hours(1);
    const auto put = [&](const std::string& name, bool old) {
        prefs_test::WriteFile(folder / name, "<?xml version=\"1.0\"?>\n<xmld");
        if (old) {
            fs::last_write_time(folder / name, before);
        }
        return folder / name;
    };
    const fs::path stale[] = {put(".garbageGame.xml.save-1a2b", true),
                              put(".garbageGame.xml.save-ffff00001", true),
                              put(".garbageGame.xml.save-9", true)};
    const fs::path kept[] = {
        put(".garbageGame.xml.save-77", false),   // newer than this run
        put(".garbageGame.xml.save-open", true),  // no save's name
        put(".otherGame.xml.save-1a2b", true),    // another file's
        put("garbageGame.xml.save-1a2b", true),   // not hidden: no save's name
        put(".garbageGame.xml.save-abc0", true),  // open, see below
    };
    const int open = ::open(kept[4].c_str(), O_RDONLY);
    ASSERT_GE(open, 0);

    UserProfiles = {MakeProfile(1)};
    ASSERT_TRUE(SavePrefs());
    ::close(open);
    for (const fs::path& path : stale) {
        EXPECT_FALSE(fs::exists(path)) << path;
    }
    for (const fs::path& path : kept) {
        EXPECT_TRUE(fs::exists(path)) << path;
    }
    Restart();
    EXPECT_EQ(UserProfiles.size(), 1u);
}

namespace {

// Writes that fail as on a full disk, for the life of a test.
class FullDisk {
public:
    FullDisk() { platform::FolderItem::FailWritesWith(ENOSPC); }
    ~FullDisk() { platform::FolderItem::FailWritesWith(0); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};

// Frames as the game core runs them: the one that ends a day saves twice (the
// day's end, then the award it shows) and looks whether a box came up
// meanwhile.
class SavingFrames : public platform::FrameTask {
public:
    void Begin() override {}
    bool Pass() override {
        if (++passes == savingPass) {
            saved = {SavePrefs(), SavePrefs()};
            boxesWhileSaving = platform::Alert::History().size();
        }
        return true;
    }
    // Runs frames up to and past the next one that saves.
    void SaveInTheNextFrame(platform::EventLoop& loop) {
        savingPass = passes + 1;
        for (int i = 0; i < 4; ++i) {
            loop.RunOnce();
        }
    }

    int passes = 0;
    int savingPass = 0;
    std::pair<bool, bool> saved;
    size_t boxesWhileSaving = 0;
};

// Bytes this process has read from files so far.
uint64_t BytesRead() {
    std::istringstream io(prefs_test::ReadFile("/proc/self/io"));
    std::string name;
    uint64_t value = 0;
    while (io >> name >> value) {
        if (name == "rchar:") {
            return value;
        }
    }
    ADD_FAILURE() << "/proc/self/io has no rchar";
    return 0;
}

}  // namespace

// A save into a full disk: the player is told once, between two frames, with
// the folder and the cause; the file keeps the last good save, the game plays
// on, the next save that works says nothing, and a disk that fills again is
// told again.
TEST_F(PreferencesTest, AFailedSaveIsToldOnceBetweenFramesAndAGoodOneSaysNothing) {
    UserProfiles = {MakeProfile(1)};
    CurrentProfile = UserProfiles[0];
    ASSERT_TRUE(SavePrefs());
    const std::string lastGood = prefs_test::ReadFile(PrefsFile());
    platform::EventLoop loop;
    loop.MakeCurrent();
    SavingFrames frames;
    loop.StartFrameTask(&frames);
    const auto& boxes = platform::Alert::History();
    {
        FullDisk full;
        UserProfiles[0]->Name = "Renamed";
        frames.SaveInTheNextFrame(loop);
        EXPECT_EQ(frames.saved, std::make_pair(false, false));
        EXPECT_EQ(frames.boxesWhileSaving, 0u);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].message, "Your progress could not be saved to " +
                                        (configHome / "Pellworks").string() +
                                        ": No space left on device.");
        EXPECT_EQ(boxes[0].icon, platform::AlertIcon::Caution);
        EXPECT_EQ(boxes[0].buttons, std::vector<std::string>{"OK"});
        EXPECT_EQ(frames.passes, frames.savingPass + 3);  // the frames went on
        EXPECT_EQ(prefs_test::ReadFile(PrefsFile()), lastGood);
        EXPECT_EQ(UserProfiles[0]->Name, "Renamed");
    }
    frames.SaveInTheNextFrame(loop);
    EXPECT_EQ(frames.saved, std::make_pair(true, true));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_NE(prefs_test::ReadFile(PrefsFile()).find("Renamed"), std::string::npos);

    FullDisk fullAgain;
    frames.SaveInTheNextFrame(loop);
    EXPECT_EQ(boxes.size(), 2u);
}

// A file kept aside at the start is told once, between two frames: the box
// waits for the loop's first turn, and later turns and saves bring no other.
TEST_F(PreferencesTest, AFileKeptAsideAtTheStartIsToldOnceBetweenFrames) {
    platform::EventLoop loop;
    loop.MakeCurrent();
    prefs_test::WriteFile(PrefsFile(), "not a document");
    Restart();
    const auto& boxes = platform::Alert::History();
    EXPECT_TRUE(boxes.empty());
    loop.RunOnce();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].detail.find("kept as " + BadFile().string() + ","), std::string::npos)
        << boxes[0].detail;
    EXPECT_TRUE(SavePrefs());
    loop.RunOnce();
    loop.RunOnce();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(prefs_test::ReadFile(BadFile()), "not a document");
}

// A failure saved over before its box could come is no loss to tell of.
TEST_F(PreferencesTest, AFailureSavedOverBeforeItsBoxComesIsNotTold) {
    platform::EventLoop loop;
    loop.MakeCurrent();
    {
        FullDisk full;
        EXPECT_FALSE(SavePrefs());
    }
    EXPECT_TRUE(SavePrefs());
    loop.RunOnce();
    EXPECT_TRUE(platform::Alert::History().empty());
}

// The file holds the players' names: it is theirs alone, whatever the umask,
// also where an older game left it readable by all.
TEST_F(PreferencesTest, TheFileIsThePlayersAlone) {
    const mode_t oldMask = ::umask(0);
    UserProfiles = {MakeProfile(1)};
    const bool first = SavePrefs();
    const fs::perms made = fs::status(PrefsFile()).permissions();
    fs::permissions(PrefsFile(), fs::perms(0644));
    const bool again = SavePrefs();
    ::umask(oldMask);
    ASSERT_TRUE(first && again);
    EXPECT_EQ(made, fs::perms(0600));
    EXPECT_EQ(fs::status(PrefsFile()).permissions(), fs::perms(0600));
}

// A file far larger than any player's is damaged, however well-formed: it is
// kept aside without being read, as an unreadable one is. One of 16 MB is
// still read.
TEST_F(PreferencesTest, AFileOverSixteenMegabytesIsKeptAsideUnread) {
    UserProfiles = {MakeProfile(1)};
    CurrentProfile = UserProfiles[0];
    ASSERT_TRUE(SavePrefs());
    const std::string good = prefs_test::ReadFile(PrefsFile());
    const size_t root = good.find("<xmldict");
    ASSERT_NE(root, std::string::npos);
    // Padded with a comment before the root to the size asked for.
    const auto paddedTo = [&](size_t size) {
        const size_t comment = size - good.size() - 8;
        return good.substr(0, root) + "<!--" + std::string(comment, 'x') + "-->\n" +
               good.substr(root);
    };
    const std::string huge = paddedTo(17 * 1024 * 1024);
    prefs_test::WriteFile(PrefsFile(), huge);
    const uint64_t before = BytesRead();
    Restart();
    const uint64_t read = BytesRead() - before;
    EXPECT_TRUE(UserProfiles.empty());
    EXPECT_LT(read, 1024u * 1024u);
    EXPECT_FALSE(fs::exists(PrefsFile()));
    EXPECT_EQ(fs::file_size(BadFile()), huge.size());
    EXPECT_NE(LogText().find("could not be read (it is larger than 16 MB); it is kept as " +
                             BadFile().string()),
              std::string::npos)
        << LogText();
    EXPECT_TRUE(SavePrefs());
    EXPECT_EQ(fs::file_size(BadFile()), huge.size());

    const std::string largest = paddedTo(16 * 1024 * 1024);
    ASSERT_EQ(largest.size(), 16u * 1024u * 1024u);
    prefs_test::WriteFile(PrefsFile(), largest);
    Restart();
    ASSERT_EQ(UserProfiles.size(), 1u);
    EXPECT_EQ(UserProfiles[0]->Name, "Player 1");
}
