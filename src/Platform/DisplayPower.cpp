#include "Platform/DisplayPower.h"

#include <xcb/dpms.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QTimer>
#include <memory>
#include <mutex>
#include <optional>

#include "Util/MainThread.h"

namespace {

using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;
using Info = std::unique_ptr<xcb_dpms_info_reply_t, decltype(&free)>;

// How often a display put to sleep with DPMS switched on only for that is looked at,
// to switch DPMS off again once the user has woken it.
constexpr int kWakeCheckMs = 1000;

// A connection whose server offers DPMS, or null.
Connection connectWithDPMS(const QByteArray& display) {
    Connection connection(xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr), &xcb_disconnect);
    if (xcb_connection_has_error(connection.get()) != 0) return Connection(nullptr, &xcb_disconnect);
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection.get(), &xcb_dpms_id);
    if (extension == nullptr || extension->present == 0) return Connection(nullptr, &xcb_disconnect);
    return connection;
}

Info dpmsInfo(xcb_connection_t* connection) {
    return Info(xcb_dpms_info_reply(connection, xcb_dpms_info(connection), nullptr), &free);
}

bool succeeded(xcb_connection_t* connection, xcb_void_cookie_t cookie) {
    xcb_generic_error_t* error = xcb_request_check(connection, cookie);
    free(error);
    return error == nullptr;
}

// The display whose DPMS was switched on only to put it to sleep: the user had it off.
struct SwitchedOn {
    std::mutex mutex;
    std::optional<QByteArray> display;
};

SwitchedOn& switchedOn() {
    static SwitchedOn* state = new SwitchedOn;  // lives for the whole process
    return *state;
}

// Switches DPMS off again once the display is awake (the user moved the pointer or
// typed); the X server wakes it by itself but leaves DPMS on.
void restoreOnceAwake(const QByteArray& display) {
    postToMain([display] {
        auto* timer = new QTimer(QCoreApplication::instance());
        QObject::connect(timer, &QTimer::timeout, timer, [timer, display] {
            SwitchedOn& state = switchedOn();
            // A sleep or wake asked on a script's thread holds the state through its X requests:
            // this thread looks again at the next tick rather than wait for that one.
            const std::unique_lock lock(state.mutex, std::try_to_lock);
            if (!lock.owns_lock()) return;
            if (state.display == display) {
                const Connection connection = connectWithDPMS(display);
                const Info info = connection ? dpmsInfo(connection.get()) : Info(nullptr, &free);
                if (info && info->power_level != XCB_DPMS_DPMS_MODE_ON) return;
                if (info) succeeded(connection.get(), xcb_dpms_disable_checked(connection.get()));
                state.display.reset();
            }
            timer->deleteLater();
        });
        timer->start(kWakeCheckMs);
    });
}

}  // namespace

bool setDisplaysAsleep(bool asleep, const QByteArray& display) {
    const Connection connection = connectWithDPMS(display);
    if (!connection) return false;
    const Info info = dpmsInfo(connection.get());
    if (!info) return false;
    SwitchedOn& state = switchedOn();
    const std::lock_guard lock(state.mutex);
    if (!asleep) {
        // With DPMS off the displays are on already.
        if (info->state == 0) return true;
        if (!succeeded(connection.get(), xcb_dpms_force_level_checked(connection.get(), XCB_DPMS_DPMS_MODE_ON)))
            return false;
        if (state.display != display) return true;
        state.display.reset();
        return succeeded(connection.get(), xcb_dpms_disable_checked(connection.get()));
    }
    // Forcing a level needs DPMS switched on; what the user had is put back on waking.
    if (info->state == 0) {
        if (!succeeded(connection.get(), xcb_dpms_enable_checked(connection.get()))) return false;
        if (state.display != display) {
            state.display = display;
            restoreOnceAwake(display);
        }
    }
    return succeeded(connection.get(), xcb_dpms_force_level_checked(connection.get(), XCB_DPMS_DPMS_MODE_OFF));
}

std::optional<bool> displaysAsleep(const QByteArray& display) {
    const Connection connection = connectWithDPMS(display);
    if (!connection) return std::nullopt;
    const Info info = dpmsInfo(connection.get());
    if (!info) return std::nullopt;
    return info->power_level == XCB_DPMS_DPMS_MODE_OFF;
}
