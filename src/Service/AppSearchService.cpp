/*
 * Reads desktop entries on a serial queue, caches them on the main thread and ranks them against
 * the typed text, again on the queue. startQuery() begins a reading; queryDidFinish() stores it,
 * starts the drawing of icons ahead and repeats the current search. The cached list is shared and
 * constant, so a search can go on using the old one while a new one takes its place. Searches
 * carry rising numbers that let outdated ones be skipped.
 */
#include "Service/AppSearchService.h"

#include <QDir>
#include <QLocale>

#include "Platform/ChildRun.h"
#include "Util/AppSearch/AppSearchRanking.h"
#include "Util/AppSearch/DesktopEntryScanner.h"
#include "Util/AppSearch/DesktopExec.h"
#include "Util/Log.h"

namespace {
// Installing a package touches the folders many times in a row; read them once it settles.
constexpr int kRescanDelayMs = 500;

std::vector<MDSearchItem> readSearchItems(const QStringList& folders, const QStringList& localeKeys,
                                          const QHash<QString, QDateTime>& lastUsedDates) {
    // One time for the whole reading, so that all items are measured against the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    std::vector<MDSearchItem> items;
    for (const ScannedDesktopEntry& scanned : scanDesktopEntries(folders, localeKeys)) {
        const auto used = lastUsedDates.constFind(scanned.entry.id);
        const auto lastUsed = used == lastUsedDates.constEnd() ? std::nullopt : std::optional(*used);
        items.push_back(searchItem(scanned.entry, scanned.changedDate, lastUsed, now));
    }
    return items;
}
}  // namespace

AppSearchService& AppSearchService::shared() {
    static auto* service = new AppSearchService(
        {applicationFolders(), LaunchRecord::defaultFilePath(), desktopLocaleKeys(QLocale::system().name())});
    return *service;
}

AppSearchService::AppSearchService(Options options)
    : appsUpdated(std::vector<MDSearchItem>{}), options_(std::move(options)), launches_(options_.launchRecordPath) {
    rescanDelay_.setSingleShot(true);
    rescanDelay_.setInterval(kRescanDelayMs);
    connect(&rescanDelay_, &QTimer::timeout, this, &AppSearchService::startQuery);
    // start() on a running timer begins the wait anew: changes at 0, 200 and 400 ms lead to one
    // reading, at 900 ms.
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, &rescanDelay_, qOverload<>(&QTimer::start));
    iconAheadTurn_.setSingleShot(true);
    // At interval 0 the timer fires once the event loop has dealt with the events already waiting,
    // so drawing icons leaves room for typing.
    iconAheadTurn_.setInterval(0);
    connect(&iconAheadTurn_, &QTimer::timeout, this, &AppSearchService::drawNextIconAhead);
}

AppSearchService::~AppSearchService() {
    // Search numbers start at 1, so 0 matches none and queued searches return at once; the wait is
    // needed because the tasks use this object.
    latestSearch_ = 0;
    searchQueue_.waitForDone();
}

rx::Observable<bool> AppSearchService::setup() {
    if (!queryStarted_) startQuery();
    return rx::Observable<bool>::just(true);
}

void AppSearchService::startQuery() {
    queryStarted_ = true;
    watchFolders();
    // The inputs are copied here, on the calling thread, so the worker reads no members that may
    // change meanwhile.
    searchQueue_.async(
        [this, folders = options_.folders, localeKeys = options_.localeKeys, lastUsed = launches_.lastUsedDates()] {
            auto items = readSearchItems(folders, localeKeys, lastUsed);
            QMetaObject::invokeMethod(
                this, [this, items = std::move(items)]() mutable { queryDidFinish(std::move(items)); },
                Qt::QueuedConnection);
        });
    logInfo("Application entries are being read.");
}

void AppSearchService::watchFolders() {
    // Starts from an empty watch list each time, so a folder created since the last reading joins
    // and a removed one drops out.
    if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
    const QStringList existing = existingApplicationFolders(options_.folders);
    if (!existing.isEmpty()) watcher_.addPaths(existing);
}

