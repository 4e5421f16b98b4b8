/*
 * Listens for raw button presses on a private X connection and turns them into a Qt signal. The
 * constructor connects, selects the events on the root window and hands the connection's
 * descriptor to a socket notifier, which calls readEvents() when data arrives. If a step fails,
 * notifier_ stays null and isActive() is false.
 */
#include "Platform/PointerPressMonitor.h"

#include <xcb/xinput.h>

#include <QSocketNotifier>
#include <cstdlib>

#include "Platform/X11Connection.h"
#include "Platform/XcbRawKeyEvents.h"
#include "Util/Log.h"

namespace {

// Buttons 4 to 7 are the wheel's turns.
bool isButtonPress(const xcb_generic_event_t* event, uint8_t xinputOpcode) {
    // The top bit only marks events sent by a client, so it is masked off.
    if ((event->response_type & 0x7f) != XCB_GE_GENERIC) return false;
    const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
    if (generic->extension != xinputOpcode || generic->event_type != XCB_INPUT_RAW_BUTTON_PRESS) return false;
    const uint32_t button = reinterpret_cast<const xcb_input_raw_button_press_event_t*>(event)->detail;
    return button < 4 || button > 7;
}

}  // namespace

PointerPressMonitor::PointerPressMonitor(QObject* parent) : QObject(parent) {
    // Only where the application itself runs on X (not under the offscreen platform).
    if (applicationX11Connection() == nullptr) return;
    int screenNumber = 0;
    connection_ = xcb_connect(nullptr, &screenNumber);
    // xcb_connect gives an object even on failure, which the destructor still has to release.
    if (xcb_connection_has_error(connection_) != 0) {
        logError(QStringLiteral("Cannot watch pointer presses: no X connection."));
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // Walks to the screen the display name chose: for ":0.1" screenNumber is 1, so one step.
    for (int skipped = 0; skipped < screenNumber && screens.rem > 0; ++skipped) xcb_screen_next(&screens);
    const auto opcode = selectRawInputEvents(connection_, screens.data->root, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS);
    if (!opcode) {
        logWarning(QStringLiteral("The X server lacks XInput 2.1: pointer presses elsewhere are not seen."));
        return;
    }
    xinputOpcode_ = *opcode;
    xcb_flush(connection_);
    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(connection_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &PointerPressMonitor::readEvents);
}

PointerPressMonitor::~PointerPressMonitor() {
    // The notifier must go before the disconnect closes the descriptor it watches.
    delete notifier_;
    if (connection_ != nullptr) xcb_disconnect(connection_);
}

void PointerPressMonitor::readEvents() {
    bool pressedNow = false;
    // Empties the queue, since events xcb already holds would not wake the notifier again; a batch
    // of presses gives one signal.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        pressedNow = pressedNow || isButtonPress(event, xinputOpcode_);
        std::free(event);
    }
    if (pressedNow) emit pressed();
}
