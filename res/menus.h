#pragma once
// The menus as data: main menu 128 and point pop-up menu 133.

#include <vector>

struct MenuItemDef {
    unsigned id;        // 0: separator
    const char* text;   // UTF-8; "\t" separates the key text
    bool grayed = false;
};

struct MenuPopupDef {
    const char* title;
    std::vector<MenuItemDef> items;
};

// The pop-ups of a menu resource in order; empty for an unknown id.
const std::vector<MenuPopupDef>& GetMenuResource(unsigned menuId);