void AppSearchService::queryDidFinish(std::vector<MDSearchItem> items) {
    logInfo("New query results arrived.");
    cachedParsedResults_ = std::make_shared<const std::vector<MDSearchItem>>(std::move(items));
    logInfo("New query results cached.");
    iconsAhead_ = cachedParsedResults_;
    // The walk begins again at the first entry; icon() can answer from its cache for entries that
    // have not changed.
    nextIconAhead_ = 0;
    iconAheadTurn_.start();
    if (cachedSearchTerms_) {
        logInfo("Refresh current search result.");
        search(*cachedSearchTerms_);
    }
}

void AppSearchService::search(QStringView terms) {
    const QString text = normalizedSearchText(terms);
    if (text.isEmpty()) {
        // A search still queued would bring back a list for text no longer there.
        ++latestSearch_;
        cachedSearchTerms_.reset();
        appsUpdated.accept({});
        return;
    }
    // Stored before the check below, because queryDidFinish() searches for this text once the
    // first entries arrive.
    cachedSearchTerms_ = text;
    if (!cachedParsedResults_) {
        if (!queryStarted_) startQuery();
        return;
    }
    const quint64 searchID = ++latestSearch_;
    searchQueue_.async([this, searchID, text, items = cachedParsedResults_] {
        // With searches 1, 2 and 3 queued while 1 runs, 2 finds the number at 3 and returns. A
        // search already past this line still publishes, but the serial queue puts the newer
        // result after it.
        if (latestSearch_ != searchID) return;
        auto results = rankedSearchResults(*items, text);
        if (results.empty()) logInfo("No results for this term.");
        appsUpdated.accept(std::move(results));
    });
}

bool AppSearchService::launch(const MDSearchItem& item) {
    const auto arguments = execArguments(item.item);
    if (!arguments) {
        logError("The application entry has no command that can be run.");
        return false;
    }
    if (!ChildRun::launchDetached(arguments->first(), arguments->mid(1), item.item.workingDirectory)) {
        logError("Failed to start the application.");
        return false;
    }
    if (item.bundleID) launches_.recordLaunch(*item.bundleID, QDateTime::currentDateTime());
    // Read the entries again so the launched application moves up.
    startQuery();
    return true;
}

QImage AppSearchService::icon(const MDSearchItem& item) {
    const QString key = "AppIcon-" + item.bundleID.value_or(QString());
    const auto cached = icons_.constFind(key);
    // The cached image counts only if it is newer than the entry's change; an item without a
    // change date is drawn again each time.
    if (cached != icons_.constEnd() && item.changedDate && cached->cachedAt > *item.changedDate) return cached->icon;
    const QString& name = item.item.icon;
    QIcon icon = QDir::isAbsolutePath(name) ? QIcon(name) : options_.themeIcon(name);
    // An entry without a usable icon still shows as an application.
    if (icon.isNull()) icon = options_.themeIcon(QStringLiteral("application-x-executable"));
    const QImage image = icon.isNull() ? QImage() : icon.pixmap(kIconSize, kIconSize).toImage();
    const QDateTime now = QDateTime::currentDateTime();
    icons_.insert(key, {image, now});
    logInfo("App icon image cached at " + now.toString(Qt::ISODate) + ".");
    return image;
}

void AppSearchService::drawNextIconAhead() {
    if (!iconsAhead_) return;
    // Entries without an identifier never match, so they never show.
    while (nextIconAhead_ < iconsAhead_->size() && !(*iconsAhead_)[nextIconAhead_].bundleID) ++nextIconAhead_;
    if (nextIconAhead_ == iconsAhead_->size()) {
        iconsAhead_.reset();
        return;
    }
    // Called to fill the cache; the image returned is not needed.
    icon((*iconsAhead_)[nextIconAhead_++]);
    iconAheadTurn_.start();
}
