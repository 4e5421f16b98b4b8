#pragma once
namespace SQLite {
class Database;
}
struct DBTableSchema;

// Creates the table with every column of the schema, or adds to an existing
// table the columns it lacks (rows kept, NULL in the new columns). Columns are
// never removed or changed. Throws on the first statement SQLite refuses.
void createOrCompleteTable(SQLite::Database& database, const DBTableSchema& schema);
