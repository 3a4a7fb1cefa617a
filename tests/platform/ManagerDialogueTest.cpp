// The main window's dialogue with the window manager, played from sequences
// of events written down from real managers (SORTOMATICA_TRACE=manager,
// each line after "sortomatica trace: manager "), each row ending in the
// state the window, the manager and the game must agree on.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/desktop/ManagerDialogue.h"

namespace manager_dialogue_test {

using platform::ManagerDialogue;
using platform::WindowBounds;
using Kind = ManagerDialogue::Order::Kind;

// Four numbers a,b,c,d.
bool Four(const std::string& text, int* a, int* b, int* c, int* d) {
    return std::sscanf(text.c_str(), "%d,%d,%d,%d", a, b, c, d) == 4;
}

WindowBounds BoundsOf(const std::string& text) {
    WindowBounds b;
    EXPECT_TRUE(Four(text, &b.left, &b.top, &b.width, &b.height)) << text;
    return b;
}

// The view a trace line describes from its word `from` on: the one before,
// changed where the line says.
ManagerDialogue::View ViewOf(const std::vector<std::string>& words, size_t from,
                             const ManagerDialogue::View& before) {
    ManagerDialogue::View v = before;
    for (size_t i = from; i < words.size(); ++i) {
        const std::string& w = words[i];
        const size_t eq = w.find('=');
        if (eq == std::string::npos) {
            continue;
        }
        const std::string key = w.substr(0, eq);
        const std::string value = w.substr(eq + 1);
        ManagerDialogue::Sides* sides = key == "frame"  ? &v.frame
                                        : key == "said" ? &v.said
                                                        : nullptr;
        if (key == "wm") {
            v.managed = value == "1";
        } else if (key == "fs") {
            v.takesFullScreen = value == "1";
        } else if (key == "held") {
            v.held = value == "1";
        } else if (key == "shown") {
            v.shown = value == "1";
        } else if (key == "at") {
            v.content = BoundsOf(value);
        } else if (key == "screen") {
            v.screen = BoundsOf(value);
        } else if (key == "area") {
            v.workArea = BoundsOf(value);
        } else if (key == "outer") {
            v.outerKnown = std::sscanf(value.c_str(), "%d,%d", &v.outerLeft, &v.outerTop) == 2;
            if (!v.outerKnown) {
                v.outerLeft = v.outerTop = 0;
            }
        } else if (sides != nullptr) {
            EXPECT_TRUE(Four(value, &sides->left, &sides->right, &sides->top, &sides->bottom));
        }
    }
    return v;
}

// What came of a sequence: the window's and the game's last word.
struct Outcome {
    bool fullScreen = false;
    // Every full screen asked of the manager, in order.
    std::vector<bool> asked;
    // Every switch of the desktop's told the game.
    std::vector<bool> told;
    // Where the window was last sized and moved (the frame's corner) by us.
    std::optional<WindowBounds> resized;
    std::optional<WindowBounds> moved;
    int covers = 0;
    // The sizes the window's size was fixed at, in order ("free" where let
    // free), the states written for the next manager, the focus taken.
    std::vector<std::string> fixed;
    std::vector<bool> written;
    int focusTaken = 0;
    // Whether the box took the focus back, each time it lost it.
    std::vector<bool> boxTakesFocus;
    // The setting the game saved last (it saves each switch it is told of).
    std::optional<bool> saved;
    // Where the window is to be in a window.
    WindowBounds placed;
};

// Plays the lines into a dialogue, the game's part played by the test: each
// switch the dialogue tells the game is made as the game makes it (its
// place kept for the way back), and the lines the game wrote in answer
// ("told") are left out.
class Player {
public:
    explicit Player(ManagerDialogue& d) : d_(d) {}

    void Play(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            Feed(line);
        }
    }

