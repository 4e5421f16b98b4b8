/*
 * Describes one registered script event as a plain record, and gives each kind of event the text
 * from which the registry builds default event IDs.
 */
#pragma once
// A script event a native module registered for a plugin.
#include <QString>
#include <QVariantList>
#include <memory>

#include "Util/EnumNaming.h"

class ScriptCallback;

enum class TavoEventName { SSIDChange, onLoad, onPasteboardChanged, onHotKey };

template <>
struct EnumCases<TavoEventName> {
    static constexpr std::array table{
        std::pair{TavoEventName::SSIDChange, std::string_view("SSIDChange")},
        std::pair{TavoEventName::onLoad, std::string_view("onLoad")},
        std::pair{TavoEventName::onPasteboardChanged, std::string_view("onPasteboardChanged")},
        std::pair{TavoEventName::onHotKey, std::string_view("onHotKey")},
    };
};

// Copies share the callback, so a copy taken under the registry's lock can be called after it.
struct JSEvent {
    QString eventID;
    QString pluginID;
    TavoEventName name;
    std::shared_ptr<ScriptCallback> callback;  // null: nothing to call
    QVariantList params;
};
