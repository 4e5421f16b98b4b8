#include "Preferences/PluginTable.h"

#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>

#include "Preferences/VxPluginCell.h"

PluginTable::PluginTable(QWidget* parent, int leadingRows)
    : QObject(parent), view_(new VxTableView(parent)), rows_(new PluginRowsTableModel(leadingRows, view_)) {
    view_->setModel(rows_);
    view_->horizontalHeader()->hide();
    view_->horizontalHeader()->setStretchLastSection(true);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setDefaultSectionSize(pluginRowHeight);
    view_->setShowGrid(false);
    view_->setAlternatingRowColors(true);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Each cell paints its own selection fill. Not through a style sheet: a widget with
    // one no longer takes its window's colours, so the list would stay light in dark.
    QPalette colors = view_->palette();
    colors.setBrush(QPalette::Highlight, Qt::transparent);
    view_->setPalette(colors);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this, &PluginTable::makeVisibleCells);
    view_->viewport()->installEventFilter(this);
}

void PluginTable::reload(VxPluginCellModels models) {
    rows_->setRows(std::move(models));
    makeVisibleCells();
}

void PluginTable::makeVisibleCells() {
    if (!view_ || !makeCell) return;
    const auto range = view_->visibleRowRange(rows_->rowCount());
    if (!range) return;
    for (int row = range->first; row <= range->second; ++row) {
        const QModelIndex index = rows_->index(row, 0);
        if (view_->indexWidget(index) != nullptr) continue;
        if (QWidget* cell = makeCell(row)) view_->setIndexWidget(index, cell);
    }
}

QWidget* PluginTable::cellAt(int row) const {
    if (!view_ || row < 0 || row >= rows_->rowCount()) return nullptr;
    return view_->indexWidget(rows_->index(row, 0));
}

void PluginTable::popUpPluginMenu(const QPoint& position, const QString& identifier, const QString& menuName,
                                  const PluginMenuItems& items) const {
    if (!view_ || !items) return;
    auto* menu = new QMenu(view_);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(menuName);
    menu->addActions(items(identifier, menu));
    // The row the menu is about shows a ring while the menu is open.
    if (auto* cell = qobject_cast<VxPluginCell*>(cellAt(view_->rowAt(position.y())))) {
        cell->setDrawFocusRing(true);
        connect(menu, &QMenu::aboutToHide, cell, [cell] { cell->setDrawFocusRing(false); });
    }
    menu->popup(view_->viewport()->mapToGlobal(position));
}

bool PluginTable::eventFilter(QObject* watched, QEvent* event) {
    if (view_ && watched == view_->viewport() && event->type() == QEvent::Resize) {
        // After the resize is laid out, so the rows that now show are known.
        QMetaObject::invokeMethod(this, &PluginTable::makeVisibleCells, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}
