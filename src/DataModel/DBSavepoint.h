#pragma once
// A savepoint that begins a transaction when none is open and nests inside one
// that is. The outermost one always ends its transaction: when its commit
// fails (another connection holds a lock past the busy time-out) it rolls the
// transaction back, logs the failure and rethrows, so later writes never land
// in a transaction that is left open and silently never committed.
#include <string>

namespace SQLite {
class Database;
}

class DBSavepoint {
  public:
    // `name` is our own word, quoted here so a keyword ("insert") serves as well.
    DBSavepoint(SQLite::Database& database, const std::string& name);
    DBSavepoint(const DBSavepoint&) = delete;
    DBSavepoint& operator=(const DBSavepoint&) = delete;
    // Rolls back what was written since it began, unless released.
    ~DBSavepoint();

    // Keeps what was written; commits when outermost. Throws what SQLite reports.
    void release();

  private:
    void rollBack() noexcept;

    SQLite::Database& database_;
    std::string name_;
    bool outermost_;
    bool ended_ = false;
};
