/*
 * Answers from the kept pictures, joins a read under way or starts one. load() files a read under
 * its key and the owner's generation; finish() takes it out on the main thread, keeps the outcome
 * if the generation still holds, and then calls the waiters.
 */
#include "Service/PictureCache.h"

#include "Util/MainThread.h"

namespace {

// At least 1, so that refusals count against the limit too. A 200 × 200 picture of 4 bytes a pixel
// costs 156.
qsizetype costOf(const DecodedPicture& picture) { return std::max<qsizetype>(1, picture.image.sizeInBytes() / 1024); }

}  // namespace

PictureCache::PictureCache(PictureDecodePool& pool, qsizetype limitKiB, Clock clock)
    : pool_(pool), clock_(std::move(clock)), kept_(limitKiB) {}

std::optional<DecodedPicture> PictureCache::cached(const PictureKey& key) const {
    const Kept* kept = kept_.object(key);
    if (kept == nullptr) return std::nullopt;
    if (kept->until && clock_() >= *kept->until) {
        kept_.remove(key);
        return std::nullopt;
    }
    return kept->outcome;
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
    // Filed before `start` runs, so a request for the same key made from within it joins this
    // read.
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

void PictureCache::keep(const PictureKey& key, const QImage& picture) {
    const DecodedPicture made{picture, {}};
    kept_.insert(key, new Kept{made, std::nullopt}, costOf(made));
}

void PictureCache::forget(const PictureKey& key) { kept_.remove(key); }

void PictureCache::forget(const QString& owner) {
    // Reads under way stay filed under the old generation: their waiters are still served, while a
    // new load() finds no match and starts its own.
    ++generations_[owner];
    // keys() returns a list of its own, so removing during the loop is allowed.
    const QList<PictureKey> keys = kept_.keys();
    for (const PictureKey& key : keys) {
        if (key.owner == owner) kept_.remove(key);
    }
}

void PictureCache::finish(const ReadKey& read, const DecodedPicture& outcome) {
    // Taken out before the waiters run, as one of them may call load() and change `reading_`.
    const Read done = reading_.take(read);
    const bool current = read.second == generationOf(read.first.owner);
    if (current && !outcome.image.isNull()) {
        kept_.insert(read.first, new Kept{outcome, std::nullopt}, costOf(outcome));
    } else if (current && done.keep.refusals) {
        const auto until = done.keep.refusalFor ? std::optional(clock_() + *done.keep.refusalFor) : std::nullopt;
        kept_.insert(read.first, new Kept{outcome, until}, costOf(outcome));
    }
    for (const Done& waiter : done.waiting) waiter(outcome);
}
