#pragma once
// The preferences window: the toolbar above the area where the chosen pane goes.
// It keeps above other windows, cannot be resized by the user (its size follows
// the pane) and only hides when closed. Its controls take the application's
// light or dark colours. With its frame it fits the available area of the screen
// that holds it: on a small screen the pane gets less than it wants, and what
// scrolls in it shrinks.
#include <QMargins>
#include <QWidget>
#include <functional>

#include "Extension/VxColor.h"
#include "UI/AppearanceWatch.h"

class PreferToolbar;

class PreferWindow : public QWidget {
    Q_OBJECT
  public:
    // Its check boxes are filled for the appearance `appearance` tells.
    explicit PreferWindow(std::function<Appearance()> appearance, QWidget* parent = nullptr);

    PreferToolbar* toolbar() const { return toolbar_; }
    QWidget* contentArea() const { return contentArea_; }
    // The window's size for a pane that wants `paneSize` and can shrink to `paneLeast`,
    // below the toolbar: as the pane wants where the screen's available area holds
    // that with the window's frame, else what the area holds (UI/ScreenFit.h).
    QSize sizeFor(QSize paneSize, QSize paneLeast) const;

  signals:
    // The window manager's frame around the window became known or changed (it is
    // assumed until the window is first shown): the window may fit otherwise now.
    void frameChanged();

  protected:
    bool event(QEvent* event) override;

  private:
    void applyTheme();

    PreferToolbar* toolbar_;
    QWidget* contentArea_;
    std::function<Appearance()> appearance_;
    QMargins frame_;
    AppearanceWatch appearanceWatch_{[this] { applyTheme(); }};
};
