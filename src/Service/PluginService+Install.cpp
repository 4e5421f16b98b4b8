// Installing plugins from package files.
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include "Plugin/JSEngine/ScriptResult.h"
#include "Plugin/PackageArchive.h"
#include "Plugin/PackageWorkFolder.h"
#include "Plugin/PluginFolderSwap.h"
#include "Plugin/PluginIdentifier.h"
#include "Service/PluginService.h"
#include "Util/Log.h"
#include "Util/MainThread.h"

namespace {

// Compared as a suffix, so "my-config.json" matches as well as "config.json".
const QString kManifestSuffix = QStringLiteral("config.json");

// The folder of the first file whose relative path ends with "config.json",
// looking breadth first and in name order, so the choice never depends on the
// order of the file system's listing.
std::optional<QString> manifestFolder(const QString& root) {
    // One whole depth is searched before the next. With a/x/config.json and b/config.json, the
    // root has no match and queues a and b; a has none and queues a/x; then b is returned,
    // although a sorts first. Several matches in one folder make no difference, as the folder is
    // the result.
    QStringList level{root};
    while (!level.isEmpty()) {
        QStringList next;
        for (const QString& folder : level) {
            const QDir dir(folder);
            for (const QFileInfo& entry :
                 dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
                if (entry.isDir()) {
                    next.append(entry.filePath());
                } else if (entry.fileName().endsWith(kManifestSuffix)) {
                    return folder;
                }
            }
        }
        level = next;
    }
    return std::nullopt;
}

// Makes the folder and every folder below it the owner's only, as the unpacked files are.
bool makeFoldersPrivate(const QString& root) {
    // The owner's execute bit is needed on a folder to enter it; without it the files inside could
    // not be reached.
    constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // The result is gathered without stopping at a failure: in the loop the call stands before "&&
    // done", so the remaining folders are still changed after one fails. Links are left out
    // because setting permissions through a link would change its target.
    bool done = QFile::setPermissions(root, kOwnerOnly);
    QDirIterator folders(root, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                         QDirIterator::Subdirectories);
    while (folders.hasNext()) done = QFile::setPermissions(folders.next(), kOwnerOnly) && done;
    return done;
}

// The installed folder an upgrade replaces must be an entry of the plugins folder.
bool isEntryOf(const QString& folder, const QString& pluginsFolder) {
    // Only the parent is resolved, so a plugins folder reached through a link still matches, and
    // an entry that is itself a link is judged by where the link stands. For a plugins folder /P,
    // /P/clock passes and /P/a/clock does not. A path ending in a slash has an empty file name and
    // is refused, as are names starting with a dot, ".." included.
    const QFileInfo entry(folder);
    return !entry.fileName().isEmpty() && !entry.fileName().startsWith(QLatin1Char('.')) &&
           QFileInfo(entry.path()).canonicalFilePath() == QFileInfo(pluginsFolder).canonicalFilePath();
}

}  // namespace

namespace {

// A package the archive checks refused, saying why ("over 10,000 entries").
VxError packageRefusal(const QString& reason) {
    return VxError::app(QStringLiteral("The package cannot be installed: ") + reason + QLatin1Char('.'));
}

// The package's manifest, read without unpacking it.
std::variant<PluginConfig, VxError> packageConfig(const QString& archive) {
    // The size limit is handed to the reader, so an oversized manifest is to be turned down there
    // rather than after loading.
    const auto manifest = PackageArchive::readManifest(archive, WPlugin::kMaxManifestSize);
    if (const auto* error = std::get_if<QString>(&manifest)) {
        // A missing manifest is told apart by comparing the error with this constant, and gets its
        // own message. Other errors are logged and wrapped as a refusal.
        if (*error == PackageArchive::kNoManifest) return VxError::app(QStringLiteral("Can't find config.yml"));
        logError(QStringLiteral("Can't read the package. Error: ") + *error);
        return packageRefusal(*error);
    }
    const std::optional<PluginConfig> config =
        WPlugin::configFromManifest(std::get<PackageArchive::PackageManifest>(manifest).bytes);
    if (!config) return VxError::app(QStringLiteral("Can't load config file from the package."));
    return *config;
}

}  // namespace

