#pragma once
// The Dock pane: chooses the plugin that draws the application's Dock tile (on
// this desktop, the window icon; with none chosen the application leaves the
// task bar). The first row stands for no plugin; a click on any part of a row
// chooses it. The choice is stored by the Dock service; the pane follows it.
// Main thread.
#include <memory>

#include "Preferences/PluginChoicePane.h"
#include "Preferences/VxDockViewModel.h"

class VxDockViewController : public PluginChoicePane {
    Q_OBJECT
  public:
    struct Actions {
        // Makes the plugin (or "app.tavo.preverved.none") the one drawing the tile;
        // false when the choice could not be stored.
        std::function<bool(const QString&)> setPlugin;
        Links links;

        static Actions live();
    };

    VxDockViewController(VxDockViewModel::Dependencies dependencies, Actions actions, QObject* parent = nullptr);
    ~VxDockViewController() override;

    VxDockViewModel& viewModel() { return *viewModel_; }

  protected:
    void addControls(QBoxLayout& layout) override;
    void viewDidLoad() override;
    QWidget* makeCell(int row) override;
    void rowClicked(int row) override;

  private:
    // Only a button turned on chooses; one turned off keeps the stored choice.
    bool radioStateChanged(const QString& identifier, bool on) const;

    const rx::Observable<QVariant> dockPluginID_;
    std::unique_ptr<VxDockViewModel> viewModel_;
    Actions actions_;
};
