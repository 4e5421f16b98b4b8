// The plugin list: search, rows, selection and the row menu.
#include <QLineEdit>

#include "Preferences/PluginRowsTableModel.h"
#include "Preferences/PluginTable.h"
#include "Preferences/VxPluginCell.h"
#include "Preferences/VxPluginsViewController.h"
#include "UI/VxTableView.h"
#include "Util/Log.h"

// Reloading filters the list by the field's text.
void VxPluginsViewController::searchFieldChanged() { reloadData(); }

void VxPluginsViewController::reloadData() {
    const QString lastID = viewModel_->selectedID.value();
    logDebug(QStringLiteral("Last selected: ") + lastID);
    viewModel_->filteredModels.accept(
        VxPluginsViewModel::filtered(viewModel_->allModels.value(), searchField_->text()));
    // Rebuilding the rows clears the table's selection; the plugin stays selected
    // unless it is gone, so the emptied selection is not passed on.
    reloading_ = true;
    rows_->setRows(viewModel_->currentModels.value());
    if (!lastID.isEmpty()) restoreLastSelection(lastID);
    reloading_ = false;
    table_->makeVisibleCells();
    if (!pendingSelection_.isEmpty()) showPluginSettings(pendingSelection_);
    // A row stays selected while there are rows: the first when the selection is gone;
    // without rows there is none.
    if (!tableView_->selectionModel()->selectedRows().isEmpty()) return;
    if (rows_->rowCount() > 0) {
        tableView_->selectRow(0);
    } else if (!viewModel_->selectedID.value().isEmpty()) {
        viewModel_->selectedID.accept(QString());
    }
}

QWidget* VxPluginsViewController::makeCell(int row) {
    auto* cell = new GeneralPluginCell(actions_.toggleEnabled, appearance_);
    const std::shared_ptr<VxPluginCellModel> model = rows_->modelAt(row);
    cell->setViewModel(model);
    // By identifier, not by row: the press may first end an edit whose save remakes every row.
    cell->selectRequested = [this, identifier = model ? model->identifier : QString()] {
        if (const std::optional<int> found = viewModel_->indexOf(identifier)) tableView_->selectRow(*found);
    };
    return cell;
}

void VxPluginsViewController::restoreLastSelection(const QString& lastID) {
    if (rows_->rowCount() == 0) return;
    const std::optional<int> row = viewModel_->indexOf(lastID);
    if (!row) {
        logDebug(QStringLiteral("Can't find index for ") + lastID);
        viewModel_->selectedID.accept(QString());
        return;
    }
    tableView_->selectRow(*row);
}

void VxPluginsViewController::tableSelectionChanged() {
    if (reloading_) return;
    const QModelIndexList selected = tableView_->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        viewModel_->selectedID.accept(QString());
        return;
    }
    const int row = selected.first().row();
    const VxPluginCellModels& models = rows_->rows();
    if (row >= models.size()) return;
    viewModel_->selectedID.accept(models[row]->identifier);
}

void VxPluginsViewController::showPluginSettings(const QString& identifier) {
    const std::optional<int> row = viewModel_->indexOf(identifier);
    pendingSelection_ = row ? QString() : identifier;
    if (!row) return;
    tableView_->selectRow(*row);
    tableView_->scrollTo(rows_->index(*row, 0));
}

void VxPluginsViewController::showContextMenu(const QPoint& position) {
    const std::shared_ptr<VxPluginCellModel> model = rows_->modelAt(tableView_->rowAt(position.y()));
    if (!model) return;
    table_->popUpPluginMenu(position, model->identifier, QStringLiteral("pluginPreferenceCell"),
                            actions_.contextMenuItems);
}
