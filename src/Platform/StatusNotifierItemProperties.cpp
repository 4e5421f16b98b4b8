/*
 * Keeps the item's values and the signals still due behind one mutex, and hands out whole copies,
 * never references into the shared state.
 */
#include "Platform/StatusNotifierItemProperties.h"

StatusNotifierItemProperties::StatusNotifierItemProperties(const QString& id, const QString& iconThemePath) {
    values_.id = id;
    values_.iconThemePath = iconThemePath;
}

StatusNotifierItemValues StatusNotifierItemProperties::values() const {
    const QMutexLocker lock(&mutex_);
    return values_;
}

StatusNotifierItemProperties::Signals StatusNotifierItemProperties::takeSignals(StatusNotifierItemValues& values) {
    const QMutexLocker lock(&mutex_);
    values = values_;
    // Read and cleared under the same lock, so a flag set by a concurrent update() is either
    // returned now or kept for the next call.
    return std::exchange(due_, {});
}

void StatusNotifierItemProperties::dropSignals() {
    const QMutexLocker lock(&mutex_);
    due_ = {};
}
