#include "sqlite_guard.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

namespace jex::objects::core {

namespace {

int authorize(void*, int action, const char* first, const char* second, const char*, const char*) {
    // The empty name is a temporary database (VACUUM itself attaches one); a file name, or a
    // name that is no literal (given as null), would reach outside the file system.
    if (action == SQLITE_ATTACH && (first == nullptr || first[0] != '\0'))
        return SQLITE_DENY;
    if (action == SQLITE_FUNCTION && second != nullptr && sqlite3_stricmp(second, "load_extension") == 0)
        return SQLITE_DENY;
    return SQLITE_OK;
}

} // namespace

bool guardSqliteConnection(const QSqlDatabase& database) {
    const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
    if (connection == nullptr)
        return false;
    sqlite3_db_config(connection, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    return sqlite3_set_authorizer(connection, &authorize, nullptr) == SQLITE_OK;
}

} // namespace jex::objects::core
