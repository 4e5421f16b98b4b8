// The rows: tab selection, the window height, hover, clicks, move-to-top and
// the row refresh.
#include <QTimer>
#include <algorithm>

#include "Mini/MiniMainViewCell.h"
#include "Mini/MiniMainViewController.h"
#include "Mini/MiniRowList.h"
#include "Mini/MiniWindow.h"
#include "UI/VxTableView.h"
#include "UI/VxView.h"
#include "Util/Log.h"
#include "Util/ReportingClient.h"
#include "Util/VxAppNotifications.h"

void MiniMainViewController::selectTab(MiniTabIndex tab) {
    logInfo(QStringLiteral("Select tab: ") + caseName(tab));
    if (tabView_ == nullptr) return;  // the view is not loaded yet
    tabView_->selectedIndex = tab;
    tabView_->rxSelectedIndex.accept(tab);
    tabView_->refreshButtonTitles();
}

void MiniMainViewController::tabSelected(MiniTabIndex tab) {
    MiniMainViewModel& model = *viewModel_;
    model.hightlightedRow.accept(-1);
    if (tab == model.currentTab.value()) return;
    logInfo(QStringLiteral("Selected: ") + caseName(tab));
    trackEvent(VxEvent::miniTabSwitch, {{QStringLiteral("Tab"), title(tab)}});
    if (!model.inputViewIsActivated.value()) model.currentTab.accept(tab);
    rowList_->reload();
    rowList_->tableView()->scrollToTop();
}

void MiniMainViewController::updateWindowHeight(qint64 rowCount) {
    int height = MiniMainViewRules::windowHeight(viewModel_->windowMode.value(), rowCount);
    QWidget* window = rootView_->window();
    // On a small screen the panel ends at the screen's bottom and its rows scroll; the header stays whole.
    if (auto* panel = qobject_cast<MiniWindow*>(window)) {
        height = panel->fitHeightOnScreen(height, MiniMainViewRules::kHeaderHeight);
    }
    const bool resized = height != rootView_->height();
    rootView_->setFixedHeight(height);
    if (window != rootView_) window->setFixedSize(kWidth, height);
    // Painted now, the window's new size and its rows reach the screen together; later,
    // the area the window gained would first show what the window system has there.
    if (resized && window->isVisible()) window->repaint();
    // These lists change under the pointer as the user types.
    const MiniTabIndex tab = viewModel_->currentTab.value();
    if (tab == MiniTabIndex::apps || tab == MiniTabIndex::paste) lastTableChangeTime_ = services_.now();
}

bool MiniMainViewController::recentlyChanged(qint64 pauseMs) const {
    return lastTableChangeTime_.msecsTo(services_.now()) < pauseMs;
}

// The row is found by its position, not by its identifier: two rows of one
// plugin share the identifier. Rows that just moved under a resting pointer
// take no hover.
void MiniMainViewController::onCellMouseIn(const MiniMainViewCell* cell, bool isMouseIn) {
    const QList<MiniMainViewCellModelPtr> models = viewModel_->cellModels.value();
    if (cell == nullptr || cell->row < 0 || cell->row >= models.size() || !isMouseIn) return;
    if (!recentlyChanged(kHoverHighlightPauseMs)) viewModel_->hightlightedRow.accept(cell->row);
    if (!recentlyChanged(kPopUpHoverPauseMs)) showPopUp(cell, models[cell->row]->identifier);
}

void MiniMainViewController::rowClicked(qint64 row) {
    const QList<MiniMainViewCellModelPtr> models = viewModel_->cellModels.value();
    if (row < 0 || row >= models.size()) return;
    const MiniMainViewCellModelPtr model = models[row];
    if (viewModel_->inputViewIsActivated.value()) {
        viewModel_->hightlightedRow.accept(row);
        // The row acts after the plugin has been told of the click.
        QTimer::singleShot(0, this, [this, model] {
            if (!model->executeForCurRow()) return;
            viewModel_->inputViewIsActivated.accept(false);
            viewModel_->hideWindow();
        });
    }
    postMiniWinClicked(*model);
}

void MiniMainViewController::postMiniWinClicked(const MiniMainViewCellModel& model) {
    VxAppNotification::MiniWinClicked{model.identifier, model.uniqueID}.post(services_.notifications);
}

void MiniMainViewController::onCellMoveToTop(const QString& identifier) {
    const QList<MiniMainViewCellModelPtr> models = viewModel_->cellModels.value();
    const auto found = std::find_if(models.begin(), models.end(), [&](const MiniMainViewCellModelPtr& model) {
        return model->identifier == identifier;
    });
    if (found == models.end()) return;
    rowList_->moveRow(found - models.begin(), 0);
}

void MiniMainViewController::onCellNeedRefreshPlugin(MiniMainViewCell* cell, const QString& pluginIdentifier) {
    if (cell == nullptr || !services_.reloadAndRunPlugin) return;
    const std::weak_ptr<MiniMainViewCellModel> weakModel = cell->viewModel;
    const auto standby = [weakModel] {
        if (const auto model = weakModel.lock())
            model->iconImageViewState.accept(MiniMainViewCellImageViewState::standby);
    };
    disposeBag_.add(services_.reloadAndRunPlugin(pluginIdentifier)
                        .observeOnMain()
                        .subscribe([](const rx::Unit&) {},
                                   [standby](const VxError& error) {
                                       standby();
                                       logError(QStringLiteral("Error: ") + error.message());
                                   },
                                   [standby] {
                                       standby();
                                       logInfo(QStringLiteral("Reloaded."));
                                   }));
}
