#include "Plugin/JSEngine/Handler/FSHandler.h"

#include <QFileInfo>

#include "Plugin/JSEngine/ScriptCallback.h"
#include "Plugin/JSEngine/ScriptValue.h"
#include "Service/PluginService.h"
#include "Util/Charset.h"
#include "Util/Log.h"
#include "Util/RegularFile.h"

namespace {

const QVariant kSuccess = QVariant::fromValue(nullptr);

}  // namespace

bool FSHandler::existsSync(const QString& path) const {
    const std::optional<QString> resolved = services().plugins().sandboxed(path, identifier());
    return resolved && QFileInfo::exists(*resolved);
}

void FSHandler::readFile(const QString& path, const QString& encoding, const ScriptCallback& callback) const {
    const auto fail = [&](const QString& message, bool logged) {
        if (logged) pluginError(message, identifier());
        callback.call({message});
    };
    const std::optional<QString> resolved = services().plugins().sandboxed(path, identifier());
    if (!resolved) return fail(QStringLiteral("Invalid file path or outside sandbox."), true);
    if (!QFileInfo::exists(*resolved)) return fail(QStringLiteral("No such file at path: ") + path, true);

    std::optional<Charset> charset;
    if (!encoding.isEmpty()) {
        charset = Charset::named(encoding);
        if (!charset) return fail(QStringLiteral("Invalid string encoding: ") + encoding + QLatin1Char('.'), true);
    }
    const std::optional<QByteArray> bytes = readRegularFile(*resolved, kMaxFileSize);
    if (!bytes) return fail(QStringLiteral("Failed to read file at path: ") + path, false);
    if (!charset) {
        // The copy into the script's memory can fail on its own: the script is then told so.
        callback.call(
            [bytes = *bytes](JSContextRef ctx, script::ProtectedValues& arguments) {
                JSValueRef buffer = script::makeArrayBuffer(ctx, bytes, nullptr);
                if (buffer == nullptr) return false;
                arguments.append(JSValueMakeNull(ctx));
                arguments.append(buffer);
                return true;
            },
            {QStringLiteral("Failed to read file at path: ") + path});
        return;
    }
    const std::optional<QString> text = charset->decode(*bytes);
    if (!text) return fail(QStringLiteral("Failed to initialze string from file: ") + path, false);
    callback.call({kSuccess, *text});
}

std::span<const HostMethod<FSHandler>> FSHandler::methods() {
    static const HostMethod<FSHandler> table[] = {
        {"existsSync",
         [](FSHandler& self, ScriptCall& call) {
             const QString path = call.string(0);
             return call.threw() ? call.undefined() : call.value(self.existsSync(path));
         }},
        {"_readFile",
         [](FSHandler& self, ScriptCall& call) {
             const auto engine = self.engine();
             if (!engine) {
                 logError(QStringLiteral("engine is nil!"));
                 return call.undefined();
             }
             const auto callback = call.callback(2, engine);
             if (!callback) return call.undefined();
             const QString path = call.string(0);
             const QString encoding = call.string(1);
             if (!call.threw()) self.readFile(path, encoding, *callback);
             return call.undefined();
         }},
    };
    return table;
}