    Outcome outcome;

private:
    void Feed(std::string line) {
        SCOPED_TRACE(line);
        const size_t arrow = line.find(" ->");
        if (arrow != std::string::npos) {
            line.resize(arrow);
        }
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;) {
            words.push_back(w);
        }
        if (words.empty()) {
            return;
        }
        const std::string& what = words[0];
        const bool looks = what == "turn" && words.size() > 2 && words[2] == "look";
        const ManagerDialogue::View view = ViewOf(words, looks ? 3 : 1, last_);
        last_ = view;
        for (const std::string& w : words) {
            if (w == "told") {
                return;
            }
        }
        if (what == "switch") {
            // The game's own switch: on, it keeps where the window is as
            // it asks the window (the X server's word where the dialogue
            // knows nothing); off, it puts the window back there, in the
            // move and the size that follow.
            const bool on = words[1] == "on";
            WindowBounds from = BoundsOf(words.at(2).substr(words[2].find('=') + 1));
            if (on) {
                from = d_.KnownBounds(view).value_or(from);
                back_ = from;
            } else if (back_) {
                restoring_ = 2;
            }
            Carry(d_.Switch(on, from, view));
        } else if (what == "move") {
            int left = 0;
            int top = 0;
            ASSERT_EQ(std::sscanf(words[1].c_str(), "%d,%d", &left, &top), 2);
            if (restoring_ > 0) {
                --restoring_;
                left = back_->left;
                top = back_->top;
            }
            Carry(d_.MoveTo(left, top));
        } else if (what == "size") {
            int width = 0;
            int height = 0;
            ASSERT_EQ(std::sscanf(words[1].c_str(), "%dx%d", &width, &height), 2);
            if (restoring_ > 0) {
                --restoring_;
                width = back_->width;
                height = back_->height;
            }
            Carry(d_.SizeTo(width, height));
        } else if (what == "place") {
            Carry(d_.PlaceAt(BoundsOf(words[1])));
        } else if (what == "state") {
            Carry(d_.StateChanged(view));
        } else if (what == "property") {
            Carry(d_.PropertyChanged(view));
        } else if (what == "configure") {
            Carry(d_.Configured(view, words[1] == "answered"));
        } else if (what == "map") {
            Carry(d_.Mapped(view));
        } else if (what == "moved") {
            Carry(d_.Moved(view));
        } else if (what == "manager") {
            Carry(d_.ManagerChanged(view));
        } else if (what == "box-lost") {
            bool held = false;
            Carry(d_.BoxLostFocus(view, &held));
            outcome.boxTakesFocus.push_back(held);
        } else if (what == "box-up") {
            Carry(d_.BoxOpened(view));
        } else if (what == "box-gone") {
            Carry(d_.BoxClosed(view));
        } else if (what == "turn") {
            Carry(d_.Turn(std::stod(words[1]), [&view] { return view; }));
        } else {
            ADD_FAILURE() << "no such event: " << what;
        }
        outcome.fullScreen = d_.FullScreen();
        outcome.placed = d_.Placed();
    }

    void Carry(const ManagerDialogue::Orders& orders) {
        for (const ManagerDialogue::Order& o : orders) {
            switch (o.kind) {
                case Kind::AskFullScreen:
                    outcome.asked.push_back(o.on);
                    break;
                case Kind::Resize:
                    outcome.resized = o.bounds;
                    break;
                case Kind::Move:
                    outcome.moved = o.bounds;
                    break;
                case Kind::Cover:
                    ++outcome.covers;
                    break;
                case Kind::FixSize:
                    outcome.fixed.push_back(ManagerDialogue::Describe(o));
                    break;
                case Kind::WriteState:
                    outcome.written.push_back(o.on);
                    break;
                case Kind::TakeFocus:
                    ++outcome.focusTaken;
                    break;
                case Kind::TellGame:
                    outcome.told.push_back(o.on);
                    if (o.on != d_.FullScreen()) {
                        d_.Tell(o);
                        GameSwitches(o.on);
                        d_.Told();
                    }
                    break;
                default:
                    break;
            }
        }
    }

    // As the game switches: full screen over the whole screen, its window's
    // place kept to go back to.
    void GameSwitches(bool on) {
        if (on) {
            const WindowBounds from = d_.KnownBounds(last_).value_or(last_.content);
            back_ = from;
            Carry(d_.Switch(true, from, last_));
            Carry(d_.MoveTo(0, 0));
            Carry(d_.SizeTo(800, 600));
        } else {
            Carry(d_.Switch(false, {}, last_));
            const WindowBounds back = back_.value_or(WindowBounds{});
            Carry(d_.MoveTo(back.left, back.top));
            Carry(d_.SizeTo(back.width, back.height));
        }
        outcome.saved = on;
    }

    ManagerDialogue& d_;
    ManagerDialogue::View last_;
    // Where the game puts the window back after full screen, and how many
    // of the game's next moves and sizes do that (a move and a size).
    std::optional<WindowBounds> back_;
    int restoring_ = 0;
};

