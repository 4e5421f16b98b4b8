#include "Mini/MiniRowList.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <algorithm>

#include "Mini/MiniMainViewCell.h"
#include "Mini/MiniRowTableModel.h"
#include "UI/VxPasteboardWriter.h"
#include "UI/VxScroller.h"
#include "UI/VxTableView.h"
#include "Util/Log.h"

MiniRowList::MiniRowList(double defaultRowHeight, QWidget* parent)
    : QWidget(parent), defaultRowHeight_(defaultRowHeight) {
    tableView_ = new VxTableView(this);
    tableView_->setObjectName(QStringLiteral("miniTable"));
    noDataTipLabel_ = new QLabel(this);
    noDataTipLabel_->setObjectName(QStringLiteral("noDataTip"));
    noDataTipLabel_->setAlignment(Qt::AlignCenter);
    noDataTipLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    noDataTipLabel_->hide();
    cellRefreshCushionTimer_.setSingleShot(true);
    // The rest of a cushion is what the user waits for while typing fast: a coarse timer may add a twentieth.
    cellRefreshCushionTimer_.setTimerType(Qt::PreciseTimer);
    connect(&cellRefreshCushionTimer_, &QTimer::timeout, this, [this] { fireReloadNow(); });
    setupTable();
    applyTheme();
}

void MiniRowList::setupTable() {
    rowsModel_ = new MiniRowTableModel(this);
    rowsModel_->dragData = [this](int row) { return dragData(row); };
    rowsModel_->validateDrop = [this](const QMimeData&, const MiniMainViewRules::DropTarget& target) {
        return validateDrop(target);
    };
    rowsModel_->acceptDrop = [this](const QMimeData& data, const MiniMainViewRules::DropTarget& target) {
        return acceptDrop(data, target);
    };

    VxTableView& table = *tableView_;
    table.setModel(rowsModel_);
    table.horizontalHeader()->hide();
    table.horizontalHeader()->setStretchLastSection(true);
    table.verticalHeader()->hide();
    table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table.verticalHeader()->setMinimumSectionSize(1);
    table.verticalHeader()->setDefaultSectionSize(int(defaultRowHeight_));
    table.setShowGrid(false);
    table.setFrameShape(QFrame::NoFrame);
    // A press selects the row so that a drag can start from it; the selection is
    // never drawn and is cleared again on release.
    table.setSelectionMode(QAbstractItemView::SingleSelection);
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    QPalette palette = table.palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Highlight, Qt::transparent);
    table.setPalette(palette);
    table.viewport()->setAutoFillBackground(false);
    table.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table.setVerticalScrollBar(new VxScroller(Qt::Vertical));
    table.setFocusPolicy(Qt::NoFocus);
    table.setDragEnabled(true);
    table.setAcceptDrops(true);
    table.setDragDropMode(QAbstractItemView::DragDrop);
    table.setDefaultDropAction(Qt::MoveAction);
    table.setDropIndicatorShown(true);
    table.setDragDropOverwriteMode(false);
    // The field keeps the arrows; the table never moves a selection of its own.
    table.keyDownBlock = [](QKeyEvent* event) { return event->key() == Qt::Key_Up || event->key() == Qt::Key_Down; };
    table.draggingSessionWillBegin = [](QPoint point) {
        logDebug(QStringLiteral("draggingSession willBeginAt: (%1, %2)").arg(point.x()).arg(point.y()));
    };
    table.draggingSessionEnded = [](QPoint point) {
        logDebug(QStringLiteral("draggingSession endedAt: (%1, %2)").arg(point.x()).arg(point.y()));
    };
    table.rowGotMouseUpBlock = [this](qint64 row) {
        tableView_->clearSelection();
        if (owner.rowClicked) owner.rowClicked(row);
    };
    table.viewport()->installEventFilter(this);
    connect(table.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (owner.didScroll) owner.didScroll();
        makeVisibleCells();
    });
}

void MiniRowList::setRows(QList<MiniMainViewCellModelPtr> rows) {
    // A pending reload shows the new rows. It is set before they are taken:
    // the rows shown so far are let go while it waits.
    if (!cellRefreshCushionTimer_.isActive()) cellRefreshCushionTimer_.start(msecsLeftInCushion());
    rows_ = std::move(rows);
}

