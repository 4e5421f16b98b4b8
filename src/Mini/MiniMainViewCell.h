#pragma once
// The cell of one mini-window row: icon, title and detail, bound to its row
// model; the highlight fill, the focus ring while the row menu is open, hover
// reports and the row menu. Subclasses add the accessory of each display
// style. The owner makes cells with makeCell() and may bind a cell to another
// row of its class: prepareForReuse(), the fields below again, setupViews().
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <memory>

#include "Mini/MiniMainViewCellDelegate.h"
#include "Mini/MiniMainViewCellImageView.h"
#include "Mini/MiniMainViewCellModel.h"
#include "Mini/MiniRowLabel.h"
#include "UI/AppearanceWatch.h"
#include "Util/Rx/Disposable.h"
#include "Util/Rx/Relay.h"

class QMenu;

class MiniMainViewCell : public QWidget, public MiniMainViewCellImageViewDelegate {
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

    // The pointer is over the cell (the cell's own state, not the model's).
    rx::Relay<bool> isMouseIn{false};
    // The model's highlight, as last drawn.
    bool highlighted() const { return highlighted_; }
    // The row menu is open: a ring is drawn just inside the row's edges.
    bool drawFocusRing() const { return drawFocusRing_; }

    // Binds the views to viewModel; subclasses run the base first. Without a model it does nothing.
    virtual void setupViews();
    // Before the owner binds the cell to another row: the bindings of the row it
    // drew end, and that row's pointer, focus ring and spinner are forgotten, so
    // the cell starts as a new one would. A pointer resting on it counts for the
    // new row once it moves, as it would on a new cell.
    void prepareForReuse();

    // The row menu: the plugin's commands with "move to top"; nothing for a row
    // without a model and for application, link, calculator, web-search and clipboard rows.
    std::unique_ptr<QMenu> makeContextMenu();

    void didClickRefreshButton() override;

    MiniMainViewCellImageView* iconView() const { return iconView_; }
    MiniRowLabel* titleLabel() const { return titleLabel_; }
    MiniRowLabel* detailLabel() const { return detailLabel_; }

  protected:
    // Right of the texts: where the subclasses put their accessory.
    QHBoxLayout* accessoryLayout() const { return accessoryLayout_; }
    QVBoxLayout* textLayout() const { return textLayout_; }

    // Runs `apply` with every value of `source` on the main thread, for as long as
    // the cell lives and its bag is not replaced.
    template <typename T, typename Apply>
    void bindOnMain(const rx::Observable<T>& source, Apply apply) {
        const QPointer<MiniMainViewCell> self(this);
        disposeBag.add(source.observeOnMain().subscribe([self, apply](const T& value) {
            if (self != nullptr) apply(value);
        }));
    }
    // The model's display style, as bindOnMain() does it; only while a model is set.
    void bindDisplayStyle(std::function<void(const MiniWinDisplayStyle&)> apply);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void setDrawFocusRing(bool draw);
    void pointerEntered();

    MiniMainViewCellImageView* iconView_;
    MiniRowLabel* titleLabel_;
    MiniRowLabel* detailLabel_;
    QVBoxLayout* textLayout_;
    QHBoxLayout* accessoryLayout_;
    bool highlighted_ = false;
    bool drawFocusRing_ = false;
};

// The favourites tab's footer: a button that opens the plugin list of the preferences.
class MiniFooterCell : public QWidget {
    Q_OBJECT
  public:
    explicit MiniFooterCell(QWidget* parent = nullptr);
    std::function<void()> didClickBlock;

    QPushButton* addPluginButton() const { return addPluginButton_; }

  private:
    void applyColors();

    QPushButton* addPluginButton_;
    AppearanceWatch appearance_{[this] { applyColors(); }};
};
