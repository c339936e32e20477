#pragma once

// The script class "JEX::Experimental::Core::LocalDB": one SQLite database file inside the
// file system of a FileSystem object, opened through Qt Sql's driver "QSQLITE". Scripts run
// SQL text, test for tables, run transactions and prepare statements (LocalDBStatement).
// SQL reaches no file but this one: attaching databases, VACUUM INTO and loading extensions
// are refused on the connection.

#include <jex_core/class_glue.h>
#include <jex_core/net_class_specs.h>
#include <jex_core/objects/object.h>

#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <vector>

namespace jex::objects::core {

class LocalDBObject : public Object {
public:
    using OpenMode = specs::LocalDBOpenMode;
    static constexpr OpenMode OPEN_READ = specs::OPEN_READ;
    static constexpr OpenMode OPEN_READWRITE = specs::OPEN_READWRITE;

    // Registers a connection of the object's own (a new UUID as its name), not yet open.
    LocalDBObject(ActorContext& context, const Class& cls, const symbol_t& name);
    // Closes the connection (an open transaction ends uncommitted) and removes its name.
    ~LocalDBObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

private:
    // Raises General_DbIsNotConnected unless the connection is open.
    void checkOpen() const;

    Variant constructor(std::vector<Variant>&& args);
    Variant fncBegin(std::vector<Variant>&& args);
    Variant fncClose(std::vector<Variant>&& args);
    Variant fncCommit(std::vector<Variant>&& args);
    Variant fncCreateStatement(std::vector<Variant>&& args);
    Variant fncExec(std::vector<Variant>&& args);
    Variant fncIsTableExists(std::vector<Variant>&& args) const;
    Variant fncRollback(std::vector<Variant>&& args);

    // Ends the transaction that begin started with the step ("COMMIT" or "ROLLBACK").
    void endTransaction(const QString& step);

    string_t mFileName; // as the script gave it, before mapping
    QString mConnectionName;
    QSqlDatabase mDatabase;
    // Whether begin started a transaction that commit or rollback has not ended yet: SQLite
    // may have ended it meanwhile, rolling it back after an error such as a full disk.
    bool mTransactionBegun = false;

    JEX_CORE_CLASS_GLUE(LocalDBObject)
};

} // namespace jex::objects::core
