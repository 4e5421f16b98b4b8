#pragma once
// The application menu's key commands where X11 has no application menu: in any
// window of ours, every key an entry of that menu shows runs the entry's command
// (the menu's own entries only live while it is open), and F1 opens the help page.
#include <QObject>

class AppKeyCommands : public QObject {
  public:
    // Watches every key press of the application for its life.
    AppKeyCommands();
    ~AppKeyCommands() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
