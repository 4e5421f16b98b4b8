#include "DataModel/MainDB.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "DataModel/DBErrorTrace.h"
#include "DataModel/DBSavepoint.h"
#include "DataModel/DBSchemaSync.h"
#include "DataModel/StoreEvents.h"
#include "DataModel/WDock.h"
#include "DataModel/WMenuBar.h"
#include "DataModel/WMiniWin.h"
#include "DataModel/WPasteboard.h"
#include "DataModel/WPlugin.h"
#include "DataModel/WPopover.h"
#include "Util/Log.h"
#include "Util/Path.h"

namespace {

const QFileDevice::Permissions kOwnerReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QFileDevice::Permissions kOwnerFolder = kOwnerReadWrite | QFileDevice::ExeOwner;

// The tables in the order they are created.
QList<const DBTableSchema*> recordTables() {
    return {&WPlugin::columns().schema(),  &WMiniWin::columns().schema(), &WDock::columns().schema(),
            &WMenuBar::columns().schema(), &WPopover::columns().schema(), &WPasteboard::columns().schema()};
}

// Creates the file readable by the user only before SQLite opens it; SQLite
// gives its journal files the permissions of the database file. A file that
// cannot be written (read-only, immutable, on a read-only file system) is refused:
// SQLite would open it for reading alone and fail every write that follows.
void prepareFile(const QString& path) {
    QFile file(path);
    if (file.exists()) {
        file.setPermissions(kOwnerReadWrite);
        if (!file.open(QIODevice::ReadWrite)) {
            throw std::runtime_error(("unable to write database file: " + file.errorString()).toStdString());
        }
    } else if (!file.open(QIODevice::WriteOnly, kOwnerReadWrite)) {
        throw std::runtime_error(("unable to create database file: " + file.errorString()).toStdString());
    }
}

}  // namespace

MainDB& MainDB::shared() {
    static MainDB instance;
    return instance;
}

MainDB::MainDB() { installDBErrorTrace(); }

MainDB::~MainDB() {
    // The statements belong to the connection and go before it.
    statements_.clear();
}

QString MainDB::defaultFilePath() {
    static const QString path = [] {
        const auto folder = dataFolderPath();
        if (!folder) return QString();
        QFile::setPermissions(*folder, kOwnerFolder);
        return *folder + QStringLiteral("/db.v2.sqlite");
    }();
    return path;
}

void MainDB::useFile(const QString& path) {
    std::lock_guard lock(mutex_);
    statements_.clear();
    database_.reset();
    path_ = path;
    initialized_ = false;
}

QString MainDB::filePath() const {
    std::lock_guard lock(mutex_);
    return path_.isEmpty() ? defaultFilePath() : path_;
}

SQLite::Database& MainDB::connection() {
    if (database_) return *database_;
    const QString path = filePath();
    if (path.isEmpty()) throw std::runtime_error("unable to open database file: the data folder is not available");
    try {
        prepareFile(path);
        auto database = std::make_unique<SQLite::Database>(
            path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_FULLMUTEX);
        database->exec("PRAGMA journal_size_limit = " + std::to_string(kJournalSizeLimit));
        // Readers elsewhere never block a commit; a crash may lose the last
        // moments of writes, never the file's consistency.
        database->exec("PRAGMA journal_mode = WAL");
        database->exec("PRAGMA synchronous = NORMAL");
        database->setBusyTimeout(kBusyTimeoutMs);
        database_ = std::move(database);
    } catch (const std::exception& error) {
        // Whoever is told must learn which file it is.
        throw std::runtime_error(path.toStdString() + ": " + error.what());
    }
    return *database_;
}

void MainDB::access(const std::function<void(SQLite::Database&)>& work) {
    std::lock_guard lock(mutex_);
    work(connection());
}

void MainDB::withStatement(const std::string& sql, const std::function<void(SQLite::Statement&)>& work) {
    access([&](SQLite::Database& database) {
        std::unique_ptr<SQLite::Statement> oneOff;
        auto kept = statements_.find(sql);
        if (kept == statements_.end()) {
            auto prepared = std::make_unique<SQLite::Statement>(database, sql);
            if (statements_.size() < kKeptStatements) {
                kept = statements_.emplace(sql, std::move(prepared)).first;
            } else {
                oneOff = std::move(prepared);
            }
        }
        SQLite::Statement& statement = oneOff ? *oneOff : *kept->second;
        // Also after a failure: a statement left mid-way would keep its read lock.
        // Its bindings stay until the next use binds every parameter again.
        struct Reset {
            SQLite::Statement& statement;
            ~Reset() { statement.tryReset(); }
        } reset{statement};
        work(statement);
    });
}

void MainDB::run(const std::function<void(SQLite::Database&)>& transaction) {
    access([&](SQLite::Database& database) {
        DBSavepoint savepoint(database, "run");
        transaction(database);
        savepoint.release();
    });
}

bool MainDB::initilaized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

rx::Observable<rx::Unit> MainDB::setupTables() {
    return rx::Observable<rx::Unit>::create([this](rx::EmitterPtr<rx::Unit> emitter) {
        try {
            access([this](SQLite::Database& database) {
                for (const DBTableSchema* table : recordTables()) createOrCompleteTable(database, *table);
                initialized_ = true;
            });
        } catch (const std::exception& error) {
            sendStoreEvent(StoreEvent::failedToOpenDB);
            logError(QStringLiteral("Failed to open db."));
            emitter->onError(VxError::db(QString::fromUtf8(error.what())));
            return rx::Disposable();
        }
        emitter->onNext(rx::Unit{});
        emitter->onCompleted();
        return rx::Disposable();
    });
}
