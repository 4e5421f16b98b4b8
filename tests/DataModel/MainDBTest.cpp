/*
 * Tests the shared MainDB object: how it opens a file, creates or completes its tables, reports
 * failures and runs transactions. TempDatabase points that one object at a fresh file, and
 * setupTables then returns an error or nothing. Some tests open a second connection to the same
 * file, to prepare an older state or to see what locks the application leaves behind. Because
 * MainDB and the event sink are shared by the whole process, helpers here put them back after use.
 */
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "DataModel/MainDB.h"
#include "DataModel/StoreEvents.h"
#include "DataModel/WMiniWin.h"
#include "DataModel/WPasteboard.h"
#include "DataModel/WPlugin.h"
#include "support/LogCapture.h"
#include "support/TempDatabase.h"

namespace {

const QStringList kTables{"WPlugin", "WMiniWin", "WDock", "WMenuBar", "WPopover", "WPasteboard"};

// Runs SQL straight on a file, outside the application's connection.
void execRaw(const QString& path, const char* sql) {
    SQLite::Database database(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    database.exec(sql);
}

// Column 1 of each table_info row is the name. A missing table gives no rows, so an empty list
// here means that the table does not exist.
QStringList columnsOf(const QString& table) {
    QStringList names;
    MainDB::shared().access([&](SQLite::Database& database) {
        SQLite::Statement info(database, ("PRAGMA table_info(\"" + table + "\")").toStdString());
        while (info.executeStep()) names.append(QString::fromUtf8(info.getColumn(1).getText()));
    });
    return names;
}

QStringList schemaColumns(const DBTableSchema& schema) {
    QStringList names;
    for (const auto& column : schema.columns) names.append(column.name);
    return names;
}

// The limit belongs to a connection and not to the file, so it has to be asked through MainDB's
// own connection.
qint64 journalSizeLimit() {
    qint64 limit = 0;
    MainDB::shared().access(
        [&](SQLite::Database& database) { limit = database.execAndGet("PRAGMA journal_size_limit").getInt64(); });
    return limit;
}

// Nothing for the group or others.
bool isPrivate(const QString& path) {
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // A missing file counts as not private, so a wrong path cannot pass.
    return QFileInfo::exists(path) && (QFile::permissions(path) & others) == 0;
}

// Records the store events sent while it lives.
class EventRecorder {
  public:
    // The sink keeps a pointer to this object, so the destructor must remove it. There is one
    // sink, so two recorders must not live at once.
    EventRecorder() {
        setStoreEventSink([this](StoreEvent event) { events.append(event); });
    }
    ~EventRecorder() { setStoreEventSink({}); }
    QList<StoreEvent> events;
};

// Sets or clears the file's immutable flag; false where this process may not.
bool setImmutable(const QString& path, bool immutable) {
    // Opened for reading, since an immutable file refuses to be opened for writing and the flag
    // could then not be cleared.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // Starts from the flags just read, so the file's other flags are kept.
        flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

}  // namespace

TEST(MainDB, createsEveryTableOnAnEmptyFileReadableByTheUserOnly) {
    TempDatabase db(TempDatabase::Tables::leaveOut);
    ASSERT_FALSE(MainDB::shared().initilaized());
    // setupTables returns the failure if there is one, so a false result is success.
    ASSERT_FALSE(TempDatabase::setupTables());
    EXPECT_TRUE(MainDB::shared().initilaized());

    // Comparing the lists checks the order of the columns as well as their names.
    EXPECT_EQ(columnsOf("WPlugin"), schemaColumns(WPlugin::columns().schema()));
    EXPECT_EQ(columnsOf("WMiniWin"), (QStringList{"miniID", "pluginID", "miniIndex"}));
    EXPECT_EQ(columnsOf("WPasteboard"), schemaColumns(WPasteboard::columns().schema()));
    for (const QString& table : kTables) EXPECT_FALSE(columnsOf(table).isEmpty()) << table.toStdString();

    EXPECT_TRUE(isPrivate(db.path()));
}

TEST(MainDB, completesAnExistingFileAndKeepsItsRows) {
    TempDatabase db(TempDatabase::Tables::leaveOut);
    // An older WPlugin table without "errorMessage", and no WDock table at all.
    execRaw(db.path(),
            "CREATE TABLE WPlugin (dbID INTEGER PRIMARY KEY AUTOINCREMENT, identifier TEXT UNIQUE, name TEXT);"
            "INSERT INTO WPlugin (identifier, name) VALUES ('com.example.old', 'Old');"
            "CREATE TABLE WMiniWin (miniID INTEGER PRIMARY KEY AUTOINCREMENT, pluginID INTEGER, miniIndex "
            "INTEGER);"
            "INSERT INTO WMiniWin (pluginID, miniIndex) VALUES (1, 0);");

    ASSERT_FALSE(TempDatabase::setupTables());

    EXPECT_TRUE(columnsOf("WPlugin").contains("errorMessage"));
    EXPECT_FALSE(columnsOf("WDock").isEmpty());
    const auto old = WPlugin::findOne({.where = WPlugin::col(u"identifier") == "com.example.old"});
    ASSERT_TRUE(old);
    EXPECT_EQ(old->name, "Old");
    EXPECT_EQ(old->dbID, 1);
    // The added column is empty in rows that were there before it.
    EXPECT_FALSE(old->errorMessage);
    EXPECT_EQ(WMiniWin::count(), 1);
}

TEST(MainDB, stopsAtTheFirstTableItCannotCreate) {
    TempDatabase db(TempDatabase::Tables::leaveOut);
    // A view in the place of the second table: it can never be completed.
    execRaw(db.path(), "CREATE VIEW WMiniWin AS SELECT 1 AS miniID;");
    EventRecorder recorder;
    LogCapture log;

    const auto failure = TempDatabase::setupTables();

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), VxError::Kind::db);
    EXPECT_FALSE(failure->message().isEmpty());
    EXPECT_FALSE(MainDB::shared().initilaized());
    // One failure sends one event, and no success event comes with it.
    EXPECT_EQ(recorder.events, QList<StoreEvent>{StoreEvent::failedToOpenDB});
    EXPECT_EQ(log.errors().count("Failed to open db."), 1);
    // WPlugin comes before the failing table and stays created; WDock comes after it and is not
    // reached.
    EXPECT_FALSE(columnsOf("WPlugin").isEmpty());
    EXPECT_TRUE(columnsOf("WDock").isEmpty());
}

