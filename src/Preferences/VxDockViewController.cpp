/*
 * Builds the rows of a single-choice list, where row 0 is the none cell and later rows come from
 * the view model. Clicks on a button or a row go out through actions_.setPlugin; the cells'
 * buttons follow the stored choice instead of being set here. New models from the view model
 * reload the list.
 */
#include "Preferences/VxDockViewController.h"

#include <QLabel>

#include "Preferences/VxDockNoneCell.h"
#include "Util/PreferKey.h"

// dockPluginID_ is declared before viewModel_, so it is copied before the dependencies are moved
// away.
VxDockViewController::VxDockViewController(VxDockViewModel::Dependencies dependencies, Actions actions, QObject* parent)
    : PluginChoicePane(1, {QStringLiteral("dockPreferenceCell"), QStringLiteral("pref-dock")}, actions.links, parent),
      dockPluginID_(dependencies.dockPluginID),
      viewModel_(std::make_unique<VxDockViewModel>(std::move(dependencies))),
      actions_(std::move(actions)) {}

// The bag is inherited and would outlast viewModel_, so the subscription that captures this is
// ended first.
VxDockViewController::~VxDockViewController() { disposeBag.dispose(); }

void VxDockViewController::addControls(QBoxLayout& layout) {
    auto* hint = new QLabel(qtTrId("Pref-DockHint"));
    hint->setWordWrap(true);
    layout.addWidget(hint);
}

void VxDockViewController::viewDidLoad() {
    PluginChoicePane::viewDidLoad();
    disposeBag.add(
        viewModel_->cellModels.asObservable().subscribe([this](const VxDockCellModels& models) { reload(models); }));
}

QWidget* VxDockViewController::makeCell(int row) {
    const auto handler = [this](const QString& identifier, bool on) { return radioStateChanged(identifier, on); };
    if (row == 0) {
        auto* none = new VxDockNoneCell(dockPluginID_, appearance());
        none->radioStateChanged = handler;
        return none;
    }
    const std::shared_ptr<VxPluginCellModel> model = rows().modelAt(row);
    if (!model) return nullptr;
    auto* cell = new RadioPluginCell(appearance());
    cell->setViewModel(model);
    cell->radioStateChanged = handler;
    return cell;
}

bool VxDockViewController::radioStateChanged(const QString& identifier, bool on) const {
    // Turning a button off returns false without calling setPlugin, which makes the cell show the
    // stored state again.
    return on && actions_.setPlugin(identifier);
}

void VxDockViewController::rowClicked(int row) {
    if (row == 0) {
        actions_.setPlugin(QString::fromLatin1(kNoDockPluginID));
        return;
    }
    if (const std::shared_ptr<VxPluginCellModel> model = rows().modelAt(row)) actions_.setPlugin(model->identifier);
}
