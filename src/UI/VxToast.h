#pragma once
// The application's one toast: a short message in a small rounded window above
// every other window, shown for a second and then faded out. Main thread.
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>

#include "UI/VxViewController.h"
#include "UI/VxWindowController.h"

class VxToastViewController : public VxViewController {
    Q_OBJECT
  public:
    static constexpr qreal kCornerRadius = 17.5;

    using VxViewController::VxViewController;
    QLabel* titleLabel() const { return titleLabel_; }

  protected:
    QWidget* loadView() override;

  private:
    QPointer<QLabel> titleLabel_;
};

class VxToastWindowController : public VxWindowController {
    Q_OBJECT
  public:
    VxToastWindowController();
    // Shows the window in the lower part of the screen, on top, without taking
    // the keyboard from the window the user works in.
    void showWindow() override;
};

class VxToast {
  public:
    static constexpr int kShownMs = 1000;
    static constexpr int kFadeMs = 400;

    static VxToast& shared();

    // Shows the message (already in the user's language). A message shown while
    // another is up replaces it and is shown for the full time.
    void show(const QString& message);

    VxToastWindowController& windowController() { return windowController_; }

  private:
    VxToast();

    VxToastWindowController windowController_;
    QTimer holdTimer_;
    QPropertyAnimation fade_;
};
