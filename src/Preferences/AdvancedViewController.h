#pragma once
// The Advanced pane: the plugin console, the minimum level of the application's
// log and the folder of the daily log files.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "Preferences/VxPreferViewController.h"

class UserDefaults;

class AdvancedViewController : public VxPreferViewController {
    Q_OBJECT
  public:
    // What the buttons open.
    struct Actions {
        std::function<void()> showDebugConsole;
        std::function<void()> revealLogsFolder;
        UserDefaults& settings;  // the stored log level

        // The application's console, log folder and settings.
        static Actions live();
    };

    explicit AdvancedViewController(Actions actions, QObject* parent = nullptr);

    // The pane's controls; null until the view is loaded.
    QPushButton* showDebugConsoleButton = nullptr;
    QComboBox* logLevelPopUpButton = nullptr;
    QPushButton* revealLogsButton = nullptr;
    QLabel* logLevelLabel = nullptr;
    QLabel* debugLabel = nullptr;

    // The actions of the controls.
    void showDebugConsole();
    void logLevelChanged();
    void revealLogsInFinder();

  protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

  private:
    Actions actions_;
};
