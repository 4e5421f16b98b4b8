#pragma once
// The General pane: the two application hot keys, the web-search engine, the login
// start, the own status item, the Latin layout while searching, permissions,
// updates, restoring the defaults, quitting and the version. Every value shown
// comes from the settings and follows them while the pane is shown.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <memory>

#include "Preferences/GeneralViewModel.h"
#include "Preferences/VxPreferViewController.h"

class HotKeyService;
class VxDivider;
class WebSearchService;

class GeneralViewController : public VxPreferViewController {
    Q_OBJECT
  public:
    // What the pane works with; tests pass their own.
    struct Services {
        UserDefaults& defaults;
        HotKeyService& hotKeys;
        WebSearchService& webSearch;
        std::function<bool(bool enabled)> launchAtLogin;
        std::function<void()> restoreDefaults;
        std::function<void()> quit;
        std::function<void()> checkForUpdates;

        // The application's settings and services.
        static Services live();
    };

    explicit GeneralViewController(Services services, QObject* parent = nullptr);
    ~GeneralViewController() override;

    GeneralViewModel viewModel;

    // The pane's controls; null until the view is loaded.
    QComboBox* shortcutButton = nullptr;
    QComboBox* pasteboardShortcutButton = nullptr;
    QLabel* versionLabel = nullptr;
    QCheckBox* menuCheckbox = nullptr;
    QLabel* autoLaunchLabel = nullptr;
    QCheckBox* autoLaunchButton = nullptr;
    QPushButton* quitButton = nullptr;
    QPushButton* authorizeButton = nullptr;
    QPushButton* checkButton = nullptr;
    QLabel* checkUpdateLabel = nullptr;
    QLabel* permissionsLabel = nullptr;
    QLabel* shortcutsLabel = nullptr;
    QLabel* appearanceLabel = nullptr;
    QCheckBox* checkUpdateCheckbox = nullptr;
    QPushButton* restoreDefaultButton = nullptr;
    QLabel* toggleLabel = nullptr;
    QLabel* pasteHistoryLabel = nullptr;
    QLabel* searchEngineLabel = nullptr;
    QComboBox* searchEngineButton = nullptr;
    QCheckBox* forceEngOnSearchCheckbox = nullptr;
    VxDivider* line1 = nullptr;
    VxDivider* line2 = nullptr;
    VxDivider* line3 = nullptr;
    // Shown while the desktop refuses the chosen key.
    QLabel* toggleKeyNote = nullptr;
    QLabel* pasteHistoryKeyNote = nullptr;
    QLabel* authorizeNote = nullptr;

    // The actions of the controls.
    void shortcutSelectionChanged(int index);
    void pasteShortcutSelectionChanged(int index);
    void searchEngineSelectionChanged(int index);
    void quitApp();
    void checkForUpdates();
    void restoreDefaults();

  protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

  private:
    void setTexts();
    // Every control follows its setting from here on; its changes store it.
    void bindControls();
    template <typename Choice>
    void bindHotKeyChoice(QComboBox* popUp, QLabel* refusedNote);
    template <typename Choice>
    void hotKeySelectionChanged(int index);
    void bindSearchEngine();
    // A check box showing a stored flag; a click runs `clicked`, after which it shows
    // the stored flag again (a refused change leaves it as it was).
    void bindCheckbox(QCheckBox* checkbox, const QString& key, std::function<void()> clicked);
    void toggleMenuIcon();
    void storeForceEngOnSearch();

    Services services_;
};