TEST(MainDB, reportsAFileThatCannotBeOpened) {
    QTemporaryDir dir;
    // SQLite creates a missing file but not a missing folder, so opening fails.
    MainDB::shared().useFile(dir.path() + "/missing-folder/db.v2.sqlite");
    EventRecorder recorder;

    const auto failure = TempDatabase::setupTables();

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), VxError::Kind::db);
    EXPECT_TRUE(failure->message().startsWith(dir.path() + "/missing-folder/db.v2.sqlite: "))
        << failure->message().toStdString();
    EXPECT_EQ(recorder.events, QList<StoreEvent>{StoreEvent::failedToOpenDB});
    // Without an open database a count is 0 and does not throw.
    EXPECT_EQ(WPlugin::count(), 0);
    // MainDB outlives this test, so it must not keep a path into the folder that is about to be
    // deleted.
    MainDB::shared().useFile({});
}

// SQLite would open such a file for reading alone, and every write after would fail.
TEST(MainDB, refusesAFileThatCannotBeWrittenNamingIt) {
    TempDatabase db;
    MainDB::shared().useFile(db.path());  // closes the connection
    if (!setImmutable(db.path(), true)) GTEST_SKIP() << "this process may not make a file immutable";
    // Clears the flag on every way out, a failed ASSERT included. It is declared after db and so
    // runs first, because an immutable file could not be deleted with its folder.
    struct Mutable {
        QString path;
        ~Mutable() { setImmutable(path, false); }
    } undo{db.path()};
    EventRecorder recorder;

    const auto failure = TempDatabase::setupTables();

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), VxError::Kind::db);
    EXPECT_TRUE(failure->message().startsWith(db.path() + ": unable to write database file: "))
        << failure->message().toStdString();
    EXPECT_EQ(recorder.events, QList<StoreEvent>{StoreEvent::failedToOpenDB});
    EXPECT_FALSE(MainDB::shared().initilaized());
}

TEST(MainDB, everyConnectionLimitsItsJournal) {
    TempDatabase first;
    EXPECT_EQ(journalSizeLimit(), MainDB::kJournalSizeLimit);
    TempDatabase second;
    // 20 * 1024 * 1024 bytes, checked as a number so that a change of the constant is noticed.
    EXPECT_EQ(journalSizeLimit(), 20971520);
}

