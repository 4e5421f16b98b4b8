#pragma once
// The window of a plugin popup: frameless, on the translucent rounded panel
// background, holding one page. It closes on Escape and on a press anywhere
// outside it. It grabs nothing: a press on another status item closes it and
// still reaches the panel, so that item's click arrives as usual.
#include <QWidget>
#include <functional>

class PointerPressMonitor;
class VxVisualEffectView;

class VxPopUpWindow : public QWidget {
    Q_OBJECT
  public:
    VxPopUpWindow();
    ~VxPopUpWindow() override;

    // Puts the page's view into the window; the window then owns it.
    void setContent(QWidget* view);
    QWidget* content() const { return content_; }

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
    QWidget* content_ = nullptr;
    PointerPressMonitor* presses_ = nullptr;  // while shown
};
