/*
 * Saves each picture under a new path in one folder shared by all items of the process, and hands
 * that path back. The item number and the picture counter together keep paths from repeating.
 */
#include "Platform/StatusItemIconFiles.h"

#include <QAtomicInt>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "Util/Log.h"

QString StatusItemIconFiles::folder() {
    // Made with the user's permissions alone; removed with everything in it at exit.
    static const QTemporaryDir made(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
                                    QLatin1String("/tavo-status-icons-XXXXXX"));
    return made.isValid() ? made.path() : QString();
}

StatusItemIconFiles::StatusItemIconFiles()
    : item_([] {
          // Counted atomically, so items created on different threads still get different numbers;
          // the first gets 1.
          static QAtomicInt items;
          return items.fetchAndAddRelaxed(1) + 1;
      }()) {}

StatusItemIconFiles::~StatusItemIconFiles() {
    for (const QString& path : std::as_const(kept_)) QFile::remove(path);
}

QString StatusItemIconFiles::write(const QImage& image) {
    if (image.isNull() || folder().isEmpty()) return {};
    // Item 2's third picture becomes tavo-status-2-3.png. A failed write uses up its number as
    // well.
    const QString path = QStringLiteral("%1/tavo-status-%2-%3.png").arg(folder()).arg(item_).arg(++pictures_);
    if (!image.save(path, "PNG")) {
        QFile::remove(path);
        // Only this object's first failure is logged; the flag is not reset by a later success.
        if (!std::exchange(failed_, true)) {
            logWarning(QStringLiteral("Status item picture could not be written to ") + folder());
        }
        return {};
    }
    kept_.append(path);
    while (kept_.size() > 2) QFile::remove(kept_.takeFirst());
    return path;
}
