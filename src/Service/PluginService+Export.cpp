// Exporting an installed plugin back into a package file.
#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include "Plugin/PackageArchive.h"
#include "Service/PluginService.h"
#include "Service/VxApp.h"
#include "Util/HostThreads.h"
#include "Util/Log.h"

namespace {

// Without the dot: packPlugin() adds one itself, while the save dialog is handed the bare
// extension.
const QString kPackageExtension = QStringLiteral("tavoplugin");

QString bracketedList(const QList<QUrl>& urls) {
    QStringList texts;
    for (const QUrl& url : urls) texts.append(url.toString());
    return QLatin1Char('[') + texts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Packs the plugin folder into "<folder name>.tavoplugin" in a fresh work folder,
// removed again when packing fails.
std::variant<Path, VxError> packPlugin(const WPlugin& plugin) {
    logDebug(QStringLiteral("Exporting plugin: ") + plugin.identifier);
    const QList<QUrl> fileList = fileURLList(plugin.folder, true);
    logDebug(QStringLiteral("fileList: ") + bracketedList(fileList));
    QStringList entries;
    // Only the last part of each path is kept, since pack() is given the plugin folder separately.
    for (const QUrl& url : fileList) entries.append(QFileInfo(url.toLocalFile()).fileName());

    // A random name, so two exports of the same plugin running at once do not write into each
    // other's folder.
    const Path workFolder = Path(QDir::tempPath()) + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const Path zip = workFolder + (plugin.identifier + QStringLiteral(".zip"));
    // The name comes from the installed folder, not the identifier, and keeps its dots: a folder
    // "my.clock" gives "my.clock.tavoplugin".
    const Path package = workFolder + (QFileInfo(plugin.folder).fileName() + QLatin1Char('.') + kPackageExtension);
    std::optional<QString> error;
    // A VxError thrown here and an error text returned by pack() end up in the same variable, so
    // both take the one cleanup path below.
    try {
        workFolder.mkdir();
        error = PackageArchive::pack(plugin.folder, entries, zip.string(), [&plugin](double fraction) {
            logDebug(QStringLiteral("Zipping ") + plugin.identifier + QStringLiteral(" progress: ") +
                     QString::number(fraction));
        });
    } catch (const VxError& makeError) {
        error = makeError.message();
    }
    // The move runs only after packing succeeded, so the package name never stands for a
    // half-written archive.
    if (!error && !Path::move(zip, package, false))
        error = QStringLiteral("cannot name the package ") + package.string();
    // On success the work folder stays, because the returned path lies inside it; whoever receives
    // the path takes over the folder too.
    if (!error) return package;
    logError(QStringLiteral("Failed to export plugin. Error: ") + *error);
    QDir(workFolder.string()).removeRecursively();
    return VxError::app(QStringLiteral("Could not pack the plugin ") + plugin.identifier + QStringLiteral(": ") +
                        *error);
}

}  // namespace

rx::Observable<Path> PluginService::exportPlugin(const QString& identifier) {
    return rx::Observable<Path>::create([this, identifier](rx::EmitterPtr<Path> emitter) {
        // Looked up on the subscribing thread and copied into the worker below, which therefore
        // needs neither this service nor its plugin list while it packs.
        const std::optional<WPlugin> row = plugin(identifier);
        if (!row) {
            emitter->onError(VxError::app(QStringLiteral("No plugin found for id: ") + identifier));
            return rx::Disposable();
        }
        // Packing reads the whole folder: never on the thread that asked, which may be the
        // main one, nor on a shared pool, whose threads other work (pictures) waits for.
        HostThreads::start([emitter, plugin = *row] {
            // The result is emitted from this worker thread, so a subscriber that touches the
            // windows has to switch threads itself.
            const auto packed = packPlugin(plugin);
            if (const auto* error = std::get_if<VxError>(&packed)) {
                emitter->onError(*error);
                return;
            }
            emitter->onNext(std::get<Path>(packed));
            emitter->onCompleted();
        });
        // An empty handle: disposing of the subscription does not stop packing that has begun.
        return rx::Disposable();
    });
}

rx::Observable<Path> PluginService::chooseExportDestination(const std::optional<QString>& suggestedName) {
    return rx::Observable<Path>::create([this, suggestedName](rx::EmitterPtr<Path> emitter) {
        // Cancelling is not an error: the stream then completes without a value, and a subscriber
        // must expect that. A confirmed choice gives either one path or, when the path is empty,
        // an error.
        dependencies_.app().chooseSaveLocation(suggestedName, kPackageExtension, [emitter](const SaveChoice& choice) {
            if (!choice.confirmed) {
                emitter->onCompleted();
            } else if (choice.path.isEmpty()) {
                emitter->onError(VxError::app(QStringLiteral("No file selected.")));
            } else {
                emitter->onNext(Path(choice.path));
                emitter->onCompleted();
            }
        });
        return rx::Disposable();
    });
}
