#pragma once
// The plugin console: its window with the three filters bound to the view
// model, the Reload and Clear commands (window shortcuts and Debug-menu items)
// and the opening on one plugin. The application keeps one while its window is open.
#include <QAction>
#include <functional>
#include <memory>

#include "Console/ConsoleWindowFrame.h"
#include "Console/MiniConsoleViewModel.h"
#include "UI/VxWindowController.h"
#include "Util/Rx/Disposable.h"
#include "Util/Rx/Relay.h"

class MiniConsoleWindow;
class MiniConsoleViewController;
class UserDefaults;

class MiniConsoleWindowController : public VxWindowController {
    Q_OBJECT
  public:
    static constexpr int kFilterThrottleMs = 300;
    static constexpr const char* kAllPluginsTitle = "All";

    // What the commands reach outside the window.
    struct Services {
        std::function<rx::Observable<rx::Unit>(const QString& identifier)> reloadPlugin;
        std::function<rx::Observable<bool>()> reloadAllPlugins;
        std::function<void(const QString& text)> showToast;

        // The plugin service and the application's toast.
        static Services live();
    };

    // The window's frame is kept in `defaults`.
    MiniConsoleWindowController(MiniConsoleViewModel::Sources sources, Services services, UserDefaults& defaults,
                                QObject* parent = nullptr);
    ~MiniConsoleWindowController() override;

    // Shows the window in front with the keyboard, also over the floating preferences,
    // which step down until the user is back in them.
    void showWindow() override;

    MiniConsoleWindow* consoleWindow() const;
    MiniConsoleViewController* consoleViewController() const;
    MiniConsoleViewModel& viewModel() const;

    // Filters on the plugin when the plugin choice offers it, as if the user chose it;
    // otherwise nothing changes.
    void selectPlugin(const QString& identifier);
    // The plugin choice's action.
    void didSelectPlugin();
    // Reloads the chosen plugin, or every plugin when "All" or nothing is chosen.
    void reloadPlugins();
    // Empties the console store for every plugin, whatever the filters show.
    void clearConsole();

    // Reload, Clear and a separator for the top of the Debug submenu, owned by `parent`.
    QList<QAction*> debugItems(QObject* parent);
    // Runs the command those items show `keys` for; false when none does.
    bool runCommandKeys(const QKeySequence& keys);

  signals:
    // The window is about to close; the owner lets the controller go after this.
    void windowWillClose();

  protected:
    // Saves the window's frame each time it leaves the screen.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void windowDidLoad();
    void addWindowShortcuts();
    void bindFilterField();
    void bindLevelChoice();
    void bindPluginChoice();
    void fillPluginChoice(const QStringList& identifiers);
    void saveFrame();

    Services services_;
    ConsoleWindowFrame frame_;
    rx::Relay<QString> fieldText_;
    rx::DisposeBag disposeBag_;
};
