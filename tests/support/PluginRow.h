#pragma once
// Plugin rows for tests: name the fields the test is about, then take the row
// as it is or store it. The name follows the identifier, the version is "1.0";
// every other field keeps WPlugin's default.
#include <gtest/gtest.h>

#include "DataModel/Surface.h"
#include "DataModel/WPlugin.h"

class PluginRow {
  public:
    explicit PluginRow(const QString& identifier) {
        row_.identifier = identifier;
        row_.name = identifier;
        row_.version = QStringLiteral("1.0");
    }

    PluginRow& name(const QString& name) {
        return with([&](WPlugin& row) { row.name = name; });
    }
    PluginRow& version(const QString& version) {
        return with([&](WPlugin& row) { row.version = version; });
    }
    PluginRow& folder(const QString& folder) {
        return with([&](WPlugin& row) { row.folder = folder; });
    }
    PluginRow& createdBy(const QString& author) {
        return with([&](WPlugin& row) { row.createdBy = author; });
    }
    PluginRow& enabled(bool enabled = true) {
        return with([&](WPlugin& row) { row.enabled = enabled; });
    }
    PluginRow& category(std::optional<QString> category) {
        return with([&](WPlugin& row) { row.category = std::move(category); });
    }
    PluginRow& defaultCategory(std::optional<QString> category) {
        return with([&](WPlugin& row) { row.defaultCategory = std::move(category); });
    }
    // The surfaces the manifest offers.
    PluginRow& displayOn(Surface surface) {
        return with([&](WPlugin& row) { row.displayOn = withSurface(row.displayOn, surface); });
    }
    // The surfaces the user shows the plugin on, as stored bits.
    PluginRow& selectedOn(qint64 bits) {
        return with([&](WPlugin& row) { row.selectedOn = bits; });
    }
    PluginRow& menuBarIcon(const QString& path) {
        return with([&](WPlugin& row) { row.menuBarIcon = path; });
    }
    PluginRow& dbID(std::optional<qint64> key) {
        return with([&](WPlugin& row) { row.dbID = key; });
    }

    // The row, not stored.
    const WPlugin& row() const { return row_; }
    // Stores the row and gives it back as stored, with its key. A refused insert fails the test.
    WPlugin store() const {
        EXPECT_TRUE(WPlugin::insert(row_)) << "plugin row " << row_.identifier.toStdString();
        return WPlugin::findOne({.where = WPlugin::col(u"identifier") == row_.identifier}).value_or(row_);
    }

  private:
    template <typename Edit>
    PluginRow& with(Edit edit) {
        edit(row_);
        return *this;
    }

    WPlugin row_;
};

// An enabled plugin offering the mini window, stored without a folder: enough
// for what reads rows only.
inline PluginRow miniPluginRow(const QString& identifier) {
    PluginRow row(identifier);
    row.enabled().displayOn(Surface::mini);
    return row;
}
