// The command ids of the whole program: the soft keys, the menus and the toolbars of the main window and
// of every screen send these, and a view that ends with the command of another view hands the main
// window's view loop that id. Each number has one meaning everywhere.
#pragma once

namespace CommandId {

enum : int {
    kMenu = 3000,          // the right soft key that opens the popup
    kSettingsMenu = 3003,  // sub-menu of the settings dialogs
    kAbout = 3004,
    kExit = 3005,
    kSelect = 3006,  // take the chosen row of a list
    kBack = 3008,
    kDayForecast = 3009,       // views: the day forecast, also the main window's Details key
    kCityList = 3010,          // views: the city list
    kUpdateForecast = 3011,    // update every city's forecast now
    kCurrentCondition = 3012,  // views: the current conditions
    kPartOfDayDetails = 3013,  // the day forecast's Details key: the part-of-day screen
    kMaps = 3014,              // views: the maps
    kAddCity = 3015,           // by country, state and name from the city database
    kAddByGps = 3016,          // the city nearest to a GPS fix
    kDeleteCity = 3017,
    kHomeCity = 3018,   // make the selected city the home city
    kUpdateMap = 3019,  // a fresh picture of the current map
    kFullScreen = 3020,
    kSelectRegion = 3022,
    kAutoUpdate = 3023,
    kNetwork = 3024,
    kUnits = 3025,
    kInterfaceLanguage = 3026,
    kTodayPluginSettings = 3027,
    kGpsSettings = 3028,
    kShowMore = 3030,  // the about box's web address of more products
    kSendMenu = 3031,  // sub-menu: send the current city's forecast
    kSendBySms = 3032,
    kSendByEmail = 3033,
    kHourlyForecast = 3034,  // views: the hourly forecast
    kDownload = 3035,        // download the chosen program update
    kUpdateInfo = 3036,      // what the chosen program update holds
    kCheckUpdates = 3037,    // look for a program update now
    kOnlineUpdateSettings = 3038,
    kHomePluginSettings = 3039,
    kViewsMenu = 3040,  // sub-menu of the views
};

}  // namespace CommandId
