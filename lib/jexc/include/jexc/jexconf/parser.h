#pragma once

#include <jexc/common/source_holder.h>

#include <jex/types/primitive.h>
#include <jex/types/qname.h>
#include <jex/types/string.h>

#include <unordered_map>

namespace jex::compiler::jexconf {

// Reads texts of the settings language: "key = value" pairs whose keys are dotted names
// (compared without regard to letter case) and whose values are booleans, integers, numbers,
// strings or null. Settings must load whatever the text holds, so a bad line or pair is
// logged and skipped, and the caller always gets the entries read so far.
class Parser {
public:
    enum SeparatorMode : int {
        ConfFile = 0, // one pair per line; a line ends at a line break or ";"
        UrlQuery = 1, // pairs separated by "&", as in the query part of a URL
    };

    // Every key occurs once: the first occurrence in the text wins.
    using Result = std::unordered_map<qname_t, Primitive>;
    // The text of each entry's value as the source writes it ("5.0", "'x'", "-1e309"), so that
    // a message can name a value that no Primitive holds as written; empty for "key =".
    using Written = std::unordered_map<qname_t, string_t>;

    Parser() = delete;

    // Never throws for any text (only an allocation failure gets through). Problems go to the
    // log as warnings; an unknown mode gives an empty map. May run on several threads at once.
    // With `written`, it gets the value texts of the entries of the result.
    static Result parse(const common::SourceHolder& source, SeparatorMode mode, Written* written = nullptr);
};

} // namespace jex::compiler::jexconf
