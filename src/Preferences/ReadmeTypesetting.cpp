#include "Preferences/ReadmeTypesetting.h"

#include <QTimer>
#include <atomic>
#include <chrono>

#include "Preferences/ReadmeTextDocument.h"
#include "Util/MainThread.h"
#include "Util/PictureDecodePool.h"

namespace {

// Threads like the pictures' own, but apart from them, so that a page never delays an icon.
PictureDecodePool& readmeThreads() {
    static PictureDecodePool threads;
    return threads;
}

}  // namespace

rx::Observable<ReadmeDocument> typesetReadme(std::function<std::variant<ReadmeDocument, VxError>()> load,
                                             int timeLimitMs) {
    return rx::Observable<ReadmeDocument>::create([load, timeLimitMs](rx::EmitterPtr<ReadmeDocument> emitter) {
        // Whichever ends the sequence first, the page, the time limit or the subscriber
        // going, settles it; the others then do nothing.
        auto settled = std::make_shared<std::atomic<bool>>(false);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMs);
        readmeThreads().start([load, emitter, settled, deadline] {
            if (settled->load()) return;
            auto result = load();
            if (auto* error = std::get_if<VxError>(&result)) {
                if (!settled->exchange(true)) emitter->onError(*error);
                return;
            }
            ReadmeDocument& document = std::get<ReadmeDocument>(result);
            if (settled->load()) return;
            document.typesetPage = ReadmeTextDocument::typeset(document, deadline);
            if (settled->exchange(true)) return;
            emitter->onNext(document);
            emitter->onCompleted();
        });
        postToMain([emitter, settled, timeLimitMs] {
            QTimer::singleShot(timeLimitMs, QCoreApplication::instance(), [emitter, settled, timeLimitMs] {
                if (settled->exchange(true)) return;
                emitter->onError(VxError::app(
                    QStringLiteral("laying it out took longer than %1 s.").arg(timeLimitMs / 1000.0, 0, 'g', 3)));
            });
        });
        return rx::Disposable([settled] { settled->store(true); });
    });
}
