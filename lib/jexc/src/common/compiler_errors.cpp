#include <jexc/common/compiler_errors.h>

#include <jex/types/strings.h>

#include <QCoreApplication>
#include <QString>

#include <utility>

namespace jex::exceptions::Compiler {

namespace {

const namespace_t& compiler() {
    static constexpr char16_t name[] = u"Compiler";
    return namespace_t::fromStringLiteral(name, 8);
}

// The message source is the key with its arguments; the message is the translation of
// the key with the same arguments. The four arguments are substituted in one pass so
// that a "%2" inside the source text or the detail is not replaced again.
jex_exception make(std::int64_t code, std::int64_t subCode, const char* key, const string_t& source,
                   std::int64_t line, std::int64_t column, const string_t& detail) {
    const QString lineText = strings::from(line);
    const QString columnText = strings::from(column);
    QString messageSource = QString::fromLatin1(key).arg(source.q_str(), lineText, columnText, detail.q_str());
    QString message = QCoreApplication::translate("e-Compiler", key)
                          .arg(source.q_str(), lineText, columnText, detail.q_str());
    return jex_exception(compiler(), code, subCode, std::move(message), std::move(messageSource), {});
}

} // namespace

#define JEX_DEFINE_COMPILER_ERROR(group, error, subCode)                                         \
    jex_exception group##_##error(const string_t& source, std::int64_t line, std::int64_t column, \
                                  const string_t& detail) {                                     \
        return make(k##group, subCode, #group "_" #error "(%1, %2, %3, %4)", source, line, column, \
                    detail);                                                                    \
    }                                                                                           \
    jex_exception group##_##error(error_args_t&& args) {                                        \
        return group##_##error(std::get<0>(args), std::get<1>(args), std::get<2>(args),         \
                               std::get<3>(args));                                              \
    }                                                                                           \
    bool is_##group##_##error(const jex_exception& e) { return e.hitTest(compiler(), k##group, subCode); }

JEX_COMPILER_ERRORS(JEX_DEFINE_COMPILER_ERROR)

#undef JEX_DEFINE_COMPILER_ERROR

} // namespace jex::exceptions::Compiler
