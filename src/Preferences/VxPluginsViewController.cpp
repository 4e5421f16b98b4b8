/*
 * Builds the Plugins pane, a fixed-width list column beside an info column, and ties its controls
 * to the view model. loadView() makes the widgets and viewDidLoad() then connects them, so it
 * needs them in place. Values reach the widgets through subscriptions on the model's relays, kept
 * in disposeBag; what the user does goes back through the model or the callbacks in actions_. The
 * event filter watches the pane being hidden and shown, to save the form and to let go of the
 * readme page and bring it back.
 */
#include "Preferences/VxPluginsViewController.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "Extension/ImageOps.h"
#include "MenuBar/PluginContextMenu.h"
#include "Mini/MiniRowLabel.h"
#include "Preferences/GetPluginsLink.h"
#include "Preferences/PluginDisplaySwitch.h"
#include "Preferences/PluginFileDialog.h"
#include "Preferences/PluginRowsTableModel.h"
#include "Preferences/PluginSettingSection.h"
#include "Preferences/PluginTable.h"
#include "Preferences/PreferPaneSize.h"
#include "Preferences/ReadmeView.h"
#include "UI/VxTableView.h"
#include "Util/Log.h"
#include "Util/Path.h"
#include "Util/PreferKey.h"

namespace {

constexpr int kListWidth = 280;
constexpr int kLogoSize = 56;
constexpr int kAuthorFontSize = 11;

// Plain text, so markup in a plugin's description shows as written; left to itself, QLabel guesses
// the format from the text.
QLabel* wrappingLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// What a tab says, centred, when the plugin has nothing to show on it.
QLabel* nothingToShowLabel(const char* key, QWidget* page) {
    auto* label = new QLabel(qtTrId(key), page);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

// appearance_ is copied out of the dependencies before they are moved into the view model. Members
// initialise in the order the class declares them, not the order written here, so appearance_ has
// to be declared ahead of viewModel_.
VxPluginsViewController::VxPluginsViewController(VxPluginsViewModel::Dependencies dependencies, Actions actions,
                                                 QObject* parent)
    : VxPreferViewController(parent),
      appearance_(dependencies.appearance),
      viewModel_(std::make_unique<VxPluginsViewModel>(std::move(dependencies))),
      actions_(std::move(actions)) {}

// The subscriptions capture this, so they end first, while the widgets' pointers and the view
// model they use still exist.
VxPluginsViewController::~VxPluginsViewController() {
    readmeLoad_.dispose();
    disposeBag.dispose();
}

QWidget* VxPluginsViewController::loadView() {
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("pluginsPane"));
    // Its list, settings form and readme scroll: on a small screen they give up height, and
    // the settings and readme width.
    view->resize(kPluginsPaneWidth, kPluginsPaneHeight);
    auto* layout = new QHBoxLayout(view);
    layout->addWidget(makeListColumn());
    layout->addWidget(makeInfoColumn(), 1);
    // Lets eventFilter() see the view's Hide and Show events.
    view->installEventFilter(this);
    return view;
}

QWidget* VxPluginsViewController::makeListColumn() {
    auto* column = new QWidget;
    column->setFixedWidth(kListWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    searchField_ = new QLineEdit(column);
    searchField_->setClearButtonEnabled(true);
    searchField_->setPlaceholderText(qtTrId("Pref-SearchPlugins"));
    layout->addWidget(searchField_);

    table_ = new PluginTable(column);
    tableView_ = table_->view();
    rows_ = table_->rows();
    // Set before the list is first loaded: reloadData() has the table make its visible cells, and
    // they come from here.
    table_->makeCell = [this](int row) { return makeCell(row); };
    layout->addWidget(tableView_, 1);

    auto* buttons = new QHBoxLayout;
    addButton_ = new QToolButton(column);
    addButton_->setText(QStringLiteral("+"));
    removeButton_ = new QToolButton(column);
    removeButton_->setText(QStringLiteral("\u2212"));
    checkAllButton_ = new QToolButton(column);
    checkAllButton_->setText(QStringLiteral("\u21BB"));
    checkAllButton_->setToolTip(qtTrId("Menu-CheckPluginUpdateAll"));
    getPluginsButton_ = new QPushButton(qtTrId("Pref-GetPlugins"), column);
    auto* openFolder = new QToolButton(column);
    openFolder->setText(qtTrId("Pref-OpenPluginsFolder"));
    buttons->addWidget(addButton_);
    buttons->addWidget(removeButton_);
    buttons->addWidget(checkAllButton_);
    buttons->addStretch();
    buttons->addWidget(getPluginsButton_);
    buttons->addWidget(openFolder);
    layout->addLayout(buttons);

    connect(addButton_, &QToolButton::clicked, this, &VxPluginsViewController::addPlugin);
    connect(removeButton_, &QToolButton::clicked, this, &VxPluginsViewController::removeSelectedPlugin);
    connect(openFolder, &QToolButton::clicked, this, &VxPluginsViewController::openPluginInstallFolder);
    connect(checkAllButton_, &QToolButton::clicked, this, [this] { actions_.checkAllPluginsUpdates(); });
    connect(getPluginsButton_, &QPushButton::clicked, this, &VxPluginsViewController::openProductSite);
    return column;
}

QWidget* VxPluginsViewController::makeInfoColumn() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* header = new QHBoxLayout;
    infoLogoView_ = new QLabel(column);
    infoLogoView_->setFixedSize(kLogoSize, kLogoSize);
    // An icon of whatever size is scaled to the fixed square of 56.
    infoLogoView_->setScaledContents(true);
    header->addWidget(infoLogoView_, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    // One line cut with "…" within the header's width: a long name never widens the pane.
    infoNameLabel_ = new MiniRowLabel(column);
    QFont nameFont = infoNameLabel_->font();
    nameFont.setBold(true);
    infoNameLabel_->setFont(nameFont);
    infoAuthorLabel_ = new QLabel(column);
    infoAuthorLabel_->setTextFormat(Qt::RichText);
    infoAuthorLabel_->setCursor(Qt::PointingHandCursor);
    QFont authorFont = infoAuthorLabel_->font();
    authorFont.setPixelSize(kAuthorFontSize);
    infoAuthorLabel_->setFont(authorFont);
    // QLabel has no clicked signal, so eventFilter() takes the mouse release as the click.
    infoAuthorLabel_->installEventFilter(this);
    infoDescriptionLabel_ = wrappingLabel(column);
    infoDescriptionLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    titles->addWidget(infoNameLabel_);
    titles->addWidget(infoAuthorLabel_);
    titles->addWidget(infoDescriptionLabel_);
    header->addLayout(titles, 1);
    updateButton_ = new QPushButton(qtTrId("Plugin-Update-Confirm"), column);
    // Hidden until the model's needsUpdate says otherwise; see bindInfo().
    updateButton_->hide();
    header->addWidget(updateButton_, 0, Qt::AlignTop);
    connect(updateButton_, &QPushButton::clicked, this, [this] {
        if (!viewModel_->identifier.value().isEmpty()) actions_.updatePlugin(viewModel_->identifier.value());
    });
    layout->addLayout(header);

    auto* options = new QHBoxLayout;
    options->addWidget(new QLabel(qtTrId("Pref-Category"), column));
    categoryButton_ = new QComboBox(column);
    // The order matters: bindInfo() turns an entry's index into a category by counting from
    // Category::fav, so the first entry has to be fav and the others have to follow in the order
    // of their raw values.
    for (const char* key : {"Tab-Fav", "Tab-Quick", "Tab-News"}) categoryButton_->addItem(qtTrId(key));
    options->addWidget(categoryButton_);
    options->addSpacing(12);
    menubarSwitch_ = new PluginDisplaySwitch(qtTrId("Pref-Menubar"), column);
    dockSwitch_ = new PluginDisplaySwitch(qtTrId("Pref-Dock"), column);
    options->addWidget(menubarSwitch_);
    options->addWidget(dockSwitch_);
    options->addStretch();
    layout->addLayout(options);

    tabView_ = new QTabWidget(column);
    auto* settingsPage = new QWidget;
    auto* settingsLayout = new QVBoxLayout(settingsPage);
    settingsLayout->setContentsMargins(0, 0, 0, 0);
    settingsScroll_ = new QScrollArea(settingsPage);
    settingsScroll_->setWidgetResizable(true);
    settingsScroll_->setFrameShape(QFrame::NoFrame);
    settingsSection_ = new PluginSettingSection(actions_.notifications);
    // The section is made without a parent; setWidget() hands its ownership to the scroll area.
    settingsScroll_->setWidget(settingsSection_);
    noSettingsLabel_ = nothingToShowLabel("Pref-NoSettings", settingsPage);
    // The form and the note share the page; showSettings() shows one and hides the other,
    // depending on whether the plugin has settings.
    settingsLayout->addWidget(settingsScroll_, 1);
    settingsLayout->addWidget(noSettingsLabel_);
    // Added first, so settings is tab 0 and readme tab 1. viewDidLoad(), showSettings() and
    // showReadmeWhenRead() all use these numbers.
    tabView_->addTab(settingsPage, qtTrId("Pref-Settings"));
    // The page holds the readme view, which gives way to a note while there is no readme to show.
    auto* readmePage = new QWidget;
    auto* readmeLayout = new QVBoxLayout(readmePage);
    readmeLayout->setContentsMargins(0, 0, 0, 0);
    readmeView_ = new ReadmeView(actions_.makeReadmePage, readmePage);
    readmeView_->openUrl = actions_.openUrl;
    // The page starts with the note; showReadmeWhenRead() puts the view in its place once it
    // begins reading for a plugin.
    readmeView_->hide();
    noReadmeLabel_ = nothingToShowLabel("Pref-NoReadme", readmePage);
    readmeLayout->addWidget(readmeView_);
    readmeLayout->addWidget(noReadmeLabel_);
    tabView_->addTab(readmePage, qtTrId("Pref-Readme"));
    layout->addWidget(tabView_, 1);
    return column;
}

void VxPluginsViewController::viewDidLoad() {
    VxPreferViewController::viewDidLoad();
    connect(searchField_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // A non-empty field is a search under way.
        if (viewModel_->inSearch.value() != !text.isEmpty()) viewModel_->inSearch.accept(!text.isEmpty());
        searchFieldChanged();
    });
    // Tied to the selection model the view has now. Qt makes a new one on setModel(), so the
    // table's model has to be set before this and not replaced later, or selection changes would
    // no longer arrive.
    connect(tableView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &VxPluginsViewController::tableSelectionChanged);
    connect(tableView_, &QWidget::customContextMenuRequested, this, &VxPluginsViewController::showContextMenu);
    // Fires for setCurrentIndex() in code as well as for the user's click, so curTabIndex follows
    // the tab however it was switched.
    connect(tabView_, &QTabWidget::currentChanged, this, [this](int index) {
        viewModel_->curTabIndex.accept(index == 1 ? VxPluginsTabIndex::readme : VxPluginsTabIndex::settings);
    });
    // Delivered on the main thread, since the reload rebuilds widgets.
    disposeBag.add(viewModel_->allModels.asObservable().observeOnMain().subscribe(
        [this](const VxPluginCellModels&) { reloadData(); }));
    bindInfo();
    bindSettings();
}

bool VxPluginsViewController::eventFilter(QObject* watched, QEvent* event) {
    // The event first: reading the label's pointer while the label is destroyed is not allowed.
    if (event->type() == QEvent::MouseButtonRelease && watched == infoAuthorLabel_) {
        // A release of any mouse button counts. Returning true keeps the event from the label
        // itself.
        viewModel_->openWebsite();
        return true;
    }
    // While the view is destroyed its controls go one by one.
    if (settingsSection_ == nullptr) return false;
    // isViewLoaded() is asked first because the author label carries this filter too, and its
    // events can come while loadView() is still running and there is no finished view to compare
    // with.
    if (isViewLoaded() && watched == view() && readmeView_ != nullptr) {
        // Leaving the pane keeps what was typed. Its readme page goes while the pane is off
        // screen (Preferences closed only hides it), so the web view helper can end.
        if (event->type() == QEvent::Hide) {
            // Saved without the HUD. With no plugin shown, saveChanges() does nothing.
            saveChanges(false);
            readmeView_->letGo();
        } else if (event->type() == QEvent::Show) {
            readmeView_->showAgain();
        }
    }
    // Hide and Show are only observed, not consumed: they go on to the base class like any other
    // event.
    return VxPreferViewController::eventFilter(watched, event);
}

void VxPluginsViewController::bindInfo() {
    VxPluginsViewModel& model = *viewModel_;
    disposeBag.add(model.infoLogoImage.asObservable().subscribe(
        [this](const QPixmap& icon) { infoLogoView_->setPixmap(QPixmap::fromImage(circleCropped(icon.toImage()))); }));
    disposeBag.add(
        model.infoNameText.asObservable().subscribe([this](const QString& text) { infoNameLabel_->setText(text); }));
    disposeBag.add(
        model.infoDesc.asObservable().subscribe([this](const QString& text) { infoDescriptionLabel_->setText(text); }));
    disposeBag.add(model.authorAttributedText.asObservable().subscribe([this](const QString& html) {
        infoAuthorLabel_->setText(html);
        // A hidden label takes no room in the layout, so the description moves up when there is no
        // author.
        infoAuthorLabel_->setVisible(!html.isEmpty());
    }));
    disposeBag.add(model.selectedPluginCategory.asObservable().subscribe([this](const Category& category) {
        // Counts from Category::fav: fav gives 0 and a raw value one higher gives 1. A category
        // outside the three entries lands below 0 or at 3 and above, and the index -1 then leaves
        // the box with nothing chosen.
        const int index = int(category) - int(Category::fav);
        categoryButton_->setCurrentIndex(index >= 0 && index < categoryButton_->count() ? index : -1);
    }));
    // activated fires only for the user's choice, not for the setCurrentIndex() above, so showing
    // a plugin's category does not write it back. An index with no matching category is ignored.
    connect(categoryButton_, &QComboBox::activated, this, [this](int index) {
        if (const auto category = categoryFromRawValue(index + int(Category::fav))) {
            viewModel_->setSelectedPluginCategory(*category);
        }
    });
    disposeBag.add(
        model.needsUpdate.asObservable().subscribe([this](const bool& needed) { updateButton_->setVisible(needed); }));
    disposeBag.add(model.selectedPluginDisplayOption.asObservable().subscribe(
        [this](const VxPluginsViewModel::DisplayOption& option) {
            menubarSwitch_->showOption(option.menubar.has, option.menubar.on);
            dockSwitch_->showOption(option.dock.has, option.dock.on);
        }));
    // With no plugin shown the action is not called at all; in that case, and when the action
    // returns false, the switch goes back.
    menubarSwitch_->changed = [this](bool on) {
        if (viewModel_->identifier.value().isEmpty() ||
            !actions_.setMenuBarPlugin(viewModel_->identifier.value(), on)) {
            menubarSwitch_->snapBack();
        }
    };
    // Unlike the menu bar action, this one takes an identifier and no on/off flag, so switching
    // off passes kNoDockPluginID in the plugin's place.
    dockSwitch_->changed = [this](bool on) {
        if (viewModel_->identifier.value().isEmpty() ||
            !actions_.setDockPlugin(on ? viewModel_->identifier.value() : QString::fromLatin1(kNoDockPluginID))) {
            dockSwitch_->snapBack();
        }
    };
    menubarSwitch_->tipRequested = [this] { actions_.showToast(qtTrId("Pref-NoMenubar")); };
    dockSwitch_->tipRequested = [this] { actions_.showToast(qtTrId("Pref-NoDock")); };
}

// Needs loadView() to have run, since table_ is made there.
QWidget* VxPluginsViewController::cellAt(int row) const { return table_->cellAt(row); }

void VxPluginsViewController::addPlugin() {
    PluginFileDialog dialog(view());
    dialog.exec();
    // The result of exec() is not used: an empty path is what tells that no file was chosen.
    const QString file = dialog.chosenPath();
    if (file.isEmpty()) return;
    // Failures are shown by the installation itself.
    disposeBag.add(
        actions_.installPluginFromArchive(QUrl::fromLocalFile(file))
            .subscribe([](const QString& identifier) { logInfo(identifier + QStringLiteral(" Installed.")); },
                       [](const VxError&) {}));
}

// Removal goes through the confirming action, which gets just the identifier; without a selected
// plugin the press is logged and nothing else happens.
void VxPluginsViewController::removeSelectedPlugin() {
    if (!viewModel_->selectedPlugin) {
        logWarning(QStringLiteral("No plugin selected."));
        return;
    }
    actions_.removePluginWithConfirm(viewModel_->selectedPlugin->identifier);
}

void VxPluginsViewController::openPluginInstallFolder() {
    const QString folder = Path::plugins().string();
    // mkpath() makes missing parent folders too and returns true when the folder already exists,
    // so false means it could not be made and there is nothing to open.
    if (!QDir().mkpath(folder)) {
        logError(QStringLiteral("Can't create the plugins folder."));
        return;
    }
    actions_.openUrl(QUrl::fromLocalFile(folder));
}

void VxPluginsViewController::openProductSite() {
    openGetPlugins(QStringLiteral("pref-plugins"), actions_.settings, actions_.openUrl);
}
