/*
 * Stores a menu as a flat vector in which a node's index is its id and `children` holds the ids
 * directly below it. The constructors put the root at 0 and append the entries depth first; the
 * queries then look nodes up by id. Two builds can be compared property by property only once
 * sameShape() has returned true for them.
 */
#include "Platform/DBusMenuLayout.h"

#include "Platform/DBusMenuProperties.h"

namespace {

QVariantMap only(const QVariantMap& properties, const QStringList& names) {
    if (names.isEmpty()) return properties;
    QVariantMap chosen;
    for (const QString& name : names) {
        // A name the entry lacks is left out, not given an empty value.
        if (const auto found = properties.constFind(name); found != properties.cend()) chosen.insert(name, *found);
    }
    return chosen;
}

}  // namespace

DBusMenuLayout::DBusMenuLayout()
    : nodes_{{{{QStringLiteral("children-display"), QStringLiteral("submenu")}}, {}, {}}} {}

DBusMenuLayout::DBusMenuLayout(const MenuEntries& entries, PanelKeyNames keyNames) : DBusMenuLayout() {
    add(entries, 0, keyNames);
}

// Entries A (with submenu B, C) and D become 1, 2, 3 and 4: the root's children are 1 and 4, A's
// are 2 and 3.
void DBusMenuLayout::add(const MenuEntries& entries, int parent, PanelKeyNames keyNames) {
    for (const MenuEntry& entry : entries) {
        // The index push_back gives the node below, so nothing may be appended in between. Nodes
        // are reached by index because growth can move them.
        const int id = int(nodes_.size());
        nodes_[parent].children.append(id);
        const bool choosable = !entry.separator && entry.enabled && entry.activate;
        nodes_.push_back({dbusMenuProperties(entry, keyNames), {}, choosable ? entry.activate : nullptr});
        if (entry.hasSubmenu) add(entry.submenu, id, keyNames);
    }
}

std::optional<dbusmenu::LayoutItem> DBusMenuLayout::layout(int id, int depth, const QStringList& names) const {
    if (!contains(id)) return std::nullopt;
    dbusmenu::LayoutItem item{id, only(nodes_[id].properties, names), {}};
    // Depth 1 gives the direct children, 0 the entry alone; a negative depth only moves further
    // from 0 and so runs down to the leaves.
    if (depth != 0) {
        for (const int child : nodes_[id].children) item.children.append(*layout(child, depth - 1, names));
    }
    return item;
}

QVariantMap DBusMenuLayout::properties(int id, const QStringList& names) const {
    return contains(id) ? only(nodes_[id].properties, names) : QVariantMap();
}

QList<int> DBusMenuLayout::ids() const {
    QList<int> all;
    for (int id = 0; id < int(nodes_.size()); ++id) all.append(id);
    return all;
}

std::function<void()> DBusMenuLayout::action(int id) const { return contains(id) ? nodes_[id].action : nullptr; }

// True when both builds have as many nodes and the same child ids under each. Labels are not
// looked at, so another entry in the same place counts as a property change.
bool DBusMenuLayout::sameShape(const DBusMenuLayout& other) const {
    if (nodes_.size() != other.nodes_.size()) return false;
    for (size_t id = 0; id < nodes_.size(); ++id) {
        if (nodes_[id].children != other.nodes_[id].children) return false;
    }
    return true;
}

void DBusMenuLayout::propertyChanges(const DBusMenuLayout& before, dbusmenu::ItemPropertiesList& updated,
                                     dbusmenu::ItemPropertyNamesList& removed) const {
    for (int id = 0; id < int(nodes_.size()); ++id) {
        const QVariantMap& now = nodes_[id].properties;
        // Needs equal shapes: a shorter `before` would be read past its end.
        const QVariantMap& then = before.nodes_[id].properties;
        QVariantMap changed;
        for (auto property = now.cbegin(); property != now.cend(); ++property) {
            // A key missing from `then` yields an invalid QVariant, so a new property counts as
            // changed.
            if (then.value(property.key()) != property.value()) changed.insert(property.key(), property.value());
        }
        QStringList gone;
        for (auto property = then.cbegin(); property != then.cend(); ++property) {
            // An entry that becomes enabled loses its "enabled" property, which is reported here
            // as gone.
            if (!now.contains(property.key())) gone.append(property.key());
        }
        if (!changed.isEmpty()) updated.append({id, changed});
        if (!gone.isEmpty()) removed.append({id, gone});
    }
}
