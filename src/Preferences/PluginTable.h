#pragma once
// The plugin table of the Plugins, Menu Bar and Dock panes: one column of rows of
// the plugin row height, without headers or grid, each row covered by a cell the
// pane makes when the row first comes into view (a list of hundreds of plugins
// would otherwise make hundreds of widgets at every change). Main thread.
#include <QAction>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

#include "Preferences/PluginRowsTableModel.h"
#include "UI/VxTableView.h"

class QMenu;

// A plugin's context-menu entries, owned by the menu.
using PluginMenuItems = std::function<QList<QAction*>(const QString&, QMenu*)>;

class PluginTable : public QObject {
    Q_OBJECT
  public:
    // `leadingRows`: rows before the plugin rows that stand for no plugin.
    explicit PluginTable(QWidget* parent, int leadingRows = 0);

    VxTableView* view() const { return view_; }
    PluginRowsTableModel* rows() const { return rows_; }

    // Makes the cell of a row; the table owns it.
    std::function<QWidget*(int row)> makeCell;

    // Replaces every row and makes the cells of those that show.
    void reload(VxPluginCellModels models);
    void makeVisibleCells();
    // The cell showing that row; none beyond the list or before it shows.
    QWidget* cellAt(int row) const;
    // Pops up the plugin's menu, named `menuName` (its events' "from"), at a position in the table.
    void popUpPluginMenu(const QPoint& position, const QString& identifier, const QString& menuName,
                         const PluginMenuItems& items) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<VxTableView> view_;
    PluginRowsTableModel* rows_;
};
