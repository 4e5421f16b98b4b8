/*
 * Keeps a plugin's cache items in an ordered list and mirrors them into one JSON file. The
 * constructor reads the file once; after that lookups are answered from memory. Each change edits
 * the list first and then calls save(), which rewrites the whole file. When that fails the change
 * is undone, so list and file do not drift apart. Nothing here locks, so callers must keep calls
 * from overlapping.
 */
#include "Plugin/JSEngine/Handler/CacheStore.h"

#include <QDir>
#include <QFileInfo>

#include "Plugin/PluginIdentifier.h"
#include "Util/Log.h"
#include "Util/PrivateFile.h"
#include "Util/RegularFile.h"

using nlohmann::json;

namespace {

// A cache is meant to be small; a larger file is not read.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

// An indent of -1 puts everything on one line, and the replace handler turns invalid UTF-8 into
// U+FFFD where dump() would otherwise throw.
std::string compact(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

QString textOf(const json& value) { return QString::fromStdString(compact(value)); }

QList<CacheTableItem> loadItems(const QString& path) {
    const std::optional<QByteArray> content = readRegularFile(path, kMaxFileSize);
    if (!content) return {};
    const json array = json::parse(content->constData(), content->constData() + content->size(), nullptr, false);
    // Text that fails to parse gives a discarded value instead of an exception; it is no array, so
    // it ends here too.
    if (!array.is_array()) return {};
    QList<CacheTableItem> items;
    for (const json& element : array) {
        // An element that is no object discards the whole file, while an object lacking "key" or
        // "value" is only skipped by the next line.
        if (!element.is_object()) return {};
        if (auto item = CacheTableItem::fromJSON(element)) items.append(std::move(*item));
    }
    return items;
}

}  // namespace

std::optional<CacheTableItem> CacheTableItem::fromJSON(const json& object) {
    if (!object.is_object() || !object.contains("key") || !object.contains("value")) return std::nullopt;
    CacheTableItem item;
    item.value = object.at("value");
    if (const json& key = object.at("key"); key.is_string()) item.key = QString::fromStdString(key.get<std::string>());
    if (const auto type = object.find("type"); type != object.end() && type->is_string()) {
        item.type = QString::fromStdString(type->get<std::string>());
    }
    return item;
}

json CacheTableItem::toJSON() const {
    return {{"key", key.toStdString()}, {"value", value}, {"type", type.toStdString()}};
}

CacheStore::CacheStore(std::optional<QString> filePath) : filePath_(std::move(filePath)) {
    if (filePath_) items_ = loadItems(*filePath_);
}

std::optional<QString> CacheStore::filePathFor(const QString& identifier, const QString& cacheFolder) {
    if (!isSafePluginIdentifier(identifier)) return std::nullopt;
    const QString path = QDir(cacheFolder).filePath(identifier);
    // The joined path must lie directly in the cache folder: an identifier such as "a/b" would
    // have "a" below it as its parent and is refused.
    if (QFileInfo(path).absolutePath() != QFileInfo(cacheFolder).absoluteFilePath()) return std::nullopt;
    return path;
}

QString CacheStore::all() const { return QString::fromUtf8(fileContent()); }

std::optional<QString> CacheStore::objForKey(const QString& key) const {
    const qsizetype index = indexOf(key);
    if (index < 0) return std::nullopt;
    return textOf(items_.at(index).toJSON());
}

bool CacheStore::set(const CacheTableItem& item, const QString& key) {
    const qsizetype index = indexOf(key);
    std::optional<CacheTableItem> replaced;
    // The old item leaves its place and the new one goes to the end: replacing B in A, B, C gives
    // A, C, new. If saving fails, dropping the last and inserting B at index 1 restores A, B, C.
    if (index >= 0) replaced = items_.takeAt(index);
    items_.append(item);
    if (save()) return true;
    items_.removeLast();
    if (replaced) items_.insert(index, std::move(*replaced));
    return false;
}

bool CacheStore::remove(const QString& key) {
    const qsizetype index = indexOf(key);
    if (index < 0) return false;
    CacheTableItem removed = items_.takeAt(index);
    if (save()) return true;
    items_.insert(index, std::move(removed));
    return false;
}

bool CacheStore::removeAll() {
    // The old list is kept aside until the empty one is written as "[]", so a failed write can put
    // it back.
    QList<CacheTableItem> previous = std::exchange(items_, {});
    if (save()) return true;
    items_ = std::move(previous);
    return false;
}

qsizetype CacheStore::indexOf(const QString& key) const {
    // A linear search for the first match. Several items may share a key, since set() replaces by
    // its `key` argument but stores the item under its own.
    const auto found =
        std::find_if(items_.begin(), items_.end(), [&](const CacheTableItem& item) { return item.key == key; });
    return found == items_.end() ? -1 : found - items_.begin();
}

QByteArray CacheStore::fileContent() const {
    // Written member by member: building a JSON tree of every item first costs
    // more than the rest of a change.
    std::string text = "[";
    for (const CacheTableItem& item : items_) {
        // A length above 1 means an item already follows the "[", so the first gets no comma.
        if (text.size() > 1) text += ',';
        // key, type, value is also the alphabetical order in which nlohmann::json writes the
        // members of toJSON(), so objForKey() and all() show an item in the same form.
        text += R"({"key":)" + compact(json(item.key.toStdString())) + R"(,"type":)" +
                compact(json(item.type.toStdString())) + R"(,"value":)" + compact(item.value) + '}';
    }
    text += ']';
    return QByteArray::fromStdString(text);
}

bool CacheStore::save() const {
    // Without a path nothing is built or written, and the false returned makes the caller undo its
    // change.
    if (filePath_ && writePrivateFile(*filePath_, fileContent())) {
        logInfo(QStringLiteral("Successfully saved data to file."));
        return true;
    }
    logError(QStringLiteral("Failed to save cache items."));
    return false;
}
