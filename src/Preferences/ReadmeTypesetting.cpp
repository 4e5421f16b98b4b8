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
        auto dropped = std::make_shared<std::atomic<bool>>(false);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMs);
        readmeThreads().start([load, emitter, dropped, deadline] {
            if (dropped->load()) return;
            auto result = load();
            if (auto* error = std::get_if<VxError>(&result)) {
                emitter->onError(*error);
                return;
            }
            ReadmeDocument& document = std::get<ReadmeDocument>(result);
            if (dropped->load()) return;
            document.typesetPage = ReadmeTextDocument::typeset(document, deadline);
            emitter->onNext(document);
            emitter->onCompleted();
        });
        postToMain([emitter, timeLimitMs] {
            QTimer::singleShot(timeLimitMs, QCoreApplication::instance(), [emitter, timeLimitMs] {
                emitter->onError(VxError::app(
                    QStringLiteral("laying it out took longer than %1 s.").arg(timeLimitMs / 1000.0, 0, 'g', 3)));
            });
        });
        return rx::Disposable([dropped] { dropped->store(true); });
    });
}
