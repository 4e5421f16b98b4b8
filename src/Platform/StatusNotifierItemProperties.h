#pragma once
// What a status item shows on the bus, shared between the main thread, which
// changes it, and the bus's own thread, which answers panels' reads from it: a
// read never waits for the main thread. Each change notes the change signal it
// is due, sent by the bus's thread after the change is in place.
#include <QFlags>
#include <QMutex>
#include <QString>

#include "Platform/StatusNotifierTypes.h"

struct StatusNotifierItemValues {
    QString id;
    QString title;
    QString label;
    QString toolTipTitle;
    QString toolTipDescription;
    sni::Pixmaps pixmaps;
    QString iconName;  // the path of the picture's file, in iconThemePath
    QString iconThemePath;
    QString menuPath = sni::kNoMenuPath;
};

class StatusNotifierItemProperties {
  public:
    // One change signal per property a panel follows.
    enum Signal { NewIcon = 0x1, NewTitle = 0x2, NewToolTip = 0x4, XAyatanaNewLabel = 0x8 };
    Q_DECLARE_FLAGS(Signals, Signal)

    StatusNotifierItemProperties(const QString& id, const QString& iconThemePath);

    StatusNotifierItemValues values() const;
    // Changes the values with `change`, which tells whether anything changed; a
    // change with `announce` is due `signal` (none for 0). True when that signal
    // is the first due since the last takeSignals(): the caller has them sent.
    template <typename Change>
    bool update(Change&& change, Signals signal, bool announce) {
        const QMutexLocker lock(&mutex_);
        if (!change(values_) || !announce || !signal) return false;
        const bool first = !due_;
        due_ |= signal;
        return first;
    }
    // The signals due, with the values as they are now; none are due afterwards.
    Signals takeSignals(StatusNotifierItemValues& values);
    // Forgets the signals due: an item that left the bus announces nothing more.
    void dropSignals();

  private:
    mutable QMutex mutex_;
    StatusNotifierItemValues values_;
    Signals due_;
};
