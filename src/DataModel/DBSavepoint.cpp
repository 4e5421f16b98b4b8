/*
 * Scopes a group of writes: the constructor opens a savepoint, and release() keeps the writes or
 * the destructor undoes them.
 */
#include "DataModel/DBSavepoint.h"

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include "Util/Log.h"

namespace {
bool inTransaction(SQLite::Database& database) { return sqlite3_get_autocommit(database.getHandle()) == 0; }
}  // namespace

// Whether a transaction is open must be read before SAVEPOINT runs, because that statement itself
// starts one.
DBSavepoint::DBSavepoint(SQLite::Database& database, const std::string& name)
    : database_(database), name_('"' + name + '"'), outermost_(!inTransaction(database)) {
    database_.exec("SAVEPOINT " + name_);
}

DBSavepoint::~DBSavepoint() {
    if (!ended_) rollBack();
}

void DBSavepoint::release() {
    // Set before the attempt, so the destructor does not roll back a second time when RELEASE
    // throws.
    ended_ = true;
    try {
        database_.exec("RELEASE " + name_);
    } catch (const SQLite::Exception& error) {
        logError(QStringLiteral("Failed to commit a database transaction (%1); its writes are rolled back.")
                     .arg(QString::fromUtf8(error.what())));
        rollBack();
        throw;
    }
}

void DBSavepoint::rollBack() noexcept {
    try {
        if (outermost_) {
            // SQLite may have ended the transaction itself after an error.
            if (inTransaction(database_)) database_.exec("ROLLBACK");
        } else {
            // ROLLBACK TO undoes the writes but leaves the savepoint on the stack; RELEASE then
            // removes it.
            database_.exec("ROLLBACK TO " + name_);
            database_.exec("RELEASE " + name_);
        }
    } catch (const SQLite::Exception& error) {
        logError(
            QStringLiteral("Failed to roll back a database transaction (%1).").arg(QString::fromUtf8(error.what())));
    }
}
