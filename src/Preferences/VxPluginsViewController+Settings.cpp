// The selected plugin's settings form and readme.
#include <QLabel>
#include <QScrollArea>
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
    disposeBag.add(model.selectedSettings.asObservable().subscribe(
        [this](const QList<PrefItem>&) { loadReadme(ReadmeTab::follows); }));
    disposeBag.add(model.curTabIndex.asObservable().skip(1).subscribe(
        [this](const VxPluginsTabIndex&) { loadReadme(ReadmeTab::staysAsChosen); }));
    NotificationCenter& center = actions_.notifications;
    disposeBag.add(
        center.notifications(VxAppNotification::pluginSettingsRowChanged).subscribe([this](const Notification&) {
            rowUpdated();
        }));
    disposeBag.add(center.notifications(VxAppNotification::pluginSettingsRowEndEditing)
                       .subscribe([this](const Notification& notification) {
                           saveChanges(VxAppNotification::PluginSettingsEndEditing::from(notification).showHud);
                       }));
}

// A plugin without settings opens on its readme once that has come (loadReadme); one
// without either stays on the settings tab, which then only says there are none.
void VxPluginsViewController::showSettings(const QList<PrefItem>& prefs) {
    settingsSection_->reloadData(prefs);
    settingsScroll_->setVisible(!prefs.isEmpty());
    noSettingsLabel_->setVisible(prefs.isEmpty());
    if (!prefs.isEmpty()) tabView_->setCurrentIndex(0);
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

void VxPluginsViewController::loadReadme(ReadmeTab tab) {
    readmeLoad_.dispose();
    const auto showTab = [this, tab](int index) {
        if (tab == ReadmeTab::follows && viewModel_->selectedSettings.value().isEmpty()) {
            tabView_->setCurrentIndex(index);
        }
    };
    readmeLoad_.add(viewModel_->readmeHTML().observeOnMain().subscribe(
        [this, showTab](const ReadmeDocument& document) {
            // A page of a plugin no longer selected is dropped.
            if (!viewModel_->selectedPlugin || viewModel_->selectedPlugin->identifier != document.identifier) return;
            readmeView_->showDocument(document);
            readmeView_->show();
            noReadmeLabel_->hide();
            showTab(1);
        },
        [this, showTab](const VxError&) {
            readmeView_->clearDocument();
            readmeView_->hide();
            noReadmeLabel_->show();
            showTab(0);
        }));
}
