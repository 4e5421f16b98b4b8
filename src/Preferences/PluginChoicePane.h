#pragma once
// The base of the Dock and Menu Bar panes: a table of plugin rows whose radio
// buttons choose plugins for a surface, and a Get Plugins button. A click on a
// row outside its radio button runs the pane's row rule and leaves no row
// selected; a right click on a plugin row opens that plugin's menu. Main thread.
#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <functional>

#include "Extension/VxColor.h"
#include "Preferences/PluginTable.h"
#include "Preferences/VxPreferViewController.h"

class UserDefaults;

class PluginChoicePane : public VxPreferViewController {
    Q_OBJECT
  public:
    // What both panes reach outside themselves.
    struct Links {
        PluginMenuItems contextMenuItems;
        std::function<void(const QUrl&)> openUrl;
        const UserDefaults& settings;            // where the product site is
        std::function<Appearance()> appearance;  // the rows'

        static Links live();
    };

    VxTableView* tableView() const { return table_ ? table_->view() : nullptr; }
    QPushButton* getPluginsButton() const { return getPluginsButton_; }
    // The cell showing that row; none beyond the list.
    QWidget* cellAt(int row) const { return table_ ? table_->cellAt(row) : nullptr; }

  protected:
    struct Names {
        QString menu;            // the plugin menu's name, its events' "from"
        QString getPluginsFrom;  // the Get Plugins event's "from"
    };
    PluginChoicePane(int leadingRows, Names names, Links links, QObject* parent);

    QWidget* loadView() override;
    void viewDidLoad() override;

    // Controls above the table.
    virtual void addControls(QBoxLayout& /*layout*/) {}
    // The cell of a table row; plugin cells get the row click from the base.
    virtual QWidget* makeCell(int row) = 0;
    // A click on a row outside its radio button.
    virtual void rowClicked(int row) = 0;

    template <typename Model>
    void reload(const QList<std::shared_ptr<Model>>& models) {
        table_->reload(VxPluginCellModels(models.cbegin(), models.cend()));
    }
    // Makes every shown cell again, e.g. after the rows' enabled state changed.
    void remakeCells() { table_->reload(table_->rows()->rows()); }
    PluginRowsTableModel& rows() const { return *table_->rows(); }
    // The appearance the rows are drawn for.
    const std::function<Appearance()>& appearance() const { return links_.appearance; }

  private:
    void selectionChanged();
    void showContextMenu(const QPoint& position);

    const int leadingRows_;
    const Names names_;
    const Links links_;
    PluginTable* table_ = nullptr;
    QPointer<QPushButton> getPluginsButton_;
};
