#pragma once
// Finds installed applications and settings panels for the mini window's
// search field. The desktop entries are read once per change of the
// applications folders (watched; read again after 0.5 s of quiet) and each
// typed text is matched on the service's own serial queue; results arrive on
// `appsUpdated`, from that queue or, for the empty list, from the main thread:
// subscribers move to the main thread themselves. Once the entries are read,
// their icons are drawn ahead, one per turn of the main thread, so that the
// rows of a keystroke find theirs drawn.
#include <QFileSystemWatcher>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Util/AppSearch/LaunchRecord.h"
#include "Util/AppSearch/MDSearchItem.h"
#include "Util/Rx/Observable.h"
#include "Util/Rx/Relay.h"
#include "Util/SerialQueue.h"

class AppSearchService : public QObject {
    Q_OBJECT
  public:
    struct Options {
        QStringList folders;  // the "applications" folders, earliest first
        QString launchRecordPath;
        QStringList localeKeys;  // see desktopLocaleKeys()
        // Looks a name up in the icon theme.
        std::function<QIcon(const QString& name)> themeIcon = [](const QString& name) {
            return QIcon::fromTheme(name);
        };
    };

    static AppSearchService& shared();
    explicit AppSearchService(Options options);
    ~AppSearchService() override;

    // Starts watching and reading the entries; delivers true and completes.
    rx::Observable<bool> setup();

    // Text typed before the entries are read is searched once they arrive.
    void search(QStringView terms);

    // Runs the entry's command (never through a shell) and notes the launch for the ordering.
    bool launch(const MDSearchItem& item);

    // A row's icon: kIconSize points at the screen's pixel density.
    static constexpr int kIconSize = 32;

    // The entry's icon from the icon theme, drawn at kIconSize and kept until the
    // entry changes; an entry the theme has no icon for is remembered too (a null
    // image), so the theme is asked once per entry, not on every keystroke. Main thread only.
    QImage icon(const MDSearchItem& item);

    rx::Relay<std::vector<MDSearchItem>> appsUpdated;

  private:
    void startQuery();
    void queryDidFinish(std::vector<MDSearchItem> items);
    void watchFolders();
    // Draws the icon of the next entry not drawn yet, then comes back a turn later.
    void drawNextIconAhead();

    struct CachedIcon {
        QImage icon;
        QDateTime cachedAt;
    };

    Options options_;
    LaunchRecord launches_;
    SerialQueue searchQueue_{QStringLiteral("com.tavo.appSearchQueue")};
    QFileSystemWatcher watcher_;
    QTimer rescanDelay_;
    bool queryStarted_ = false;
    std::shared_ptr<const std::vector<MDSearchItem>> cachedParsedResults_;
    std::optional<QString> cachedSearchTerms_;
    // The newest queued search; an older one that has not started yet is skipped.
    std::atomic<quint64> latestSearch_ = 0;
    QHash<QString, CachedIcon> icons_;
    // The entries whose icons are drawn ahead, and how far that has come.
    std::shared_ptr<const std::vector<MDSearchItem>> iconsAhead_;
    size_t nextIconAhead_ = 0;
    QTimer iconAheadTurn_;
};
