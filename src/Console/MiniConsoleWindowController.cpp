/*
 * Joins the console window's controls to the view model and runs the Reload and Clear commands.
 * Construction installs the content controller before it calls windowDidLoad, because the bindings
 * reach the view model through that controller. The controls write to filterText, logLevel and
 * filterLogID, while the enabled plugins come back through idList and refill the pop-up. One
 * command table serves the window's shortcuts, the Debug-menu items and runCommandKeys.
 * Subscriptions are held in disposeBag_, which the destructor empties before it hides the window.
 */
#include "Console/MiniConsoleWindowController.h"

#include <QEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <array>

#include "Console/MiniConsoleViewController.h"
#include "Console/MiniConsoleWindow.h"
#include "Platform/FloatingWindows.h"
#include "Plugin/JSEngine/ScriptResult.h"
#include "Util/Log.h"
#include "Util/Rx/Throttle.h"

namespace {

const QString kAll = QString::fromLatin1(MiniConsoleWindowController::kAllPluginsTitle);

// The commands the console shows with keys: its Debug-menu items and its window's shortcuts.
struct ConsoleCommand {
    const char* title;
    QKeySequence keys;
    void (MiniConsoleWindowController::*run)();
};

const std::array<ConsoleCommand, 2>& consoleCommands() {
    static const std::array<ConsoleCommand, 2> commands{{
        {"Reload", QKeySequence(Qt::CTRL | Qt::Key_R), &MiniConsoleWindowController::reloadPlugins},
        {"Clear", QKeySequence(Qt::CTRL | Qt::Key_K), &MiniConsoleWindowController::clearConsole},
    }};
    return commands;
}

// Runs a reload and reports its end; the subscription ends with the controller.
template <typename T>
rx::Disposable reportReload(const rx::Observable<T>& reload, std::function<void()> toast) {
    // The log and the toast run on the main thread. Emitted values are ignored and success is told
    // by completion alone, so a reload that fails logs its error and shows no toast.
    return reload.observeOnMain().subscribe(
        [](const T&) {}, [](const VxError& error) { logError(QStringLiteral("Error: ") + describeError(error)); },
        [toast = std::move(toast)] {
            logInfo(QStringLiteral("Reloaded."));
            toast();
        });
}

}  // namespace

MiniConsoleWindowController::MiniConsoleWindowController(MiniConsoleViewModel::Sources sources, Services services,
                                                         UserDefaults& defaults, QObject* parent)
    : VxWindowController(std::make_unique<MiniConsoleWindow>(), parent),
      services_(std::move(services)),
      frame_(defaults) {
    setContentViewController(std::make_unique<MiniConsoleViewController>(std::move(sources)),
                             consoleWindow()->contentArea());
    windowDidLoad();
}

MiniConsoleWindowController::~MiniConsoleWindowController() {
    // Ends the subscriptions while the members they use still exist. The hide below still reaches
    // eventFilter, since this class is whole in its own destructor body, so the frame is saved
    // too.
    disposeBag_.dispose();
    // Hidden before it goes, so the content sees itself leave the screen.
    if (window()->isVisible()) window()->hide();
}

void MiniConsoleWindowController::showWindow() {
    // Called for its side effect: windowHandle() is null until the native window has been created.
    window()->winId();  // its native window, which the floating ones step down below
    lowerFloatingWindowsBelow(window()->windowHandle());
    VxWindowController::showWindow();
}

MiniConsoleWindow* MiniConsoleWindowController::consoleWindow() const {
    return static_cast<MiniConsoleWindow*>(window());
}

// The cast holds because the constructor installs exactly this type. viewModel() goes through
// here, so it must not be called before the content controller is set.
MiniConsoleViewController* MiniConsoleWindowController::consoleViewController() const {
    return static_cast<MiniConsoleViewController*>(contentViewController());
}

MiniConsoleViewModel& MiniConsoleWindowController::viewModel() const { return consoleViewController()->viewModel(); }

void MiniConsoleWindowController::windowDidLoad() {
    MiniConsoleWindow* window = consoleWindow();
    window->setWindowTitle(QStringLiteral("Console"));
    // setGeometry also marks the window as moved, which makes the window's fitScreen keep this
    // place, shifted inside the screen if needed. With no stored frame the initial size stays and
    // the window manager chooses the place.
    if (const std::optional<QRect> frame = frame_.storedOnAttachedScreens()) window->setGeometry(*frame);
    window->installEventFilter(this);
    connect(window, &MiniConsoleWindow::willClose, this, &MiniConsoleWindowController::windowWillClose);
    addWindowShortcuts();
    bindFilterField();
    bindLevelChoice();
    bindPluginChoice();
}

bool MiniConsoleWindowController::eventFilter(QObject* watched, QEvent* event) {
    // A close ends in a Hide event as well, so this one test covers both closing and hiding.
    if (watched == window() && event->type() == QEvent::Hide) saveFrame();
    return false;
}

// Saves the inner rectangle without the window manager's frame, because windowDidLoad hands it to
// setGeometry, which expects the same. Saving the outer one would make the window grow by its
// frame at each reopening.
void MiniConsoleWindowController::saveFrame() { frame_.save(window()->geometry()); }

void MiniConsoleWindowController::addWindowShortcuts() {
    // The status menu's key labels never fire, so the window answers the keys itself.
    for (const ConsoleCommand& command : consoleCommands()) {
        auto* action = new QAction(window());
        action->setShortcut(command.keys);
        connect(action, &QAction::triggered, this, command.run);
        window()->addAction(action);
    }
}

