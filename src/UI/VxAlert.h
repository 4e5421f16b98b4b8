#pragma once
// Confirmation questions and error reports: a standard alert with a confirm button
// and an optional cancel button. Callers pass texts that are already localized;
// they are shown as plain text, never rich text, as they may carry plugin names.
// A free-standing alert opens above the application's floating windows (the
// preferences, the mini window), focused (UI/FloatingDialogs.h).
#include <QDialog>
#include <QImage>

#include "Service/AlertRequest.h"

// A free-standing, application-modal alert. Returns at once, from any thread; the alert is
// built and shown later on the main thread. The confirm button runs onConfirmed, the cancel
// button onCancelled; dismissing it otherwise (Escape, closing the window) runs neither.
// A given icon is shown clipped to a circle.
void showAlertWindow(AlertRequest request);

// The same alert, modal to `window` only (a sheet). Main thread only. The confirm button runs
// onConfirmed; any other ending runs onCancelled. The icon is shown as given.
void showAlertSheet(QWidget* window, AlertRequest request);

// The alert dialog itself; tests find it by its object name "VxAlert".
class VxAlert : public QDialog {
    Q_OBJECT
  public:
    enum Response { confirmed = 1000, cancelled = 1001 };

    VxAlert(const AlertRequest& request, const QImage& shownIcon, QWidget* parent = nullptr);

    const QImage& shownIcon() const { return shownIcon_; }

  private:
    QImage shownIcon_;
};
