#include "Screens/CityListMessages.h"

#include "CLocalization.h"

namespace CityListMessages {

INT_PTR ShowDamaged(CAppMessageBox& box, HWND parent, const std::u16string& copyPath) {
    constexpr int kMessageLength = 512;
    WCHAR message[kMessageLength];
    if (copyPath.empty()) {
        if (!CLocalization::Global().GetString("IDS_CITY_LIST_DAMAGED_NO_COPY", message, kMessageLength)) {
            return 0;
        }
    } else {
        WCHAR pattern[kMessageLength];
        if (!CLocalization::Global().GetTemplate("IDS_CITY_LIST_DAMAGED_TMPL", pattern, kMessageLength) ||
            _snwprintf(message, kMessageLength, pattern, copyPath.c_str()) < 0) {
            return 0;
        }
    }
    return CAppMessageBox::DoModalDone(box, parent, message, nullptr, nullptr);
}

INT_PTR ShowNotSaved(CAppMessageBox& box, UserInterface::CSmartDialog* screen, HWND parent) {
    LPCWSTR text = LoadLocalizedString("IDS_CITY_LIST_NOT_SAVED");
    if (text == nullptr || text[0] == 0) {
        return 0;
    }
    return screen != nullptr ? CAppMessageBox::DoModalDoneOverParentDialog(box, screen, text, nullptr, nullptr)
                             : CAppMessageBox::DoModalDone(box, parent, text, nullptr, nullptr);
}

}  // namespace CityListMessages
