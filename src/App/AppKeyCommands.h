#pragma once
// The application menu's key commands where X11 has no application menu: in any
// window of ours, every key an entry of that menu shows runs the entry's command
// (the menu's own entries only live while it is open), and F1 opens the help page.
// Entries that come and go (the open console's Reload and Clear) are asked through
// `passingKeys`, after the focused widget: a text field keeps its editing keys.
#include <QKeySequence>
#include <QObject>
#include <functional>

class AppKeyCommands : public QObject {
  public:
    // Runs the command of a passing entry with these keys; false when there is none.
    using PassingKeys = std::function<bool(const QKeySequence& keys)>;

    // Watches every key press of the application for its life.
    explicit AppKeyCommands(PassingKeys passingKeys = {});
    ~AppKeyCommands() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    PassingKeys passingKeys_;
};
