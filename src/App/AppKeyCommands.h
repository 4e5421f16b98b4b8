#pragma once
// The application menu's key commands where X11 has no application menu: in any
// window of ours, Ctrl+, opens the preferences and F1 the help page.
#include <QObject>

class AppKeyCommands : public QObject {
  public:
    // Watches every key press of the application for its life.
    AppKeyCommands();
    ~AppKeyCommands() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
