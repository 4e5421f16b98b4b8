/*
 * Gets a row's picture from the cache, a plugin file or the web, and decodes what it loads on the
 * picture pool. load() notes the plugin as waiting and asks the cache, giving it start() as the
 * way to make the picture; loadFile() or loadRemote() then reports through `deliver`. When the
 * outcome comes back, handed() takes the plugin off the waiting list and logs a failure, before
 * the row's own callback runs. The waiting list is touched only on the main thread.
 */
#include "Popover/PopUpImageLoader.h"

#include "Service/PictureDecoder.h"
#include "Util/LoggableURL.h"
#include "Util/MainThread.h"
#include "Util/PluginFile.h"

namespace {

constexpr int kSilenceTimeoutMs = 20'000;
constexpr int kDeadlineMs = 30'000;

QString readFailure(FileRefusal refusal) {
    switch (refusal) {
        case FileRefusal::missing: return QStringLiteral("No such image file.");
        case FileRefusal::notRegular: return QStringLiteral("Not a regular file.");
        case FileRefusal::tooLarge: return QStringLiteral("Image file too large.");
        case FileRefusal::unreadable: break;
    }
    return QStringLiteral("Failed to read the image file.");
}

// Any thread: the picture decoded to cover the row.
DecodedPicture decodedToCover(const QByteArray& bytes, QSize shown) {
    return decodePicture(bytes, coveringBox(bytes, shown));
}

}  // namespace

WebFetchRules PopUpImageLoader::webRules() {
    WebFetchRules rules = downloadRules(QStringLiteral("picture"), kMaxImageBytes, kSilenceTimeoutMs, kDeadlineMs);
    // Plain http is accepted as well, in line with the two schemes start() passes to loadRemote().
    rules.httpsOnly = false;
    return rules;
}

PopUpImageLoader::PopUpImageLoader(PictureCache& pictures, WebFetchRules rules)
    : pictures_(pictures), rules_(std::move(rules)) {}

// The size is part of the key because the picture is decoded for it: one address shown at 32x32
// and at 64x64 makes two entries.
PictureKey PopUpImageLoader::keyOf(const QUrl& url, QSize shown) {
    return {QString(), url.toString(QUrl::FullyEncoded), shown};
}

std::optional<QImage> PopUpImageLoader::cachedImage(const QUrl& url, QSize shown) const {
    // A kept refusal is no picture: the row shows its placeholder.
    const std::optional<DecodedPicture> kept = pictures_.cached(keyOf(url, shown));
    if (!kept || kept->image.isNull()) return std::nullopt;
    return kept->image;
}

void PopUpImageLoader::load(const Request& request, QObject* receiver, Done done) {
    const PictureKey key = keyOf(request.url, request.shown);
    const PictureCache::Keep keep = request.url.isLocalFile() ? PictureCache::Keep::pictures()
                                                              : PictureCache::Keep::picturesAndRefusals(kFailureKept);
    // A kept refusal was told to the plugins that waited for it.
    if (!pictures_.cached(key)) untold_[key].insert(request.pluginIdentifier);
    // The plugin is entered as waiting before this call, so handed() finds it however soon the
    // outcome comes.
    pictures_.load(
        key, keep, [this, request](PictureCache::Deliver deliver) { start(request, deliver); },
        [this, alive = std::weak_ptr(alive_), request, receiver = QPointer(receiver),
         done = std::move(done)](const DecodedPicture& outcome) {
            // The loader and the receiver are checked separately. A row may be gone while its
            // plugin still needs the log line, and the loader may be gone while the row can still
            // take the picture.
            if (alive.lock()) handed(request, outcome.image.isNull() ? outcome.refusal : QString());
            if (receiver != nullptr && done) done(outcome.image, outcome.refusal);
        });
}

void PopUpImageLoader::start(const Request& request, const PictureCache::Deliver& deliver) {
    if (request.url.isLocalFile()) {
        loadFile(request, deliver);
    } else if (request.url.scheme() == u"http" || request.url.scheme() == u"https") {
        loadRemote(request, deliver);
    } else {
        // Other schemes end as an ordinary failure through `deliver`, so the waiting rows still
        // get an answer.
        deliver({QImage(), QStringLiteral("Unsupported image address.")});
    }
}

void PopUpImageLoader::loadFile(const Request& request, const PictureCache::Deliver& deliver) {
    // The task runs on a pool thread with its own copies of the request and `deliver`. It only
    // passes `this` along; the loader's members are used back on the main thread, after the
    // `alive` check.
    pictures_.pool().start([this, alive = std::weak_ptr(alive_), request, deliver] {
        // Starts at the general reason, so a read that fails without setting one still gets a
        // message.
        FileRefusal refusal = FileRefusal::unreadable;
        // The reader tells the first plugin of a file that is no regular file or too large.
        const std::optional<QByteArray> bytes =
            readPluginFile(request.url.toLocalFile(), PluginFileKind::picture, request.pluginIdentifier, &refusal);
        // The reader has already logged this refusal for the requesting plugin. Taking that plugin
        // off the waiting list keeps handed() from logging it a second time, while other plugins
        // waiting for the same picture stay listed and get their line.
        if (!bytes && refusalTold(refusal)) {
            // Posted before the outcome, so it lands first.
            postToMain([this, alive, key = keyOf(request.url, request.shown), plugin = request.pluginIdentifier] {
                if (!alive.lock()) return;
                const auto untold = untold_.find(key);
                if (untold != untold_.end() && untold->remove(plugin) && untold->isEmpty()) untold_.erase(untold);
            });
        }
        deliver(bytes ? decodedToCover(*bytes, request.shown) : DecodedPicture{QImage(), readFailure(refusal)});
    });
}

void PopUpImageLoader::loadRemote(const Request& request, const PictureCache::Deliver& deliver) {
    startDocumentFetch(
        network_, request.url, rules_, [this, alive = std::weak_ptr(alive_), request, deliver](FetchResult fetched) {
            // pictures_ is reached through the loader below, so it must still exist at this point.
            // The decoding task itself does not capture the loader and can finish without it.
            if (!alive.lock()) return;
            if (fetched.error) return deliver({QImage(), *fetched.error});
            pictures_.pool().start(
                [request, body = std::move(fetched.body), deliver] { deliver(decodedToCover(body, request.shown)); });
        });
}

void PopUpImageLoader::handed(const Request& request, const QString& refusal) {
    const PictureKey key = keyOf(request.url, request.shown);
    const auto untold = untold_.find(key);
    // Two rows of one plugin may wait for the same picture: the first outcome removes the plugin
    // and logs, the second finds it gone and returns. The entry is removed before the refusal is
    // looked at, so a picture that loaded clears it too.
    if (untold == untold_.end() || !untold->remove(request.pluginIdentifier)) return;
    if (untold->isEmpty()) untold_.erase(untold);
    if (refusal.isEmpty()) return;
    const QString shownAs = request.url.isLocalFile() ? request.url.toLocalFile() : loggableURL(request.url.toString());
    logPluginFileRefusal(PluginFileKind::picture, shownAs, refusal, request.pluginIdentifier);
}
