#pragma once
// The application's one database: `db.v2.sqlite` in the data folder, opened on
// first use and kept open for the life of the process. Every statement runs
// under one connection lock, so statements from several threads never
// interleave with a transaction another thread has open.
//
// The file is readable by the user only and runs in WAL mode with
// synchronous=NORMAL: a crash may lose the last writes, never the file's
// consistency. Each write outside a transaction costs a disk sync, so work that
// writes many rows (a reload of every plugin) runs them inside one `run()`.
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "Util/Rx/Observable.h"

namespace SQLite {
class Database;
class Statement;
}  // namespace SQLite
struct DBTableSchema;

class MainDB {
  public:
    static MainDB& shared();

    // The database file in the data folder, worked out once per process.
    static QString defaultFilePath();
    // 20 MiB: the journal file is truncated to this size after each transaction.
    static constexpr qint64 kJournalSizeLimit = 0x1400000;
    // How long a statement waits for another connection's lock before it fails.
    static constexpr int kBusyTimeoutMs = 1000;

    // Points the connection at another file; it is opened on the next use.
    // Tests use it to work on a database of their own.
    void useFile(const QString& path);
    QString filePath() const;

    // Creates every record table, or adds the columns an existing one lacks.
    // Delivers one value and completes; fails with VxError::db, after sending the
    // failedToOpenDB store event and logging "Failed to open db.".
    rx::Observable<rx::Unit> setupTables();
    bool initilaized() const;

    // Runs `work` on the open connection under the connection lock. Throws
    // std::runtime_error, its message starting with the file's path, when the database
    // cannot be opened or its file cannot be written; and whatever `work` throws.
    void access(const std::function<void(SQLite::Database&)>& work);

    // Runs `work` under the connection lock with the statement for `sql`, prepared
    // on first use and kept for the next, and reset afterwards, so that it holds
    // no read lock between uses. For statements run often, such as the lookups
    // of a plugin's row on every update its script sends.
    void withStatement(const std::string& sql, const std::function<void(SQLite::Statement&)>& work);
    // At most this many statements are kept; any other is prepared for each use.
    static constexpr size_t kKeptStatements = 64;

    // Runs `transaction` inside one transaction: committed when it returns,
    // rolled back and the error rethrown when it throws.
    void run(const std::function<void(SQLite::Database&)>& transaction);

    ~MainDB();

  private:
    MainDB();
    SQLite::Database& connection();

    // Recursive: work run under it reaches the table helpers, which lock it again.
    mutable std::recursive_mutex mutex_;
    QString path_;
    std::unique_ptr<SQLite::Database> database_;
    // Prepared on database_, so declared after it and dropped before it.
    std::unordered_map<std::string, std::unique_ptr<SQLite::Statement>> statements_;
    bool initialized_ = false;
};
