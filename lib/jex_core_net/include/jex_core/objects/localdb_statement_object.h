#pragma once

// The script class "JEX::Experimental::Core::LocalDBStatement": one prepared statement on the
// connection of a LocalDB object, made only by its createStatement. Values are bound to its
// placeholders by position, never spliced into the text. The statement is also a table
// (0-based rows and columns) that other table objects read.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/interfaces/table_interface.h>

#include <jex/types/primitive.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QSqlQuery>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::objects::core {

class LocalDBStatementObject : public Object, public IJEXTableObject {
public:
    LocalDBStatementObject(ActorContext& context, const Class& cls, const symbol_t& name, const QSqlQuery& query);
    ~LocalDBStatementObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The table interface: a statement is read only; writing into it changes nothing.
    void initialize(std::int64_t, std::int64_t) override {}
    void setColumnName(std::int64_t, const string_t&) override {}
    void setCell(std::int64_t, std::int64_t, const string_t&) override {}
    std::int64_t appendRow() override { return 0; }
    // Reading executes a statement that has not run yet (its outcome not examined).
    std::int64_t getRows() const override;
    std::int64_t getColumns() const override;
    string_t getColumnName(std::int64_t column) override;
    bool getCell(std::int64_t row, std::int64_t column, string_t& value) const override;

protected:
    // ">>" into a table copies the result; anything else goes to the base.
    Variant fncOutputOperator(std::vector<Variant>&& args) const override;

private:
    static QVariant primitiveToQVariant(const Primitive& value);

    // Executes the query, raising General_DatabaseError with the driver's error on failure.
    void execute();
    // Raises General_InvalidDbStatement unless the query is active and returns rows.
    void checkResult() const;
    void executeIfInactive() const;
    // The number of rows of the result; the position is kept.
    std::int64_t countRows() const;

    Variant fncBind(std::vector<Variant>&& args);
    Variant fncExec(std::vector<Variant>&& args);
    Variant fncGetColumn(std::vector<Variant>&& args) const;
    Variant fncGetColumns(std::vector<Variant>&& args) const;
    Variant fncGetRow(std::vector<Variant>&& args) const;
    Variant fncGetRows(std::vector<Variant>&& args) const;
    Variant fncNext(std::vector<Variant>&& args);

    // Reading moves the position, also through the constant table interface.
    mutable QSqlQuery mQuery;

    JEX_CORE_CLASS_GLUE(LocalDBStatementObject)
};

} // namespace jex::objects::core
