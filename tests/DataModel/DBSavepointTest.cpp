/*
 * Checks how DBSavepoint ends a unit of work on a real SQLite file: release keeps its writes, and
 * leaving the scope without release drops them. A second connection holds a read lock to make a
 * commit fail, and nested savepoints show that an inner one does not end the outer transaction.
 */
#include "DataModel/DBSavepoint.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>

#include "DataModel/DBErrorTrace.h"
#include "support/LogCapture.h"

namespace {

// A file in the rollback-journal mode, where a reader keeps a commit from finishing.
class DBSavepointTest : public ::testing::Test {
  protected:
    // SQLite takes its error log only before its first use.
    static void SetUpTestSuite() { installDBErrorTrace(); }
    void SetUp() override { writer.exec("CREATE TABLE t (v INTEGER)"); }

    SQLite::Database open() const {
        return SQLite::Database(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    }
    static int rows(SQLite::Database& database) { return database.execAndGet("SELECT count(*) FROM t").getInt(); }
    // SQLite leaves autocommit mode while a transaction is open, so 0 means inside one.
    bool inTransaction() { return sqlite3_get_autocommit(writer.getHandle()) == 0; }

    QTemporaryDir dir;
    QString path = dir.path() + QStringLiteral("/test.sqlite");
    // Opened from path, which in turn needs dir, so the three members must stay in this order.
    SQLite::Database writer = open();
};

}  // namespace

TEST_F(DBSavepointTest, aFailedCommitEndsTheTransactionSoTheNextWriteIsStored) {
    LogCapture log;
    SQLite::Database reader = open();
    for (int attempt = 0; attempt < 2; ++attempt) {
        reader.exec("BEGIN");
        SQLite::Statement reading(reader, "SELECT v FROM t");
        reading.executeStep();  // holds the read lock while the writer commits

        DBSavepoint savepoint(writer, "write");
        writer.exec("INSERT INTO t VALUES (1)");
        // The outermost release commits, which the reader's lock blocks. SQLite leaves the
        // transaction open after such a failure, so the savepoint has to roll it back itself.
        EXPECT_THROW(savepoint.release(), SQLite::Exception);
        EXPECT_FALSE(inTransaction());
        // Ends the read so that its lock is gone before the next write.
        reading.reset();
        reader.exec("COMMIT");
    }
    // Logged each time, not only the first.
    EXPECT_EQ(log.errors().filter("Failed to commit a database transaction").size(), 2);

    DBSavepoint savepoint(writer, "write");
    writer.exec("INSERT INTO t VALUES (2)");
    savepoint.release();
    // Just the row with 2; both failed inserts of 1 were dropped.
    EXPECT_EQ(rows(reader), 1);
}

TEST_F(DBSavepointTest, nestedSavepointsKeepOrDropOnlyTheirOwnWrites) {
    {
        DBSavepoint outer(writer, "outer");
        writer.exec("INSERT INTO t VALUES (1)");
        {
            DBSavepoint dropped(writer, "inner");
            writer.exec("INSERT INTO t VALUES (2)");
        }
        EXPECT_TRUE(inTransaction());
        // Reuses the name of the dropped savepoint, which must not disturb this one.
        DBSavepoint kept(writer, "inner");
        writer.exec("INSERT INTO t VALUES (3)");
        kept.release();
        EXPECT_TRUE(inTransaction());
        outer.release();
    }
    EXPECT_FALSE(inTransaction());
    EXPECT_EQ(writer.execAndGet("SELECT group_concat(v) FROM t").getString(), "1,3");

    {
        DBSavepoint abandoned(writer, "outer");
        writer.exec("INSERT INTO t VALUES (4)");
    }
    EXPECT_FALSE(inTransaction());
    EXPECT_EQ(rows(writer), 2);
}
