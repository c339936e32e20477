// The declaration of "JEX::Common::Core::CsvDocument", its runtime class and the script
// members that edit cells, rows, columns and names and that read and write CSV text (the key
// queries are in csv_key_queries.cpp).

#include <jex_core/objects/csv_document_object.h>
#include <jex_core/objects/writer_target.h>

#include <jex_core/exceptions/core_errors.h>

#include <jex_core/declaration_text.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/loader_request.h>
#include <jexrt/runtime/loader_response.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/method.h>
#include <jexrt/runtime/resource_loader.h>
#include <jexrt/runtime/typeinfo.h>

#include <jex/types/strings.h>

#include <algorithm>
#include <any>
#include <utility>

namespace jex::objects::core {

namespace {

using MM = MethodModifier;

CsvDocumentObject& csvDocumentOf(IJEXObject* object) { return *static_cast<CsvDocumentObject*>(object); }

// An "int index" argument: the low 32 bits of the one argument given, -1 otherwise.
std::int64_t optionalIndex(const std::vector<Variant>& args) {
    return args.size() == 1 ? static_cast<std::int32_t>(args[0].toInteger()) : -1;
}

// The keys of a reading or writing member: from argument 1 when there are more arguments.
CsvDocumentObject::FindKeys filterOf(const CsvDocumentObject& document, std::vector<Variant>& args) {
    return args.size() > 1 ? document.parseKey(1, std::move(args)) : CsvDocumentObject::FindKeys();
}

} // namespace

const ClassSpec& CsvDocumentObject::spec() {
    const ApiInfo v1(1);
    static const ClassSpec spec(
        v1, qname_t::fromString(string_t(u"JEX::Common::Core::CsvDocument")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {}, ClassFeature::Cloneable, {}, {}, {},
        {
            declareProperty(v1, u"columns", PropertyModifier::Readable, u"int"),
            declareProperty(v1, u"rows", PropertyModifier::Readable, u"int"),
        },
        {
            declareMethod(v1, u"<init>", MM::None, signature(u"void ([str delm])")),
            declareMethod(v1, u"getCell", MM::None, signature(u"str  (int row, int col)")),
            declareMethod(v1, u"setCell", MM::None, signature(u"void (int row, int col, str text)")),
            declareMethod(v1, u"insertColumn", MM::None, signature(u"void ([int col])")),
            declareMethod(v1, u"insertRow", MM::None, signature(u"void ([int row])")),
            declareMethod(v1, u"deleteColumn", MM::None, signature(u"void (int col)")),
            declareMethod(v1, u"deleteRow", MM::None, signature(u"void (int row)")),
            declareMethod(v1, u"truncate", MM::None, signature(u"void ([int row])")),
            declareMethod(v1, u"parse", MM::None, signature(u"void (str src[, str key_1, ... key_N])")),
            declareMethod(v1, u"load", MM::None, signature(u"void (readable reader[, str key_1, ... key_N])")),
            declareMethod(v1, u"save", MM::None, signature(u"void (writable writer[, str key_1, ... key_N])")),
            declareMethod(v1, u"sort", MM::None, signature(u"void ([str key_1, ... key_N])")),
            declareMethod(v1, u"merge", MM::None, signature(u"CsvDocument (CsvDocument csv)")),
            declareMethod(v1, u"splice", MM::None, signature(u"CsvDocument (int startRow[, str key_1, ... key_N])")),
            declareMethod(v1, u"find", MM::None, signature(u"int (int startRow, str key_1[, str key_2, ... key_N])")),
            declareMethod(v1, u"replace", MM::None,
                          signature(u"int (int startRow, int col, str data[, str key_1, ... key_N])")),
            declareMethod(v1, u"setColumnName", MM::None, signature(u"void (int col, str name)")),
            declareMethod(v1, u"getColumnName", MM::None, signature(u"str (int col)")),
            declareMethod(v1, u"clearColumnName", MM::None, signature(u"void ()")),
            declareMethod(v1, u"setCells", MM::None, signature(u"void (int row, int col[, str cell_1, ... cell_N])")),
            declareMethod(v1, u"getCells", MM::None, signature(u"String[] (int row[, int startCol[, int endCol]])")),
            declareMethod(v1, u"getCellByName", MM::None, signature(u"str (int row, str name)")),
            declareMethod(v1, u"setCellByName", MM::None, signature(u"void (int row, str name, str text)")),
            declareMethod(v1, u"toString", MM::None, signature(u"str ([bool columnName[, str key_1, ... key_N]])")),
            declareMethod(v1, u"get", MM::None, signature(u"void (str url[, _any param_1, ... param_N])")),
            declareMethod(v1, u"clear", MM::None, signature(u"void ()")),
            declareMethod(v1, u"<<", MM::Operator | MM::DisablePropagation, signature(u"? (? ref)")),
            declareMethod(v1, u">>", MM::Operator | MM::DisablePropagation | MM::Constant, signature(u"? (? ref)")),
        },
        {}, symbol_t(),
        {{qname_t::fromString(string_t(u"ide.debugger.showContent")), std::any(sym(u"toString"))}});
    return spec;
}

std::unique_ptr<Class> CsvDocumentObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<CsvDocumentObject>::make(c, k, name));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    cls->registerMemberProperty(
        sym(u"columns"), 1, [](IJEXObject* o) { return Variant(Primitive::Integer(csvDocumentOf(o).mColumns)); }, {},
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"rows"), 1, [](IJEXObject* o) { return Variant(Primitive::Integer(csvDocumentOf(o).getRows())); }, {},
        TypeInfo::Integer(false), N);
    using Member = Variant (CsvDocumentObject::*)(std::vector<Variant>&&);
    using ConstMember = Variant (CsvDocumentObject::*)(std::vector<Variant>&&) const;
    const auto bind = [&cls](const symbol_t& name, Member member) {
        cls->registerMemberMethod(
            name, 1, [member](IJEXObject* o, std::vector<Variant>&& args) { return (csvDocumentOf(o).*member)(std::move(args)); },
            N);
    };
    const auto bindConst = [&cls](const symbol_t& name, ConstMember member) {
        cls->registerMemberMethod(
            name, 1, [member](IJEXObject* o, std::vector<Variant>&& args) { return (csvDocumentOf(o).*member)(std::move(args)); },
            N);
    };
    bind(sym(u"<init>"), &CsvDocumentObject::constructor);
    bindConst(sym(u"getCell"), &CsvDocumentObject::fncGetCell);
    bind(sym(u"setCell"), &CsvDocumentObject::fncSetCell);
    bind(sym(u"insertColumn"), &CsvDocumentObject::fncInsertColumn);
    bind(sym(u"insertRow"), &CsvDocumentObject::fncInsertRow);
    bind(sym(u"deleteColumn"), &CsvDocumentObject::fncDeleteColumn);
    bind(sym(u"deleteRow"), &CsvDocumentObject::fncDeleteRow);
    bind(sym(u"truncate"), &CsvDocumentObject::fncTruncate);
    bind(sym(u"parse"), &CsvDocumentObject::fncParse);
    bind(sym(u"load"), &CsvDocumentObject::fncLoad);
    bindConst(sym(u"save"), &CsvDocumentObject::fncSave);
    bind(sym(u"sort"), &CsvDocumentObject::fncSort);
    bind(sym(u"merge"), &CsvDocumentObject::fncMerge);
    bind(sym(u"splice"), &CsvDocumentObject::fncSplice);
    bindConst(sym(u"find"), &CsvDocumentObject::fncFind);
    bind(sym(u"replace"), &CsvDocumentObject::fncReplace);
    bind(sym(u"setColumnName"), &CsvDocumentObject::fncSetColumnName);
    bindConst(sym(u"getColumnName"), &CsvDocumentObject::fncGetColumnName);
    bind(sym(u"clearColumnName"), &CsvDocumentObject::fncClearColumnName);
    bind(sym(u"setCells"), &CsvDocumentObject::fncSetCells);
    bindConst(sym(u"getCells"), &CsvDocumentObject::fncGetCells);
    bindConst(sym(u"getCellByName"), &CsvDocumentObject::fncGetCellByName);
    bind(sym(u"setCellByName"), &CsvDocumentObject::fncSetCellByName);
    bind(sym(u"toString"), &CsvDocumentObject::fncToString);
    bind(sym(u"get"), &CsvDocumentObject::fncGet);
    bind(sym(u"clear"), &CsvDocumentObject::fncClear);
    bindStreamOperators(*cls);
    return cls;
}

