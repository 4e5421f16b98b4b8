#pragma once
// The window of a plugin popup: frameless, closed by a click outside it, on
// the translucent rounded panel background, holding one page.
#include <QWidget>
#include <functional>

class VxVisualEffectView;

class VxPopUpWindow : public QWidget {
    Q_OBJECT
  public:
    VxPopUpWindow();

    // Puts the page's view into the window; the window then owns it.
    void setContent(QWidget* view);
    QWidget* content() const { return content_; }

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
    QWidget* content_ = nullptr;
};
