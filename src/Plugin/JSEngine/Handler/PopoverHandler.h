#pragma once
// The popover module, bound as `_popover`: a plugin sets the content of its
// popover (a list, tabs or a web page) and learns what the user does in it.
// Row clicks, switch changes and the popover's opening and closing reach the
// script as events of the module "popover".
#include "Plugin/JSEngine/Handler/ServedModule.h"
#include "Util/Rx/Disposable.h"

class ScriptCallback;
struct Notification;

class PopoverHandler final : public ServedModule<PopoverHandler> {
  public:
    static constexpr const char* kName = "popover";

    // Made only through here, so that it can observe the popover's notifications.
    static std::shared_ptr<PopoverHandler> create(const QString& identifier, std::weak_ptr<JSEngine> engine,
                                                  std::shared_ptr<const ModuleServices> services);
    using ServedModule::ServedModule;
    ~PopoverHandler() override;

    static std::span<const HostMethod<PopoverHandler>> methods();

    // Checks the script's value and stores it as the plugin's popover content;
    // `noUpdateEmits` stores without making an open popover reload. The
    // callback gets null, or the failure's message, before this returns. The value is the call's
    // first argument, the callback its second; a stopped call does nothing.
    void update(ScriptCall& call, bool noUpdateEmits);

  private:
    void registerNotifications();
    void fireEvent(const Notification& notification);

    rx::DisposeBag disposeBag_;
};
