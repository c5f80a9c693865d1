#include "Screens/MainWindowMenu.h"

#include <initializer_list>

#include "UserInterface/CMenuItem.h"
#include "UserInterface/CMenuItemCollection.h"

using UserInterface::CMenuInfo;
using UserInterface::CMenuItem;
using UserInterface::CMenuItemCollection;

namespace MainWindowMenu {
namespace {

bool Append(CMenuItemCollection* items, const Entry& entry, const CMenuItemCollection* subItems = nullptr) {
    CMenuItem item;
    item.SetCommand(entry.id);
    if (!item.SetCaption(entry.caption)) {
        return false;
    }
    item.SetSubItems(subItems);
    return items->Append(&item);
}

bool BuildSettings(CMenuItemCollection* items, bool smartphone) {
    const Entry plugin = smartphone ? Entry{CommandId::kHomePluginSettings, "IDS_CAP_HOME_PLUGIN_SETTINGS"}
                                    : Entry{CommandId::kTodayPluginSettings, "IDS_CAP_TODAY_PLUGIN"};
    return AppendSubmenu(items, {CommandId::kSettingsMenu, "IDS_CAP_SETTINGS"},
                         {{CommandId::kAutoUpdate, "IDS_CAP_AUTOUPDATE"},
                          {CommandId::kNetwork, "IDS_CAP_NETWORK"},
                          {CommandId::kUnits, "IDS_CAP_SELECT_UNITS"},
                          {CommandId::kInterfaceLanguage, "IDS_CAP_INTERFACE_LANG"},
                          {CommandId::kOnlineUpdateSettings, "IDS_CAP_ONLINE_UPDATE_SETTINGS"},
                          plugin,
                          {CommandId::kGpsSettings, "IDS_CAP_GPS_SETTINGS"}});
}

bool BuildPopup(CMenuItemCollection* items, bool smartphone) {
    return AppendAll(items, {{CommandId::kUpdateForecast, "IDS_CAP_UPDATE_FORECAST"}}) &&
           AppendSubmenu(items, {CommandId::kViewsMenu, "IDS_CAP_VIEWS"},
                         {{CommandId::kCurrentCondition, "IDS_CAP_CURRENT_CONDITION"},
                          {CommandId::kHourlyForecast, "IDS_CAP_HOURLY_FORECAST"},
                          {CommandId::kMaps, "IDS_CAP_MAPS"}}) &&
           AppendAll(items, {{CommandId::kCityList, "IDS_CAP_CITY_LIST"}}) &&
           BuildSettings(items, smartphone) &&
           AppendSubmenu(
               items, {CommandId::kSendMenu, "IDS_CAP_SEND_FORECAST"},
               {{CommandId::kSendBySms, "IDS_CAP_BY_SMS"}, {CommandId::kSendByEmail, "IDS_CAP_BY_EMAIL"}}) &&
           AppendAll(items, {{CommandId::kCheckUpdates, "IDS_CAP_CHECK_UPDATES"},
                             {CommandId::kAbout, "IDS_CAP_ABOUT"},
                             {CommandId::kExit, "IDS_CAP_EXIT"}});
}

const char* ViewCaption(int view) {
    switch (view) {
        case CommandId::kDayForecast: return "IDS_CAP_DAY_FORECAST";
        case CommandId::kCurrentCondition: return "IDS_CAP_CURRENT_CONDITION";
        case CommandId::kHourlyForecast: return "IDS_CAP_HOURLY_FORECAST";
        case CommandId::kMaps: return "IDS_CAP_MAPS";
        default: return nullptr;
    }
}

// A copy of the items with the state of the listed commands set, one level of sub-menus deep.
CMenuItemCollection WithState(const CMenuItemCollection& items, std::initializer_list<int> ids, DWORD state) {
    CMenuItemCollection out;
    for (int i = 0; i < items.GetCount(); ++i) {
        CMenuItem item = items.GetAt(i);
        for (int id : ids) {
            if (item.GetCommand() == id) {
                item.SetState(state);
            }
        }
        if (item.HasSubItems()) {
            CMenuItemCollection sub = WithState(*item.GetSubItems(), ids, state);
            item.SetSubItems(&sub);
        }
        out.Append(&item);
    }
    return out;
}

}  // namespace

bool AppendAll(CMenuItemCollection* items, std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) {
        if (!Append(items, entry)) {
            return false;
        }
    }
    return true;
}

bool AppendSubmenu(CMenuItemCollection* items, const Entry& entry, std::initializer_list<Entry> entries) {
    CMenuItemCollection sub;
    return AppendAll(&sub, entries) && Append(items, entry, &sub);
}

bool Build(bool smartphone, CMenuInfo* info) {
    if (info == nullptr) {
        return false;
    }
    info->Clear();
    CMenuItemCollection popup;
    info->SetCommand(UserInterface::kLeftSoftKey, CommandId::kDayForecast);
    info->SetCommand(UserInterface::kRightSoftKey, CommandId::kMenu);
    return info->SetCaption(UserInterface::kLeftSoftKey, "IDS_CAP_DETAILS") &&
           info->SetCaption(UserInterface::kRightSoftKey, "IDS_CAP_MENU") && BuildPopup(&popup, smartphone) &&
           info->SetPopup(UserInterface::kRightSoftKey, &popup);
}

bool BuildViewPopup(CMenuItemCollection* items, std::initializer_list<int> views) {
    if (items == nullptr) {
        return false;
    }
    CMenuItemCollection sub;
    for (int view : views) {
        const char* caption = ViewCaption(view);
        if (caption == nullptr || !Append(&sub, {view, caption})) {
            return false;
        }
    }
    return AppendAll(items, {{CommandId::kUpdateForecast, "IDS_CAP_UPDATE_FORECAST"}}) &&
           Append(items, {CommandId::kViewsMenu, "IDS_CAP_VIEWS"}, &sub) &&
           AppendAll(items, {{CommandId::kCityList, "IDS_CAP_CITY_LIST"}});
}

bool BuildViewScreen(CMenuInfo* info, std::initializer_list<int> views) {
    if (info == nullptr) {
        return false;
    }
    info->Clear();
    info->SetFlags(UserInterface::CMenuInfo::kNoInputPanel);
    CMenuItemCollection popup;
    info->SetCommand(UserInterface::kLeftSoftKey, CommandId::kBack);
    info->SetCommand(UserInterface::kRightSoftKey, CommandId::kMenu);
    return info->SetCaption(UserInterface::kLeftSoftKey, "IDS_CAP_BACK") &&
           info->SetCaption(UserInterface::kRightSoftKey, "IDS_CAP_MENU") && BuildViewPopup(&popup, views) &&
           info->SetPopup(UserInterface::kRightSoftKey, &popup);
}

bool SetCityCommandsEnabled(CMenuInfo* info, bool enabled) {
    const CMenuItemCollection* popup =
        info != nullptr ? info->GetPopup(UserInterface::kRightSoftKey) : nullptr;
    if (popup == nullptr) {
        return false;
    }
    const DWORD state = enabled ? CMenuItem::kNormal : CMenuItem::kGrayed;
    CMenuItemCollection updated = WithState(
        *popup, {CommandId::kUpdateForecast, CommandId::kCurrentCondition, CommandId::kHourlyForecast},
        state);
    return info->SetPopup(UserInterface::kRightSoftKey, &updated);
}

}  // namespace MainWindowMenu
