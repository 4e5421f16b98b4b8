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
    readmeView_->openPage = [this](const QUrl& url) { followReadmeLink(url); };
    readmeView_->settled = [this](const std::optional<QString>& failure) {
        readmeSettled_ = true;
        if (failure) showReadmeFailure(*failure, readmeLinkedPage_);
    };
    // A message saying why a page cannot be shown may be longer than the tab is wide.
    noReadmeLabel_->setWordWrap(true);
    disposeBag.add(
        model.selectedSettings.asObservable().subscribe([this](const QList<PrefItem>& prefs) { showSettings(prefs); }));
    disposeBag.add(model.selectedSettings.asObservable().subscribe(
        [this](const QList<PrefItem>&) { loadReadme(ReadmeTab::follows); }));
    // A readme is read once per selection: the switch to its tab shows what was read.
    disposeBag.add(model.curTabIndex.asObservable().skip(1).subscribe([this](const VxPluginsTabIndex&) {
        const QString identifier = viewModel_->selectedPlugin ? viewModel_->selectedPlugin->identifier : QString();
        if (identifier != readmeShownFor_) loadReadme(ReadmeTab::staysAsChosen);
    }));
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

void VxPluginsViewController::loadReadme(ReadmeTab tab) { showReadmeWhenRead(viewModel_->readmeHTML(), tab, false); }

void VxPluginsViewController::followReadmeLink(const QUrl& url) {
    showReadmeWhenRead(VxPluginsViewModel::readmePage(readmeView_->identifier(), readmeView_->folder(), url),
                       ReadmeTab::staysAsChosen, true);
}

void VxPluginsViewController::showReadmeWhenRead(const rx::Observable<ReadmeDocument>& read, ReadmeTab tab,
                                                 bool linkedPage) {
    readmeLoad_.dispose();
    readmeSettled_ = false;
    readmeLinkedPage_ = linkedPage;
    const QString identifier = viewModel_->selectedPlugin ? viewModel_->selectedPlugin->identifier : QString();
    // While the new plugin's page is read, the tab shows nothing of the plugin before.
    if (readmeShownFor_ != identifier) {
        readmeView_->clearDocument();
        readmeView_->show();
        noReadmeLabel_->hide();
        readmeShownFor_ = identifier;
    }
    const auto showTab = [this, tab](int index) {
        if (tab == ReadmeTab::follows && viewModel_->selectedSettings.value().isEmpty()) {
            tabView_->setCurrentIndex(index);
        }
    };
    readmeLoad_.add(read.observeOnMain().subscribe(
        [this, showTab](const ReadmeDocument& document) {
            // A page of a plugin no longer selected is dropped.
            if (!viewModel_->selectedPlugin || viewModel_->selectedPlugin->identifier != document.identifier) {
                readmeSettled_ = true;
                return;
            }
            // Settled when the web view has shown it, or says why it could not.
            readmeView_->showDocument(document);
            readmeView_->show();
            noReadmeLabel_->hide();
            showTab(1);
        },
        [this, showTab, linkedPage](const VxError& error) {
            readmeSettled_ = true;
            const bool none = !linkedPage && ReadmeDocument::isMissing(error);
            if (none) {
                readmeView_->clearDocument();
                readmeView_->hide();
                noReadmeLabel_->setText(qtTrId("Pref-NoReadme"));
                noReadmeLabel_->show();
            } else {
                showReadmeFailure(error.message(), linkedPage);
            }
            showTab(none ? 0 : 1);
        }));
}

void VxPluginsViewController::showReadmeFailure(const QString& reason, bool linkedPage) {
    readmeView_->clearDocument();
    readmeView_->hide();
    noReadmeLabel_->setText(linkedPage ? qtTrId("Pref-ReadmePageNotShown").arg(reason)
                                       : qtTrId("Pref-ReadmeNotShown").arg(reason));
    noReadmeLabel_->show();
}
