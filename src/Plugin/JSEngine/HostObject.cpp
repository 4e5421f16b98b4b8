#include "Plugin/JSEngine/HostObject.h"

#include "Plugin/JSEngine/ScriptGate.h"
#include "Plugin/JSEngine/ScriptValue.h"
#include "Util/Log.h"

namespace {

struct HostFunction {
    std::shared_ptr<void> target;
    const void* method;
    host::Thunk thunk;
};

JSValueRef callHostFunction(JSContextRef ctx, JSObjectRef function, JSObjectRef, size_t count,
                            const JSValueRef arguments[], JSValueRef* exception) {
    const auto* host = static_cast<const HostFunction*>(JSObjectGetPrivate(function));
    ScriptCall call(ctx, count, arguments, exception);
    if (host == nullptr) return call.undefined();
    // A call past its time limit does no more native work: the script only spins until the watchdog ends it.
    if (!call.goesOn()) return call.undefined();
    // No C++ exception may unwind through JavaScriptCore's frames.
    try {
        JSValueRef result = host->thunk(host->target.get(), host->method, call);
        // A method whose reads of the script were stopped returns with the exception, so the call
        // leaves at once instead of running on unwatched.
        if (!call.goesOn()) return call.undefined();
        return result != nullptr ? result : call.undefined();
    } catch (const std::exception& error) {
        logError(QStringLiteral("Native method failed: ") + QString::fromUtf8(error.what()));
        return call.throwError(QStringLiteral("Native method failed."));
    } catch (...) {
        logError(QStringLiteral("Native method failed."));
        return call.throwError(QStringLiteral("Native method failed."));
    }
}

void finalizeHostFunction(JSObjectRef function) { delete static_cast<HostFunction*>(JSObjectGetPrivate(function)); }

// One class for every host function of every context; class definitions are
// immutable and may be shared between virtual machines.
JSClassRef hostFunctionClass() {
    static JSClassRef cls = [] {
        JSClassDefinition definition = kJSClassDefinitionEmpty;
        definition.className = "HostFunction";
        definition.callAsFunction = callHostFunction;
        definition.finalize = finalizeHostFunction;
        return JSClassCreate(&definition);
    }();
    return cls;
}

}  // namespace

namespace host {

JSObjectRef makeObject(JSContextRef ctx, const std::shared_ptr<void>& target, std::span<const ErasedMethod> methods,
                       JSValueRef* exception) {
    JSObjectRef object = JSObjectMake(ctx, nullptr, nullptr);
    for (const ErasedMethod& method : methods) {
        JSObjectRef function =
            JSObjectMake(ctx, hostFunctionClass(), new HostFunction{target, method.method, method.thunk});
        const ScriptString name(QString::fromLatin1(method.name));
        JSValueRef thrown = nullptr;
        JSObjectSetProperty(ctx, object, name.ref(), function, kJSPropertyAttributeDontEnum, &thrown);
        if (thrown != nullptr) {
            if (exception != nullptr) *exception = thrown;
            return nullptr;
        }
    }
    return object;
}

}  // namespace host