Reference::Local<IJEXObject> CsvDocumentObject::customParser(ActorContext& context, const string_t& text,
                                                             const std::vector<string_t>& options) {
    QString body = text.q_str();
    const int lineEnd = body.indexOf(QLatin1Char('\n'));
    if (lineEnd >= 0)
        body.remove(0, lineEnd + 1);
    Reference::Local<IJEXObject> document = makeDocument(context);
    CsvDocumentObject& csv = csvDocumentOf(document.get());
    long long line = 0;
    long long column = 0;
    csv.parse(string_t(std::move(body)), line, column, {}, !context.isCompatMode());
    const std::size_t named = std::min(options.size(), static_cast<std::size_t>(csv.mColumns));
    for (std::size_t i = 0; i < named; ++i)
        csv.setColumnName(static_cast<std::int64_t>(i), options[i]);
    return document;
}

Reference::Local<IJEXObject> CsvDocumentObject::makeDocument(ActorContext& context) {
    return context.classManager().get(spec()).instantiation({}, symbol_t(), symbol_t(), false);
}

Variant CsvDocumentObject::constructor(std::vector<Variant>&& args) {
    if (!args.empty()) {
        const QString text = args[0].toString().q_str();
        if (!text.isEmpty()) {
            const char16_t separator = text[0].unicode();
            if (separator == u'\r' || separator == u'\n')
                throw exceptions::SYS::MethodAccess_InvalidArgs();
            mSeparator = separator;
        }
    }
    return Variant();
}

