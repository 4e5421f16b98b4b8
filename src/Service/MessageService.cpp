/*
 * Keeps the displayed message in step with the issue count: once setup has run, each value
 * errorCount delivers becomes a message, or no message when the count is zero or less.
 */
#include "Service/MessageService.h"

#include "Util/Log.h"

std::optional<Message> messageForErrorCount(int count) {
    if (count <= 0) return std::nullopt;
    return Message{QString::number(count) + (count == 1 ? QStringLiteral(" issue") : QStringLiteral(" issues"))};
}

MessageService& MessageService::shared() {
    static MessageService* service = new MessageService();
    return *service;
}

rx::Observable<bool> MessageService::setup() {
    logInfo(QStringLiteral("Setup"));
    disposeBag_.add(errorCount.asObservable().subscribe(
        [this](const int& count) { newMessages.accept(messageForErrorCount(count)); }));
    return rx::Observable<bool>::just(true);
}
