// The skin pictures of the toolbar buttons, named after the command each one stands for.
#pragma once

namespace ToolbarPicture {

enum : int {
    kNone = -1,
    kExit = 59,
    kBack = 60,
    kCityList = 61,
    kCurrentCondition = 62,
    kDayForecast = 63,
    kUpdate = 64,  // the forecasts or the map
    kAddCity = 65,
    kDeleteCity = 66,
    kFullScreen = 69,
    kSelectRegion = 70,
    kAddByGps = 72,
};

}  // namespace ToolbarPicture
