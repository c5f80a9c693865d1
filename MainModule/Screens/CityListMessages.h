// The boxes about the city list's file: a damaged list found at the start, and a save of the list that
// could not be made (the change, or the first start's cities, are not kept).
#pragma once

#include <string>

#include "Screens/CAppMessageBox.h"

namespace CityListMessages {

// Tells that the list was damaged and where its copy is kept, or, with an empty path, that no copy
// could be kept and the file is left as it is. 0 when the text is missing.
INT_PTR ShowDamaged(CAppMessageBox& box, HWND parent, const std::u16string& copyPath);
// Tells that the list could not be saved, over a screen or, without one, over the window. 0 when the
// text is missing.
INT_PTR ShowNotSaved(CAppMessageBox& box, UserInterface::CSmartDialog* screen, HWND parent);

}  // namespace CityListMessages
