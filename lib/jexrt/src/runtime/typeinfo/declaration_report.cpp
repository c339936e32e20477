#include "runtime/typeinfo/declaration_parse.h"

#include <jexrt/runtime/declaration_text.h>

#include <jex/logging/log.h>
#include <jex/types/strings.h>

namespace jex {

string_t describeInvalidDeclaration(const string_t& text, const DeclarationTextError& error) {
    const std::int64_t offset = error.offset > 0 ? error.offset : 0;
    const std::int64_t marks = error.length > 1 ? error.length : 1;
    string_t report(u"invalid signature \n'");
    report += text;
    report += u"' @";
    report += strings::from(static_cast<long long>(offset));
    report += u'\n';
    // The quote that opens line 2 shifts the text one column to the right.
    report.append(static_cast<string_t::size_type>(offset + 1), u' ');
    report.append(static_cast<string_t::size_type>(marks), u'^');
    return report;
}

namespace detail {

void reportInvalidDeclaration(const string_t& text, const DeclarationTextError& error) {
    Log::f(LogType::Runtime, describeInvalidDeclaration(text, error));
}

} // namespace detail
} // namespace jex
