#pragma once
// Confirmation questions and error reports: a standard alert with a confirm button
// and an optional cancel button. Callers pass texts that are already localized;
// they are shown as plain text, never rich text, as they may carry plugin names.
// A free-standing alert opens above the application's floating windows (the
// preferences, the mini window), focused (UI/FloatingDialogs.h).
//
// An alert fits the available area of its screen with the window manager's frame
// around it, as the preferences window does: texts taller than the area scroll
// between the icon and the buttons, which stay whole, and a word wider than a
// readable line (a link, a path) is elided in its middle.
#include <QDialog>
#include <QImage>
#include <QMargins>
#include <QStringList>

#include "Service/AlertRequest.h"

class QLabel;
class QScrollArea;

// A free-standing, application-modal alert. Returns at once, from any thread; the alert is
// built and shown later on the main thread. The confirm button runs onConfirmed, the cancel
// button onCancelled; dismissing it otherwise (Escape, closing the window) runs neither.
// A given icon is shown clipped to a circle; without one, the application's own.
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
    // Where the texts scroll when they are taller than the screen leaves room for.
    QScrollArea* textArea() const { return textArea_; }

    // Fits the alert to the available area of the screen it opens on before it shows.
    void setVisible(bool visible) override;

  protected:
    // Fits again once the window manager tells its frame, when that differs from the one assumed.
    bool event(QEvent* event) override;

  private:
    void fitInto(const QRect& area, const QMargins& frame);
    QRect availableArea() const;

    QImage shownIcon_;
    QScrollArea* textArea_;
    QList<QLabel*> labels_;
    QStringList texts_;  // each label's text as given, before long words are elided
    QMargins fittedFrame_;
};
