#pragma once
// What a mini-window row cell tells its owner, the main view.
#include <QString>

class MiniMainViewCell;

class MiniMainViewCellDelegate {
  public:
    virtual ~MiniMainViewCellDelegate() = default;
    // The pointer entered (true) or left (false) the cell's row.
    virtual void onCellMouseIn(const MiniMainViewCell* cell, bool isMouseIn) = 0;
    // The refresh button of the row's icon was clicked; the cell's model is already refreshing.
    virtual void onCellNeedRefreshPlugin(MiniMainViewCell* cell, const QString& pluginIdentifier) = 0;
    // The row menu's move-to-top was chosen.
    virtual void onCellMoveToTop(const QString& identifier) = 0;
};