// An empty oldVersion goes with a plugin that is not installed. The folder fields are left unset
// here; verifyPluginArchive() fills them in, while readPluginArchive() has unpacked nothing to
// point at.
VerifyInfo PluginService::verifyInfo(const PluginConfig& config) const {
    const std::optional<WPlugin> installed = plugin(config.identifier);
    return {
        .exsits = installed.has_value(),
        .name = config.name,
        .identifier = config.identifier,
        .newVersion = config.version,
        .oldVersion = installed ? installed->version : QString(),
    };
}

rx::Observable<VerifyInfo> PluginService::readPluginArchive(const QUrl& url) {
    // All the work happens during subscription, on the subscribing thread, and the result has been
    // emitted by the time the subscription returns.
    return rx::Observable<VerifyInfo>::create([this, url](rx::EmitterPtr<VerifyInfo> emitter) {
        logInfo(QStringLiteral("Read plugin archive."));
        const auto config = packageConfig(url.toLocalFile());
        if (const auto* error = std::get_if<VxError>(&config)) {
            emitter->onError(*error);
            return rx::Disposable();
        }
        const PluginConfig& read = std::get<PluginConfig>(config);
        logInfo(QStringLiteral("Will install plugin: ") + read.name + QStringLiteral(" ID: ") + read.identifier);
        emitter->onNext(verifyInfo(read));
        emitter->onCompleted();
        return rx::Disposable();
    });
}

rx::Observable<VerifyInfo> PluginService::verifyPluginArchive(const QUrl& url) {
    return rx::Observable<VerifyInfo>::create([this, url](rx::EmitterPtr<VerifyInfo> emitter) {
        logInfo(QStringLiteral("Install plugin from archive."));
        // Owned through a shared pointer so that each early return below lets go of the temporary
        // folder, whose destructor normally deletes it. On success ownership moves into the
        // VerifyInfo, and the receiver must hold on to that until the files are copied.
        std::shared_ptr<QTemporaryDir> unpackFolder = PackageWorkFolder::make();
        if (!unpackFolder) {
            emitter->onError(VxError::app(QStringLiteral("Failed to unzip file.")));
            return rx::Disposable();
        }
        if (const auto error = PackageArchive::unpack(url.toLocalFile(), unpackFolder->path())) {
            logError(QStringLiteral("Can't unzip file. Error: ") + *error);
            emitter->onError(packageRefusal(*error));
            return rx::Disposable();
        }
        logInfo(QStringLiteral("Unzip finished."));
        logInfo(QStringLiteral("Unzipped to folder: ") + QUrl::fromLocalFile(unpackFolder->path()).toString());
        // The manifest may lie below the unpacked root, for instance when the package wraps
        // everything in one folder. The folder found here, not the root, becomes pluginFolder.
        const std::optional<QString> folder = manifestFolder(unpackFolder->path());
        if (!folder) {
            emitter->onError(VxError::app(QStringLiteral("Can't find config.yml")));
            return rx::Disposable();
        }
        const std::optional<PluginConfig> config = WPlugin::loadConfig(*folder);
        if (!config) {
            emitter->onError(
                VxError::app(QStringLiteral("Can't load config file from plugin folder. Path: ") + *folder));
            return rx::Disposable();
        }
        logInfo(QStringLiteral("Will install plugin: ") + config->name + QStringLiteral(" ID: ") + config->identifier);
        VerifyInfo info = verifyInfo(*config);
        info.pluginFolder = *folder;
        info.unpackFolder = std::move(unpackFolder);
        emitter->onNext(std::move(info));
        emitter->onCompleted();
        return rx::Disposable();
    });
}

