#pragma once
// The window of a plugin popup: frameless, on the translucent rounded panel
// background, holding one page. A popup takes the keyboard and closes on
// Escape and on a press anywhere outside it. It grabs nothing: a press on
// another status item closes it and still reaches the panel, so that item's
// click arrives as usual. A window beside another one stays on top without
// taking the keyboard.
#include <QPointer>
#include <QWidget>
#include <functional>

class PointerPressMonitor;
class VxVisualEffectView;

class VxPopUpWindow : public QWidget {
    Q_OBJECT
  public:
    enum class Kind { popup, besideWindow };

    explicit VxPopUpWindow(Kind kind = Kind::popup);
    ~VxPopUpWindow() override;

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
    // Told before a press outside the window closes it.
    std::function<void()> pressedOutside;

    // A press at the screen point: outside the window, and with no menu of ours
    // open, it closes the window.
    void pointerPressed(const QPoint& globalPosition);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    VxVisualEffectView* material_;
    Kind kind_;
    QPointer<QWidget> content_;
    PointerPressMonitor* presses_ = nullptr;  // while a popup is shown
};
