#pragma once

#include "MainIcons.h"

#include <span>
#include <vector>

// What the main window offers and where: its actions with their captions and
// pictures, the menus, the tool bar and the navigation bar. Data only; the
// main window builds its widgets from these tables.
namespace MainMenus {

struct ActionDef {
    const char* name;
    const char* caption;
    MainIcons::Kind icon;
};

// A place where an action is offered; caption null means the action's own.
struct ItemDef {
    const char* action;
    const char* caption = nullptr;
};

struct MenuDef {
    const char* title;
    std::vector<ItemDef> items;
};

struct ToolDef {
    const char* action;
    const char* caption;
};

struct GroupDef {
    const char* title;
    bool expanded;
    const char* hint;
    std::vector<ItemDef> items;
};

// Menu items that are not actions.
inline const char* const kSeparator = "-";
inline const char* const kRemoteSupport = "@remote";
inline const char* const kCustomDevelopment = "@custom";

// Every function of the main window, in the order of its functions list.
std::span<const ActionDef> actions();
// Actions that are kept in the list but never shown and do nothing.
std::span<const char* const> hiddenActions();
// Functions the main window carries out itself rather than through a window.
std::span<const char* const> ownActions();
const std::vector<MenuDef>& menus();
std::span<const ToolDef> toolButtons();
const std::vector<GroupDef>& navigationGroups();

} // namespace MainMenus
