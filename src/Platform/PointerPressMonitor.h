#pragma once
// Every press of a pointer button in the session, wherever it lands and whoever
// holds the pointer: XInput 2.1 raw events on an X connection of its own, so
// nothing is grabbed and the press still reaches the window under the pointer.
// Silent without X or without XInput 2.1. Main thread.
#include <xcb/xcb.h>
#include <QObject>

class QSocketNotifier;

class PointerPressMonitor : public QObject {
    Q_OBJECT
  public:
    explicit PointerPressMonitor(QObject* parent = nullptr);
    ~PointerPressMonitor() override;

    bool isActive() const { return notifier_ != nullptr; }

  signals:
    // A button was pressed; wheel turns are no presses. The pointer is where QCursor says.
    void pressed();

  private:
    void readEvents();

    xcb_connection_t* connection_ = nullptr;
    uint8_t xinputOpcode_ = 0;
    QSocketNotifier* notifier_ = nullptr;
};
