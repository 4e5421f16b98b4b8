#pragma once
// The cell of one mini-window row: icon, title and detail, bound to its row
// model; the highlight fill, the focus ring while the row menu is open, hover
// reports and the row menu. Subclasses add the accessory of each display
// style. Cells are never reused: the owner makes one per row with makeCell().
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "Mini/MiniMainViewCellDelegate.h"
#include "Mini/MiniMainViewCellModel.h"
#include "Util/Rx/Disposable.h"
#include "Util/Rx/Relay.h"

class MiniMainViewCellImageView;

class MiniMainViewCell : public QWidget {
    Q_OBJECT
  public:
    explicit MiniMainViewCell(QWidget* parent = nullptr);
    ~MiniMainViewCell() override;

    // A new cell of the class named by a display style's cellIdentifier(); nothing for an unknown name.
    static MiniMainViewCell* makeCell(const QString& identifier, QWidget* parent = nullptr);

    // Set by the owner before setupViews(), in this order: row, mouseEnteredBlock,
    // delegate, viewModel, a new disposeBag.
    qint64 row = -1;  // the row's position in the list
    std::function<void()> mouseEnteredBlock;
    std::function<void()> mouseExitedBlock;
    MiniMainViewCellDelegate* delegate = nullptr;
    MiniMainViewCellModelPtr viewModel;
    rx::DisposeBag disposeBag;

    // Binds the views to viewModel; subclasses run the base first.
    virtual void setupViews();

    MiniMainViewCellImageView* iconView() const;
    QLabel* titleLabel() const;
    QLabel* detailLabel() const;
};

// The favourites tab's footer: a button that opens the plugin list of the preferences.
class MiniFooterCell : public QWidget {
    Q_OBJECT
  public:
    explicit MiniFooterCell(QWidget* parent = nullptr);
    std::function<void()> didClickBlock;
};
