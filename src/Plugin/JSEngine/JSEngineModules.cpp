// How a script reaches native modules, library scripts and its own files.
#include <QFileInfo>
#include <QJsonDocument>

#include "Plugin/JSEngine/Handler.h"
#include "Plugin/JSEngine/JSEngine.h"
#include "Plugin/JSEngine/ScriptText.h"
#include "Plugin/JSEngine/ScriptValue.h"
#include "Plugin/PluginSandbox.h"
#include "Util/JSONDepth.h"
#include "Util/Log.h"
#include "Util/PluginFile.h"

namespace {

// The library scripts of the application's resources a script may require by name.
const QStringList kLibraryScripts{QStringLiteral("common.js"), QStringLiteral("underscore"), QStringLiteral("lodash"),
                                  QStringLiteral("lodash-internal"), QStringLiteral("moment")};

// The ":/" prefix makes this a path into Qt's compiled-in resources, so these scripts are not
// looked up in the plugin folder.
const QString kResourceFolder = QStringLiteral(":/scripts/");

// A JSON file a script requires is read whole on the script's thread, and parsed twice.
const QString kTooLargeJSON = QStringLiteral("The JSON file is larger than %1 MiB or nests deeper than %2 levels.")
                                  .arg(pluginFileLimit(PluginFileKind::json) / kMiB)
                                  .arg(JSONDepth::kMaxDepth);

// Why a JSON file the script requires was not read.
QString jsonRefusalText(FileRefusal refusal, const QString& path) {
    switch (refusal) {
        // The texts give the last path component alone: a missing "/x/plugin/data.json" is told as
        // "No such file or directory: data.json".
        case FileRefusal::missing: return QStringLiteral("No such file or directory: ") + QFileInfo(path).fileName();
        case FileRefusal::notRegular: return QStringLiteral("Not a regular file: ") + QFileInfo(path).fileName();
        case FileRefusal::tooLarge: return kTooLargeJSON;
        case FileRefusal::unreadable: break;
    }
    return QStringLiteral("Failed to read: ") + QFileInfo(path).fileName();
}

}  // namespace

// A failure is logged and answered with undefined instead of thrown, so the calling script goes on
// and has to test what it got. The suffix is tested before the module table, so a name ending in
// ".json" means a file even if a module has that name.
JSValueRef JSEngine::require(const QString& name) {
    pluginVerbose(QStringLiteral("require filePath: ") + name, identifier());
    // Used for the suffix test and the log line; the readers get the bare name and resolve it
    // through pluginFilePath.
    const QString fullPath = cwd_ + QLatin1Char('/') + name;
    ScriptResult result;
    // The comparison is case-sensitive: "a.b.json" is read as JSON, while "DATA.JSON" falls
    // through to the later choices.
    if (QFileInfo(fullPath).suffix() == u"json") {
        result = readJSONFile(name);
    } else if (modules_.handlerType(name) != nullptr) {
        result = injectLib(name);
    } else if (kLibraryScripts.contains(name)) {
        if (JSValueRef known = exports(name)) return known;
        // "lodash" loads "lodash.js", while "common.js" keeps its name. The object is remembered
        // under the required name, the loaded script under its file name.
        result = loadResourceScript(name.endsWith(u".js") ? name : name + QStringLiteral(".js"));
        if (!result.error) rememberExports(name, result.value);
    } else {
        pluginDebug(QStringLiteral("require fullPath: ") + fullPath + QLatin1Char(')'), identifier());
        result = evaluateFile(name);
    }
    if (result.error) {
        pluginError(QStringLiteral("Can't inject js file: ") + describeError(*result.error), identifier());
        return JSValueMakeUndefined(context());
    }
    // A result can carry neither an error nor a value; the script then gets undefined rather than
    // a null reference.
    return result.value != nullptr ? result.value : JSValueMakeUndefined(context());
}

// Binds a module in steps: make the handler, set its object as a global, run its resource script
// if it has one, then record it. A failure on the way returns before the recording, so a later
// require starts again with a new handler.
ScriptResult JSEngine::injectLib(const QString& moduleName) {
    if (isInjected(moduleName)) return ScriptResult::of(exports(moduleName));
    const HandlerType* type = modules_.handlerType(moduleName);
    if (type == nullptr)
        return ScriptResult::failure(VxError::script(QStringLiteral("No such lib named: ") + moduleName));

    const std::shared_ptr<Handler> handler = type->make(identifier(), weak_from_this());
    JSValueRef exception = nullptr;
    JSObjectRef object = handler->makeScriptObject(context(), &exception);
    // The global is set before the resource script is loaded below, so that script can already
    // find the module under its global name.
    if (object == nullptr || !setGlobal(type->globalName(), object)) {
        if (exception != nullptr) reportException(exception);
        return ScriptResult::failure(VxError::script(QStringLiteral("Failed to bind lib named: ") + moduleName));
    }
    // The module's script-facing object is what its resource script evaluates
    // to; without one, the bound module object itself.
    JSValueRef exported = object;
    if (!type->scriptFile.isEmpty()) {
        const ScriptResult loaded = loadResourceScript(type->scriptFile);
        if (loaded.error) return loaded;
        // A script that threw evaluates to undefined, not to an error, so the bound object stays
        // the export in that case.
        if (loaded.value != nullptr && JSValueIsObject(context(), loaded.value)) exported = loaded.value;
    }
    // Must come before the guard below: rememberExports takes lock_ itself, and a std::mutex
    // locked twice by one thread deadlocks. It also puts the object in place before the module is
    // listed as injected, which is when injectLib answers from exports.
    rememberExports(moduleName, exported);
    std::lock_guard guard(lock_);
    injectedHandlers_.insert(moduleName, handler);
    injectedLibs_.append(moduleName);
    return ScriptResult::of(exported);
}

