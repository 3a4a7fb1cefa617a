/*
 * Checks the one menu bar that MenuBar1::Get hands out and what choosing its items does. The first
 * test flattens every menu's items into rows and compares them in order against a fixed table:
 * menu, name, caption, shortcut and kind, with every item auto-enabled and without sub-items. The
 * second test, on the shell fixture, chooses items by name and checks that only WindowMinimize and
 * FileQuit change the screen, the window or the loop.
 */
#include "ShellFixture.h"
#include "app/MenuBar1.h"

namespace {

// One item with its menu's name, so the whole bar compares as one flat list; the pointers borrow
// the bar's own strings.
struct Row {
    const char* menu;
    const char* name;
    const char* caption;
    const char* shortcut;
    MenuItem::Kind kind;
};

using K = MenuItem::Kind;

}  // namespace

TEST(MenuBar1Test, FiveMenusWithTheirItemsInOrder) {
    MenuBar1& bar = MenuBar1::Get();
    // Get hands out the same bar on every call, so both tests see one instance.
    EXPECT_EQ(&bar, &MenuBar1::Get());

    const std::pair<const char*, const char*> menus[] = {{"FileMenu", "&File"},
                                                         {"EditMenu", "&Edit"},
                                                         {"ViewMenu", "View"},
                                                         {"WindowMenu", "Window"},
                                                         {"HelpMenu", "Help"}};
    ASSERT_EQ(bar.Menus.size(), std::size(menus));
    for (size_t i = 0; i < std::size(menus); ++i) {
        EXPECT_EQ(bar.Menus[i].Name, menus[i].first);
        EXPECT_EQ(bar.Menus[i].Text, menus[i].second);
        // Top-level menus carry no shortcut of their own.
        EXPECT_EQ(bar.Menus[i].KeyboardShortcut, "");
    }

    // The order is checked exactly, so separators (caption "-") and names such as UntitledMenu1
    // standing before UntitledMenu0 must stay as listed.
    const Row rows[] = {
        {"FileMenu", "FileQuit", "&Quit", "Ctrl+Q", K::Quit},
        {"EditMenu", "EditUndo", "&Undo", "Ctrl+Z", K::Plain},
        {"EditMenu", "UntitledMenu1", "-", "", K::Plain},
        {"EditMenu", "EditCut", "Cu&t", "Ctrl+X", K::Plain},
        {"EditMenu", "EditCopy", "&Copy", "Ctrl+C", K::Plain},
        {"EditMenu", "EditPaste", "&Paste", "Ctrl+V", K::Plain},
        {"EditMenu", "EditClear", "&Delete", "", K::Plain},
        {"EditMenu", "UntitledMenu0", "-", "", K::Plain},
        {"EditMenu", "EditSelectAll", "Select &All", "Ctrl+A", K::Plain},
        {"EditMenu", "UntitledSeparator", "-", "", K::Plain},
        {"EditMenu", "EditPreferences", "Preferences...", "Ctrl+,", K::Preferences},
        {"ViewMenu", "ViewFullScreen", "Full Screen", "", K::Plain},
        {"WindowMenu", "WindowMinimize", "Minimize", "Ctrl+M", K::Plain},
        {"WindowMenu", "WindowZoom", "Zoom", "Ctrl+Alt+Z", K::Plain},
        {"WindowMenu", "UntitledSeparator0", "-", "", K::Plain},
        {"WindowMenu", "WindowBringAlltoFront", "Bring All to Front", "", K::Plain},
        {"WindowMenu", "UntitledSeparator1", "-", "", K::Plain},
        {"HelpMenu", "HelpPlayTutorial", "Play Tutorial", "", K::Plain},
        {"HelpMenu", "aboutSortomatica", "About Sortomatica...", "", K::ApplicationMenu},
    };
    std::vector<Row> listed;
    for (const MenuItem& menu : bar.Menus) {
        for (const MenuItem& item : menu.Items) {
            // These c_str pointers stay valid only while the bar's strings are left unchanged, as
            // they are for the rest of this test.
            listed.push_back(Row{menu.Name.c_str(), item.Name.c_str(), item.Text.c_str(),
                                 item.KeyboardShortcut.c_str(), item.ItemKind});
            EXPECT_TRUE(item.AutoEnable) << item.Name;
            EXPECT_TRUE(item.Items.empty()) << item.Name;
        }
    }
    // The size is asserted first, so the indexing below stays within listed.
    ASSERT_EQ(listed.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_STREQ(listed[i].menu, rows[i].menu);
        EXPECT_STREQ(listed[i].name, rows[i].name);
        EXPECT_STREQ(listed[i].caption, rows[i].caption);
        EXPECT_STREQ(listed[i].shortcut, rows[i].shortcut);
        EXPECT_EQ(listed[i].kind, rows[i].kind);
    }
    EXPECT_TRUE(bar.Child("WindowMenu")->Items.back().IsSeparator());
}

TEST_F(ShellTest, MenuChoicesOnlyQuitAndMinimiseDoAnything) {
    MenuBar1& bar = MenuBar1::Get();
    const GameHandlerPtr before = Window().Currenthandler;
    // Six choices chosen in a row, none of which may move the handler, the screen or the loop.
    for (const char* name : {"ViewFullScreen", "HelpPlayTutorial", "aboutSortomatica",
                             "EditPreferences", "WindowZoom", "EditCopy"}) {
        bar.Choose(name);
    }
    EXPECT_EQ(Window().Currenthandler, before);
    EXPECT_FALSE(Screen().IsMinimized());
    EXPECT_FALSE(Screen().IsFullScreen());
    EXPECT_FALSE(App::Get().Loop().QuitRequested());

    bar.Choose("WindowMinimize");
    EXPECT_TRUE(Screen().IsMinimized());
    // Minimising shows both on the screen and in the window's own flag.
    EXPECT_TRUE(Window().isMinimized);

    // Chosen last: it closes the screen and asks the loop to quit.
    bar.Choose("FileQuit");
    EXPECT_TRUE(Screen().IsClosed());
    EXPECT_TRUE(App::Get().Loop().QuitRequested());
}
