#include "Plugin/JSEngine/Handler/FSHandler.h"

#include <QFileInfo>

#include "Plugin/JSEngine/JSEngine.h"
#include "Plugin/JSEngine/NativeHold.h"
#include "Plugin/JSEngine/ScriptCallback.h"
#include "Plugin/JSEngine/ScriptValue.h"
#include "Service/PluginService.h"
#include "Util/Charset.h"
#include "Util/Log.h"
#include "Util/RegularFile.h"
#include "Util/SerialQueue.h"

namespace {

const QVariant kSuccess = QVariant::fromValue(nullptr);

QString readFailure(const QString& path) { return QStringLiteral("Failed to read file at path: ") + path; }
QString decodeFailure(const QString& path) { return QStringLiteral("Failed to initialze string from file: ") + path; }

// Large files are read here, one after the other, so one plugin's reads answer in the order asked.
SerialQueue& largeFileReads() {
    static SerialQueue* const queue = new SerialQueue(QStringLiteral("app.tavo.fs.read"));  // a read may run at exit
    return *queue;
}

// The most a large file's answer takes while it is made, for `size` bytes: the bytes, or for
// text the bytes and the decoded text (two bytes a character, a character a byte at most),
// then the decoded text and the script's string made from it.
qint64 answerSize(qint64 size, bool asText) { return asText ? size * 4 : size; }

// Why a large file of `size` bytes is not answered, if it is not: text the call answering it could
// not make into the script's string well within its time limit, or more than the plugin may hold.
std::optional<QString> refusal(qint64 size, bool asText, NativeHold& hold, const QString& path) {
    if (asText && size > FSHandler::kMaxTextFileSize) return readFailure(path);
    if (!hold.resize(answerSize(size, asText))) {
        return QStringLiteral("The file does not fit in the memory the plugin may hold: ") + path;
    }
    return std::nullopt;
}

// An ArrayBuffer over the bytes themselves, which it keeps until it is collected: making it
// copies nothing.
JSValueRef adoptedArrayBuffer(JSContextRef ctx, QByteArray&& bytes) {
    auto* kept = new QByteArray(std::move(bytes));
    JSValueRef thrown = nullptr;
    JSObjectRef buffer = JSObjectMakeArrayBufferWithBytesNoCopy(
        ctx, kept->data(), static_cast<size_t>(kept->size()),
        [](void*, void* owner) { delete static_cast<QByteArray*>(owner); }, kept, &thrown);
    // JavaScriptCore calls the deallocator only for a buffer it made.
    if (buffer == nullptr) delete kept;
    return thrown == nullptr ? buffer : nullptr;
}

// Answers a file of more than kReadAtOnceSize bytes, on the reading thread: all that can be made
// here is, so that the call answering it only hands the script its value. `hold` counts what the
// answer takes until the call has run.
void answerLarge(const ScriptCallback& callback, std::optional<QByteArray> bytes, const std::optional<Charset>& charset,
                 const QString& path, const std::shared_ptr<NativeHold>& hold) {
    if (!bytes) {
        callback.call({readFailure(path)});
        return;
    }
    if (const auto refused = refusal(bytes->size(), charset.has_value(), *hold, path)) {
        callback.call({*refused});
        return;
    }
    if (!charset) {
        auto kept = std::make_shared<QByteArray>(std::move(*bytes));
        callback.call(
            [kept](JSContextRef ctx, script::ProtectedValues& arguments) {
                JSValueRef buffer = adoptedArrayBuffer(ctx, std::move(*kept));
                if (buffer == nullptr) return false;
                arguments.append(JSValueMakeNull(ctx));
                arguments.append(buffer);
                return true;
            },
            {readFailure(path)}, hold);
        return;
    }
    std::optional<QString> text = charset->decode(*bytes);
    bytes.reset();
    if (!text) {
        callback.call({decodeFailure(path)});
        return;
    }
    const auto string = std::make_shared<const ScriptString>(*text);
    hold->resize(text->size() * 2);  // the script's string; the text goes now
    text.reset();
    callback.call(
        [string](JSContextRef ctx, script::ProtectedValues& arguments) {
            arguments.append(JSValueMakeNull(ctx));
            arguments.append(JSValueMakeString(ctx, string->ref()));
            return true;
        },
        {}, hold);
}

// Answers a file of at most kReadAtOnceSize bytes at once.
void answerSmall(const ScriptCallback& callback, const std::optional<QByteArray>& bytes,
                 const std::optional<Charset>& charset, const QString& path) {
    if (!bytes) {
        callback.call({readFailure(path)});
        return;
    }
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
            {readFailure(path)});
        return;
    }
    const std::optional<QString> text = charset->decode(*bytes);
    if (!text) {
        callback.call({decodeFailure(path)});
        return;
    }
    callback.call({kSuccess, *text});
}

}  // namespace

bool FSHandler::existsSync(const QString& path) const {
    const std::optional<QString> resolved = services().plugins().sandboxed(path, identifier());
    return resolved && QFileInfo::exists(*resolved);
}

void FSHandler::readFile(const QString& path, const QString& encoding,
                         const std::shared_ptr<ScriptCallback>& callback) const {
    const auto fail = [&](const QString& message) {
        pluginError(message, identifier());
        callback->call({message});
    };
    const std::optional<QString> resolved = services().plugins().sandboxed(path, identifier());
    if (!resolved) return fail(QStringLiteral("Invalid file path or outside sandbox."));
    const QFileInfo file(*resolved);
    if (!file.exists()) return fail(QStringLiteral("No such file at path: ") + path);

    std::optional<Charset> charset;
    if (!encoding.isEmpty()) {
        charset = Charset::named(encoding);
        if (!charset) return fail(QStringLiteral("Invalid string encoding: ") + encoding + QLatin1Char('.'));
    }
    // A file that grows past the size between this look and the read is refused, not read here whole.
    if (file.size() <= kReadAtOnceSize) {
        return answerSmall(*callback, readRegularFile(*resolved, kReadAtOnceSize), charset, path);
    }
    // A large answer is weighed against what the script holds now: a reading costs about what
    // reading a large file does, and only a fresh one refuses the file instead of letting the
    // answer take the plugin past its bound, which would stop it.
    const std::shared_ptr<JSEngine> engine = this->engine();
    if (engine) engine->readHeldFromInsideCall();
    auto hold = std::make_shared<NativeHold>(engine);
    largeFileReads().async([callback, hold, resolved = *resolved, charset, path] {
        // Refused before it is read when the size it has now is refused.
        if (const auto refused = refusal(QFileInfo(resolved).size(), charset.has_value(), *hold, path)) {
            callback->call({*refused});
            return;
        }
        answerLarge(*callback, readRegularFile(resolved, kMaxFileSize), charset, path, hold);
    });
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
             if (!call.threw()) self.readFile(path, encoding, callback);
             return call.undefined();
         }},
    };
    return table;
}