TEST(MainDB, runsInWalModeSoAReaderElsewhereNeverLosesAWrite) {
    TempDatabase db;
    MainDB::shared().access([](SQLite::Database& database) {
        EXPECT_EQ(database.execAndGet("PRAGMA journal_mode").getString(), "wal");
        EXPECT_EQ(database.execAndGet("PRAGMA synchronous").getInt(), 1);  // NORMAL
        EXPECT_EQ(database.execAndGet("PRAGMA busy_timeout").getInt(), MainDB::kBusyTimeoutMs);
    });

    SQLite::Database reader(db.path().toStdString(), SQLite::OPEN_READONLY);
    reader.exec("BEGIN");
    SQLite::Statement reading(reader, "SELECT count(*) FROM WPlugin");
    ASSERT_TRUE(reading.executeStep());  // a read lock held across the commits below
    WPlugin plugin;
    plugin.identifier = "com.example.first";
    // One write inside run and one on its own: both must commit while the reader holds its lock.
    MainDB::shared().run([&](SQLite::Database&) { ASSERT_TRUE(WPlugin::insert(plugin)); });
    plugin.identifier = "com.example.second";
    ASSERT_TRUE(WPlugin::insert(plugin));
    reading.reset();
    reader.exec("COMMIT");

    // The reader's transaction has ended, so this query sees the newest state with both rows.
    EXPECT_EQ(reader.execAndGet("SELECT count(*) FROM WPlugin").getInt(), 2);
}

TEST(MainDB, defaultFileLivesInThePrivateDataFolder) {
    const QString path = MainDB::defaultFilePath();
    EXPECT_TRUE(path.endsWith("/app.tavo.Tavo/data/db.v2.sqlite")) << path.toStdString();
    EXPECT_TRUE(path.startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
    EXPECT_TRUE(isPrivate(QFileInfo(path).path()));
}

TEST(MainDB, tracesDatabaseErrorsToTheLog) {
    TempDatabase db(TempDatabase::Tables::leaveOut);
    LogCapture log;

    // A failed count also gives 0, so the log is what tells it from an empty table.
    EXPECT_EQ(WPlugin::count(), 0);

    const QStringList errors = log.errors();
    // The same error comes twice: once from SQLite's own error log and once from the table call
    // that failed.
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].startsWith("[SQLite][ERROR] no such table: WPlugin")) << errors[0].toStdString();
    EXPECT_EQ(errors[1], "Error: no such table: WPlugin");
}

TEST(MainDB, runRollsBackWhenTheTransactionThrows) {
    TempDatabase db;
    WPlugin plugin;
    plugin.identifier = "com.example.kept";
    EXPECT_THROW(MainDB::shared().run([&](SQLite::Database&) {
        // A failed ASSERT leaves just the lambda; nothing is then thrown and EXPECT_THROW reports
        // it.
        ASSERT_TRUE(WPlugin::insert(plugin));
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(WPlugin::count(), 0);

    // The same row goes in without trouble, which shows that nothing of the first attempt, row or
    // open transaction, was left.
    MainDB::shared().run([&](SQLite::Database&) { ASSERT_TRUE(WPlugin::insert(plugin)); });
    EXPECT_EQ(WPlugin::count(), 1);
}

// Reads keep their prepared statements: a kept statement must hold no read lock
// between uses (a count stops at its first row) and must never outlive its file.
TEST(MainDB, keptStatementsHoldNoLockAndFollowTheFile) {
    TempDatabase first;
    WPlugin plugin;
    for (const char* identifier : {"com.example.one", "com.example.two"}) {
        plugin.identifier = identifier;
        ASSERT_TRUE(WPlugin::insert(plugin));
    }
    // The first round prepares the statements and the second uses the kept ones, so both states
    // are checked for locks.
    for (int use = 0; use < 2; ++use) {
        EXPECT_EQ(WPlugin::count(), 2);
        EXPECT_TRUE(WPlugin::findOne({.where = WPlugin::col(u"identifier") == QString("com.example.two")}));
        SQLite::Database other(first.path().toStdString(), SQLite::OPEN_READWRITE);
        // A reader still inside a transaction would leave the log unfinished (first column 1).
        SQLite::Statement checkpoint(other, "PRAGMA wal_checkpoint(TRUNCATE)");
        ASSERT_TRUE(checkpoint.executeStep());
        EXPECT_EQ(checkpoint.getColumn(0).getInt(), 0) << "use " << use;
    }

    // MainDB now works on another file. A statement kept from the first would still count 2 and
    // find the row.
    TempDatabase second;
    EXPECT_EQ(WPlugin::count(), 0);
    EXPECT_FALSE(WPlugin::findOne({.where = WPlugin::col(u"identifier") == QString("com.example.two")}));
}
