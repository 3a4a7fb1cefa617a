/*
 * Keeps one lazily built menu bar with five menus, built in constructor order: File, Edit, View,
 * Window, Help. Items are looked up by name across all menus. Choose acts only on the quit kind
 * and on WindowMinimize, and only when the application and its platform window exist. Destroy
 * drops the bar, and the next Get builds a fresh one.
 */
#include "app/MenuBar1.h"

#include "app/App.h"

namespace {
// Holds the single instance. It is empty until the first Get and again after Destroy.
std::unique_ptr<MenuBar1> gMenuBar;
}  // namespace

MenuBar1& MenuBar1::Get() {
    if (!gMenuBar) {
        gMenuBar.reset(new MenuBar1());
    }
    return *gMenuBar;
}

void MenuBar1::Destroy() {
    gMenuBar.reset();
}

MenuBar1::MenuBar1() {
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled4();
}

// The returned pointer points into Menus. A later emplace_back may reallocate the vector, so each
// builder fetches it right after adding its own menu and uses it before the next menu is added.
MenuItem* MenuBar1::Child(const std::string& name) {
    for (MenuItem& menu : Menus) {
        if (menu.Name == name) {
            return &menu;
        }
    }
    return nullptr;
}

// Looks one level deep and checks only menu entries, not menu titles. With duplicate names, the
// first in menu order wins.
const MenuItem* MenuBar1::FindItem(const std::string& name) const {
    for (const MenuItem& menu : Menus) {
        for (const MenuItem& item : menu.Items) {
            if (item.Name == name) {
                return &item;
            }
        }
    }
    return nullptr;
}

void MenuBar1::Choose(const std::string& itemName) {
    const MenuItem* item = FindItem(itemName);
    // Unknown names, separators included, and calls made before the application exists or before
    // its window exists all return silently.
    if (!item || !App::Exists()) {
        return;
    }
    platform::Window* window = App::Get().GetWindow();
    if (!window) {
        return;
    }
    // Quit is matched by its kind, so any item of that kind quits. Minimize is matched by its
    // name.
    if (item->ItemKind == MenuItem::Kind::Quit) {
        window->RequestClose(true);
    } else if (item->Name == "WindowMinimize") {
        window->Minimize();
    }
}

void MenuBar1::Untitled0() {
    Menus.emplace_back("FileMenu", "&File");
    MenuItem* menu = Child("FileMenu");
    menu->Append(MenuItem("FileQuit", "&Quit", "Ctrl+Q", MenuItem::Kind::Quit));
}

void MenuBar1::Untitled1() {
    Menus.emplace_back("EditMenu", "&Edit");
    MenuItem* menu = Child("EditMenu");
    menu->Append(MenuItem("EditUndo", "&Undo", "Ctrl+Z"));
    // Each separator gets its own name, so FindItem can tell them apart.
    menu->Append(MenuItem("UntitledMenu1", "-"));
    menu->Append(MenuItem("EditCut", "Cu&t", "Ctrl+X"));
    menu->Append(MenuItem("EditCopy", "&Copy", "Ctrl+C"));
    menu->Append(MenuItem("EditPaste", "&Paste", "Ctrl+V"));
    menu->Append(MenuItem("EditClear", "&Delete"));
    menu->Append(MenuItem("UntitledMenu0", "-"));
    menu->Append(MenuItem("EditSelectAll", "Select &All", "Ctrl+A"));
    menu->Append(MenuItem("UntitledSeparator", "-"));
    menu->Append(
        MenuItem("EditPreferences", "Preferences...", "Ctrl+,", MenuItem::Kind::Preferences));
}

void MenuBar1::Untitled2() {
    Menus.emplace_back("ViewMenu", "View");
    MenuItem* menu = Child("ViewMenu");
    menu->Append(MenuItem("ViewFullScreen", "Full Screen"));
}

void MenuBar1::Untitled3() {
    Menus.emplace_back("WindowMenu", "Window");
    MenuItem* menu = Child("WindowMenu");
    menu->Append(MenuItem("WindowMinimize", "Minimize", "Ctrl+M"));
    menu->Append(MenuItem("WindowZoom", "Zoom", "Ctrl+Alt+Z"));
    menu->Append(MenuItem("UntitledSeparator0", "-"));
    menu->Append(MenuItem("WindowBringAlltoFront", "Bring All to Front"));
    menu->Append(MenuItem("UntitledSeparator1", "-"));
}

void MenuBar1::Untitled4() {
    Menus.emplace_back("HelpMenu", "Help");
    MenuItem* menu = Child("HelpMenu");
    menu->Append(MenuItem("HelpPlayTutorial", "Play Tutorial"));
    menu->Append(
        MenuItem("aboutSortomatica", "About Sortomatica...", "", MenuItem::Kind::ApplicationMenu));
}
