#pragma once

#include <memory>
#include <string>
#include <vector>

// One item of the menu bar: a menu's title (with its items) or an entry of a
// menu. Captions carry "&" before the access key; "-" is a separator.
// Shortcuts are in the platform's notation ("Ctrl+Q"); "" for none.
class MenuItem {
public:
    // The special kinds carry the platform's standard actions.
    enum class Kind { Plain, Quit, Preferences, ApplicationMenu };

    MenuItem(std::string name, std::string text, std::string shortcut = "", Kind kind = Kind::Plain)
        : Name(std::move(name)), Text(std::move(text)), KeyboardShortcut(std::move(shortcut)),
          ItemKind(kind) {}

    std::string Name;
    std::string Text;
    std::string KeyboardShortcut;
    Kind ItemKind;
    bool AutoEnable = true;
    std::vector<MenuItem> Items;

    bool IsSeparator() const { return Text == "-"; }
    void Append(MenuItem item) { Items.push_back(std::move(item)); }
};

// The application's menu bar: File, Edit, View, Window and Help with the
// standard items of a desktop application. The game is played inside its
// window; no item runs anything of the game's own.
class MenuBar1 {
public:
    // The one menu bar, built on first use.
    static MenuBar1& Get();
    // Drops the menu bar (part of the program-wide reset).
    static void Destroy();

    std::vector<MenuItem> Menus;

    // A menu by its name, or nullptr.
    MenuItem* Child(const std::string& name);
    // An item of any menu by its name, or nullptr.
    const MenuItem* FindItem(const std::string& name) const;

    // Choosing an item: the quit item quits as the platform does (the
    // window closes as the application quits) and Minimize minimises the
    // window; every other item does nothing.
    void Choose(const std::string& itemName);

    void Untitled0();
    void Untitled1();
    void Untitled2();
    void Untitled3();
    void Untitled4();

private:
    MenuBar1();
};
