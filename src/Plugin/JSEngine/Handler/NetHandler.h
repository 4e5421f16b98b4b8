#pragma once
// The network-state module, bound as `_net`: the kind of connection the
// machine has, and the script event "change" (module "net", object id "")
// with the new kind's name each time it changes. Every plugin that required
// the module hears every change.
#include "Plugin/JSEngine/Handler.h"
#include "Util/Rx/Disposable.h"

class NetHandler final : public ScriptModule<NetHandler> {
  public:
    static constexpr const char* kName = "net";

    NetHandler(QString identifier, std::weak_ptr<JSEngine> engine);

    static std::span<const HostMethod<NetHandler>> methods();

    // "unknown", "notReachable", "wifi" or "cellular".
    static QString effectiveType();
    // True on "wifi" and "cellular".
    static bool isReachable();

  private:
    rx::DisposeBag disposeBag_;  // the "netChange" subscription
};
