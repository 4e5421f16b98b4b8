#pragma once
// What can still be read of a JSON object's text that was cut short or spoiled part-way
// (a settings file written half, or overwritten by something else): its complete
// top-level members before the first fault.
#include <QByteArray>
#include <QJsonObject>

// The top-level members of the object `text` opens (after any white space), each parsed
// on its own, up to the first one that is cut off or malformed; none when `text` opens
// no object. A member repeated keeps its last value, as a parser would. Linear in the length.
QJsonObject salvagedMembers(const QByteArray& text);
