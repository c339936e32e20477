// The declaration of "JEX::Common::Core::ExcelDocument", its runtime class and its members.

#include <jex_core/objects/excel_document_object.h>
#include <jex_core/objects/writer_target.h>

#include <jex_core/objects/excel_sheet_object.h>
#include <jex_core/objects/file_object.h>

#include <jex_core/exceptions/core_errors.h>

#include <jex_core/declaration_text.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/loader_request.h>
#include <jexrt/runtime/loader_response.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/method.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/resource_loader.h>
#include <jexrt/runtime/typeinfo.h>

#include <jex/types/assert.h>

#include <QBuffer>
#include <QUrl>

#include <utility>

namespace jex::objects::core {

namespace {

using MM = MethodModifier;

ExcelDocumentObject& excelDocumentOf(IJEXObject* object) { return *static_cast<ExcelDocumentObject*>(object); }

[[noreturn]] void invalidArgs() { throw exceptions::SYS::MethodAccess_InvalidArgs(); }

bool isPosition(const Primitive& value) { return value.isInteger() || value.isNumber() || value.isFixed(); }

} // namespace

ExcelDocumentObject::ExcelDocumentObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : Object(context, cls, name) {}

ExcelDocumentObject::~ExcelDocumentObject() { delete mDocument.data(); }

const ClassSpec& ExcelDocumentObject::spec() {
    const ApiInfo v1(1);
    static const ClassSpec spec(
        v1, qname_t::fromString(string_t(u"JEX::Common::Core::ExcelDocument")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {}, ClassFeature::Cloneable, {}, {}, {}, {},
        {
            declareMethod(v1, u"<init>", MM::None, signature(u"void ([String[] sheetNames])")),
            declareMethod(v1, u"load", MM::None, signature(u"void (readable reader)")),
            declareMethod(v1, u"save", MM::None, signature(u"void (writable writer)")),
            declareMethod(v1, u"clear", MM::None, signature(u"void ()")),
            declareMethod(v1, u"get", MM::None, signature(u"void (str url[, _any param_1, ... param_N])")),
            declareMethod(v1, u"getSheet", MM::None, signature(u"ExcelSheet (str sheet)")),
            declareMethod(v1, u"getSheets", MM::None, signature(u"ExcelSheet[] ()")),
            declareMethod(v1, u"getSheetNames", MM::None, signature(u"String[] ()")),
            declareMethod(v1, u"addSheet", MM::None, signature(u"ExcelSheet (str sheet)")),
            declareMethod(v1, u"deleteSheet", MM::None, signature(u"void (_any sheet)")),
            declareMethod(v1, u"insertSheet", MM::None, signature(u"ExcelSheet (str sheetname, int index)")),
            declareMethod(v1, u"moveSheet", MM::None, signature(u"ExcelSheet (_any sheet, int index)")),
            declareMethod(v1, u"copySheet", MM::None, signature(u"void (_any src, _any dst)")),
        },
        {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> ExcelDocumentObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<ExcelDocumentObject>::make(c, k, name));
        },
        {});
    using Member = Variant (ExcelDocumentObject::*)(std::vector<Variant>&&);
    const auto bind = [&cls](const symbol_t& name, Member member) {
        cls->registerMemberMethod(
            name, 1, [member](IJEXObject* o, std::vector<Variant>&& args) { return (excelDocumentOf(o).*member)(std::move(args)); },
            NodeType::Normal);
    };
    bind(sym(u"<init>"), &ExcelDocumentObject::constructor);
    bind(sym(u"load"), &ExcelDocumentObject::fncLoad);
    bind(sym(u"save"), &ExcelDocumentObject::fncSave);
    bind(sym(u"get"), &ExcelDocumentObject::fncGet);
    bind(sym(u"clear"), &ExcelDocumentObject::fncClear);
    bind(sym(u"getSheet"), &ExcelDocumentObject::fncGetSheet);
    bind(sym(u"getSheets"), &ExcelDocumentObject::fncGetSheets);
    bind(sym(u"getSheetNames"), &ExcelDocumentObject::fncGetSheetNames);
    bind(sym(u"addSheet"), &ExcelDocumentObject::fncAddSheet);
    bind(sym(u"deleteSheet"), &ExcelDocumentObject::fncDeleteSheet);
    bind(sym(u"insertSheet"), &ExcelDocumentObject::fncInsertSheet);
    bind(sym(u"moveSheet"), &ExcelDocumentObject::fncMoveSheet);
    bind(sym(u"copySheet"), &ExcelDocumentObject::fncCopySheet);
    return cls;
}

void ExcelDocumentObject::onCloning(IJEXObject& target) const { Object::onCloning(target); }

ExcelDocument& ExcelDocumentObject::document() const {
    if (mDocument.isNull())
        throw exceptions::Core::ExcelDocument::General_InvalidAccessor();
    return *mDocument;
}

QString ExcelDocumentObject::sheetName(const Variant& argument) const {
    if (argument.isReference()) {
        const Reference::Local<IJEXObject> object =
            const_cast<Variant&>(argument).toReference(const_cast<ExcelDocumentObject*>(this)->context(), TypeInfo());
        if (dynamic_cast<ExcelSheetObject*>(object.get()) != nullptr)
            return object->property(sym(u"title"), -1).get().toQString();
    }
    const Primitive value = argument.toPrimitive();
    if (isPosition(value))
        return document().findSheetName(static_cast<int>(value.toInteger()));
    return value.toQString();
}

Variant ExcelDocumentObject::sheetObject(ExcelSheet* sheet) {
    if (sheet == nullptr)
        invalidArgs();
    return Variant(Reference::Local<IJEXObject>(ExcelSheetObject::fromExcelSheet(context(), sheet)));
}

void ExcelDocumentObject::loadBytes(const QByteArray& bytes, const QString& source) {
    QBuffer buffer;
    buffer.setData(bytes);
    document().load(buffer, source);
}

Variant ExcelDocumentObject::constructor(std::vector<Variant>&& args) {
    mDocument = new ExcelDocument();
    QStringList names;
    if (!args.empty()) {
        if (!args[0].isReference())
            throw exceptions::Core::General_InvalidValue();
        const Reference::Local<IJEXObject> list = args[0].toReference(context(), TypeInfo());
        if (!list || !IJEXObject::isIterableObject(list))
            throw exceptions::Core::General_InvalidValue();
        IJEXObject::forEach(list, [&names](Variant&&, Variant&& value) {
            const QString name = value.toQString();
            if (!name.isEmpty())
                names.push_back(name);
        });
    }
    if (names.isEmpty())
        names.push_back(QStringLiteral("Sheet1"));
    for (const QString& name : names) {
        ExcelSheet* sheet = mDocument->addSheet(name);
        if (sheet == nullptr)
            throw exceptions::Core::General_InvalidValue();
        delete sheet;
    }
    return Variant();
}

Variant ExcelDocumentObject::fncLoad(std::vector<Variant>&& args) {
    document();
    const Reference::Local<IJEXObject> reader =
        args[0].isReference() ? args[0].toReference(context(), TypeInfo()) : Reference::Local<IJEXObject>();
    const Engine::Invocable read =
        reader ? context().engine().findInvocable(reader, sym(u"read"), -1) : Engine::Invocable();
    if (!read.first)
        throw exceptions::Core::Exchange_InvalidReaderObject();
    Variant result = read.first.invoke({}, false);
    if (result.isNull() || result.isNullReference())
        throw exceptions::Core::Stream::General_IOError();
    loadBytes(*std::move(result).toBinary(), FileObject::sourceName(*reader));
    return Variant();
}

Variant ExcelDocumentObject::fncSave(std::vector<Variant>&& args) {
    ExcelDocument& workbook = document();
    const WriterTarget writer(context(), args[0]);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    if (!workbook.save(buffer))
        writer.fail();
    writer.write(buffer.data());
    return Variant();
}

Variant ExcelDocumentObject::fncGet(std::vector<Variant>&& args) {
    document();
    loader::Request request(QUrl(args[0].toQString(), QUrl::TolerantMode));
    if (args.size() > 1)
        makeRequestParams(request, std::move(args));
    const loader::Response response = context().resourceLoader().load(std::move(request));
    checkHttpStatus(response);
    loadBytes(*response.body(), response.url().toString(QUrl::RemoveUserInfo));
    return Variant();
}

Variant ExcelDocumentObject::fncClear(std::vector<Variant>&&) {
    delete mDocument.data();
    mDocument = new ExcelDocument();
    delete mDocument->addSheet(QStringLiteral("Sheet1"));
    return Variant();
}

Variant ExcelDocumentObject::fncGetSheet(std::vector<Variant>&& args) {
    ExcelDocument& workbook = document();
    const Primitive value = args[0].toPrimitive();
    return sheetObject(isPosition(value) ? workbook.getSheet(static_cast<int>(value.toInteger()))
                                         : workbook.getSheet(value.toQString()));
}

Variant ExcelDocumentObject::fncGetSheets(std::vector<Variant>&&) {
    ExcelDocument& workbook = document();
    Reference::Local<IJEXObject> array = context().makeArrayObject();
    const Method::Accessor store = array->method(sym(u"[]="), -1);
    const QStringList names = workbook.getSheetNames();
    for (int i = 0; i < names.size(); ++i) {
        ExcelSheet* sheet = workbook.getSheet(names[i]);
        JEX_ASSERT(sheet);
        std::vector<Variant> element;
        element.emplace_back(Primitive::Integer(i));
        element.push_back(sheetObject(sheet));
        store.invoke(std::move(element), false);
    }
    return Variant(std::move(array));
}

Variant ExcelDocumentObject::fncGetSheetNames(std::vector<Variant>&&) {
    const QStringList names = document().getSheetNames();
    Reference::Local<IJEXArrayHolder> array = context().makeStringArrayObject(static_cast<std::uint64_t>(names.size()));
    for (int i = 0; i < names.size(); ++i)
        array->getArrayItemAt(static_cast<std::uint64_t>(i))
            ->property(sym(u"value"), -1)
            .set(Variant(Primitive::String(string_t(names[i]))), false);
    return Variant(Reference::Local<IJEXObject>(array));
}

Variant ExcelDocumentObject::fncAddSheet(std::vector<Variant>&& args) {
    return sheetObject(document().addSheet(args[0].toQString()));
}

Variant ExcelDocumentObject::fncDeleteSheet(std::vector<Variant>&& args) {
    ExcelDocument& workbook = document();
    if (!workbook.deleteSheet(sheetName(args[0])))
        invalidArgs();
    return Variant();
}

Variant ExcelDocumentObject::fncInsertSheet(std::vector<Variant>&& args) {
    return sheetObject(document().insertSheet(args[0].toQString(), static_cast<int>(args[1].toInteger())));
}

Variant ExcelDocumentObject::fncMoveSheet(std::vector<Variant>&& args) {
    ExcelDocument& workbook = document();
    const QString name = sheetName(args[0]);
    return sheetObject(workbook.moveSheet(name, static_cast<int>(args[1].toInteger())));
}

Variant ExcelDocumentObject::fncCopySheet(std::vector<Variant>&& args) {
    ExcelDocument& workbook = document();
    if (!workbook.copySheet(sheetName(args[0]), sheetName(args[1])))
        invalidArgs();
    return Variant();
}

} // namespace jex::objects::core
