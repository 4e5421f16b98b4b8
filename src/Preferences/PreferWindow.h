#pragma once
// The preferences window: the toolbar above the area where the chosen pane goes.
// It keeps above other windows, cannot be resized by the user (its size follows
// the pane) and only hides when closed. Its controls take the application's
// light or dark colours.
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
    // Sizes the window to hold a pane of `paneSize` below the toolbar.
    void fitContent(QSize paneSize);

  private:
    void applyTheme();

    PreferToolbar* toolbar_;
    QWidget* contentArea_;
    std::function<Appearance()> appearance_;
    AppearanceWatch appearanceWatch_{[this] { applyTheme(); }};
};