Variant CsvDocumentObject::fncGetCell(std::vector<Variant>&& args) const {
    string_t cell;
    if (!getCell(args[0].toInteger(), args[1].toInteger(), cell))
        return Variant();
    return Variant(Primitive::String(std::move(cell)));
}

Variant CsvDocumentObject::fncSetCell(std::vector<Variant>&& args) {
    setCell(args[0].toInteger(), args[1].toInteger(), args[2].toString());
    return Variant();
}

Variant CsvDocumentObject::fncInsertColumn(std::vector<Variant>&& args) {
    addColumn(optionalIndex(args));
    return Variant();
}

Variant CsvDocumentObject::fncInsertRow(std::vector<Variant>&& args) {
    addRow(optionalIndex(args));
    return Variant();
}

Variant CsvDocumentObject::fncDeleteColumn(std::vector<Variant>&& args) {
    delColumn(optionalIndex(args));
    return Variant();
}

Variant CsvDocumentObject::fncDeleteRow(std::vector<Variant>&& args) {
    delRow(optionalIndex(args));
    return Variant();
}

Variant CsvDocumentObject::fncTruncate(std::vector<Variant>&& args) {
    if (args.size() != 1) {
        truncate(0);
        return Variant();
    }
    const std::int64_t count = optionalIndex(args);
    if (count < 0 || count >= getRows())
        throw exceptions::Core::CSV::Access_InvalidRowPosition();
    truncate(count);
    return Variant();
}

Variant CsvDocumentObject::fncParse(std::vector<Variant>&& args) {
    string_t text = args[0].toString();
    // Built before the emptying, so that names in the keys are the document's present ones.
    const FindKeys filter = filterOf(*this, args);
    clearAll();
    long long line = 0;
    long long column = 0;
    parse(std::move(text), line, column, filter, true);
    return Variant();
}

Variant CsvDocumentObject::fncLoad(std::vector<Variant>&& args) {
    const Reference::Local<IJEXObject> reader =
        args[0].isReference() ? args[0].toReference(context(), TypeInfo()) : Reference::Local<IJEXObject>();
    if (!reader)
        throw exceptions::Core::Exchange_InvalidReaderObject();
    const Engine::Invocable read = context().engine().findInvocable(reader, sym(u"read"), -1);
    if (!read.first)
        throw exceptions::Core::Exchange_InvalidReaderObject();
    Variant result = read.first.invoke({}, false);
    const binary_t bytes = result.isNull() ? binary_t() : std::move(result).toBinary();
    const FindKeys filter = filterOf(*this, args);
    clearAll();
    long long line = 0;
    long long column = 0;
    parse(*bytes, line, column, filter, true, "CsvDocument.load");
    return Variant();
}

Variant CsvDocumentObject::fncSave(std::vector<Variant>&& args) const {
    const WriterTarget writer(context(), args[0]);
    toString(filterOf(*this, args), [&writer](string_t&& chunk) {
        const std::string bytes = chunk.toUtf8();
        writer.write(QByteArray(bytes.data(), static_cast<int>(bytes.size())));
    });
    return Variant();
}

Variant CsvDocumentObject::fncSetColumnName(std::vector<Variant>&& args) {
    const std::int64_t column = args[0].toInteger();
    if (column < 0 || column >= mColumns)
        throw exceptions::Core::CSV::Access_InvalidColumnPosition();
    setColumnName(column, args[1].toString());
    return Variant();
}

Variant CsvDocumentObject::fncGetColumnName(std::vector<Variant>&& args) const {
    const std::int64_t column = args[0].toInteger();
    if (column < 0 || column >= mColumns)
        throw exceptions::Core::CSV::Access_InvalidColumnPosition();
    return Variant(Primitive::String(static_cast<std::uint64_t>(column) < mColumnNames.size()
                                         ? mColumnNames[static_cast<std::size_t>(column)]
                                         : string_t()));
}

