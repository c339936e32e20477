// The declaration of "JEX::Experimental::Core::LocalDBStatement", its runtime class, its script
// members (binding, executing, stepping and reading results) and its table interface.

#include <jex_core/objects/localdb_statement_object.h>
#include <jex_core/net_class_specs.h>

#include <jex_core/exceptions/core_errors.h>
#include <jex_core/objects/map_object.h>
#include <jex_core/qvariant_value.h>

#include <jex_core/declaration_text.h>

#include "objects/member_binding.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/typeinfo.h>

#include <QDateTime>
#include <QSqlError>
#include <QSqlRecord>

#include <limits>
#include <utility>

namespace jex::objects::core {

namespace {

using MM = MethodModifier;

LocalDBStatementObject& statementOf(IJEXObject* object) { return *static_cast<LocalDBStatementObject*>(object); }

} // namespace

LocalDBStatementObject::LocalDBStatementObject(ActorContext& context, const Class& cls, const symbol_t& name,
                                               const QSqlQuery& query)
    : Object(context, cls, name), mQuery(query) {}

LocalDBStatementObject::~LocalDBStatementObject() = default;

const ClassSpec& LocalDBStatementObject::spec() { return specs::localDBStatement(); }

std::unique_ptr<Class> LocalDBStatementObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    constexpr NodeType N = NodeType::Normal;
    cls->registerMemberProperty(
        sym(u"query"), 7,
        [](IJEXObject* o) { return Variant(Primitive::String(string_t(statementOf(o).mQuery.executedQuery()))); }, {},
        TypeInfo::String(false), N);
    bindMember(*cls, sym(u"bind"), 7, &LocalDBStatementObject::fncBind);
    bindMember(*cls, sym(u"exec"), 7, &LocalDBStatementObject::fncExec);
    bindMember(*cls, sym(u"getColumn"), 7, &LocalDBStatementObject::fncGetColumn);
    bindMember(*cls, sym(u"getColumns"), 7, &LocalDBStatementObject::fncGetColumns);
    bindMember(*cls, sym(u"getRow"), 7, &LocalDBStatementObject::fncGetRow);
    bindMember(*cls, sym(u"getRows"), 7, &LocalDBStatementObject::fncGetRows);
    bindMember(*cls, sym(u"next"), 7, &LocalDBStatementObject::fncNext);
    cls->registerMemberMethod(
        sym(u">>"), 7,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<const LocalDBStatementObject&>(statementOf(o)).fncOutputOperator(std::move(args));
        },
        N);
    return cls;
}

QVariant LocalDBStatementObject::primitiveToQVariant(const Primitive& value) {
    switch (value.type()) {
    case Primitive::Type::Boolean:
        return QVariant(value.toBoolean());
    case Primitive::Type::Integer:
        return QVariant(static_cast<qlonglong>(value.toInteger()));
    case Primitive::Type::Number:
    case Primitive::Type::Fixed:
        return QVariant(value.toNumber());
    case Primitive::Type::Date:
        return QVariant(*value.toDate());
    case Primitive::Type::String:
    case Primitive::Type::NativeString:
        return QVariant(value.toQString());
    case Primitive::Type::Binary:
        return QVariant(static_cast<const QByteArray&>(value.toBinary()));
    case Primitive::Type::Void:
    case Primitive::Type::Null:
        break;
    }
    return QVariant();
}

void LocalDBStatementObject::execute() {
    if (!mQuery.exec()) {
        const QSqlError error = mQuery.lastError();
        throw exceptions::Core::LocalDB::General_DatabaseError(string_t(error.text()),
                                                               string_t(error.nativeErrorCode()));
    }
}

void LocalDBStatementObject::checkResult() const {
    if (!mQuery.isActive() || !mQuery.isSelect())
        throw exceptions::Core::LocalDB::General_InvalidDbStatement();
}

void LocalDBStatementObject::executeIfInactive() const {
    if (!mQuery.isActive())
        mQuery.exec();
}

std::int64_t LocalDBStatementObject::countRows() const {
    if (!mQuery.isActive() || !mQuery.isSelect())
        return 0;
    const int position = mQuery.at();
    const std::int64_t rows = mQuery.last() ? mQuery.at() + 1 : 0;
    // Back to where the statement stood: before the first row, on one, or after the last.
    if (position == QSql::AfterLastRow) {
        mQuery.last();
        mQuery.next();
    } else {
        mQuery.seek(position); // a negative one stands before the first row
    }
    return rows;
}

