// The texts generated for each declaration: factory and test declarations for the header,
// their definitions for the source, and one message-table line per signature.

#include <jexc/jexexp/context.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>
#include <jex/types/strings.h>

#include <QString>
#include <QTextStream>

#include <memory>

namespace jex::compiler::jexexp::ast {

namespace {

// How a parameter's type word is written: its declared type, its type inside the tuple of
// the tuple overload and how its value becomes message text (null: it has none).
struct ParameterType {
    const char16_t* word;
    std::size_t wordLength;
    const char16_t* declared;
    const char16_t* value;
    const char16_t* argPrefix;
    const char16_t* argSuffix;
};

constexpr ParameterType kParameterTypes[] = {
    {u"str", 3, u"const jex::string_t&", u"jex::string_t", u"", u""},
    {u"sym", 3, u"const jex::symbol_t&", u"jex::symbol_t", u"", u".str()"},
    {u"ns", 2, u"const jex::namespace_t&", u"jex::namespace_t", u"", u".str()"},
    {u"qn", 2, u"const jex::qname_t&", u"jex::qname_t", u"", u".str()"},
    {u"int", 3, u"int_t", u"int_t", u"strings::from(", u")"},
    {u"dummy", 5, u"std::nullptr_t", u"std::nullptr_t", nullptr, nullptr},
};

// Type words compare as symbols do, without regard to letter case.
const ParameterType* findType(const symbol_t& word) {
    for (const ParameterType& type : kParameterTypes)
        if (symbol_t::fromStringLiteral(type.word, type.wordLength) == word)
            return &type;
    return nullptr;
}

// The pieces of one signature's lines.
struct SignatureText {
    QString parameters; // declared types and names
    QString key;        // the message key: the factory name and its markers
    QString args;       // ".arg(...)" for the parameters that carry text, or nothing
    QString valueTypes; // the tuple's element types
    QString unpack;     // the tuple's elements as arguments
};

// False, with the error logged, when a parameter's type word is not in the table.
bool describe(const ExceptionSignature& signature, const QString& name, const QString& label,
              SignatureText& text) {
    QString markers;
    QString argList;
    int j = 0;
    for (const Parameter& parameter : signature.parameters) {
        const ParameterType* type = findType(parameter.first);
        if (!type) {
            Log::e(LogType::Compiler, [&](QTextStream& s) {
                s << "parse error : invalid parameter type'" << parameter.first << "' at " << label;
            });
            return false;
        }
        const QString& parameterName = parameter.second.str();
        const QString separator = j == 0 ? QString() : QStringLiteral(", ");
        ++j;
        text.parameters += separator + QString::fromUtf16(type->declared) + u' ' + parameterName;
        text.valueTypes += separator + QString::fromUtf16(type->value);
        text.unpack += separator + QStringLiteral("std::get<%1>(tp)").arg(j - 1);
        if (type->argPrefix) {
            markers += separator + u'%' + QString::number(j);
            if (!argList.isEmpty())
                argList += QStringLiteral(", ");
            argList += QString::fromUtf16(type->argPrefix) + parameterName + QString::fromUtf16(type->argSuffix);
        } else {
            markers += separator + u'!' + QString::number(j);
        }
    }
    text.key = j == 0 ? name : name + u'(' + markers + u')';
    if (!argList.isEmpty())
        text.args = QStringLiteral(".arg(") + argList + u')';
    return true;
}

} // namespace

bool Context::format(const NamespaceDecl& decl, QTextStream& header, QTextStream& source, QTextStream& table) const {
    header << "namespace " << decl.functionNamespace << " {\n";
    for (const auto& category : decl.categories)
        if (!format(*category, header, source, table))
            return false;
    header << "///\n}\n";
    source << '\n';
    return true;
}

bool Context::format(const CategoryDecl& decl, QTextStream& header, QTextStream& source, QTextStream& table) const {
    for (const auto& error : decl.exceptionDecls)
        if (!format(*error, header, source, table))
            return false;
    return true;
}

bool Context::format(const ExceptionDecl& decl, QTextStream& header, QTextStream& source, QTextStream& table) const {
    const std::shared_ptr<CategoryDecl> category = decl.parent.lock();
    JEX_ASSERT_X(category, "an error is formatted within its category");
    const std::shared_ptr<NamespaceDecl> ns = category->parent.lock();
    JEX_ASSERT_X(ns, "a category is formatted within its namespace block");

    const QString F = ns->exceptionNamespace.str();
    const QString T = ns->functionNamespace.str();
    const QString& D = mDllSpec.str();
    const QString N = category->name.str().q_str() + u'_' + decl.name.str().q_str();
    const QString K = strings::from(category->code);
    const QString S = strings::from(decl.subCode);
    const QString G = F + u'-' + K + u':' + S;
    const QString M = QStringLiteral("e-") + F;

    header << "// " << G << '\n';
    for (const ExceptionSignature& signature : decl.signatures) {
        SignatureText text;
        if (!describe(signature, N, G, text))
            return false;
        QString extras;
        if (signature.extraInfo)
            extras = (text.parameters.isEmpty() ? QString() : QStringLiteral(", ")) +
                     QStringLiteral("jex_exception_info::extra_info&& _extras");

        source << "/* " << G << " */\n";
        header << "    [[nodiscard]] " << D << " jex::jex_exception " << N << '(' << text.parameters << extras
               << (signature.extraInfo ? "={}" : "") << ");\n";
        source << "jex::jex_exception " << T << "::" << N << '(' << text.parameters << extras << ")\n";
        source << "{ return jex::jex_exception(u\"" << F << "\"_ns, " << K << ", " << S
               << ", QCoreApplication::translate(\"" << M << "\", \"" << text.key << "\")" << text.args << ", u\""
               << text.key << "\"_qs" << text.args << (signature.extraInfo ? ", std::move(_extras)" : "")
               << "); }\n";
        if (signature.tupleOverload) {
            header << "    [[nodiscard]] " << D << " jex::jex_exception " << N << "(std::tuple<" << text.valueTypes
                   << ">&& tp);\n";
            source << "jex::jex_exception " << T << "::" << N << "(std::tuple<" << text.valueTypes << ">&& tp)\n";
            source << "{ return " << N << '(' << text.unpack << "); }\n";
        }
        table << '"' << G << "\",\"" << M << "\",\"" << text.key << "\"\n";
    }
    header << "    [[nodiscard]] " << D << " bool is_" << N << "(const jex::jex_exception& exp);\n\n";
    source << "bool " << T << "::is_" << N << "(const jex::jex_exception& exp)\n";
    source << "{ return exp.hitTest(u\"" << F << "\"_ns, " << K << ", " << S << "); }\n\n";
    return true;
}

} // namespace jex::compiler::jexexp::ast
