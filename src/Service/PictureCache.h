#pragma once
// Decoded pictures kept under what they were read from and the box they are shown in:
// the one memo of plugin icons, popover row pictures and the like. A picture is read
// once for everyone who asks while it is read, on the work its asker starts (decodes
// go to the picture pool, Util/PictureDecodePool.h); every waiter is handed the
// outcome, picture or refusal, once, on the main thread. Forgetting an owner's
// pictures (its plugin was reloaded, its files may have changed) makes anyone asking
// after wait for a read started after it: a read started before is handed to those
// who waited for it, never kept. A refusal is kept only when asked for, for a while
// or until its owner is forgotten. Pictures made rather than read (the clipboard
// history's) may be kept too. Kept pictures are bounded by their size in memory.
// Outcomes arriving after the cache has gone are dropped. Main thread.
#include <QCache>
#include <QHash>
#include <QSize>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Service/PictureDecoder.h"
#include "Util/PictureDecodePool.h"

// What a picture is read from and the box, in device pixels, it is shown in.
struct PictureKey {
    QString owner;   // the plugin whose picture it is; empty: anyone's (a web address, a clipboard picture)
    QString source;  // the file or address
    QSize box;
    bool operator==(const PictureKey&) const = default;
    friend size_t qHash(const PictureKey& key, size_t seed = 0) {
        return qHashMulti(seed, key.owner, key.source, key.box.width(), key.box.height());
    }
};

class PictureCache {
  public:
    // Kept pictures may hold this much memory before the least recently used go.
    static constexpr qsizetype kDefaultLimitKiB = 64 * 1024;

    using Done = std::function<void(const DecodedPicture&)>;
    // Hands a read's outcome over, once, from any thread.
    using Deliver = std::function<void(DecodedPicture)>;
    // Starts a read on the main thread: its work ends by calling the deliverer.
    using Start = std::function<void(Deliver)>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // What of a read's outcome is kept: a picture always; a refusal (asked again, it is
    // not read again) when asked for, for `refusalFor` when given, else until forgotten.
    struct Keep {
        static Keep pictures() { return {false, std::nullopt}; }
        static Keep picturesAndRefusals(std::optional<std::chrono::milliseconds> refusalFor = std::nullopt) {
            return {true, refusalFor};
        }
        bool refusals;
        std::optional<std::chrono::milliseconds> refusalFor;
    };

    // The application's one cache, on the shared picture pool.
    static PictureCache& shared();

    // `clock` tells when a kept refusal has had its time.
    explicit PictureCache(PictureDecodePool& pool, qsizetype limitKiB = kDefaultLimitKiB,
                          Clock clock = std::chrono::steady_clock::now);
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    PictureDecodePool& pool() { return pool_; }

    // The outcome kept under `key`, if any.
    std::optional<DecodedPicture> cached(const PictureKey& key) const;
    // Hands `done` the outcome under `key`: at once when kept, else once read by `start`,
    // which runs only when no read for `key` is under way since its owner was last forgotten.
    void load(const PictureKey& key, Keep keep, Start start, Done done);
    // As load(), the read being `decode` run on the picture pool.
    void decode(const PictureKey& key, Keep keep, std::function<DecodedPicture()> decode, Done done);
    // Keeps a picture made rather than read under `key`, in place of what was kept.
    void keep(const PictureKey& key, const QImage& picture);
    // Forgets what is kept under `key`.
    void forget(const PictureKey& key);
    // Forgets the owner's pictures: those asked for after are read again.
    void forget(const QString& owner);

  private:
    struct Kept {
        DecodedPicture outcome;
        std::optional<std::chrono::steady_clock::time_point> until;  // of a refusal kept for a while
    };
    struct Read {
        Keep keep;
        std::vector<Done> waiting;
    };
    using ReadKey = std::pair<PictureKey, quint64>;
    quint64 generationOf(const QString& owner) const { return generations_.value(owner); }
    void finish(const ReadKey& read, const DecodedPicture& outcome);

    PictureDecodePool& pool_;
    const Clock clock_;
    mutable QCache<PictureKey, Kept> kept_;  // cost in KiB
    QHash<ReadKey, Read> reading_;           // by key and its owner's generation when started
    QHash<QString, quint64> generations_;    // by owner: how often forgotten
    const std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
