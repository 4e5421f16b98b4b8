#pragma once
// The Plugins pane of the preferences window: the installed plugins in a searchable
// list with their enable check boxes, and for the selected plugin its icon, name,
// author, description, category, menu-bar and Dock switches, its settings form and
// its readme. Edits go to the services through `Actions` and the view model's
// dependencies. Main thread.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <functional>
#include <memory>

#include "Preferences/PluginDisplaySwitch.h"
#include "Preferences/PluginSettingSection.h"
#include "Preferences/PluginTable.h"
#include "Preferences/ReadmeView.h"
#include "Preferences/VxPluginsViewModel.h"
#include "Preferences/VxPreferViewController.h"
#include "UI/VxTableView.h"

class NotificationCenter;
class PluginRowsTableModel;
class UserDefaults;

class VxPluginsViewController : public VxPreferViewController {
    Q_OBJECT
  public:
    struct Actions {
        std::function<void(const QString&)> toggleEnabled;
        std::function<void(const QString&)> removePluginWithConfirm;
        // Looks for a newer version of the plugin and installs it.
        std::function<void(const QString&)> updatePlugin;
        // Looks for newer versions of every plugin, telling the user it started and what it found.
        std::function<void()> checkAllPluginsUpdates;
        // Makes the plugin (or "app.tavo.preverved.none") the one drawing the Dock tile;
        // false when the choice could not be stored.
        std::function<bool(const QString&)> setDockPlugin;
        // Shows the plugin in the menu bar or not; false when the change was refused.
        std::function<bool(const QString&, bool)> setMenuBarPlugin;
        // Installs a package file, asking the user first: the plugin's identifier once installed.
        std::function<rx::Observable<QString>(const QUrl&)> installPluginFromArchive;
        PluginMenuItems contextMenuItems;
        std::function<void(const QUrl&)> openUrl;
        std::function<void(const QString&)> showToast;
        const UserDefaults& settings;  // where the product site is
        // Where the settings form's rows report their edits.
        NotificationCenter& notifications;
        // Makes the web view readme pages are shown in (the popovers' maker, for readmes).
        ReadmeView::PageMaker makeReadmePage;

        static Actions live();
    };

    explicit VxPluginsViewController(VxPluginsViewModel::Dependencies dependencies, Actions actions,
                                     QObject* parent = nullptr);
    ~VxPluginsViewController() override;

    VxPluginsViewModel& viewModel() { return *viewModel_; }

    // Selects the plugin's row and scrolls it into view. A plugin not listed yet (just
    // installed) is selected when its row arrives.
    void showPluginSettings(const QString& identifier);

    QLineEdit* searchField() const { return searchField_; }
    VxTableView* tableView() const { return tableView_; }
    PluginSettingSection* settingsSection() const { return settingsSection_; }
    QLabel* noSettingsLabel() const { return noSettingsLabel_; }
    QTabWidget* tabView() const { return tabView_; }
    ReadmeView* readmeView() const { return readmeView_; }
    QLabel* noReadmeLabel() const { return noReadmeLabel_; }
    // Whether the last page asked for has come, or why it could not.
    bool readmeSettled() const { return readmeSettled_; }
    PluginDisplaySwitch* menubarSwitch() const { return menubarSwitch_; }
    PluginDisplaySwitch* dockSwitch() const { return dockSwitch_; }
    QComboBox* categoryButton() const { return categoryButton_; }
    QLabel* infoNameLabel() const { return infoNameLabel_; }
    QLabel* infoAuthorLabel() const { return infoAuthorLabel_; }
    QToolButton* addButton() const { return addButton_; }
    QToolButton* removeButton() const { return removeButton_; }
    QPushButton* updateButton() const { return updateButton_; }
    QToolButton* checkAllButton() const { return checkAllButton_; }
    QPushButton* getPluginsButton() const { return getPluginsButton_; }
    // The cell showing that row; none beyond the list.
    QWidget* cellAt(int row) const;

  protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* makeListColumn();
    QWidget* makeInfoColumn();
    void bindInfo();
    void bindSettings();

    // The list: rows from `currentModels`, the selection kept by identifier.
    void searchFieldChanged();
    void reloadData();
    QWidget* makeCell(int row);
    void restoreLastSelection(const QString& lastID);
    void tableSelectionChanged();
    void showContextMenu(const QPoint& position);

    void showSettings(const QList<PrefItem>& prefs);
    void rowUpdated();
    void saveChanges(bool showHud);
    // Whether the readme that comes picks the tab of a plugin without settings: after a
    // new selection it does; after the user chose a tab it does not.
    enum class ReadmeTab { follows, staysAsChosen };
    void loadReadme(ReadmeTab tab);
    // A page a link in the readme names, shown in its place.
    void followReadmeLink(const QUrl& url);
    // Shows the page the sequence brings in the Readme tab, or why it cannot.
    void showReadmeWhenRead(const rx::Observable<ReadmeDocument>& read, ReadmeTab tab, bool linkedPage);
    void showReadmeFailure(const QString& reason, bool linkedPage);
    void addPlugin();
    void removeSelectedPlugin();
    void openPluginInstallFolder();
    void openProductSite();

    const std::function<Appearance()> appearance_;  // the rows'
    std::unique_ptr<VxPluginsViewModel> viewModel_;
    Actions actions_;
    rx::DisposeBag readmeLoad_;
    // The plugin whose page or message the Readme tab shows.
    QString readmeShownFor_;
    bool readmeSettled_ = true;
    bool readmeLinkedPage_ = false;
    bool reloading_ = false;
    // The plugin `showPluginSettings` asked for before its row was listed.
    QString pendingSelection_;

    PluginTable* table_ = nullptr;
    PluginRowsTableModel* rows_ = nullptr;
    QPointer<QLineEdit> searchField_;
    QPointer<VxTableView> tableView_;
    QPointer<QToolButton> addButton_;
    QPointer<QToolButton> removeButton_;
    QPointer<QPushButton> updateButton_;
    QPointer<QToolButton> checkAllButton_;
    QPointer<QPushButton> getPluginsButton_;
    QPointer<QLabel> infoLogoView_;
    QPointer<QLabel> infoNameLabel_;
    QPointer<QLabel> infoAuthorLabel_;
    QPointer<QLabel> infoDescriptionLabel_;
    QPointer<QComboBox> categoryButton_;
    QPointer<PluginDisplaySwitch> menubarSwitch_;
    QPointer<PluginDisplaySwitch> dockSwitch_;
    QPointer<QTabWidget> tabView_;
    QPointer<QScrollArea> settingsScroll_;
    QPointer<PluginSettingSection> settingsSection_;
    QPointer<QLabel> noSettingsLabel_;
    QPointer<ReadmeView> readmeView_;
    QPointer<QLabel> noReadmeLabel_;
};
