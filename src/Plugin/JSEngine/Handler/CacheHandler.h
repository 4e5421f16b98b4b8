#pragma once
// The cache module: a small persistent key-value store per plugin that
// outlives restarts, kept in the plugin's file in the cache folder. Bound as
// `_cache`; the file is read when the module is first required.
#include <mutex>

#include "Plugin/JSEngine/Handler.h"
#include "Plugin/JSEngine/Handler/CacheStore.h"

class CacheHandler final : public ScriptModule<CacheHandler> {
  public:
    static constexpr const char* kName = "cache";
    // The longest item's JSON taken, in characters (the script module refuses a longer one
    // before writing it out; the native method before copying it).
    static constexpr qsizetype kMaxItemChars = qsizetype(16) << 20;

    CacheHandler(QString identifier, std::weak_ptr<JSEngine> engine);

    static std::span<const HostMethod<CacheHandler>> methods();

    QString all() const;
    std::optional<QString> objForKey(const QString& key) const;
    // False, with "Invalid json object." in the plugin's log, when the text is
    // no JSON object with "key" and "value"; false when it cannot be stored.
    bool setObjForKey(const QString& itemJSON, const QString& key);
    bool removeObjForKey(const QString& key);
    void removeAll();

  private:
    // The plugin's calls run on whichever script thread is free: the store is kept under the lock.
    mutable std::mutex mutex_;
    CacheStore store_;
};
