/*
 * Builds the General pane: shortcuts, start-up, appearance and search choices, permissions,
 * updates, the version and the restore and quit buttons. loadView creates the controls, mostly
 * without text, and places them in a PreferForm; viewDidLoad then sets the texts, binds the
 * controls to the settings and fixes the tab order. Those later steps use the member pointers that
 * loadView fills, so they cannot run before it.
 */
#include "Preferences/GeneralViewController.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include "Preferences/PreferForm.h"
#include "Preferences/PreferPaneSize.h"
#include "Service/HotKeyService.h"
#include "Service/WebSearchService.h"
#include "Util/BundleInfo.h"

namespace {

constexpr int kPopUpWidth = 220;
// One width for both shortcut titles puts their pop-ups in line below each other.
constexpr int kShortcutTitleWidth = 130;

// Controls stacked in one column of a form row.
QWidget* column(std::initializer_list<QWidget*> widgets) {
    auto* box = new QWidget();
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // Notes take the column's width to wrap in; controls keep their own.
    for (QWidget* widget : widgets)
        layout->addWidget(widget, 0, qobject_cast<QLabel*>(widget) ? Qt::Alignment() : Qt::AlignLeft);
    return box;
}

// A title beside a control, within a form row.
QWidget* titled(QLabel* title, QWidget* control) {
    title->setFixedWidth(kShortcutTitleWidth);
    return makeControlRow({title, control});
}

QComboBox* popUp() {
    auto* button = new QComboBox();
    button->setFixedWidth(kPopUpWidth);
    return button;
}

}  // namespace

// The view model takes what it needs from services before services is moved from. This holds only
// while viewModel is declared before services_ in the class, since members are initialised in
// declaration order, not in the order written here.
GeneralViewController::GeneralViewController(Services services, QObject* parent)
    : VxPreferViewController(parent),
      viewModel(services.defaults, services.launchAtLogin),
      services_(std::move(services)) {}

// Ends the subscriptions while the members their callbacks use still exist; members are destroyed
// only after this body.
GeneralViewController::~GeneralViewController() { disposeBag.dispose(); }

QWidget* GeneralViewController::loadView() {
    auto* form = new PreferForm(kPreferPaneWidth);
    toggleLabel = new QLabel();
    pasteHistoryLabel = new QLabel();
    shortcutButton = popUp();
    pasteboardShortcutButton = popUp();
    // The notes start without text; setTexts gives both the same message, and bindHotKeyChoice
    // shows each only while its key is refused.
    toggleKeyNote = makeNoteLabel(nullptr);
    pasteHistoryKeyNote = makeNoteLabel(nullptr);
    // addRow returns the label of the row's title, kept so that setTexts can fill it.
    shortcutsLabel = form->addRow(column({titled(toggleLabel, shortcutButton), toggleKeyNote,
                                          titled(pasteHistoryLabel, pasteboardShortcutButton), pasteHistoryKeyNote}));
    line1 = form->addSeparator();

    autoLaunchButton = new QCheckBox();
    autoLaunchLabel = form->addRow(autoLaunchButton);
    menuCheckbox = new QCheckBox();
    forceEngOnSearchCheckbox = new QCheckBox();
    appearanceLabel = form->addRow(column({menuCheckbox, forceEngOnSearchCheckbox}));
    searchEngineButton = popUp();
    searchEngineLabel = form->addRow(searchEngineButton);
    line2 = form->addSeparator();

    authorizeButton = new QPushButton();
    authorizeNote = makeNoteLabel(nullptr);
    permissionsLabel = form->addRow(column({authorizeButton, authorizeNote}));
    checkButton = new QPushButton();
    checkUpdateCheckbox = new QCheckBox();
    checkUpdateLabel = form->addRow(column({checkButton, checkUpdateCheckbox}));
    line3 = form->addSeparator();

    versionLabel = new QLabel();
    versionLabel->setTextFormat(Qt::PlainText);
    versionLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    restoreDefaultButton = new QPushButton();
    quitButton = new QPushButton();
    form->addUntitledRow(versionLabel);
    form->addUntitledRow(makeControlRow({restoreDefaultButton, nullptr, quitButton}));
    return form;
}

void GeneralViewController::viewDidLoad() {
    VxPreferViewController::viewDidLoad();
    setTexts();
    bindControls();

    // X11 asks no permission for pasting or reading keys, so there is nothing to authorise.
    authorizeButton->setEnabled(false);
    // Until the application can update itself there is nothing to check or schedule.
    checkButton->setEnabled(false);
    checkUpdateCheckbox->hide();
    connect(checkButton, &QPushButton::clicked, this, &GeneralViewController::checkForUpdates);
    connect(quitButton, &QPushButton::clicked, this, &GeneralViewController::quitApp);
    connect(restoreDefaultButton, &QPushButton::clicked, this, &GeneralViewController::restoreDefaults);
    // Tab walks the controls as they read, top to bottom.
    QWidget* const order[] = {shortcutButton,           pasteboardShortcutButton, autoLaunchButton, menuCheckbox,
                              forceEngOnSearchCheckbox, searchEngineButton,       authorizeButton,  checkButton,
                              checkUpdateCheckbox,      restoreDefaultButton,     quitButton};
    // Links neighbours in the list: 11 controls give 10 pairs. Tab passes over disabled and hidden
    // controls, so those may stay in the list.
    for (size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    // The cast relies on loadView returning a PreferForm.
    static_cast<PreferForm*>(view())->finish();
}

void GeneralViewController::setTexts() {
    // Labels, buttons and check boxes share no base class with setText, so the texts go through
    // the Qt property named text. A widget without that property would compile here but show
    // nothing. The pop-ups are left out because bindControls fills them.
    const std::pair<QWidget*, const char*> texts[] = {
        {toggleLabel, "Pref-ToggleWindow"},
        {pasteHistoryLabel, "Pref-PasteHistory"},
        {restoreDefaultButton, "Pref-Restore"},
        {autoLaunchLabel, "Pref-Startup"},
        {autoLaunchButton, "Pref-AutoLaunch"},
        {quitButton, "Pref-Quit"},
        {authorizeButton, "Pref-Authorize"},
        {authorizeNote, "Pref-AuthorizeNote"},
        {checkButton, "Pref-CheckUpdateButton"},
        {checkUpdateLabel, "Pref-CheckUpdate"},
        {checkUpdateCheckbox, "Pref-CheckUpdateCheckbox"},
        {permissionsLabel, "Pref-Permissions"},
        {shortcutsLabel, "Pref-Shortcuts"},
        {appearanceLabel, "Pref-Appearance"},
        {menuCheckbox, "Pref-ShowIconInMenuBar"},
        {forceEngOnSearchCheckbox, "Pref-ForceEngOnSearch"},
        {searchEngineLabel, "Pref-SearchEngine"},
        {toggleKeyNote, "Pref-HotKeyTaken"},
        {pasteHistoryKeyNote, "Pref-HotKeyTaken"},
    };
    for (const auto& [widget, key] : texts) widget->setProperty("text", qtTrId(key));
    // If the title translates to Version and the version is 1.2, the label reads "Version: 1.2
    // Beta 16".
    versionLabel->setText(qtTrId("Version") + QStringLiteral(": ") + appVersionString() + QStringLiteral(" Beta 16"));
}
