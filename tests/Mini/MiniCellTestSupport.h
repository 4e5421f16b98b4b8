#pragma once
// What the row cells' tests share: a delegate that records what the cells tell
// it, and rows made the way the lists make them.
#include <QString>
#include <memory>
#include <vector>

#include "Mini/FakeMiniSources.h"
#include "Mini/MiniMainViewCell.h"

struct RecordingCellDelegate : MiniMainViewCellDelegate {
    struct MouseIn {
        const MiniMainViewCell* cell;
        bool isMouseIn;
    };
    std::vector<MouseIn> mouseIns;
    QStringList refreshed;
    QStringList movedToTop;

    void onCellMouseIn(const MiniMainViewCell* cell, bool isMouseIn) override { mouseIns.push_back({cell, isMouseIn}); }
    void onCellNeedRefreshPlugin(MiniMainViewCell*, const QString& pluginIdentifier) override {
        refreshed << pluginIdentifier;
    }
    void onCellMoveToTop(const QString& identifier) override { movedToTop << identifier; }
};

inline MiniMainViewCellModelPtr makeRowModel(const QString& identifier, Category category = Category::fav,
                                             MiniRowServices services = quietRowServices()) {
    return std::make_shared<MiniMainViewCellModel>(identifier, identifier + "-item", 0, category, std::move(services));
}

// A cell of the style's class, bound as the main view binds it.
template <typename Cell = MiniMainViewCell>
std::unique_ptr<Cell> boundCell(const MiniMainViewCellModelPtr& model, MiniMainViewCellDelegate* delegate,
                                qint64 row = 0) {
    std::unique_ptr<MiniMainViewCell> made(MiniMainViewCell::makeCell(model->displayStyle.value().cellIdentifier()));
    if (qobject_cast<Cell*>(made.get()) == nullptr) return nullptr;
    std::unique_ptr<Cell> cell(static_cast<Cell*>(made.release()));
    cell->resize(640, 48);
    cell->row = row;
    cell->delegate = delegate;
    cell->viewModel = model;
    cell->setupViews();
    return cell;
}
