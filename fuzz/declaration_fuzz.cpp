// Parses arbitrary texts as declared types and method signatures and checks what the
// runtime relies on: a malformed text is refused with a position inside the text, never
// with a crash or an ended process; a well-formed one is written back by its own text form
// and reads back to the same value.

#include <jexrt/runtime/method_signature.h>
#include <jexrt/runtime/typeinfo.h>

#include <jexc/common/tokenizer.h>

#include <jex/types/strings.h>

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

void checkError(const jex::string_t& text, const jex::DeclarationTextError& error) {
    check(error.offset >= 0 && error.length >= 0);
    check(static_cast<std::uint64_t>(error.offset + error.length) <= text.size());
    check(!jex::describeInvalidDeclaration(text, error).empty());
}

// Names whose parts needed backquotes have no compact text that reads back.
bool plainWord(const jex::string_t& word) {
    using jex::compiler::common::Tokenizer;
    if (word.empty() || !Tokenizer::isNamedTokenFirstChar(word[0]))
        return false;
    for (jex::string_t::size_type i = 1; i < word.size(); ++i) {
        if (!Tokenizer::isNamedTokenSecondChar(word[i]))
            return false;
    }
    return true;
}

bool writable(const jex::TypeInfo& type) {
    if (!type.isReference())
        return true;
    const jex::qname_t& name = type.referenceType();
    for (std::size_t i = 0; i < name.ns().size(); ++i) {
        if (!plainWord(name.ns()[i].str()))
            return false;
    }
    return plainWord(name.name().str());
}

void fuzzType(const jex::string_t& text) {
    jex::DeclarationTextError error{-1, -1};
    const std::optional<jex::TypeInfo> type = jex::TypeInfo::parse(text, &error);
    if (!type) {
        checkError(text, error);
        return;
    }
    if (!writable(*type))
        return;
    const std::optional<jex::TypeInfo> back = jex::TypeInfo::parse(type->toSignature());
    check(back && *back == *type);
}

// The compact text with a name after every type, so that the grammar accepts it.
jex::string_t namedText(const jex::MethodSignature& s) {
    jex::string_t text = s.returnType().toSignature();
    text += u" (";
    std::uint64_t reached = 0;
    long long n = 0;
    for (const jex::ParamSignature& p : s.paramTypes()) {
        if (p.optionalLevel() > reached) {
            text += u'[';
            reached = p.optionalLevel();
        }
        if (n > 0)
            text += u", ";
        text += p.type().toSignature();
        text += u" p";
        text += jex::strings::from(n++);
    }
    text.append(static_cast<jex::string_t::size_type>(reached), u']');
    text += u')';
    if (s.hidden())
        text += u" hidden";
    return text;
}

void fuzzSignature(const jex::string_t& text) {
    jex::DeclarationTextError error{-1, -1};
    const std::optional<jex::MethodSignature> s = jex::MethodSignature::parse(text, &error);
    if (!s) {
        checkError(text, error);
        return;
    }
    check(s->minArgs() <= s->maxArgs());
    if (!writable(s->returnType()))
        return;
    for (const jex::ParamSignature& p : s->paramTypes()) {
        if (!writable(p.type()))
            return;
    }
    const std::optional<jex::MethodSignature> back = jex::MethodSignature::parse(namedText(*s));
    check(back.has_value());
    check(back->returnType() == s->returnType() && back->hidden() == s->hidden());
    check(back->minArgs() == s->minArgs() && back->maxArgs() == s->maxArgs());
    check(back->paramTypes().size() == s->paramTypes().size());
    for (std::size_t i = 0; i < s->paramTypes().size(); ++i) {
        check(back->paramTypes()[i].type() == s->paramTypes()[i].type());
        check(back->paramTypes()[i].optionalLevel() == s->paramTypes()[i].optionalLevel());
    }
    check(back->toSignature() == s->toSignature());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    // First byte: which grammar; the rest is the text, as UTF-8.
    const jex::string_t text(QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1)));
    if (data[0] & 1)
        fuzzSignature(text);
    else
        fuzzType(text);
    return 0;
}
