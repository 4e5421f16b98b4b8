#pragma once
// The console window: a bar with the plugin choice, the minimum-level choice
// and the filter field above the content area, where the console's text goes.
// Its controls take the application's light or dark colours. With the window
// manager's frame it fits the available area of the screen that holds it, as the
// preferences do: on a small or scaled screen it opens smaller than its usual size,
// and a stored place that runs past the area moves in.
#include <QComboBox>
#include <QLineEdit>
#include <QMargins>
#include <QWidget>

#include "UI/AppearanceWatch.h"

class MiniConsoleWindow : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kInitialWidth = 900;
    static constexpr int kInitialHeight = 480;

    explicit MiniConsoleWindow(QWidget* parent = nullptr);

    QLineEdit* filterTextField() const { return filterTextField_; }
    QComboBox* idPopUpButton() const { return idPopUpButton_; }
    QComboBox* logLevelButton() const { return logLevelButton_; }
    QWidget* contentArea() const { return contentArea_; }

    // Fits the window to its screen before it shows.
    void setVisible(bool visible) override;

  signals:
    // The window is about to close (not merely hide, as when minimised).
    void willClose();

  protected:
    void closeEvent(QCloseEvent* event) override;
    // Fits again once the window manager tells its frame, when that differs from the one assumed.
    bool event(QEvent* event) override;

  private:
    void applyTheme();
    void fitScreen();

    QLineEdit* filterTextField_;
    QComboBox* idPopUpButton_;
    QComboBox* logLevelButton_;
    QWidget* contentArea_;
    QMargins fittedFrame_;
    AppearanceWatch appearance_;
};
