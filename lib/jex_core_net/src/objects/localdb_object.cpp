// The declaration of "JEX::Experimental::Core::LocalDB", its runtime class and its members:
// opening the file, direct SQL, the table test, transactions and prepared statements.

#include <jex_core/objects/localdb_object.h>
#include <jex_core/net_class_specs.h>

#include "sqlite_guard.h"

#include <jex_core/exceptions/core_errors.h>
#include <jex_core/objects/file_system_object.h>
#include <jex_core/objects/localdb_statement_object.h>

#include <jex_core/declaration_text.h>

#include "objects/member_binding.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/typeinfo.h>

#include <jex/logging/log.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

#include <utility>

namespace jex::objects::core {

namespace {

using MM = MethodModifier;

LocalDBObject& localDbOf(IJEXObject* object) { return *static_cast<LocalDBObject*>(object); }

[[noreturn]] void raiseDatabaseError(const QSqlError& error) {
    throw exceptions::Core::LocalDB::General_DatabaseError(string_t(error.text()), string_t(error.nativeErrorCode()));
}

// Runs a transaction step as its own statement, so that SQLite's error code tells why it
// failed (the driver's own transaction calls drop it): refused by SQLite's rules (its plain
// error, such as a commit without a transaction) or by what happened to the database (a
// full disk, a lock, a damaged file), which the database's own error then tells.
// A refusal of a commit or rollback whose transaction SQLite had ended already gives `ended`
// as its reason.
void runTransactionStep(const QSqlDatabase& database, const QString& step, const QString& ended = QString()) {
    QSqlQuery query(database);
    if (query.exec(step))
        return;
    const QSqlError error = query.lastError();
    const QString code = error.nativeErrorCode();
    if (code.isEmpty() || code == QLatin1String("1")) {
        if (!ended.isEmpty())
            throw exceptions::Core::LocalDB::General_CannotExecuteInTransaction(string_t(ended));
        throw exceptions::Core::LocalDB::General_CannotExecuteInTransaction();
    }
    raiseDatabaseError(error);
}

} // namespace

LocalDBObject::LocalDBObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : Object(context, cls, name), mConnectionName(QUuid::createUuid().toString(QUuid::WithoutBraces)),
      mDatabase(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), mConnectionName)) {}

LocalDBObject::~LocalDBObject() {
    if (mDatabase.isOpen())
        mDatabase.close();
    // The registry entry goes only once no handle of this object refers to it.
    mDatabase = QSqlDatabase();
    QSqlDatabase::removeDatabase(mConnectionName);
}

const ClassSpec& LocalDBObject::spec() { return specs::localDB(); }

std::unique_ptr<Class> LocalDBObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = makeInstanceClass<LocalDBObject>(context);
    constexpr NodeType N = NodeType::Normal;
    cls->registerMemberProperty(
        sym(u"fileName"), 7, [](IJEXObject* o) { return Variant(Primitive::String(localDbOf(o).mFileName)); }, {},
        TypeInfo::String(false), N);
    bindMember(*cls, sym(u"<init>"), 7, &LocalDBObject::constructor);
    bindMember(*cls, sym(u"begin"), 7, &LocalDBObject::fncBegin);
    bindMember(*cls, sym(u"close"), 7, &LocalDBObject::fncClose);
    bindMember(*cls, sym(u"commit"), 7, &LocalDBObject::fncCommit);
    bindMember(*cls, sym(u"createStatement"), 7, &LocalDBObject::fncCreateStatement);
    bindMember(*cls, sym(u"exec"), 7, &LocalDBObject::fncExec);
    bindMember(*cls, sym(u"isTableExists"), 7, &LocalDBObject::fncIsTableExists);
    bindMember(*cls, sym(u"rollback"), 7, &LocalDBObject::fncRollback);
    return cls;
}

void LocalDBObject::checkOpen() const {
    if (!mDatabase.isOpen())
        throw exceptions::Core::LocalDB::General_DbIsNotConnected();
}

