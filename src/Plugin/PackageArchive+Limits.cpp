// How the package bounds read in a refusal.
#include <QLocale>

#include "Plugin/PackageArchive.h"

namespace PackageArchive {

// English formatting keeps the wording the same whatever the system locale: 10000 reads "over
// 10,000 entries".
QString Limits::overEntries() const {
    return QStringLiteral("over ") + QLocale(QLocale::English).toString(entries) + QStringLiteral(" entries");
}

QString Limits::overBytes() const {
    static const std::pair<qint64, const char*> units[] = {
        {qint64(1) << 30, "GiB"}, {qint64(1) << 20, "MiB"}, {qint64(1) << 10, "KiB"}};
    // Largest unit first, used only when it divides the bound exactly: 1610612736 is no whole
    // number of GiB but is 1,536 MiB, while 1500 falls through to bytes.
    for (const auto& [size, name] : units) {
        if (bytes >= size && bytes % size == 0)
            return QStringLiteral("over %1 %2").arg(QLocale(QLocale::English).toString(bytes / size), name);
    }
    return QStringLiteral("over ") + QLocale(QLocale::English).toString(bytes) + QStringLiteral(" bytes");
}

}  // namespace PackageArchive
