#pragma once
// The console window: a bar with the plugin choice, the minimum-level choice
// and the filter field above the content area, where the console's text goes.
// Its controls take the application's light or dark colours.
#include <QComboBox>
#include <QLineEdit>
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

  signals:
    // The window is about to close (not merely hide, as when minimised).
    void willClose();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void applyTheme();

    QLineEdit* filterTextField_;
    QComboBox* idPopUpButton_;
    QComboBox* logLevelButton_;
    QWidget* contentArea_;
    AppearanceWatch appearance_;
};
