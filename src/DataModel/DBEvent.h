#pragma once
// A change of one value, published by services in batches (a list of events
// in one delivery). `keys` of an update names the changed columns or fields.
#include <QList>
#include <QStringList>
#include <optional>

template <typename T>
struct DBEvent {
    enum class Kind { added, updated, deleted, unknown };

    Kind kind = Kind::unknown;
    std::optional<T> obj;  // absent only for unknown
    QStringList keys;

    static DBEvent added(T value) { return {Kind::added, std::move(value), {}}; }
    static DBEvent updated(T value, QStringList changedKeys) {
        return {Kind::updated, std::move(value), std::move(changedKeys)};
    }
    static DBEvent deleted(T value) { return {Kind::deleted, std::move(value), {}}; }
    static DBEvent unknown() { return {}; }
};

template <typename T>
using DBEventBatch = QList<DBEvent<T>>;