Variant LocalDBObject::constructor(std::vector<Variant>&& args) {
    const Reference::Local<IJEXObject> fsObject =
        args[0].isReference() ? args[0].toReference(context(), TypeInfo()) : Reference::Local<IJEXObject>();
    const auto* fs = dynamic_cast<const FileSystemObject*>(fsObject.get());
    if (fs == nullptr)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    mFileName = args[1].toString();
    const std::int64_t mode = args.size() > 2 ? args[2].toInteger() : std::int64_t(OPEN_READWRITE);
    // The SQLite driver takes no password: the key is the connection's password and enciphers
    // nothing, which the log says so that nobody takes the file for protected.
    if (args.size() > 3) {
        mDatabase.setPassword(args[3].toString().q_str());
        Log::w(LogType::ClsLib, u"LocalDB : the key does not encipher the database file");
    }
    const QString path = fs->mapPath(mFileName.q_str());
    // An empty name would open a temporary database instead of the file asked for.
    if (path.isEmpty())
        throw exceptions::Core::LocalDB::General_DbFileCannotOpen();
    if (mode == OPEN_READ)
        mDatabase.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    mDatabase.setDatabaseName(path);
    if (!mDatabase.open())
        throw exceptions::Core::LocalDB::General_DbFileCannotOpen();
    if (!guardSqliteConnection(mDatabase)) {
        mDatabase.close();
        throw exceptions::Core::LocalDB::General_DbFileCannotOpen();
    }
    // SQLite reads the file only when first asked: a file that is no database says so here,
    // rather than as a failed fetch of the first statement run.
    QSqlQuery probe(mDatabase);
    if (!probe.exec(QStringLiteral("PRAGMA schema_version"))) {
        const QSqlError error = probe.lastError();
        probe = QSqlQuery();
        mDatabase.close();
        raiseDatabaseError(error);
    }
    return Variant();
}

Variant LocalDBObject::fncBegin(std::vector<Variant>&&) {
    checkOpen();
    runTransactionStep(mDatabase, QStringLiteral("BEGIN"));
    mTransactionBegun = true;
    return Variant();
}

void LocalDBObject::endTransaction(const QString& step) {
    checkOpen();
    try {
        runTransactionStep(mDatabase, step,
                           mTransactionBegun
                               ? QStringLiteral("SQLite rolled the transaction back already, after an earlier error")
                               : QString());
    } catch (const jex_exception& error) {
        // A commit that failed on the disk may leave the transaction open for a rollback.
        if (exceptions::Core::LocalDB::is_General_CannotExecuteInTransaction(error))
            mTransactionBegun = false;
        throw;
    }
    mTransactionBegun = false;
}

Variant LocalDBObject::fncClose(std::vector<Variant>&&) {
    checkOpen();
    mDatabase.close();
    return Variant();
}

Variant LocalDBObject::fncCommit(std::vector<Variant>&&) {
    endTransaction(QStringLiteral("COMMIT"));
    return Variant();
}

Variant LocalDBObject::fncRollback(std::vector<Variant>&&) {
    endTransaction(QStringLiteral("ROLLBACK"));
    return Variant();
}

Variant LocalDBObject::fncExec(std::vector<Variant>&& args) {
    checkOpen();
    QSqlQuery query(mDatabase);
    if (!query.exec(args[0].toQString()))
        raiseDatabaseError(query.lastError());
    return Variant(Primitive::Integer(query.numRowsAffected()));
}

Variant LocalDBObject::fncIsTableExists(std::vector<Variant>&& args) const {
    checkOpen();
    return Variant(Primitive::Boolean(mDatabase.tables(QSql::Tables).contains(args[0].toQString(), Qt::CaseSensitive)));
}

Variant LocalDBObject::fncCreateStatement(std::vector<Variant>&& args) {
    checkOpen();
    QSqlQuery query(mDatabase);
    // A text the driver cannot prepare still makes a statement; running it reports the error.
    query.prepare(args[0].toQString());
    const Class& cls = Class::getClassFromSpec(context(), LocalDBStatementObject::spec());
    Reference::Local<LocalDBStatementObject> statement =
        Reference::Local<LocalDBStatementObject>::make(context(), cls, symbol_t(), query);
    return Variant(Reference::Local<IJEXObject>(std::move(statement)));
}

} // namespace jex::objects::core
