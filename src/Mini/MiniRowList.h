#pragma once
// The mini window's list of rows: a table whose rows each show a cell bound to
// the row's model. Cells are made for the rows on screen only; a reload binds
// the cells on screen to the new rows at their places. The list reloads at most
// once per cushion: new rows show at the next turn of the event loop when the
// last reload is a cushion old, else when the cushion since it ends, so the
// answer to a keystroke shows at once and a burst of publications gives one
// reload. A reload leaves the rows laid out, their cells bound, so the next
// paint shows them whole. Rows are reordered by dragging them, and on the
// clipboard tab an empty list explains itself.
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "Mini/MiniMainViewCellModel.h"
#include "Mini/MiniMainViewRules.h"
#include "UI/AppearanceWatch.h"
#include "UI/VxTableView.h"

class MiniMainViewCell;
class MiniMainViewCellDelegate;
class MiniRowTableModel;
class QLabel;
class QMimeData;

class MiniRowList : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kReloadCushionMs = 50;

    // What an empty list says: on the clipboard tab, how to add entries, or,
    // once something is typed, that nothing matches. Elsewhere it says nothing.
    struct EmptyListContext {
        bool clipboardTab = false;
        bool searched = false;
    };

    explicit MiniRowList(double defaultRowHeight, QWidget* parent = nullptr);

    VxTableView* tableView() const { return tableView_; }
    MiniRowTableModel* rowsModel() const { return rowsModel_; }

    // The owner's side, set before rows arrive; cleared when the owner goes before the list.
    struct Owner {
        // Hears from every cell.
        MiniMainViewCellDelegate* cellDelegate = nullptr;
        // Moves a row's model so that it lands before the row at `to`; false when it did not move.
        std::function<bool(qint64 from, qint64 to)> moveModel;
        // A click on a row (the table's own selection already dropped).
        std::function<void(qint64 row)> rowClicked;
        // The favourites footer's button.
        std::function<void()> footerClicked;
        // After every reload, with the number of rows shown.
        std::function<void(qint64 rowCount)> didReload;
        // Each time the rows scroll.
        std::function<void()> didScroll;
    };
    Owner owner;

    // The rows to show, at the next turn or, within the cushion after a reload, at its end.
    void setRows(QList<MiniMainViewCellModelPtr> rows);
    // Shows the rows at once; a pending reload still comes.
    void reload();
    // Runs the pending reload now, when there is one.
    void flushPendingReload();
    // The row made highlighted when its cell is made; the table scrolls to it.
    void highlightRow(qint64 row);
    // Moves a row's model and its cell so that it lands before the row at `to`.
    bool moveRow(qint64 from, qint64 to);
    // Read when a pending reload shows its rows.
    void setEmptyListContext(EmptyListContext context) { emptyListContext_ = context; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void setupTable();
    void fireReloadNow();
    int msecsLeftInCushion() const;
    void makeVisibleCells();
    QWidget* makeCell(int row, const MiniMainViewCellModelPtr& model);
    void rebindCells();
    // Binds the cell to the row; false when the row needs another class of cell.
    bool rebindCell(QWidget& cell, int row);
    void bindCell(MiniMainViewCell& cell, int row, const MiniMainViewCellModelPtr& model);
    void applyTheme();
    void updateNoDataTip();

    std::unique_ptr<QMimeData> dragData(int row) const;
    bool validateDrop(const MiniMainViewRules::DropTarget& target) const;
    bool acceptDrop(const QMimeData& data, const MiniMainViewRules::DropTarget& target);

    double defaultRowHeight_;
    QList<MiniMainViewCellModelPtr> rows_;
    qint64 highlightedRow_ = -1;
    EmptyListContext emptyListContext_;
    QPointer<VxTableView> tableView_;
    QPointer<QLabel> noDataTipLabel_;
    MiniRowTableModel* rowsModel_ = nullptr;
    QTimer cellRefreshCushionTimer_;
    QElapsedTimer sinceReload_;  // invalid until the first reload
    AppearanceWatch appearance_{[this] { applyTheme(); }};
};
