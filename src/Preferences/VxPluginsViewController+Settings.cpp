// The selected plugin's settings form and readme.
#include <QLabel>
#include <QTabWidget>

#include "Preferences/PluginSettingSection.h"
#include "Preferences/ReadmeView.h"
#include "Preferences/VxPluginsViewController.h"
#include "Util/NotificationCenter.h"
#include "Util/VxAppNotifications.h"

void VxPluginsViewController::bindSettings() {
    VxPluginsViewModel& model = *viewModel_;
    disposeBag.add(
        model.selectedSettings.asObservable().subscribe([this](const QList<PrefItem>& prefs) { showSettings(prefs); }));
    disposeBag.add(model.selectedSettings.asObservable().subscribe([this](const QList<PrefItem>&) { loadReadme(); }));
    disposeBag.add(
        model.curTabIndex.asObservable().skip(1).subscribe([this](const VxPluginsTabIndex&) { loadReadme(); }));
    NotificationCenter& center = NotificationCenter::defaultCenter();
    disposeBag.add(
        center.notifications(VxAppNotification::pluginSettingsRowChanged).subscribe([this](const Notification&) {
            rowUpdated();
        }));
    disposeBag.add(center.notifications(VxAppNotification::pluginSettingsRowEndEditing)
                       .subscribe([this](const Notification& notification) {
                           saveChanges(VxAppNotification::PluginSettingsEndEditing::from(notification).showHud);
                       }));
}

void VxPluginsViewController::showSettings(const QList<PrefItem>& prefs) {
    settingsSection_->reloadData(prefs);
    noSettingsLabel_->setVisible(prefs.isEmpty());
    tabView_->setCurrentIndex(prefs.isEmpty() ? 1 : 0);
}

// The form holds the settings of the plugin whose information is shown, which stays on
// show when a search hides its row and clears the selection: what is typed is that plugin's.
void VxPluginsViewController::rowUpdated() {
    viewModel_->cachedChanges = {viewModel_->identifier.value(), settingsSection_->currentPrefs()};
}

void VxPluginsViewController::saveChanges(bool showHud) {
    const QString identifier = viewModel_->identifier.value();
    if (identifier.isEmpty()) return;
    // Saved now, so nothing is left to save when another plugin is selected.
    viewModel_->cachedChanges.id.clear();
    viewModel_->saveSettings(settingsSection_->currentPrefs(), identifier, showHud);
}

void VxPluginsViewController::loadReadme() {
    readmeLoad_.dispose();
    const QString identifier = viewModel_->selectedPlugin ? viewModel_->selectedPlugin->identifier : QString();
    readmeLoad_.add(viewModel_->readmeHTML().observeOnMain().subscribe(
        [this, identifier](const ReadmeDocument& document) {
            // A page of a plugin no longer selected is dropped.
            if (!viewModel_->selectedPlugin || viewModel_->selectedPlugin->identifier != document.identifier) return;
            readmeView_->showDocument(document);
        },
        [this](const VxError&) { readmeView_->clearDocument(); }));
}
