// The main window's soft keys and the menu with every command of the program.
#pragma once

#include <initializer_list>

#include "Screens/CommandId.h"
#include "UserInterface/CMenuInfo.h"
#include "UserInterface/CMenuItemCollection.h"

namespace MainWindowMenu {

// One entry of a popup: its command and the localization key of its caption.
struct Entry {
    int id;
    const char* caption;
};
// Appends the entries, or a sub-menu of them under one entry; false when a caption has no text. The
// program's other screens build their popups with these too.
bool AppendAll(UserInterface::CMenuItemCollection* items, std::initializer_list<Entry> entries);
bool AppendSubmenu(UserInterface::CMenuItemCollection* items, const Entry& entry, std::initializer_list<Entry> entries);

// Left key Details, right key Menu with its popup. False when a caption has no text: the window is
// then not made, since a menu with empty entries cannot be used.
bool Build(bool smartphone, UserInterface::CMenuInfo* info);

// The keys of a full-screen view: left Back, right Menu with the update, the Views sub-menu of the
// given view commands (day forecast, current condition, hourly forecast or maps, in that order) and the city
// list. False when a caption has no text.
bool BuildViewScreen(UserInterface::CMenuInfo* info, std::initializer_list<int> views);
// The same popup alone, for a view that adds entries of its own.
bool BuildViewPopup(UserInterface::CMenuItemCollection* items, std::initializer_list<int> views);

// Grays (or enables) the commands that need a city: the update and the views of one city, on both kinds
// of device (a Pocket PC entry left enabled would open views that end at once). False when the menu has
// no popup.
bool SetCityCommandsEnabled(UserInterface::CMenuInfo* info, bool enabled);

}  // namespace MainWindowMenu
