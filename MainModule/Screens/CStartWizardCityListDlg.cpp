#include "Screens/CStartWizardCityListDlg.h"

#include "CLocalization.h"
#include "Screens/CAppMessageBox.h"
#include "UserInterface/CMenuItemCollection.h"
#include "Weather/CCityList.h"
#include "Weather/GlobalServices.h"

namespace {

constexpr CToolBarControl::Button kPageButtons[CToolBarControl::kButtonCount] = {
    {ToolbarPicture::kBack, CommandId::kBack, CToolBarControl::kEnabled},
    {ToolbarPicture::kDeleteCity, CommandId::kDeleteCity, CToolBarControl::kEnabled},
    {ToolbarPicture::kAddByGps, CommandId::kAddByGps, CToolBarControl::kEnabled},
    {ToolbarPicture::kAddCity, CommandId::kAddCity, CToolBarControl::kEnabled},
};

}  // namespace

bool CStartWizardCityListDlg::BuildMenu(UserInterface::CMenuInfo* menu) {
    UserInterface::CMenuItemCollection popup;
    menu->Clear();
    menu->SetCommand(UserInterface::kLeftSoftKey, IDOK);
    menu->SetCommand(UserInterface::kRightSoftKey, CommandId::kMenu);
    return menu->SetCaption(UserInterface::kLeftSoftKey, "IDS_CAP_DONE") &&
           menu->SetCaption(UserInterface::kRightSoftKey, "IDS_CAP_MENU") &&
           AppendEntry(&popup, CommandId::kHomeCity, "IDS_CAP_HOME_CITY") &&
           AppendEntry(&popup, CommandId::kAddCity, "IDS_CAP_ADD_CITY") &&
           AppendEntry(&popup, CommandId::kAddByGps, "IDS_CAP_ADD_BY_GPS") &&
           AppendEntry(&popup, CommandId::kDeleteCity, "IDS_CAP_DELETE_CITY") &&
           menu->SetPopup(UserInterface::kRightSoftKey, &popup);
}

const CToolBarControl::Button* CStartWizardCityListDlg::GetToolbarButtons() const { return kPageButtons; }

// The page goes on only with a city in the list.
void CStartWizardCityListDlg::OnSelectAction() {
    if (g_pCityList != nullptr && g_pCityList->GetCount() > 0) {
        EndDialog(IDOK);
        return;
    }
    LPCWSTR text = LoadLocalizedString("IDS_ONE_CITY_REQUIRED");
    CAppMessageBox box;
    CAppMessageBox::DoModalDoneOverParentDialog(box, this, text != nullptr ? text : u"", nullptr, nullptr);
}

// The first start has no screen to go back to.
BOOL CStartWizardCityListDlg::OnBackKey(WPARAM, LPARAM) { return TRUE; }

BOOL CStartWizardCityListDlg::OnDialogCommand(int id, int code, HWND window) {
    switch (id) {
        case IDOK:
        case CommandId::kSelect:
        case CommandId::kBack: OnSelectAction(); return TRUE;
        case CommandId::kAddCity:
        case CommandId::kAddByGps:
        case CommandId::kDeleteCity:
        case CommandId::kHomeCity: return CCityListDlg::OnDialogCommand(id, code, window);
        default: return TRUE;
    }
}
