#pragma once

// Keeps the SQL of a script's SQLite connection inside its one database file: ATTACH of a
// named file (and so VACUUM INTO) and load_extension are refused through the driver's handle.

class QSqlDatabase;

namespace jex::objects::core {

// False when the connection is not an open SQLite one whose handle could be guarded.
bool guardSqliteConnection(const QSqlDatabase& database);

} // namespace jex::objects::core
