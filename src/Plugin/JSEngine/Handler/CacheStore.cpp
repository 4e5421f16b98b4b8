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

QString textOf(const json& value) {
    return QString::fromStdString(value.dump(-1, ' ', false, json::error_handler_t::replace));
}

QList<CacheTableItem> loadItems(const QString& path) {
    const std::optional<QByteArray> content = readRegularFile(path, kMaxFileSize);
    if (!content) return {};
    const json array =
        json::parse(content->constData(), content->constData() + content->size(), nullptr, false);
    if (!array.is_array()) return {};
    QList<CacheTableItem> items;
    for (const json& element : array) {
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
    if (const json& key = object.at("key"); key.is_string())
        item.key = QString::fromStdString(key.get<std::string>());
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
    if (QFileInfo(path).absolutePath() != QFileInfo(cacheFolder).absoluteFilePath()) return std::nullopt;
    return path;
}

QString CacheStore::all() const {
    json array = json::array();
    for (const CacheTableItem& item : items_) array.push_back(item.toJSON());
    return textOf(array);
}

std::optional<QString> CacheStore::objForKey(const QString& key) const {
    const qsizetype index = indexOf(key);
    if (index < 0) return std::nullopt;
    return textOf(items_.at(index).toJSON());
}

bool CacheStore::set(const CacheTableItem& item, const QString& key) {
    QList<CacheTableItem> previous = items_;
    if (const qsizetype index = indexOf(key); index >= 0) items_.removeAt(index);
    items_.append(item);
    return save(std::move(previous));
}

bool CacheStore::remove(const QString& key) {
    const qsizetype index = indexOf(key);
    if (index < 0) return false;
    QList<CacheTableItem> previous = items_;
    items_.removeAt(index);
    return save(std::move(previous));
}

bool CacheStore::removeAll() {
    return save(std::exchange(items_, {}));
}

qsizetype CacheStore::indexOf(const QString& key) const {
    const auto found = std::find_if(items_.begin(), items_.end(),
                                    [&](const CacheTableItem& item) { return item.key == key; });
    return found == items_.end() ? -1 : found - items_.begin();
}

bool CacheStore::save(QList<CacheTableItem> previous) {
    if (filePath_ && writePrivateFile(*filePath_, all().toUtf8())) {
        logInfo(QStringLiteral("Successfully saved data to file."));
        return true;
    }
    logError(QStringLiteral("Failed to save cache items."));
    items_ = std::move(previous);
    return false;
}