Outcome Played(const std::vector<std::string>& lines) {
    ManagerDialogue d(800, 600);
    Player p(d);
    p.Play(lines);
    return p.outcome;
}

}  // namespace manager_dialogue_test

namespace manager_dialogue_test {

// A session recorded under a real manager, kept beside the tests: the lines
// after "sortomatica trace: manager "; lines starting with # say what it was.
std::vector<std::string> Recording(const std::string& name) {
    std::ifstream in(std::string(MANAGER_TRACES) + "/" + name);
    EXPECT_TRUE(in.good()) << name;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') {
            lines.push_back(line);
        }
    }
    return lines;
}

std::string Text(const std::vector<bool>& list) {
    std::string text;
    for (const bool on : list) {
        text += on ? "on " : "off ";
    }
    return text;
}

TEST(ManagerDialogueTest, RecordedSessionsEndAsTheManagerLeftThem) {
    const struct {
        const char* file;
        bool fullScreen;
        std::optional<bool> saved;
        WindowBounds placed;
        const char* asked;
    } rows[] = {
        {"i3-800x600-box-and-fast-toggles.trace", false, false, {13, 18, 773, 580}, "off on "},
        {"openbox-1280x1024-box-and-fast-toggles.trace", false, false, {240, 212, 800, 600}, ""},
        {"fluxbox-1280x1024-box-and-fast-toggles.trace", false, false, {240, 212, 800, 600}, ""},
        {"openbox-800x600-desktop-requests.trace", true, true, {0, 0, 800, 600}, "on on off "},
        {"fluxbox-800x600-desktop-requests.trace", true, true, {0, 0, 800, 600}, "on on off "},
        {"i3-800x600-held-key.trace", false, false, {13, 18, 773, 580}, "off on "},
        {"fluxbox-killed-i3-started.trace", true, std::nullopt, {0, 0, 800, 600}, "on on on "},
        // The failed save's box: the game stays in full screen, and saves
        // nothing more (a second save would fail and bring a second box).
        {"i3-800x600-failed-save.trace", true, std::nullopt, {0, 0, 800, 600}, "on on "},
        {"openbox-1280x1024-failed-save.trace", true, std::nullopt, {0, 0, 800, 600}, "on "},
        {"fluxbox-1280x1024-failed-save.trace", true, std::nullopt, {0, 0, 800, 600}, "on "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const Outcome o = Played(Recording(row.file));
        EXPECT_EQ(o.fullScreen, row.fullScreen);
        EXPECT_EQ(o.saved, row.saved);
        EXPECT_EQ(o.placed, row.placed);
        EXPECT_EQ(Text(o.asked), row.asked);
    }
}

// i3 on an 800x600 screen, the game in a window placed and fitted (as the
// recorded sessions begin).
const std::vector<std::string> kI3InAWindow = {
    "place 0,0,800,600",
    "property wm=1 fs=1 held=0 shown=1 at=0,8,800,600 frame=2,2,18,2 said=0,0,0,0 "
    "outer=-2,-10 screen=0,0,800,600 area=0,0,800,600",
    "property at=0,8,773,580",
    "turn 100 look",
    "configure answered",
    "configure at=13,18,773,580 outer=11,0",
    "configure answered",
};
// openbox on an 800x600 screen, the same.
const std::vector<std::string> kOpenboxInAWindow = {
    "place 0,0,800,600",
    "property wm=1 fs=1 held=0 shown=1 at=1,20,800,600 frame=1,1,20,1 said=1,1,20,1 outer=0,0 "
    "screen=0,0,800,600 area=0,0,800,600",
    "property at=1,20,772,579",
    "turn 100 look",
    "configure answered",
    "configure at=14,20,772,579 outer=13,0",
    "configure answered",
};
// fluxbox on a 1280x1024 screen, the game in full screen on its own request.
const std::vector<std::string> kFluxboxInFullScreen = {
    "place 240,212,800,600",
    "property wm=1 fs=1 held=0 shown=1 at=240,212,800,600 frame=1,1,20,5 said=1,1,20,5 "
    "outer=239,192 screen=0,0,1280,1024 area=0,0,1280,1024",
    "turn 100 look",
    "configure answered",
    "switch on from=240,212,800,600",
    "move 0,0",
    "size 1280x1024",
    "state held=1 at=0,0,1280,1024 frame=0,0,0,0 said=0,0,0,0 outer=0,0",
};

std::vector<std::string> Then(std::vector<std::string> lines,
                              const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

TEST(ManagerDialogueTest, TheIssuesFaultsEndAsTheDesktopUserExpects) {
    const struct {
        const char* what;
        std::vector<std::string> lines;
        bool fullScreen;
        std::optional<bool> saved;
        WindowBounds placed;
        const char* asked;
    } rows[] = {
        // A request of the desktop's taken back while a box was up is made
        // only once the manager has answered the taking back, however many
        // turns come before: made at once, the game would switch while the
        // manager still leaves full screen, and follow it out again.
        {"i3: a box up, a turn before the answer",
         Then(kI3InAWindow, {"box-lost held=1 at=0,0,800,600 frame=0,0,0,0 outer=0,0", "turn 200",
                             "turn 210", "state held=0 at=13,18,773,580 frame=2,2,18,2 outer=11,0",
                             "turn 300", "property held=1 at=0,0,800,600 frame=0,0,0,0 outer=0,0"}),
         true,
         true,
         {0, 0, 800, 600},
         "off on "},
        // A new player's game comes up in full screen with a box over it
        // (a damaged file): i3 takes the window out of full screen for the
        // box; once the box has gone, the game asks again and stays in full
        // screen, where it came up as an 800x600 window.
        {"i3 800x600: a box over the game as it starts in full screen",
         Then({"place 0,0,800,600",
               "switch on from=0,0,800,600 wm=1 fs=1 held=0 shown=1 at=0,8,800,600 "
               "frame=2,2,18,2 said=0,0,0,0 outer=-2,-10 screen=0,0,800,600 area=0,0,800,600",
               "move 0,0", "size 800x600", "property held=1 at=0,0,800,600 frame=0,0,0,0 outer=0,0",
               "state"},
              {"box-lost held=0 at=0,8,800,600 frame=2,2,18,2 outer=-2,-10", "turn 2500 look",
               "state held=1 at=0,0,800,600 frame=0,0,0,0 outer=0,0", "turn 2600"}),
         true,
         std::nullopt,
         {0, 0, 800, 600},
         "on on "},
        // The same with the pointer over the game from its start: the box
        // keeps the focus, and i3's leaving full screen for it is heard only
        // once the box has gone, as the desktop's own switch it was not.
        {"i3 800x600: a box over the game as it starts, the pointer over the game",
         Then({"place 0,0,800,600",
               "switch on from=0,0,800,600 wm=1 fs=1 held=0 shown=1 at=0,8,800,600 "
               "frame=2,2,18,2 said=0,0,0,0 outer=-2,-10 screen=0,0,800,600 area=0,0,800,600",
               "move 0,0", "size 800x600", "property held=1 at=0,0,800,600 frame=0,0,0,0 outer=0,0",
               "state"},
              {"box-up", "box-lost", "box-lost",
               "box-gone held=0 at=0,8,800,600 frame=2,2,18,2 outer=-2,-10", "manager", "state",
               "turn 2500 look", "state held=1 at=0,0,800,600 frame=0,0,0,0 outer=0,0",
               "turn 2600"}),
         true,
         std::nullopt,
         {0, 0, 800, 600},
         "on on "},
        // The manager's key in and out of full screen: the window, its size
        // left fixed at its full screen's by its hints, came back 800x600 at
        // 15,40, off the bottom of the screen, and that place was taken for
        // the place to go back to.
        {"openbox 800x600: a round of the manager's key",
         Then(kOpenboxInAWindow,
              {"state held=1 at=0,0,772,579 frame=0,0,0,0 said=0,0,0,0 outer=0,0", "turn 200",
               "property at=0,0,800,600",
               "state held=0 at=14,20,772,579 frame=1,1,20,1 said=1,1,20,1 outer=13,0", "turn 300",
               "turn 310 look", "configure answered", "moved at=15,40,800,600 outer=14,20",
               "state held=1 at=0,0,800,600 frame=0,0,0,0 said=0,0,0,0 outer=0,0", "turn 400",
               "state held=0 at=15,40,800,600 frame=1,1,20,1 said=1,1,20,1 outer=14,20", "turn 500",
               "turn 510 look"}),
         false,
         false,
         {14, 20, 772, 579},
         ""},
        // fluxbox 1280x1024, the settings' box clicked, the manager's key,
        // the box clicked again: the manager held the window in full screen
        // before the game heard of it, and the game's switch took the
        // screen for the window's place, where the second click put it back
        // (fitted into the work area, 1278x958 at 1,32). It goes back to
        // its own window.
        {"fluxbox 1280x1024: a click, the manager's key, a click",
         {"place 240,212,800,600",
          "property wm=1 fs=1 held=0 shown=1 at=241,232,800,600 frame=1,1,20,1 said=1,1,20,1 "
          "outer=240,212 screen=0,0,1280,1024 area=0,0,1280,1004",
          "property at=240,212,800,600 outer=239,192", "turn 100 look", "configure answered",
          "switch on from=0,0,1280,1024 held=1 at=0,0,1280,1024 frame=0,0,0,0 said=0,0,0,0 "
          "outer=0,0",
          "move 0,0", "size 800x600", "switch off from=0,0,0,0", "move 0,0", "size 1280x1024",
          "turn 200 look held=0 at=240,212,800,600 frame=1,1,20,1 said=1,1,20,1 outer=239,192",
          "configure answered"},
         false,
         std::nullopt,
         {240, 212, 800, 600},
         "off "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const Outcome o = Played(row.lines);
        EXPECT_EQ(o.fullScreen, row.fullScreen);
        EXPECT_EQ(o.saved, row.saved);
        EXPECT_EQ(o.placed, row.placed);
        EXPECT_EQ(Text(o.asked), row.asked);
        // In a window, its size is left fixed at its place's; in full
        // screen, free.
        const std::string size =
            std::to_string(row.placed.width) + "x" + std::to_string(row.placed.height);
        ASSERT_FALSE(o.fixed.empty());
        EXPECT_EQ(o.fixed.back(), row.fullScreen ? "free" : "fix " + size);
    }
}

// i3 takes the focus from a box of ours twice: as the desktop asks for full
// screen, and as it answers the window's taking that back. The box takes
// it back both times: Return pressed goes to the box, not to the game.
TEST(ManagerDialogueTest, ABoxKeepsTheFocusThroughTheManagersAnswers) {
    const Outcome o = Played(Then(
        kI3InAWindow, {"box-lost held=1 at=0,0,800,600 frame=0,0,0,0 outer=0,0", "box-lost held=1",
                       "state held=0 at=13,18,773,580 frame=2,2,18,2 outer=11,0", "box-lost"}));
    EXPECT_EQ(Text(o.boxTakesFocus), "on on off ");
    EXPECT_EQ(Text(o.asked), "off ");
}

// A manager killed under the game in full screen, and another started.
TEST(ManagerDialogueTest, AManagerGoneLeavesTheWindowItsOwnStateAndTheFocus) {
    const Outcome gone =
        Played(Then(kFluxboxInFullScreen, {"manager wm=0 fs=0 outer=-", "turn 200"}));
    EXPECT_TRUE(gone.fullScreen);
    EXPECT_EQ(Text(gone.written), "off ");
    EXPECT_EQ(gone.focusTaken, 1);
    // The window covers the screen as it did: nothing to move.
    EXPECT_EQ(gone.covers, 0);

    // The next manager (i3) takes the window in as a window, and is asked
    // for full screen; one that holds it so already is asked nothing.
    // (It says it runs before it takes the window in, and the request is
    // made again as it does: the first goes unanswered.)
    const Outcome asked =
        Played(Then(kFluxboxInFullScreen, {"manager wm=0 fs=0 outer=-", "manager wm=1 fs=1 held=0",
                                           "manager at=2,18,1020,748 outer=0,0", "turn 150 look",
                                           "state held=1 at=0,0,1280,1024 outer=0,0", "turn 200"}));
    EXPECT_EQ(Text(asked.asked), "on on on ");
    EXPECT_TRUE(asked.fullScreen);
    EXPECT_EQ(asked.saved, std::nullopt);
    const Outcome held = Played(
        Then(kFluxboxInFullScreen, {"manager wm=0 fs=0 outer=-", "manager wm=1 fs=1 held=1"}));
    EXPECT_EQ(Text(held.asked), "on ");

    // In a window, the game is placed again where it was.
    const Outcome windowed = Played(Then(
        kOpenboxInAWindow, {"manager wm=0 fs=0 outer=-",
                            "manager wm=1 fs=1 at=100,100,772,579 outer=99,80", "turn 300 look"}));
    EXPECT_FALSE(windowed.fullScreen);
    EXPECT_EQ(Text(windowed.written), "off ");
    ASSERT_TRUE(windowed.moved.has_value());
    EXPECT_EQ(windowed.moved->left, 13);
    EXPECT_EQ(windowed.moved->top, 0);
}

}  // namespace manager_dialogue_test
