/*
 * Connects a plugin's script calls to its CacheStore. Each row of methods() reads and checks the
 * script's arguments, then calls the member function, which takes the mutex and passes the work to
 * the store. Item text is parsed before the lock is taken, so a large item does not hold up other
 * calls. A store without a usable path still answers reads from memory, but its changes fail.
 */
#include "Plugin/JSEngine/Handler/CacheHandler.h"

#include "Util/JSONDepth.h"
#include "Util/Log.h"
#include "Util/Path.h"
#include "Util/VxError.h"

namespace {

std::optional<QString> cacheFilePath(const QString& identifier) {
    try {
        // cacheRoot() may throw a VxError; it is caught here because this runs in the
        // constructor's initialiser list, where it would otherwise stop the module from being
        // made.
        return CacheStore::filePathFor(identifier, Path::cacheRoot().string());
    } catch (const VxError& error) {
        logError(QStringLiteral("No cache folder: ") + error.message());
        return std::nullopt;
    }
}

}  // namespace

// The parameter has been moved from by the time store_ is initialised, hence this->identifier(),
// which reads the base class's copy; the base is always built first.
CacheHandler::CacheHandler(QString identifier, std::weak_ptr<JSEngine> engine)
    : ScriptModule(std::move(identifier), std::move(engine)), store_(cacheFilePath(this->identifier())) {}

QString CacheHandler::all() const {
    std::lock_guard lock(mutex_);
    return store_.all();
}

std::optional<QString> CacheHandler::objForKey(const QString& key) const {
    std::lock_guard lock(mutex_);
    return store_.objForKey(key);
}

bool CacheHandler::setObjForKey(const QString& itemJSON, const QString& key) {
    const QByteArray utf8 = itemJSON.toUtf8();
    // The depth check comes first, so text that fails it never reaches the parser. The parser runs
    // with exceptions off: malformed text yields a discarded value, which is no object, so
    // fromJSON() gives nothing and both cases end in the same error.
    const auto item = JSONDepth::within(utf8)
                          ? CacheTableItem::fromJSON(nlohmann::json::parse(utf8.begin(), utf8.end(), nullptr, false))
                          : std::nullopt;
    if (!item) {
        pluginError(QStringLiteral("Invalid json object."), identifier());
        return false;
    }
    std::lock_guard lock(mutex_);
    return store_.set(*item, key);
}

bool CacheHandler::removeObjForKey(const QString& key) {
    std::lock_guard lock(mutex_);
    return store_.remove(key);
}

void CacheHandler::removeAll() {
    std::lock_guard lock(mutex_);
    store_.removeAll();
}

std::span<const HostMethod<CacheHandler>> CacheHandler::methods() {
    // Static because the returned span only points at the rows, which must outlive the call.
    static const HostMethod<CacheHandler> table[] = {
        {"_all", [](CacheHandler& self, ScriptCall& call) { return call.value(self.all()); }},
        {"_objForKey",
         [](CacheHandler& self, ScriptCall& call) {
             const QString key = call.string(0);
             // An argument that threw and a key that is not there both leave `object` empty and so
             // answer undefined; the store is not asked after a throw.
             const std::optional<QString> object = call.threw() ? std::nullopt : self.objForKey(key);
             return object ? call.value(*object) : call.undefined();
         }},
        {"_setObjForKey",
         [](CacheHandler& self, ScriptCall& call) {
             const std::optional<QString> item = call.string(0, kMaxItemChars);
             const QString key = call.string(1);
             // Tested before `item`, so that an exception already raised by reading an argument is
             // not replaced by the size error below.
             if (call.threw()) return call.undefined();
             if (!item) {
                 return call.throwError(QStringLiteral("The value is too large: its JSON is longer than %1 characters.")
                                            .arg(kMaxItemChars));
             }
             return call.value(self.setObjForKey(*item, key));
         }},
        {"_removeObjForKey",
         [](CacheHandler& self, ScriptCall& call) {
             const QString key = call.string(0);
             return call.threw() ? call.undefined() : call.value(self.removeObjForKey(key));
         }},
        {"_removeAll",
         [](CacheHandler& self, ScriptCall& call) {
             self.removeAll();
             return call.undefined();
         }},
    };
    return table;
}
