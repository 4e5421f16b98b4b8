/*
 * Finds out what the X server can do for global keyboard features and keeps the answer. The
 * factory picks an implementation by whether there is an X connection; the X11 one runs the probe
 * on the first support() call and returns the stored result afterwards. The probe combines two
 * independent signs of XWayland with the checks for fake key input and raw key events.
 */
#include "Platform/InputCapabilities.h"

#include <xcb/randr.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "Platform/X11Connection.h"
#include "Platform/XcbRawKeyEvents.h"

namespace {

// xcb allocates replies with malloc and leaves them to the caller, hence free as the deleter. A
// null reply is never passed to it.
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// Queries by name and waits for the reply, so each call is a round trip. A failed request gives a
// null reply and counts as absent.
bool hasExtensionNamed(xcb_connection_t* connection, const char* name) {
    const ReplyPtr<xcb_query_extension_reply_t> reply(
        xcb_query_extension_reply(
            connection, xcb_query_extension(connection, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply && reply->present;
}

// XWayland before its own extension names its outputs "XWAYLAND0", "XWAYLAND1"...
bool hasXWaylandOutputs(xcb_connection_t* connection, xcb_window_t root) {
    // This reply belongs to xcb's cache and must not be freed, unlike those held in a ReplyPtr.
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection, &xcb_randr_id);
    // Has to come before any RandR request: sending one to a server without the extension makes
    // libxcb close the connection.
    if (randr == nullptr || !randr->present) return false;
    const ReplyPtr<xcb_randr_get_screen_resources_current_reply_t> resources(
        xcb_randr_get_screen_resources_current_reply(connection,
                                                     xcb_randr_get_screen_resources_current(connection, root), nullptr),
        &std::free);
    if (!resources) return false;
    // The array lies inside the reply, so `resources` must stay alive through the loop.
    const xcb_randr_output_t* outputs = xcb_randr_get_screen_resources_current_outputs(resources.get());
    const int count = xcb_randr_get_screen_resources_current_outputs_length(resources.get());
    for (int index = 0; index < count; ++index) {
        const ReplyPtr<xcb_randr_get_output_info_reply_t> info(
            xcb_randr_get_output_info_reply(
                connection, xcb_randr_get_output_info(connection, outputs[index], resources->config_timestamp),
                nullptr),
            &std::free);
        // An output whose details cannot be had is skipped; the others may still tell.
        if (!info) continue;
        constexpr std::string_view prefix = "XWAYLAND";
        const auto* name = reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info.get()));
        const auto length = static_cast<size_t>(xcb_randr_get_output_info_name_length(info.get()));
        // The name is not null-terminated, so its length has to be passed along. "XWAYLAND0"
        // matches, "HDMI-1" does not.
        if (std::string_view(name, length).starts_with(prefix)) return true;
    }
    return false;
}

class X11InputCapabilities final : public InputCapabilities {
  public:
    explicit X11InputCapabilities(xcb_connection_t* connection) : connection_(connection) {}

    InputSupport support() override {
        // There is no lock around this check, so calls must stay on one thread.
        if (!support_) support_ = probeInputSupport(connection_);
        return *support_;
    }

  private:
    xcb_connection_t* connection_;
    std::optional<InputSupport> support_;
};

class NoInputCapabilities final : public InputCapabilities {
  public:
    // A default InputSupport has every flag false, so trusted() is false too.
    InputSupport support() override { return {}; }
};

}  // namespace

bool hasFakeKeyInput(xcb_connection_t* connection) {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_test_id);
    return extension != nullptr && extension->present;
}

InputSupport probeInputSupport(xcb_connection_t* connection) {
    // The outputs are looked up from the root of the first screen only. They are asked for only
    // when the extension query finds nothing, which saves their round trips on a newer XWayland.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    return InputSupport{
        .onX11 = true,
        .xwayland = hasExtensionNamed(connection, "XWAYLAND") || hasXWaylandOutputs(connection, root),
        .fakeKeyInput = hasFakeKeyInput(connection),
        .rawKeyEvents = hasRawKeyEvents(connection),
    };
}

std::unique_ptr<InputCapabilities> makeInputCapabilities() {
    if (xcb_connection_t* connection = applicationX11Connection()) {
        return std::make_unique<X11InputCapabilities>(connection);
    }
    return std::make_unique<NoInputCapabilities>();
}
