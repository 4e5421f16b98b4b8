/*
 * Turns the outcome of a surface update into a single callback argument, while the detailed cause
 * goes to the plugin's log.
 */
#include "Plugin/JSEngine/Handler/SurfaceUpdateAnswer.h"

#include "Plugin/JSEngine/ScriptCallback.h"
#include "Plugin/JSEngine/ScriptResult.h"
#include "Util/Log.h"

namespace {
// A script may pass no callback; a failure then shows only in the log.
void answer(const std::shared_ptr<ScriptCallback>& callback, const QVariant& error) {
    if (callback) callback->call({error});
}
}  // namespace

void answerInvalidJSON(const std::shared_ptr<ScriptCallback>& callback, const QString& identifier) {
    pluginError(QStringLiteral("Invalid json data."), identifier);
    answer(callback, QStringLiteral("Invalid json data."));
}

void answerUpdate(const rx::Observable<rx::Unit>& update, const std::shared_ptr<ScriptCallback>& callback,
                  const QString& identifier) {
    // Both handlers own what they use, so neither depends on the calling module still being there.
    update.subscribe([callback](const rx::Unit&) { answer(callback, QVariant::fromValue(nullptr)); },
                     [callback, identifier](const VxError& error) {
                         pluginError(describeError(error), identifier);
                         answer(callback, QStringLiteral("Failed to update db."));
                     });
}
