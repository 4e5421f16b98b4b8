#include "Plugin/JSEngine/VxJSContext.h"

#include "Util/Log.h"

std::unique_ptr<VxJSContext> VxJSContext::create() {
    JSContextGroupRef group = JSContextGroupCreate();
    if (group == nullptr) return nullptr;
    JSGlobalContextRef context = JSGlobalContextCreateInGroup(group, nullptr);
    if (context == nullptr) {
        JSContextGroupRelease(group);
        return nullptr;
    }
    return std::unique_ptr<VxJSContext>(new VxJSContext(group, context));
}

VxJSContext::~VxJSContext() {
    logDebug(QStringLiteral("deinit"));
    JSGlobalContextRelease(context_);
    JSContextGroupRelease(group_);
}

QString VxJSContext::description() const {
    return QStringLiteral("<VxJSContext: 0x%1>").arg(reinterpret_cast<quintptr>(context_), 0, 16);
}
