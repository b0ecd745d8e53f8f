// Refreshing the shop buttons when their panel opens.
#include "weapons/shop_row_refresh.h"

#include "weapons/guns_btn_in_menu.h"

void ShopRowRefresh::OnEnable() {
    for (GunsBtnInMenu* button : buttons) {
        if (button) button->UpdateButtonState();
    }
}
