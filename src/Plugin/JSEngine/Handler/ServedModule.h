#pragma once
// A native module that acts on the application's services: it keeps the set its
// module table was made with (shared with every other module of that table) and
// reaches each service through it, never through an accessor of its own.
#include <memory>

#include "Plugin/JSEngine/Handler.h"
#include "Plugin/JSEngine/Handler/ModuleServices.h"

template <typename Derived>
class ServedModule : public ScriptModule<Derived> {
  public:
    ServedModule(QString identifier, std::weak_ptr<JSEngine> engine, std::shared_ptr<const ModuleServices> services)
        : ScriptModule<Derived>(std::move(identifier), std::move(engine)), services_(std::move(services)) {}

    const ModuleServices& services() const { return *services_; }
    // For work handed to another thread, which may outlive this module.
    const std::shared_ptr<const ModuleServices>& sharedServices() const { return services_; }

  private:
    std::shared_ptr<const ModuleServices> services_;
};
