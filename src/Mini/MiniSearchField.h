#pragma once
// The mini window's input field with its icon: the search field on the search
// tab, the filter field on the clipboard tab. It shows the text its owner gives
// it and hands every key pressed in it to the owner first.
#include <QLineEdit>
#include <QPointer>
#include <functional>

#include "UI/VxView.h"

class QKeyEvent;
class VxImageView;

class MiniSearchField : public VxView {
    Q_OBJECT
  public:
    explicit MiniSearchField(QWidget* parent = nullptr);

    QLineEdit* inputView() const { return inputView_; }

    // Asked first with each key pressed in the field; true consumes the key.
    std::function<bool(QKeyEvent*)> keyDownBlock;

    // Shows the text unless it is shown already, so the caret stays where the user left it.
    void showText(const QString& text);
    // Active: shown, enabled and editable. Inactive: hidden and read-only.
    void setActive(bool active);
    // The clipboard tab's field filters the history; every other tab's searches.
    void showPlaceholderFor(bool clipboardTab);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void applyTheme();

    QPointer<VxImageView> searchIconView_;
    QPointer<QLineEdit> inputView_;
};
