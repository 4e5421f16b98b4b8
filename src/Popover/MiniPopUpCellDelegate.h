#pragma once
// How a popover row tells its page that its switch changed.
#include <QString>

class MiniPopUpCellDelegate {
  public:
    virtual ~MiniPopUpCellDelegate() = default;
    virtual void popUpCellSwitchChanged(const QString& pluginIdentifier, bool isOn, const QString& acUniqueID) = 0;
};
