/*
 * Lists plugins that can be chosen independently, under one check box that switches them all. Row
 * clicks and radio buttons go to actions_.setPlugin, while the check box writes showMenuBar to the
 * defaults. Observing that key brings the stored value back, which sets the table, the box and the
 * cells, so the stored value is what the pane shows.
 */
#include "Preferences/VxMenuBarViewController.h"

#include "Preferences/VxPluginCell.h"
#include "Util/Log.h"
#include "Util/PreferKey.h"
#include "Util/UserDefaults.h"

VxMenuBarViewController::VxMenuBarViewController(VxMenuBarViewModel::Dependencies dependencies, Actions actions,
                                                 UserDefaults& defaults, QObject* parent)
    : PluginChoicePane(0, {QStringLiteral("menubarPreferenceCell"), QStringLiteral("pref-menu-bar")}, actions.links,
                       parent),
      viewModel_(std::make_unique<VxMenuBarViewModel>(std::move(dependencies))),
      actions_(std::move(actions)),
      defaults_(defaults) {}

// The inherited bag would outlast viewModel_ and menuCheckbox_, which its handlers use, so it is
// emptied here.
VxMenuBarViewController::~VxMenuBarViewController() { disposeBag.dispose(); }

void VxMenuBarViewController::addControls(QBoxLayout& layout) {
    menuCheckbox_ = new QCheckBox(qtTrId("Pref-ShowMenuBarPlugins"));
    layout.addWidget(menuCheckbox_);
}

namespace {

// The registered default shows the items.
bool showsItems(const QVariant& stored) { return !stored.isValid() || stored.toBool(); }

}  // namespace

bool VxMenuBarViewController::showsMenuBar() const {
    // With nothing stored the answer is true, so the first click on the box stores false.
    return showsItems(defaults_.object(rawValue(PreferKey::showMenuBar)));
}

void VxMenuBarViewController::viewDidLoad() {
    PluginChoicePane::viewDidLoad();
    disposeBag.add(
        viewModel_->cellModels.asObservable().subscribe([this](const VxMenuBarCellModels& models) { reload(models); }));
    disposeBag.add(
        defaults_.observe(rawValue(PreferKey::showMenuBar)).observeOnMain().subscribe([this](const QVariant& stored) {
            const bool shown = showsItems(stored);
            // The table's state is set before remakeCells, because makeCell copies it into each
            // model. setChecked does not emit clicked, so following the stored value writes
            // nothing back.
            tableView()->setEnabled(shown);
            menuCheckbox_->setChecked(shown);
            remakeCells();
        }));
    connect(menuCheckbox_, &QCheckBox::clicked, this, [this] {
        // The new value is the opposite of the stored one, not the state of the box, which the
        // click has already flipped.
        if (!defaults_.set(rawValue(PreferKey::showMenuBar), !showsMenuBar())) {
            logError(QStringLiteral("Failed to save whether plugins show in the panel."));
            // Nothing was stored, so nothing comes back to set the box.
            menuCheckbox_->setChecked(showsMenuBar());
        }
    });
}

QWidget* VxMenuBarViewController::makeCell(int row) {
    const std::shared_ptr<VxPluginCellModel> model = rows().modelAt(row);
    if (!model) return nullptr;
    // While the items are off every row shows dimmed with its button disabled.
    model->enabled.accept(tableView()->isEnabled());
    auto* cell = new RadioPluginCell(appearance());
    // The model's enabled value must be set by now: binding reads it for the button and does not
    // follow it afterwards.
    cell->setViewModel(model);
    cell->radioStateChanged = [this](const QString& identifier, bool on) { return actions_.setPlugin(identifier, on); };
    return cell;
}

void VxMenuBarViewController::rowClicked(int row) {
    const auto model = std::dynamic_pointer_cast<VxRadioPluginCellModel>(rows().modelAt(row));
    // Toggles from the model's state: a row that is on asks for false, one that is off for true.
    if (model) actions_.setPlugin(model->identifier, !model->radioSelected.value());
}
