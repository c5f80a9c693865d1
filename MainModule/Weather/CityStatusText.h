// The second line of the main window's city switch: whether the city's forecast is being fetched, or
// how long ago it was.
#pragma once

#include <string>
#include <vector>

#include "ce/kernel.h"

class CCity;

// The status of a city at local time `now`; false when the text it needs has no localization (the
// caller then leaves the line as it was).
bool GetCityStatusText(const CCity& city, const FILETIME& now, bool updating, std::u16string* text);

// The shorter whole texts for a status of "Updated at 14:05" where that is too wide to be shown, in the
// order to try them: "As of 14:05", which keeps the time, then the update's day seen from local time
// `now`, "Updated today" or "Updated yesterday"; none when the status is another one or the day lies
// further back.
std::vector<std::u16string> GetCityStatusShortTexts(const CCity& city, const FILETIME& now, bool updating);
// The same for any update at local time `localTime`.
bool GetUpdatedOnDayText(const FILETIME& localTime, const FILETIME& now, std::u16string* text);

// "Updated at 14:05": the template filled with the local time in the locale's time format without
// seconds; false when the template or the format cannot be had. `templateKey` may name the shorter
// "As of 14:05".
bool GetUpdatedAtText(const FILETIME& localTime, std::u16string* text,
                      const char* templateKey = "IDS_UPDATED_AT_TMPL");

// The locale's time format without its seconds: every seconds field goes together with the separator
// run before it ("HH:mm:ss" gives "HH:mm", "h.mm.ss tt" gives "h.mm tt").
std::u16string TimeFormatWithoutSeconds(std::u16string_view format);
// A time in that format; false when the locale has no time format or the buffer is too small.
bool FormatTimeWithoutSeconds(const SYSTEMTIME& time, LPWSTR buffer, int size);
