#include "Service/PictureCache.h"

#include "Util/MainThread.h"

namespace {

qsizetype costOf(const DecodedPicture& picture) { return std::max<qsizetype>(1, picture.image.sizeInBytes() / 1024); }

}  // namespace

PictureCache::PictureCache(PictureDecodePool& pool, qsizetype limitKiB) : pool_(pool), kept_(limitKiB) {}

std::optional<DecodedPicture> PictureCache::cached(const PictureKey& key) const {
    if (const DecodedPicture* kept = kept_.object(key)) return *kept;
    return std::nullopt;
}

void PictureCache::load(const PictureKey& key, Keep keep, Start start, Done done) {
    if (const std::optional<DecodedPicture> known = cached(key)) {
        if (done) done(*known);
        return;
    }
    // A read started before the owner was forgotten may be of the old file: it is not joined.
    const ReadKey read{key, generationOf(key.owner)};
    const auto underWay = reading_.find(read);
    if (underWay != reading_.end()) {
        if (done) underWay->waiting.push_back(std::move(done));
        return;
    }
    Read& started = reading_[read];
    started.keep = keep;
    if (done) started.waiting.push_back(std::move(done));
    start([this, alive = std::weak_ptr(alive_), read](DecodedPicture outcome) {
        postToMain([this, alive, read, outcome = std::move(outcome)] {
            if (alive.lock()) finish(read, outcome);
        });
    });
}

void PictureCache::decode(const PictureKey& key, Keep keep, std::function<DecodedPicture()> decode, Done done) {
    load(
        key, keep,
        [this, decode = std::move(decode)](Deliver deliver) {
            pool_.start([decode, deliver = std::move(deliver)] { deliver(decode()); });
        },
        std::move(done));
}

void PictureCache::forget(const QString& owner) {
    ++generations_[owner];
    const QList<PictureKey> keys = kept_.keys();
    for (const PictureKey& key : keys) {
        if (key.owner == owner) kept_.remove(key);
    }
}

void PictureCache::finish(const ReadKey& read, const DecodedPicture& outcome) {
    const Read done = reading_.take(read);
    const bool current = read.second == generationOf(read.first.owner);
    if (current && (!outcome.image.isNull() || done.keep == Keep::picturesAndRefusals)) {
        kept_.insert(read.first, new DecodedPicture(outcome), costOf(outcome));
    }
    for (const Done& waiter : done.waiting) waiter(outcome);
}