Variant LocalDBStatementObject::fncBind(std::vector<Variant>&& args) {
    const std::int64_t position = args[0].toInteger();
    // The driver keeps positions as 32-bit values; one beyond them would wrap round.
    if (position < 0 || position > std::numeric_limits<int>::max())
        throw exceptions::Core::LocalDB::General_ParameterOutOfRange();
    mQuery.bindValue(static_cast<int>(position), primitiveToQVariant(args[1].toPrimitive()), QSql::In);
    return Variant(Reference::Local<IJEXObject>(self()));
}

Variant LocalDBStatementObject::fncExec(std::vector<Variant>&&) {
    execute();
    return Variant(Primitive::Integer(mQuery.numRowsAffected()));
}

Variant LocalDBStatementObject::fncNext(std::vector<Variant>&&) {
    if (!mQuery.isActive())
        execute();
    if (!mQuery.isSelect())
        throw exceptions::Core::LocalDB::General_InvalidDbStatement();
    return Variant(Primitive::Boolean(mQuery.next()));
}

Variant LocalDBStatementObject::fncGetColumn(std::vector<Variant>&& args) const {
    checkResult();
    const Primitive key = args[0].toPrimitive();
    const bool byPosition = key.type() == Primitive::Type::Integer || key.type() == Primitive::Type::Number ||
                            key.type() == Primitive::Type::Fixed;
    if (!mQuery.isValid())
        return Variant();
    const QSqlRecord record = mQuery.record();
    const int column = byPosition ? static_cast<int>(key.toInteger()) : record.indexOf(key.toQString());
    if (column < 0 || column >= record.count())
        return Variant();
    return Variant(qvariantToPrimitive(mQuery.value(column)));
}

Variant LocalDBStatementObject::fncGetColumns(std::vector<Variant>&&) const {
    checkResult();
    return Variant(Primitive::Integer(mQuery.record().count()));
}

Variant LocalDBStatementObject::fncGetRow(std::vector<Variant>&&) const {
    checkResult();
    ActorContext& actor = const_cast<LocalDBStatementObject*>(this)->context();
    Reference::Local<IJEXObject> made = actor.makeMapObject();
    auto* row = dynamic_cast<MapObject*>(made.get());
    JEX_ASSERT_X(row != nullptr, "# the Map class makes maps");
    const QSqlRecord record = mQuery.record();
    const bool onRow = mQuery.isValid();
    for (int i = 0; i < record.count(); ++i)
        row->setMapElement(string_t(record.fieldName(i)),
                           onRow ? Variant(qvariantToPrimitive(mQuery.value(i))) : Variant());
    return Variant(std::move(made));
}

Variant LocalDBStatementObject::fncGetRows(std::vector<Variant>&&) const {
    checkResult();
    return Variant(Primitive::Integer(countRows()));
}

std::int64_t LocalDBStatementObject::getRows() const {
    executeIfInactive();
    return countRows();
}

std::int64_t LocalDBStatementObject::getColumns() const {
    executeIfInactive();
    return mQuery.record().count();
}

string_t LocalDBStatementObject::getColumnName(std::int64_t column) {
    const QSqlRecord record = mQuery.record();
    return column >= 0 && column < record.count() ? string_t(record.fieldName(static_cast<int>(column))) : string_t();
}

bool LocalDBStatementObject::getCell(std::int64_t row, std::int64_t column, string_t& value) const {
    value = string_t();
    if (row >= 0 && row <= std::numeric_limits<int>::max() && mQuery.seek(static_cast<int>(row)) && column >= 0 &&
        column < mQuery.record().count())
        value = string_t(mQuery.value(static_cast<int>(column)).toString());
    return true;
}

Variant LocalDBStatementObject::fncOutputOperator(std::vector<Variant>&& args) const {
    auto* table = !args.empty() && args[0].isReference() ? dynamic_cast<IJEXTableObject*>(args[0].object()) : nullptr;
    if (table != nullptr) {
        IJEXTableObject::copyTable(table, this);
        return Variant(Reference::Local<IJEXObject>(self()));
    }
    return Object::fncOutputOperator(std::move(args));
}

} // namespace jex::objects::core