int MiniRowList::msecsLeftInCushion() const {
    if (!sinceReload_.isValid()) return 0;
    return int(std::max<qint64>(0, kReloadCushionMs - sinceReload_.elapsed()));
}

void MiniRowList::flushPendingReload() {
    if (cellRefreshCushionTimer_.isActive()) fireReloadNow();
}

void MiniRowList::fireReloadNow() {
    cellRefreshCushionTimer_.stop();
    reload();
    updateNoDataTip();
}

void MiniRowList::reload() {
    sinceReload_.start();
    // A press waiting to drag belongs to the row that was there, as when every row was replaced.
    tableView_->clearSelection();
    rowsModel_->setCount(int(rows_.size()));
    QHeaderView* sections = tableView_->verticalHeader();
    for (int row = 0; row < rows_.size(); ++row) {
        const int height = MiniMainViewRules::rowHeight(rows_.at(row)->identifier, defaultRowHeight_);
        // Sections keep the sizes they had, so every row gets its own again.
        if (sections->sectionSize(row) != height) sections->resizeSection(row, height);
    }
    rebindCells();
    makeVisibleCells();
    // New rows and heights would take their places at the table's next layout, a
    // turn later, after a paint without them: laid out now, the owner may paint at once.
    tableView_->doItemsLayout();
    if (owner.didReload) owner.didReload(rows_.size());
}

// Each keystroke shows new rows in the same places: a cell on screen draws the
// row now at its place when that row needs its class; the other cells go, and
// makeVisibleCells() makes the missing ones.
void MiniRowList::rebindCells() {
    const int count = rowsModel_->rowCount();
    const auto shown = tableView_->visibleRowRange(count);
    for (int row = 0; row < count; ++row) {
        const QModelIndex index = rowsModel_->index(row, 0);
        QWidget* cell = tableView_->indexWidget(index);
        if (cell == nullptr) continue;
        const bool onScreen = shown && row >= shown->first && row <= shown->second;
        if (!onScreen || !rebindCell(*cell, row)) tableView_->setIndexWidget(index, nullptr);  // deleted later
    }
}

bool MiniRowList::rebindCell(QWidget& widget, int row) {
    const MiniMainViewCellModelPtr& model = rows_.at(row);
    if (model->identifier == QLatin1String(MiniMainViewCellModel::kFavFooterIdentifier)) {
        return qobject_cast<MiniFooterCell*>(&widget) != nullptr;
    }
    auto* cell = qobject_cast<MiniMainViewCell*>(&widget);
    if (cell == nullptr ||
        QLatin1String(cell->metaObject()->className()) != model->displayStyle.value().cellIdentifier()) {
        return false;
    }
    cell->prepareForReuse();
    bindCell(*cell, row, model);
    return true;
}

void MiniRowList::bindCell(MiniMainViewCell& cell, int row, const MiniMainViewCellModelPtr& model) {
    if (row == highlightedRow_) model->highlighted.accept(true);
    cell.row = row;
    cell.delegate = owner.cellDelegate;
    cell.viewModel = model;
    cell.setupViews();
}

void MiniRowList::highlightRow(qint64 row) {
    highlightedRow_ = row;
    if (row < 0 || row >= rowsModel_->rowCount()) return;
    tableView_->scrollTo(rowsModel_->index(int(row), 0));
}

bool MiniRowList::moveRow(qint64 from, qint64 to) {
    if (!owner.moveModel || !owner.moveModel(from, to)) return false;
    rowsModel_->moveRowBefore(int(from), int(to));
    return true;
}

// Cells are made for the rows on screen only, and for more rows as they scroll
// into view: the clipboard tab may list thousands of rows.
void MiniRowList::makeVisibleCells() {
    const int count = std::min(int(rows_.size()), rowsModel_->rowCount());
    const auto shown = tableView_->visibleRowRange(count);
    if (!shown) return;
    for (int row = shown->first; row <= shown->second; ++row) {
        const QModelIndex index = rowsModel_->index(row, 0);
        if (tableView_->indexWidget(index) != nullptr) continue;
        if (QWidget* cell = makeCell(row, rows_.at(row))) tableView_->setIndexWidget(index, cell);
    }
}

