#pragma once
// A menu shown by the panel itself over the menu interface: the panel reads its
// layout, asks for a fresh one before showing it, and reports the entry the user
// chose, whose action then runs. The menu is built from its source when first
// read and again whenever the panel is about to show it; a build that differs is
// announced, as a new layout or as changed properties. Shortcuts' keys are named
// as the desktop's panel reads them (Platform/PanelLabels.h). Main thread only.
#include <QDBusContext>
#include <QObject>

#include "Platform/DBusMenuLayout.h"
#include "Platform/MenuEntry.h"

// The bus tells the exported object, not its adaptor, of the call being answered.
class DBusMenuExporter : public QObject, public QDBusContext {
    Q_OBJECT
  public:
    explicit DBusMenuExporter(MenuSource source, QObject* parent = nullptr);

    // The current build; made on the first call.
    const DBusMenuLayout& layout();
    uint revision() const { return revision_; }

    // The panel is about to show the menu under `id`: the whole menu is built
    // afresh when that is the root. False when anything the panel holds changed.
    bool aboutToShow(int id);
    // An event on an entry; "clicked" runs its action once the call has been answered.
    void event(int id, const QString& eventId);

  signals:
    // The panel is about to show the menu.
    void opening();
    void layoutUpdated(uint revision, int parent);
    void propertiesUpdated(const dbusmenu::ItemPropertiesList& updated, const dbusmenu::ItemPropertyNamesList& removed);

  private:
    // Builds the menu again; true when it differs from the build before.
    bool rebuild();

    MenuSource source_;
    const PanelKeyNames keyNames_;
    std::optional<DBusMenuLayout> layout_;
    uint revision_ = 1;
};
