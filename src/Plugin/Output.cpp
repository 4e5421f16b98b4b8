/*
 * Decodes a script's printed JSON member by member into a record, and wraps that record or the
 * failure in an observable, so callers handle both through the stream.
 */
#include "Plugin/Output.h"

#include <nlohmann/json.hpp>

#include "Plugin/JSONFields.h"
#include "Util/Log.h"

std::optional<Output> Output::fromJSON(const nlohmann::json& object) {
    if (!object.is_object()) return std::nullopt;
    Output output;
    JSONFields::read(object, "error", output.error);
    // A surface member that is no object, or whose own fromJSON gives nothing, stays absent
    // without failing the rest.
    JSONFields::read(object, "dock", output.dockData);
    JSONFields::read(object, "menuBar", output.menuBarData);
    JSONFields::read(object, "mainWindow", output.miniWinData);
    JSONFields::read(object, "context", output.context);
    return output;
}

rx::Observable<Output> decodeScriptResult(const std::optional<QString>& stdOut, const QString& identifier) {
    if (!stdOut) return rx::Observable<Output>::error(VxError::script(QStringLiteral("stdOut is nil!")));
    if (stdOut->isEmpty()) {
        pluginDebug(QStringLiteral("Script return empty result."), identifier);
        // rawStdOut stays unset here. Only a truly empty text comes this way: a lone newline goes
        // on to the parser and fails.
        return rx::Observable<Output>::just({});
    }
    // The output reaches the plugin's console at the verbose level only: it may
    // hold anything the script printed, so the error below leaves it out.
    pluginVerbose(QStringLiteral("stdOut: ") + *stdOut, identifier);
    const QByteArray text = stdOut->toUtf8();
    // With exceptions turned off, malformed text parses to a discarded value, which is no object,
    // so fromJSON refuses it just like a valid array or number.
    auto output = Output::fromJSON(nlohmann::json::parse(text.constBegin(), text.constEnd(), nullptr, false));
    if (!output) {
        pluginError(QStringLiteral("Can't parse json object. stdOut has %1 characters.").arg(stdOut->size()),
                    identifier);
        return rx::Observable<Output>::error(VxError::app(QStringLiteral("Failed to decode script json result.")));
    }
    output->rawStdOut = *stdOut;
    return rx::Observable<Output>::just(std::move(*output));
}
