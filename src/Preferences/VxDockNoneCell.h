#pragma once
// The Dock pane's first row: no plugin draws the Dock tile. Its radio button
// follows the stored choice itself. Main thread.
#include <QVariant>

#include "Preferences/VxPluginCell.h"
#include "Util/Rx/Observable.h"

class VxDockNoneCell : public RadioNoneCell {
    Q_OBJECT
  public:
    // `dockPluginID`: the stored choice, current value first.
    explicit VxDockNoneCell(const rx::Observable<QVariant>& dockPluginID, QWidget* parent = nullptr);

  private:
    rx::DisposeBag choiceBinding_;
};
