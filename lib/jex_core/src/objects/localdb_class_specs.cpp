// The declarations of "JEX::Experimental::Core::LocalDB" and "LocalDBStatement"; their
// code is in the network part.

#include <jex_core/net_class_specs.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/typeinfo.h>

#include <cstdint>
#include <vector>

namespace jex::objects::core::specs {

namespace {

using MM = MethodModifier;

ConstantSpec openMode(const symbol_t& name, std::int64_t value) {
    return ConstantSpec(ApiInfo(7), name, Primitive::Integer(value));
}

} // namespace

const ClassSpec& localDB() {
    const ApiInfo v7(7);
    static const ClassSpec spec(
        v7, qname_t::fromString(string_t(u"JEX::Experimental::Core::LocalDB")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {}, ClassFeature::None,
        {
            EnumSpec(v7, sym(u"OpenMode"), EnumType::Enum,
                     {openMode(sym(u"OPEN_READ"), OPEN_READ), openMode(sym(u"OPEN_READWRITE"), OPEN_READWRITE)}),
        },
        {}, {},
        {
            declareProperty(v7, u"fileName", PropertyModifier::Readable, u"str"),
        },
        {
            MethodSpec(v7, sym(u"<init>"), MM::None,
                       signature(u"void (JEX::Common::Core::FileSystem fs, str filename[, int mode[, str key]])"),
                       MethodSpec::ParamCandidates{{sym(u"mode"), {CandidateInfo::Enum(sym(u"OpenMode"))}}}),
            declareMethod(v7, u"begin", MM::None, signature(u"void ()")),
            declareMethod(v7, u"close", MM::None, signature(u"void ()")),
            declareMethod(v7, u"commit", MM::None, signature(u"void ()")),
            declareMethod(v7, u"createStatement", MM::None,
                          signature(u"JEX::Experimental::Core::LocalDBStatement (str query)")),
            declareMethod(v7, u"exec", MM::None, signature(u"int (str query)")),
            declareMethod(v7, u"isTableExists", MM::Constant, signature(u"bool (str name)")),
            declareMethod(v7, u"rollback", MM::None, signature(u"void ()")),
        },
        {}, sym(u"fileName"), {});
    return spec;
}

const ClassSpec& localDBStatement() {
    const ApiInfo v7(7);
    static const ClassSpec spec(
        v7, qname_t::fromString(string_t(u"JEX::Experimental::Core::LocalDBStatement")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {}, ClassFeature::Indirect, {}, {}, {},
        {
            declareProperty(v7, u"query", PropertyModifier::Readable, u"str"),
        },
        {
            declareMethod(v7, u"bind", MM::None,
                          signature(u"JEX::Experimental::Core::LocalDBStatement (int index, _prim value)")),
            declareMethod(v7, u"exec", MM::None, signature(u"int ()")),
            declareMethod(v7, u"getColumn", MM::Constant,
                          std::vector<SignatureText>{signature(u"_prim (int index)"), signature(u"_prim (str name)")}),
            declareMethod(v7, u"getColumns", MM::Constant, signature(u"int ()")),
            declareMethod(v7, u"getRow", MM::Constant, signature(u"Map ()")),
            declareMethod(v7, u"getRows", MM::Constant, signature(u"int ()")),
            declareMethod(v7, u"next", MM::None, signature(u"bool ()")),
            declareMethod(v7, u">>", MM::Operator | MM::DisablePropagation | MM::Constant, signature(u"? (? ref)")),
        },
        {}, sym(u"query"), {});
    return spec;
}

} // namespace jex::objects::core::specs
