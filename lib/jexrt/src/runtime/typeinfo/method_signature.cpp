#include <jexrt/runtime/method_signature.h>

#include <jex/types/assert.h>
#include <jex/types/strings.h>

namespace jex {
namespace {

string_t numberedParamName(long long n) {
    string_t name(u"__param");
    name += strings::from(n);
    name += u"__";
    return name;
}

} // namespace

MethodSignature::MethodSignature(bool unspecified, bool hidden, TypeInfo returnType,
                                 std::vector<ParamSignature>&& params)
    : mUnspecified(unspecified), mHidden(hidden), mReturnType(std::move(returnType)), mParams(std::move(params)) {
    std::uint64_t prevOptLevel = 0;
    for (std::size_t i = 0; i < mParams.size(); ++i) {
        const ParamSignature& pi = mParams[i];
        JEX_ASSERT(prevOptLevel == pi.optionalLevel() || prevOptLevel+1 == pi.optionalLevel());
        if (i + 1 < mParams.size()) {
            const TypeInfo& ti = pi.type();
            JEX_ASSERT(!ti.isVariableParams());
        }
        if (pi.optionalLevel() == 0)
            ++mMinArgs;
        prevOptLevel = pi.optionalLevel();
    }
    if (mParams.empty())
        mMaxArgs = 0;
    else if (mParams.back().type().isVariableParams())
        mMaxArgs = kUnbounded;
    else
        mMaxArgs = mParams.size();
}

MethodSignature::MethodSignature(fixed_bounds, TypeInfo returnType, std::vector<ParamSignature>&& params,
                                 std::uint64_t minArgs, std::uint64_t maxArgs)
    : mReturnType(std::move(returnType)), mParams(std::move(params)), mMinArgs(minArgs), mMaxArgs(maxArgs) {}

MethodSignature MethodSignature::Unspecified(const TypeInfo& returnType, int minArg, int maxArg) {
    JEX_ASSERT(minArg >= 0);
    JEX_ASSERT(maxArg == -1 || minArg <= maxArg);
    std::vector<ParamSignature> params;
    params.reserve(maxArg == -1 ? static_cast<std::size_t>(minArg) + 1 : static_cast<std::size_t>(maxArg));
    for (int n = 1; n <= minArg; ++n)
        params.emplace_back(symbol_t(numberedParamName(n)), TypeInfo::Unspecified(), 0);
    if (maxArg == -1) {
        params.emplace_back(symbol_t(string_t(u"__params__")), TypeInfo::VariableParams(), 1);
    } else {
        for (int n = minArg + 1; n <= maxArg; ++n)
            params.emplace_back(symbol_t(numberedParamName(n)), TypeInfo::Unspecified(),
                                static_cast<std::uint64_t>(n - minArg));
    }
    return MethodSignature(true, false, returnType, std::move(params));
}

MethodSignature MethodSignature::fromUserDefinedFunction(const TypeInfo& returnType,
                                                         const std::vector<std::pair<symbol_t, TypeInfo>>& params) {
    std::vector<ParamSignature> list;
    list.reserve(params.size());
    for (const auto& param : params)
        list.emplace_back(param.first, param.second, 0);
    // A script function takes any number of arguments, so its bounds do not come from the
    // list, and nothing a script declares can break the checks of the counting constructor.
    return MethodSignature(fixed_bounds{}, returnType, std::move(list), 0, kUnbounded);
}

template <class Write>
void MethodSignature::writeParams(string_t& out, Write&& write) const {
    std::uint64_t reached = 0;
    bool first = true;
    for (const ParamSignature& param : mParams) {
        if (param.optionalLevel() > reached) {
            out += u'[';
            reached = param.optionalLevel();
        }
        if (!first)
            out += u", ";
        first = false;
        write(out, param);
    }
    out.append(static_cast<string_t::size_type>(reached), u']');
    out += u')';
}

string_t MethodSignature::toSignature() const {
    string_t text = mReturnType.toSignature();
    text += u" (";
    writeParams(text, [](string_t& out, const ParamSignature& param) { out += param.type().toSignature(); });
    return text;
}

string_t MethodSignature::toString(const qname_t& cls, const symbol_t& method) const {
    static const symbol_t constructor(string_t(u"<init>"));
    string_t text;
    if (method == constructor) {
        text = u"new ";
        text += cls.name().str();
    } else {
        text = mReturnType.toString();
        text += u' ';
        text += method.str();
    }
    text += u'(';
    writeParams(text, [](string_t& out, const ParamSignature& param) {
        const string_t type = param.type().toString();
        if (!type.empty()) {
            out += type;
            out += u' ';
        }
        out += param.name().str();
    });
    return text;
}

} // namespace jex
