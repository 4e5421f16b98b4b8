/*
 * Asks the writer's callback whether its content still counts, and logs a refusal.
 */
#include "Service/SurfaceWriter.h"

#include "Util/Log.h"

bool SurfaceWriter::keeps(const QString& identifier) const {
    if (!isCurrent_ || isCurrent_()) return true;
    logDebug(QStringLiteral("Dropped content from a replaced engine of ") + identifier);
    return false;
}
