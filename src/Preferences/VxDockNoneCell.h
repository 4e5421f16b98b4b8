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
    VxDockNoneCell(const rx::Observable<QVariant>& dockPluginID, std::function<Appearance()> appearance,
                   QWidget* parent = nullptr);

  private:
    rx::DisposeBag choiceBinding_;
};
