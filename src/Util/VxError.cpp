/*
 * Turns an error into text: its case name, or a message chosen by its kind.
 */
#include "Util/VxError.h"

QString VxError::caseName() const { return ::caseName(kind_); }

QString VxError::message() const {
    switch (kind_) {
        case Kind::unknown:
        case Kind::pluginExists: return QStringLiteral("Unknown (") + caseName() + QLatin1Char(')');
        default: return payload_;
    }
}
