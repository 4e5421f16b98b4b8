#pragma once
// The floating clipboard counter: "N clipings", half transparent until the
// pointer is over it. Its owner places it by its size hint and handles a click
// through `mouseUpInsideBlock`.
#include <QPointer>

#include "UI/VxHoverActionView.h"
#include "Util/Rx/Disposable.h"

class QLabel;

class MiniClipboardCountView : public VxHoverActionView {
    Q_OBJECT
  public:
    explicit MiniClipboardCountView(QWidget* parent = nullptr);

    void setCount(qsizetype count);
    QSize sizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void applyTheme();

    QPointer<QLabel> countLabel_;
    rx::DisposeBag disposeBag_;
};
