#include "Platform/StatusItemIconFiles.h"

#include <QAtomicInt>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "Util/Log.h"

namespace {

QString pathOf(const QString& name) {
    return StatusItemIconFiles::folder() + QLatin1Char('/') + name + QLatin1String(".png");
}

}  // namespace

QString StatusItemIconFiles::folder() {
    // Made with the user's permissions alone; removed with everything in it at exit.
    static const QTemporaryDir made(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
                                    QLatin1String("/tavo-status-icons-XXXXXX"));
    return made.isValid() ? made.path() : QString();
}

StatusItemIconFiles::StatusItemIconFiles()
    : item_([] {
          static QAtomicInt items;
          return items.fetchAndAddRelaxed(1) + 1;
      }()) {}

StatusItemIconFiles::~StatusItemIconFiles() {
    for (const QString& name : std::as_const(kept_)) QFile::remove(pathOf(name));
}

QString StatusItemIconFiles::write(const QImage& image) {
    if (image.isNull() || folder().isEmpty()) return {};
    const QString name = QStringLiteral("tavo-status-%1-%2").arg(item_).arg(++pictures_);
    if (!image.save(pathOf(name), "PNG")) {
        QFile::remove(pathOf(name));
        if (!std::exchange(failed_, true)) {
            logWarning(QStringLiteral("Status item picture could not be written to ") + folder());
        }
        return {};
    }
    kept_.append(name);
    while (kept_.size() > 2) QFile::remove(pathOf(kept_.takeFirst()));
    return name;
}
