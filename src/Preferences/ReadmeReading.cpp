/*
 * Runs a page loader on a separate pool and passes its outcome to the subscriber from that pool's
 * thread: either one error, or one value followed by completion.
 */
#include "Preferences/ReadmeReading.h"

#include <atomic>

#include "Util/PictureDecodePool.h"

namespace {

// Threads like the pictures' own, but apart from them, so that a page never delays an icon.
PictureDecodePool& readmeThreads() {
    static PictureDecodePool threads;
    return threads;
}

}  // namespace

rx::Observable<ReadmeDocument> readReadme(std::function<std::variant<ReadmeDocument, VxError>()> load) {
    return rx::Observable<ReadmeDocument>::create([load](rx::EmitterPtr<ReadmeDocument> emitter) {
        // Shared by the job and the Disposable, whichever lasts longer. Disposing does not
        // interrupt load; it skips a job not yet begun or drops the finished result.
        auto disposed = std::make_shared<std::atomic<bool>>(false);
        readmeThreads().start([load, emitter, disposed] {
            if (disposed->load()) return;
            auto result = load();
            if (disposed->load()) return;
            if (auto* error = std::get_if<VxError>(&result)) {
                emitter->onError(*error);
                return;
            }
            emitter->onNext(std::get<ReadmeDocument>(result));
            emitter->onCompleted();
        });
        return rx::Disposable([disposed] { disposed->store(true); });
    });
}
