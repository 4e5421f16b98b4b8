/*
 * Carries a script's `_setDock` call to the Dock service: the table entry reads argument 0 into
 * DockData, takes argument 1 as the callback, and `setDock` passes title and detail on with the
 * plugin's identifier and a writer for its engine.
 */
#include "Plugin/JSEngine/Handler/DockHandler.h"

#include "Plugin/JSEngine/Handler/EngineWriter.h"
#include "Plugin/JSEngine/Handler/SurfaceUpdateAnswer.h"
#include "Plugin/JSEngine/ScriptModel.h"
#include "Plugin/JSEngine/ScriptValue.h"
#include "Plugin/SurfaceData/ShownText.h"
#include "Service/DockService.h"
#include "Util/Log.h"

using SurfaceData::DockData;

namespace {

constexpr const char* kShownKeys[] = {"title", "detail"};
constexpr ShownTexts kShownTexts{kShownKeys, SurfaceData::kMaxReadTextLength};

}  // namespace

void DockHandler::setDock(const std::optional<DockData>& data, const std::shared_ptr<ScriptCallback>& callback) const {
    if (!data) {
        answerInvalidJSON(callback, identifier());
        return;
    }
    const SurfaceWriter writer = engineWriter(services().registry(), engine());
    answerUpdate(services().dock().update(data->title, data->detail, identifier(), writer), callback, identifier());
}

std::span<const HostMethod<DockHandler>> DockHandler::methods() {
    static const HostMethod<DockHandler> table[] = {
        {"_setDock",
         [](DockHandler& self, ScriptCall& call) {
             logVerbose(QStringLiteral("jsonObject: ") + script::describe(call.context(), call.argument(0)));
             const std::optional<DockData> data = call.model<DockData>(0, &kShownTexts);
             // Checked after the model is read: a throw while reading argument 0 leaves the Dock
             // content as it was and the callback uncalled, whereas absent data without a throw
             // goes on to `setDock`, which answers it.
             if (!call.threw()) self.setDock(data, call.callback(1, self.engine()));
             return call.undefined();
         }},
    };
    return table;
}
