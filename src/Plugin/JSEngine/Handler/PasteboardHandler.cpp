/*
 * Puts a plugin's text on the desktop clipboard or empties it, reads the change count and
 * registers the plugin's change callback. A script's write enters through `_setText` in the method
 * table, which charges the plugin's bound with `mayWrite` before `setText` or `refuseLongText`
 * touches the clipboard. Those two don't ask the bound themselves, so a new path to them must do
 * it first. Writes go to the main thread and are waited for, while `forwardClipboardChanges` works
 * the other way, from the clipboard to the registry's queued calls.
 */
#include "Plugin/JSEngine/Handler/PasteboardHandler.h"

#include <JavaScriptCore/JavaScript.h>

#include <QMimeData>

#include "Platform/Clipboard.h"
#include "Plugin/JSEngine/JSPluginCenter.h"
#include "Plugin/JSEngine/ScriptCallback.h"
#include "Util/Log.h"
#include "Util/MainThread.h"
#include "Util/RunOnMain.h"

namespace {

// Shared by the plugin's log and the exception thrown into the script, so both name the same
// limits.
QString tooManyWrites() {
    return QStringLiteral(
               "Too many clipboard writes: a plugin may write to the clipboard %1 times and %2 characters "
               "within an hour.")
        .arg(ClipboardWriteBound::kMaxWrites)
        .arg(ClipboardWriteBound::kMaxCharacters);
}

}  // namespace

std::shared_ptr<PasteboardHandler> PasteboardHandler::create(const QString& identifier,
                                                             const std::weak_ptr<JSEngine>& engine,
                                                             std::shared_ptr<const ModuleServices> services) {
    // Built before the next statement moves `services` away. A table without a clipboard gives
    // null, which `setText` and `changeCount` check for.
    const Dependencies dependencies{services->clipboard ? &services->clipboard() : nullptr};
    return std::make_shared<PasteboardHandler>(identifier, engine, std::move(services), dependencies);
}

PasteboardHandler::PasteboardHandler(QString identifier, std::weak_ptr<JSEngine> engine,
                                     std::shared_ptr<const ModuleServices> services, Dependencies dependencies)
    : ServedModule(std::move(identifier), std::move(engine), std::move(services)), dependencies_(dependencies) {}

bool PasteboardHandler::setText(const std::optional<QString>& text) const {
    Clipboard* clipboard = dependencies_.clipboard;
    if (clipboard == nullptr) return false;
    // Stays false when the clipboard is only emptied, so a call with no text returns false even
    // though it ran.
    bool written = false;
    const bool ran = runOnMainWithin(kWriteLimit, [clipboard, text, &written] {
        if (!text) {
            clipboard->setContent(nullptr);
            return;
        }
        // Ownership passes to the clipboard with `setContent`, so nothing here deletes it. The
        // check below reads back through the clipboard, not through this pointer, which may no
        // longer be valid after a refusal.
        auto* content = new QMimeData();
        content->setText(*text);
        clipboard->setContent(content);
        // The clipboard keeps the data unless the desktop refused the application ownership.
        const QMimeData* held = clipboard->content();
        written = held != nullptr && held->hasText() && held->text() == *text;
    });
    // Only a timeout is logged here. A write that ran but did not hold gives the same false
    // without a line in the log.
    if (!ran) pluginWarning(QStringLiteral("The clipboard was busy; the text was not written."), identifier());
    return ran && written;
}

// The bound gives one of several answers: acceptance lets the write go on, the first refusal is
// also logged, and later ones return false silently, so a script writing in a loop cannot flood
// the log.
bool PasteboardHandler::mayWrite(qsizetype characters) {
    const ClipboardWriteBound::Answer answer = writeBound_.charge(characters);
    if (answer == ClipboardWriteBound::Answer::firstRefusal) pluginWarning(tooManyWrites(), identifier());
    return answer == ClipboardWriteBound::Answer::accepted;
}

bool PasteboardHandler::refuseLongText() const {
    // Passing no text empties the clipboard, so what was there before is not mistaken for the text
    // the script tried to copy.
    setText(std::nullopt);
    pluginWarning(QStringLiteral("The text was not written to the clipboard: it is longer than %1 characters.")
                      .arg(kMaxTextLength),
                  identifier());
    return false;
}

quint64 PasteboardHandler::changeCount() const {
    return dependencies_.clipboard != nullptr ? dependencies_.clipboard->changeCount() : 0;
}

void PasteboardHandler::registerEvent(const JSEngine& engine, const QString& event,
                                      std::shared_ptr<ScriptCallback> callback) const {
    // Checked before the event name, because a wrong name is reported through this very callback.
    if (!callback) {
        logWarning(QStringLiteral("Invalid callback block."));
        return;
    }
    if (event != QLatin1String("change")) {
        callback->call({QStringLiteral("Invalid event.")});
        return;
    }
    // One id per plugin, so a later registration replaces the earlier one.
    services().registry().registerEvent(TavoEventName::onPasteboardChanged, std::nullopt, engine, std::move(callback),
                                        {});
}

// The registry is captured by reference in both the subscription and the posted turn, so it must
// outlive the returned subscription and any turn still waiting on the main thread.
rx::Disposable forwardClipboardChanges(Clipboard& clipboard, JSPluginCenter& registry) {
    // A turn later, outside the clipboard's announcement. The registry only queues each
    // plugin's call: no script runs on the main thread.
    return clipboard.changes().subscribe(
        [&registry](const rx::Unit&) { postToMain([&registry] { registry.firePasteboardChanged(); }); });
}

std::span<const HostMethod<PasteboardHandler>> PasteboardHandler::methods() {
    static const HostMethod<PasteboardHandler> table[] = {
        {"_setText",
         [](PasteboardHandler& self, ScriptCall& call) {
             // Asked before the string conversion, which would make null the text "null".
             const JSValueRef value = call.argument(0);
             if (JSValueIsNull(call.context(), value) || JSValueIsUndefined(call.context(), value)) {
                 if (!self.mayWrite(0)) return call.throwError(tooManyWrites());
                 return call.value(self.setText(std::nullopt));
             }
             // Gives no text when the argument is longer than the limit. At 1,048,577 characters,
             // one over, the bound is charged a write of 0 characters, the clipboard is emptied
             // and the script gets false; a text of 5 characters is charged as 5 and written.
             const std::optional<QString> text = call.string(0, kMaxTextLength);
             if (call.threw()) return call.undefined();
             // A text too long is not written, but the clipboard is emptied.
             if (!self.mayWrite(text ? text->size() : 0)) return call.throwError(tooManyWrites());
             return call.value(text ? self.setText(text) : self.refuseLongText());
         }},
        {"_changeCount",
         [](PasteboardHandler& self, ScriptCall& call) {
             return JSValueMakeNumber(call.context(), static_cast<double>(self.changeCount()));
         }},
        {"_registerEvent",
         [](PasteboardHandler& self, ScriptCall& call) {
             const auto engine = self.engine();
             if (!engine) return call.undefined();
             const QString event = call.string(0);
             // The name's conversion can throw, and then nothing is registered.
             if (!call.threw()) self.registerEvent(*engine, event, call.callback(1, engine));
             return call.undefined();
         }},
    };
    return table;
}
