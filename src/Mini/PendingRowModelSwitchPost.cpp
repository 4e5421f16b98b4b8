// A weak stand-in for the row model's switch report, so that the switch cell links
// before the model implements it; the model's own definition replaces it at link
// time. Delete this file once the model has it.
#include "Mini/MiniMainViewCellModel.h"
#include "Service/VxAppNotifications.h"
#include "Util/NotificationCenter.h"

__attribute__((weak)) void MiniMainViewCellModel::postSwitchChanged(const QString& pluginID, bool isOn,
                                                                     const QString& acUniqueID) {
    NotificationCenter::defaultCenter().post(VxAppNotification::miniWinSwitchChanged,
                                             {{VxAppNotification::miniWinKeyPluginID, pluginID},
                                              {VxAppNotification::miniWinKeyUniqueID, acUniqueID},
                                              {VxAppNotification::miniWinKeySwitchIsOn, isOn}});
}