// Keeps the first object given for a name; a later one loses its protection again. Null and
// primitive values are not kept, so exports answers null for them.
void JSEngine::rememberExports(const QString& name, JSValueRef value) {
    if (value == nullptr || !JSValueIsObject(context(), value)) return;
    // Protected outside the lock: JavaScriptCore takes its own lock for it.
    JSValueProtect(context(), value);
    bool stored = false;
    {
        std::lock_guard guard(lock_);
        if (!exports_.contains(name)) {
            exports_.insert(name, value);
            stored = true;
        }
    }
    if (!stored) JSValueUnprotect(context(), value);
}

// Null when nothing was remembered. The value stays valid after the lock is let go, because
// exports_ keeps it protected from collection.
JSValueRef JSEngine::exports(const QString& name) const {
    std::lock_guard guard(lock_);
    return exports_.value(name, nullptr);
}

// Fails only when the text cannot be read. A script that throws has its exception reported by
// evaluate and still counts as loaded, so it is not run again.
ScriptResult JSEngine::loadResourceScript(const QString& fileName) {
    if (isInjected(fileName)) return ScriptResult::none();
    const std::optional<QString> text = readScriptText(kResourceFolder + fileName);
    if (!text)
        return ScriptResult::failure(
            VxError::app(QStringLiteral("No ") + fileName + QStringLiteral(" found in main bundle.")));
    JSValueRef value = evaluate(*text, fileName);
    // Taken after the evaluation: the script may itself call require, which needs this lock.
    std::lock_guard guard(lock_);
    injectedLibs_.append(fileName);
    return ScriptResult::of(value);
}

// Callers must open the path returned here, not cwd_ joined with the name, or the sandbox check
// would not cover the file they read.
std::variant<QString, VxError> JSEngine::pluginFilePath(const QString& name) const {
    const std::optional<QString> resolved = PluginSandbox::resolve(name, cwd_);
    if (!resolved) return VxError::app(QStringLiteral("Invalid file path or outside sandbox."));
    return *resolved;
}

ScriptResult JSEngine::readJSONFile(const QString& name) {
    const auto path = pluginFilePath(name);
    if (const auto* refused = std::get_if<VxError>(&path)) return ScriptResult::failure(*refused);
    // Read as the descriptor opened says: a FIFO or a device swapped in under the name
    // neither blocks the reading thread nor is read.
    FileRefusal refusal = FileRefusal::unreadable;
    const std::optional<QByteArray> bytes =
        readPluginFile(std::get<QString>(path), PluginFileKind::json, identifier(), &refusal);
    if (!bytes) {
        const QString description = jsonRefusalText(refusal, std::get<QString>(path));
        // A file refused for what it is has its line already.
        if (refusal == FileRefusal::missing || refusal == FileRefusal::unreadable) logError(description);
        return ScriptResult::failure(VxError::app(description));
    }
    // Checked on the raw bytes, before either of the two parsers meets the nesting.
    if (!JSONDepth::within(*bytes)) {
        logError(kTooLargeJSON);
        return ScriptResult::failure(VxError::app(kTooLargeJSON));
    }
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        logError(parseError.errorString());
        return ScriptResult::failure(VxError::app(parseError.errorString()));
    }
    JSValueRef value = nullptr;
    // The root must be an object: a file holding [1, 2] parses without error but leaves the value
    // null and fails below. Qt's compact text is parsed again by JavaScriptCore to make the
    // script's own object.
    if (document.isObject()) {
        const ScriptString json(QString::fromUtf8(document.toJson(QJsonDocument::Compact)));
        value = JSValueMakeFromJSONString(context(), json.ref());
    }
    if (value == nullptr) {
        logError(QStringLiteral("Failed to generate json obj."));
        return ScriptResult::failure(VxError::app(QStringLiteral("Failed to generate json obj.")));
    }
    return ScriptResult::of(value);
}

ScriptResult JSEngine::evaluateFile(const QString& name) {
    const auto path = pluginFilePath(name);
    if (const auto* refused = std::get_if<VxError>(&path)) return ScriptResult::failure(*refused);
    const QString resolved = std::get<QString>(path);
    const std::optional<QString> text = readScriptText(resolved, nullptr, identifier());
    if (!text) {
        return ScriptResult::failure(VxError::app(QStringLiteral("No ") + cwd_ + QLatin1Char('/') + name +
                                                  QStringLiteral(" found in main bundle.")));
    }
    // The resolved path serves as the source URL, so a reported exception can name the file. A
    // script that throws gives undefined here, not an error.
    return ScriptResult::of(evaluate(*text, resolved));
}