void MiniConsoleWindowController::bindFilterField() {
    QLineEdit* field = consoleWindow()->filterTextField();
    fieldText_.accept(field->text());
    connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { fieldText_.accept(text); });
    // A new filterText makes the view model read the whole store again, so keystrokes collect in
    // fieldText_ and pass the throttle first.
    disposeBag_.add(rx::throttle(fieldText_.asObservable(), kFilterThrottleMs).subscribe([this](const QString& text) {
        viewModel().filterText.accept(text);
    }));
}

void MiniConsoleWindowController::bindLevelChoice() {
    QComboBox* choice = consoleWindow()->logLevelButton();
    choice->clear();
    choice->addItems(viewModel().logLevelItems);
    choice->setCurrentText(logLevelName(viewModel().logLevel.value()));
    // Qt emits activated only for the user's choices, so setting the starting level above writes
    // nothing back. A text that names no level counts as debug.
    connect(choice, &QComboBox::activated, this, [this, choice] {
        viewModel().logLevel.accept(enumFromCaseName<LogLevel>(choice->currentText()).value_or(LogLevel::debug));
    });
}

void MiniConsoleWindowController::bindPluginChoice() {
    // The view model sorts the identifiers, so the same plugins arriving in another order count as
    // unchanged and do not rebuild the pop-up.
    disposeBag_.add(viewModel().idList.asObservable().distinctUntilChanged().observeOnMain().subscribe(
        [this](const QStringList& identifiers) { fillPluginChoice(identifiers); }));
    connect(consoleWindow()->idPopUpButton(), &QComboBox::activated, this,
            &MiniConsoleWindowController::didSelectPlugin);
}

void MiniConsoleWindowController::fillPluginChoice(const QStringList& identifiers) {
    QComboBox* choice = consoleWindow()->idPopUpButton();
    const QSignalBlocker quiet(choice);  // rebuilding is not a choice of the user's
    choice->clear();
    choice->addItem(kAll);
    choice->addItems(identifiers);
    // Read from the view model, because clear() has just dropped the pop-up's own choice. With
    // identifiers a and b and a filter on c, the entries become All, a, b, c, and c is current.
    const QString filtered = viewModel().filterLogID.value();
    if (filtered.isEmpty()) return choice->setCurrentIndex(0);
    // The filtered plugin keeps its entry while the filter holds it, enabled or not:
    // the pop-up always names what the console shows.
    if (!identifiers.contains(filtered)) choice->addItem(filtered);
    choice->setCurrentIndex(choice->findText(filtered, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void MiniConsoleWindowController::selectPlugin(const QString& identifier) {
    QComboBox* choice = consoleWindow()->idPopUpButton();
    const int index = choice->findText(identifier, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) return;
    choice->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, so the action is called directly.
    didSelectPlugin();
}

void MiniConsoleWindowController::didSelectPlugin() {
    QComboBox* choice = consoleWindow()->idPopUpButton();
    if (choice->currentIndex() < 0) {
        viewModel().filterLogID.accept(QString());
        return;
    }
    const QString title = choice->currentText();
    logDebug(QStringLiteral("PopUpButton selected: ") + title);
    viewModel().filterLogID.accept(title == kAll ? QString() : title);
    // A plugin kept only for the filter leaves the pop-up with it.
    const QStringList identifiers = viewModel().idList.value();
    // The usual count is the identifiers plus the "All" entry. With a and b enabled and c kept for
    // the filter there are 4 entries against 3, so choosing a refills the pop-up without c. The
    // filter must be accepted before this, since the refill reads it.
    if (choice->count() != identifiers.size() + 1) fillPluginChoice(identifiers);
}

void MiniConsoleWindowController::reloadPlugins() {
    logInfo(QStringLiteral("reloadPlugins."));
    QComboBox* choice = consoleWindow()->idPopUpButton();
    const QString title = choice->currentIndex() < 0 ? QString() : choice->currentText();
    if (!title.isEmpty() && title.toLower() != QStringLiteral("all")) {
        logDebug(QStringLiteral("Will reload plugin ") + title);
        // The title is captured by value, as the pop-up may name another plugin when the reload
        // ends. The captured controller stays valid because disposeBag_ ends the subscription
        // before it goes.
        disposeBag_.add(reportReload(services_.reloadPlugin(title),
                                     [this, title] { services_.showToast(title + QStringLiteral(" reloaded.")); }));
        return;
    }
    logDebug(QStringLiteral("Will reload all plugins"));
    disposeBag_.add(reportReload(services_.reloadAllPlugins(),
                                 [this] { services_.showToast(QStringLiteral("All plugins reloaded.")); }));
}

void MiniConsoleWindowController::clearConsole() { viewModel().store().clear(); }

QList<QAction*> MiniConsoleWindowController::debugItems(QObject* parent) {
    // The items belong to the parent and can outlive this controller. The guarded pointer turns
    // null when it goes, and a later trigger then does nothing.
    QPointer<MiniConsoleWindowController> console(this);
    QList<QAction*> items;
    for (const ConsoleCommand& command : consoleCommands()) {
        auto* item = new QAction(QString::fromLatin1(command.title), parent);
        item->setShortcut(command.keys);
        connect(item, &QAction::triggered, parent, [console, run = command.run] {
            if (console != nullptr) (console->*run)();
        });
        items << item;
    }
    auto* separator = new QAction(parent);
    separator->setSeparator(true);
    return items << separator;
}

bool MiniConsoleWindowController::runCommandKeys(const QKeySequence& keys) {
    for (const ConsoleCommand& command : consoleCommands()) {
        // The whole key sequence must be equal: Ctrl+R runs Reload, while Ctrl+Shift+R matches no
        // command and ends in false.
        if (command.keys != keys) continue;
        (this->*command.run)();
        return true;
    }
    return false;
}
