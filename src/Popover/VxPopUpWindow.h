#pragma once
// The window of a plugin popup: frameless, on the translucent rounded panel
// background, holding one page. A popup closes at a click outside it; a
// window beside another one stays on top without taking the keyboard.
#include <QPointer>
#include <QWidget>
#include <functional>

class VxVisualEffectView;

class VxPopUpWindow : public QWidget {
    Q_OBJECT
  public:
    enum class Kind { popup, besideWindow };

    explicit VxPopUpWindow(Kind kind = Kind::popup);

    // Puts the page's view into the window; the window then owns it (a view
    // it held before is deleted unless it was taken out).
    void setContent(QWidget* view);
    // Hands the view back without deleting it, when the window still holds it.
    void takeContent();
    // The view the window holds; nothing once it went to another window.
    QWidget* content() const;

    // Told when the window starts closing and when it is gone from the screen.
    std::function<void()> willClose;
    std::function<void()> didClose;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    VxVisualEffectView* material_;
    QPointer<QWidget> content_;
};
