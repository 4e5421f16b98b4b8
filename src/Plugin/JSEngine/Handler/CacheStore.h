#pragma once
// A plugin's persistent key-value cache: an ordered list of items in memory,
// mirrored whole into one file after every change.
#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

struct CacheTableItem {
    QString key;
    nlohmann::json value = "";  // any JSON value, stored as received
    QString type;               // a tag chosen by the script, never interpreted

    // Nothing unless the object has both "key" and "value" (null included);
    // a "key" or "type" that is no text keeps its default.
    static std::optional<CacheTableItem> fromJSON(const nlohmann::json& object);
    nlohmann::json toJSON() const;
};

class CacheStore {
  public:
    // Loads the file at `filePath`; a missing or unreadable file, or one that
    // is no JSON array of objects, starts an empty cache. Without a path the
    // cache lives in memory only and every change fails.
    explicit CacheStore(std::optional<QString> filePath);

    // The cache file of a plugin, directly in `cacheFolder`; nothing for an
    // identifier that is no safe file name.
    static std::optional<QString> filePathFor(const QString& identifier, const QString& cacheFolder);

    // The compact JSON array of all items.
    QString all() const;
    // The JSON object of the first item with this key.
    std::optional<QString> objForKey(const QString& key) const;
    // Removes the first item under `key` and appends `item` (under its own key).
    // False, and nothing changed, when the file cannot be written.
    bool set(const CacheTableItem& item, const QString& key);
    // False when no item has the key, or the file cannot be written (nothing changed then).
    bool remove(const QString& key);
    // Empties the cache and writes the file even when it was empty already.
    bool removeAll();

    const QList<CacheTableItem>& items() const { return items_; }

  private:
    qsizetype indexOf(const QString& key) const;
    // The compact JSON array of the items, as the file holds it.
    QByteArray fileContent() const;
    // Writes the file from `items`.
    bool save() const;

    std::optional<QString> filePath_;
    QList<CacheTableItem> items_;
};
