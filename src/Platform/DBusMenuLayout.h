#pragma once
// One build of a menu as the menu interface numbers it: the root is 0 and the
// entries follow depth first from 1, so two builds of the same shape give every
// entry the same number, and a panel that still holds the older build clicks
// the entry it shows.
#include <QList>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "Platform/DBusMenuTypes.h"
#include "Platform/MenuEntry.h"
#include "Platform/PanelLabels.h"

class DBusMenuLayout {
  public:
    // An empty menu: the root alone.
    DBusMenuLayout();
    // Shortcuts' keys are named as the panel's menus read them.
    DBusMenuLayout(const MenuEntries& entries, PanelKeyNames keyNames);

    bool contains(int id) const { return id >= 0 && id < int(nodes_.size()); }

    // The entry and its descendants `depth` levels down (all for a negative depth),
    // with only the named properties (all for none); nothing for an unknown id.
    std::optional<dbusmenu::LayoutItem> layout(int id, int depth, const QStringList& names) const;
    // The named properties (all for none) of a known entry.
    QVariantMap properties(int id, const QStringList& names) const;
    // Every entry's number, root first.
    QList<int> ids() const;
    // What choosing the entry does: nothing for separators, disabled entries and unknown ids.
    std::function<void()> action(int id) const;

    // Whether the entries or their order differ; equal shapes differ at most in properties.
    bool sameShape(const DBusMenuLayout& other) const;
    // Per entry of an equal shape, the properties that are new or changed here and those gone since `before`.
    void propertyChanges(const DBusMenuLayout& before, dbusmenu::ItemPropertiesList& updated,
                         dbusmenu::ItemPropertyNamesList& removed) const;

  private:
    struct Node {
        QVariantMap properties;
        QList<int> children;
        std::function<void()> action;
    };
    void add(const MenuEntries& entries, int parent, PanelKeyNames keyNames);

    std::vector<Node> nodes_;
};
