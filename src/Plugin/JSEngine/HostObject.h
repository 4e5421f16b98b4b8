#pragma once
// The one binding layer between native objects and scripts: a table of named
// methods becomes a script object whose properties are host functions. Each
// host function keeps its native object alive; JavaScriptCore releases both
// when the script object is collected or the context goes.
#include <JavaScriptCore/JavaScript.h>

#include <memory>
#include <span>

#include "Plugin/JSEngine/ScriptCall.h"

// One script-callable method. Tables of them must have static storage duration.
template <typename T>
struct HostMethod {
    const char* name;
    JSValueRef (*call)(T& self, ScriptCall& call);
};

namespace host {

using Thunk = JSValueRef (*)(void* target, const void* method, ScriptCall& call);

struct ErasedMethod {
    const char* name;
    const void* method;
    Thunk thunk;
};

// Nothing when JavaScriptCore refuses a property (the exception is left in `exception`).
JSObjectRef makeObject(JSContextRef ctx, const std::shared_ptr<void>& target, std::span<const ErasedMethod> methods,
                       JSValueRef* exception);

template <typename T>
JSValueRef invoke(void* target, const void* method, ScriptCall& call) {
    return static_cast<const HostMethod<T>*>(method)->call(*static_cast<T*>(target), call);
}

}  // namespace host

template <typename T>
JSObjectRef makeHostObject(JSContextRef ctx, const std::shared_ptr<T>& target, std::span<const HostMethod<T>> methods,
                           JSValueRef* exception) {
    std::vector<host::ErasedMethod> erased;
    erased.reserve(methods.size());
    for (const HostMethod<T>& method : methods) erased.push_back({method.name, &method, &host::invoke<T>});
    return host::makeObject(ctx, target, erased, exception);
}
