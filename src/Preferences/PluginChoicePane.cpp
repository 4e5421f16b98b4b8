/*
 * Builds the pane's table and turns clicks into row actions. loadView creates the controls, the
 * table and the button; viewDidLoad then connects them, so it relies on the pointers loadView has
 * set. A click request from a plugin cell only selects its table row, which leads to
 * selectionChanged, the one place here that calls rowClicked.
 */
#include "Preferences/PluginChoicePane.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Preferences/GetPluginsLink.h"
#include "Preferences/PreferPaneSize.h"
#include "Preferences/VxPluginCell.h"

PluginChoicePane::PluginChoicePane(int leadingRows, Names names, Links links, QObject* parent)
    : VxPreferViewController(parent), leadingRows_(leadingRows), names_(std::move(names)), links_(std::move(links)) {}

QWidget* PluginChoicePane::loadView() {
    auto* view = new QWidget;
    // Its list scrolls: on a small screen it gives up height and width.
    view->resize(kPreferPaneWidth, kPreferListPaneHeight);
    auto* layout = new QVBoxLayout(view);
    addControls(*layout);
    table_ = new PluginTable(view, leadingRows_);
    table_->makeCell = [this](int row) {
        QWidget* cell = makeCell(row);
        if (auto* pluginCell = qobject_cast<VxPluginCell*>(cell)) {
            // The persistent index follows its row and turns invalid when the model is reset, so a
            // late request from a cell of an earlier list selects nothing.
            pluginCell->selectRequested = [this, index = QPersistentModelIndex(table_->rows()->index(row, 0))] {
                if (index.isValid()) table_->view()->selectRow(index.row());
            };
        }
        return cell;
    };
    layout->addWidget(table_->view(), 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    getPluginsButton_ = new QPushButton(qtTrId("Pref-GetPlugins"), view);
    buttons->addWidget(getPluginsButton_);
    layout->addLayout(buttons);
    return view;
}

void PluginChoicePane::viewDidLoad() {
    VxPreferViewController::viewDidLoad();
    connect(getPluginsButton_, &QPushButton::clicked, this,
            [this] { openGetPlugins(names_.getPluginsFrom, links_.settings, links_.openUrl); });
    connect(table_->view()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PluginChoicePane::selectionChanged);
    connect(table_->view(), &QWidget::customContextMenuRequested, this, &PluginChoicePane::showContextMenu);
    // No row stays selected, so there is no current row for the keyboard to move or mark.
    table_->view()->setFocusPolicy(Qt::NoFocus);
}

void PluginChoicePane::selectionChanged() {
    // Clearing the selection below emits the signal again; that nested call finds nothing selected
    // and returns, so one click runs the rule once.
    const QModelIndexList selected = table_->view()->selectionModel()->selectedRows();
    if (selected.isEmpty()) return;
    const int row = selected.first().row();
    // No row stays selected; the rule may remake the rows, so it runs last.
    table_->view()->clearSelection();
    rowClicked(row);
}

void PluginChoicePane::showContextMenu(const QPoint& position) {
    // rowAt gives -1 where there is no row. modelAt answers null for that and for leading rows, so
    // neither opens a menu.
    const std::shared_ptr<VxPluginCellModel> model = rows().modelAt(table_->view()->rowAt(position.y()));
    if (!model) return;
    table_->popUpPluginMenu(position, model->identifier, names_.menu, links_.contextMenuItems);
}