QWidget* MiniRowList::makeCell(int row, const MiniMainViewCellModelPtr& model) {
    if (model->identifier == QLatin1String(MiniMainViewCellModel::kFavFooterIdentifier)) {
        auto* footer = new MiniFooterCell();
        footer->didClickBlock = [weak = QPointer(this)] {
            if (weak != nullptr && weak->owner.footerClicked) weak->owner.footerClicked();
        };
        return footer;
    }
    const QString identifier = model->displayStyle.value().cellIdentifier();
    MiniMainViewCell* cell = MiniMainViewCell::makeCell(identifier);
    if (cell == nullptr) {
        logError(QStringLiteral("Can't make view: ") + identifier);
        return nullptr;
    }
    logVerbose(QStringLiteral("xxx reload cell"));
    bindCell(*cell, row, model);
    return cell;
}

void MiniRowList::applyTheme() {
    QPalette palette = noDataTipLabel_->palette();
    palette.setColor(QPalette::WindowText, VxColor::named(u"FG_2").value_or(QColor(Qt::red)).current());
    noDataTipLabel_->setPalette(palette);
    updateNoDataTip();
}

void MiniRowList::updateNoDataTip() {
    QLabel& tip = *noDataTipLabel_;
    if (!emptyListContext_.clipboardTab || !rows_.isEmpty()) {
        tip.hide();
        return;
    }
    if (!emptyListContext_.searched) {
        // The only rich text of the view: the key combination in its own colour, the texts escaped.
        const QString keys = QStringLiteral("Ctrl + C");
        const QColor color = VxColor::named(u"FG_2").value_or(QColor(Qt::red)).current();
        tip.setTextFormat(Qt::RichText);
        tip.setText(qtTrId("Use").toHtmlEscaped() +
                    QStringLiteral(" <span style=\"color:%1\">%2</span> ")
                        .arg(color.name(QColor::HexArgb), keys.toHtmlEscaped()) +
                    qtTrId("to add clipings").toHtmlEscaped());
    } else {
        tip.setTextFormat(Qt::PlainText);
        tip.setText(qtTrId("Pasteboard-NoMatching"));
    }
    tip.show();
}

std::unique_ptr<QMimeData> MiniRowList::dragData(int row) const {
    if (row < 0 || row >= rows_.size()) {
        logDebug(QStringLiteral("invalid row"));
        return nullptr;
    }
    logDebug(QStringLiteral("write row: %1").arg(row));
    return VxPasteboardWriter(rows_[row]->identifier, row).mimeData();
}

bool MiniRowList::validateDrop(const MiniMainViewRules::DropTarget& target) const {
    if (!MiniMainViewRules::isRowDropAllowed(target, rows_.size())) {
        logDebug(target.position == MiniMainViewRules::DropPosition::onto ? QStringLiteral("dropOperation != .above")
                                                                          : QStringLiteral("invalid row"));
        return false;
    }
    logDebug(QStringLiteral("Is move"));
    return true;
}

bool MiniRowList::acceptDrop(const QMimeData& data, const MiniMainViewRules::DropTarget& target) {
    if (!MiniMainViewRules::isRowDropAllowed(target, rows_.size())) return false;
    // Only rows of this table carry their index; anything else is refused.
    const std::optional<qint64> oldIndex = propertyListInteger(data, kTableViewIndexType);
    if (!oldIndex) return false;
    const qint64 dropRow = *target.row;
    logDebug(QStringLiteral("move from oldIndex: %1 to: %2").arg(*oldIndex).arg(dropRow));
    if (!moveRow(*oldIndex, dropRow)) {
        logError(QStringLiteral("Failed to move cell models"));
        return false;
    }
    return true;
}

bool MiniRowList::eventFilter(QObject* watched, QEvent* event) {
    if (tableView_ != nullptr && watched == tableView_->viewport() && event->type() == QEvent::Resize) {
        makeVisibleCells();
    }
    return QWidget::eventFilter(watched, event);
}

void MiniRowList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    tableView_->setGeometry(rect());
    noDataTipLabel_->setGeometry(rect());
}