std::optional<VxError> PluginService::copyPluginFiles(const QString& from, const QString& identifier) {
    // Held from the lookup of the installed plugin to the swap, so two installs cannot choose the
    // same destination and replace it at once. It is released before copyAndInstallPlugin() asks
    // for the reload.
    std::lock_guard installing(installLock_);
    // The identifier names the new folder, so it must be a plain name.
    if (!isSafePluginIdentifier(identifier))
        return VxError::app(QStringLiteral("Invalid plugin identifier: ") + identifier);
    const auto pluginsPath = pluginsFolder();
    if (const auto* error = std::get_if<VxError>(&pluginsPath)) return *error;
    // From here on this local name hides the method called just above.
    const QString& pluginsFolder = std::get<QString>(pluginsPath);

    // A new plugin goes into a folder named by its identifier. An upgrade keeps the folder the
    // plugin already has, even if it is named differently: "clock" installed in /P/old-clock is
    // replaced there, not put beside it in /P/clock.
    QString destination = pluginsFolder + QLatin1Char('/') + identifier;
    if (const auto installed = plugin(identifier)) {
        logInfo(QStringLiteral("Plugin exisits, will upgrade."));
        if (!isEntryOf(installed->folder, pluginsFolder))
            return VxError::app(QStringLiteral("Installed plugin folder is outside the plugins folder: ") +
                                installed->folder);
        destination = installed->folder;
    }
    logInfo(QStringLiteral("plugin folder: ") + destination);

    // The copy and its permissions are finished in a staging folder first. Until the swap, the
    // destination is untouched, and a failure only has the staged copy to remove.
    const QString staged = PluginFolderSwap::stagingPath(pluginsFolder);
    if (!Path::copy(Path(from), Path(staged), false) || !makeFoldersPrivate(staged)) {
        Path::remove(Path(staged));
        logError(QStringLiteral("Failed to copy foler from:(") + from + QStringLiteral(") to:(") + destination +
                 QStringLiteral(") Error: the copy failed"));
        return VxError::app(QStringLiteral("Failed to copy plugin folder."));
    }
    // exists() follows links and is false for one whose target is gone; the second test makes such
    // a link count as something to replace.
    const bool replacing = QFileInfo::exists(destination) || QFileInfo(destination).isSymLink();
    // Done only once the new copy is ready, so a failed copy leaves the running plugin alone, and
    // before the swap, so the old plugin is not running from files being replaced.
    if (replacing) stopAutoRun(identifier);
    if (const auto error = PluginFolderSwap::moveIntoPlace(staged, destination)) {
        Path::remove(Path(staged));
        return VxError::app(QStringLiteral("Can't remove old plugin folder: (") + destination +
                            QStringLiteral("). Error: ") + *error);
    }
    if (replacing) logInfo(QStringLiteral("Removed old plugin folder."));
    logInfo(QStringLiteral("Successfully installed to: ") + destination);
    return std::nullopt;
}

rx::Observable<QString> PluginService::copyAndInstallPlugin(const QString& from, const QString& identifier) {
    return rx::Observable<QString>::create([this, from, identifier](rx::EmitterPtr<QString> emitter) {
        // The copy runs on the subscribing thread and blocks it until done; only the reload is
        // passed on to the main thread.
        if (const auto error = copyPluginFiles(from, identifier)) {
            emitter->onError(*error);
            return rx::Disposable();
        }
        logInfo(QStringLiteral("Plugin copied."));
        postToMain([this, emitter, identifier] {
            logInfo(QStringLiteral("Reload plugins"));
            // The bag keeps the reload's subscription alive after this function returns. Values
            // from the reload are ignored and the identifier is emitted on completion, so
            // subscribers get it once, after the reload has finished.
            disposeBag_.add(reloadAndRunPlugin(identifier)
                                .subscribe([](const rx::Unit&) {},
                                           [emitter](const VxError& error) {
                                               // The new files stay in place when the reload fails:
                                               // this error means installed but not reloaded,
                                               // unlike one from copyPluginFiles().
                                               emitter->onError(
                                                   VxError::app(QStringLiteral("Failed to reload new plugin. Error: ") +
                                                                describeError(error)));
                                           },
                                           [emitter, identifier] {
                                               logInfo(QStringLiteral("Installed new plugin. All plugins Reloaded."));
                                               emitter->onNext(identifier);
                                               emitter->onCompleted();
                                           }));
        });
        return rx::Disposable();
    });
}