Variant CsvDocumentObject::fncClearColumnName(std::vector<Variant>&&) {
    mColumnNames.clear();
    return Variant();
}

Variant CsvDocumentObject::fncSetCells(std::vector<Variant>&& args) {
    const std::int64_t row = args[0].toInteger();
    const std::int64_t column = args[1].toInteger();
    if (row < 0 || row >= getRows())
        throw exceptions::Core::CSV::Access_InvalidRowPosition();
    const std::uint64_t count = args.size() - 2;
    if (static_cast<std::uint64_t>(column) + count > static_cast<std::uint64_t>(mColumns))
        throw exceptions::Core::CSV::Access_InvalidColumnPosition();
    CsvRow& cells = mRows[static_cast<std::size_t>(row)];
    for (std::uint64_t i = 0; i < count; ++i) {
        const Variant& value = args[2 + i];
        if (value.isNullReference())
            continue;
        if (!cells.setColumn(column + static_cast<std::int64_t>(i), value.toString()))
            throw exceptions::Core::CSV::Access_InvalidColumnPosition();
    }
    return Variant();
}

Variant CsvDocumentObject::fncGetCells(std::vector<Variant>&& args) const {
    const std::int64_t row = args[0].toInteger();
    if (row < 0 || row >= getRows())
        throw exceptions::Core::CSV::Access_InvalidRowPosition();
    const std::int64_t start =
        std::clamp<std::int64_t>(args.size() > 1 ? static_cast<std::int32_t>(args[1].toInteger()) : 0, 0, mColumns);
    const std::int64_t end = std::clamp<std::int64_t>(args.size() > 2 ? args[2].toInteger() : mColumns, 0, mColumns);
    ActorContext& actor = const_cast<CsvDocumentObject*>(this)->context();
    Reference::Local<IJEXArrayHolder> array = actor.makeStringArrayObject(0);
    const CsvRow& cells = mRows[static_cast<std::size_t>(row)];
    for (std::int64_t j = start; j < end && j < cells.getColumns(); ++j) {
        string_t cell;
        cells.getColumn(j, cell);
        actor.appendStringArrayItem(*array, std::move(cell));
    }
    return Variant(Reference::Local<IJEXObject>(array));
}

std::int64_t CsvDocumentObject::findColumn(const string_t& name) const {
    for (std::size_t i = 0; i < mColumnNames.size(); ++i)
        if (string_t::equals_nocase(mColumnNames[i], name))
            return static_cast<std::int64_t>(i);
    return -1;
}

std::int64_t CsvDocumentObject::columnNamed(const string_t& name) const {
    const std::int64_t column = findColumn(name);
    if (column < 0)
        throw exceptions::Core::CSV::Access_InvalidColumnPosition();
    return column;
}

Variant CsvDocumentObject::fncGetCellByName(std::vector<Variant>&& args) const {
    const std::int64_t column = columnNamed(args[1].toString());
    string_t cell;
    if (!getCell(args[0].toInteger(), column, cell))
        throw exceptions::Core::CSV::Access_InvalidRowPosition();
    return Variant(Primitive::String(std::move(cell)));
}

Variant CsvDocumentObject::fncSetCellByName(std::vector<Variant>&& args) {
    setCell(args[0].toInteger(), columnNamed(args[1].toString()), args[2].toString());
    return Variant();
}

Variant CsvDocumentObject::fncToString(std::vector<Variant>&& args) {
    QString text;
    if (!args.empty() && args[0].toBoolean()) {
        for (std::int64_t i = 0; i < mColumns; ++i) {
            if (i > 0)
                text += QChar(mSeparator);
            text += getColumnName(i).q_str();
        }
        text += QLatin1Char('\n');
    }
    toString(filterOf(*this, args), [&text](string_t&& chunk) { text += chunk.q_str(); });
    return Variant(Primitive::String(string_t(std::move(text))));
}

Variant CsvDocumentObject::fncGet(std::vector<Variant>&& args) {
    loader::Request request(QUrl(args[0].toQString()));
    if (args.size() > 1)
        makeRequestParams(request, std::move(args));
    const loader::Response response = context().resourceLoader().load(std::move(request));
    checkHttpStatus(response);
    clearAll();
    long long line = 0;
    long long column = 0;
    parse(*response.body(), line, column, {}, true, "CsvDocument.get");
    return Variant();
}

Variant CsvDocumentObject::fncClear(std::vector<Variant>&&) {
    clearAll();
    return Variant();
}

} // namespace jex::objects::core
