#pragma once
// The network-state module, bound as `_net`: the kind of connection the
// machine has, and the script event "change" (module "net", object id "")
// with the new kind's name each time it changes. Every plugin that required
// the module hears every change.
#include "Plugin/JSEngine/Handler/ServedModule.h"
#include "Util/Rx/Disposable.h"

class NetHandler final : public ServedModule<NetHandler> {
  public:
    static constexpr const char* kName = "net";

    NetHandler(QString identifier, std::weak_ptr<JSEngine> engine, std::shared_ptr<const ModuleServices> services);

    static std::span<const HostMethod<NetHandler>> methods();

    // "unknown", "notReachable", "wifi" or "cellular".
    QString effectiveType() const;
    // True on "wifi" and "cellular".
    bool isReachable() const;

  private:
    rx::DisposeBag disposeBag_;  // the "netChange" subscription
};
