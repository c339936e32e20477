// Reads arbitrary text as a CSV document through the literal parser "CSV", with and without
// key columns named, writes the document read back as text, and sorts it by keys the input's
// first byte chooses: the rows after are the rows before, in the order of the keys as the
// script's comparison orders cells. A syntax error is the catalogued exception; anything else
// must not happen.

#include "fuzz_world.h"

#include <jex_core/objects/csv_document_object.h>

#include <jex/types/exception.h>
#include <jex/types/primitive.h>

#include <algorithm>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace jex;

struct Key {
    std::int64_t column;
    bool numeric;
    bool descending;
};

std::vector<std::vector<string_t>> rowsOf(const objects::core::CsvDocumentObject& csv) {
    std::vector<std::vector<string_t>> rows;
    for (const auto& row : csv.getRow()) {
        rows.emplace_back();
        for (std::int64_t c = 0; c < row.getColumns(); ++c) {
            string_t cell;
            row.getColumn(c, cell);
            rows.back().push_back(cell);
        }
    }
    return rows;
}

// -1, 0 or 1 for two rows under the keys, each cell read and compared as the script compares.
int compared(const std::vector<string_t>& a, const std::vector<string_t>& b, const std::vector<Key>& keys) {
    for (const Key& key : keys) {
        const auto cell = [&key](const std::vector<string_t>& row) {
            return key.column < static_cast<std::int64_t>(row.size()) ? row[static_cast<std::size_t>(key.column)]
                                                                      : string_t();
        };
        const string_t left = cell(a);
        const string_t right = cell(b);
        int order = key.numeric ? Primitive::Number(left.toNumber()).compare(Primitive::Number(right.toNumber()))
                                : left.compare(right);
        order = (order > 0) - (order < 0);
        if (order != 0)
            return key.descending ? -order : order;
    }
    return 0;
}

// Sorts by the keys the byte chooses and checks the outcome.
void sortAndCheck(objects::core::CsvDocumentObject& csv, std::uint8_t choice) {
    std::vector<Key> keys;
    std::vector<Variant> arguments;
    for (int k = 0; k < 1 + (choice >> 7); ++k) {
        const int bits = (choice >> (3 * k)) & 7;
        Key key{bits & 3, (bits & 4) != 0, k == 0 && (choice & 0x40)};
        keys.push_back(key);
        std::string text = std::to_string(key.column) + (key.numeric ? "n" : "") + (key.descending ? "d" : "");
        arguments.emplace_back(Primitive::String(string_t(QString::fromStdString(text))));
    }
    std::vector<std::vector<string_t>> before = rowsOf(csv);
    csv.method(symbol_t(string_t(u"sort")), -1).invoke(std::move(arguments), false);
    std::vector<std::vector<string_t>> after = rowsOf(csv);
    if (csv.getColumns() == 0)
        return;
    for (std::size_t i = 1; i < after.size(); ++i)
        if (compared(after[i - 1], after[i], keys) > 0)
            __builtin_trap();
    const auto byText = [](const std::vector<string_t>& x, const std::vector<string_t>& y) {
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                            [](const string_t& l, const string_t& r) { return l.compare(r) < 0; });
    };
    std::sort(before.begin(), before.end(), byText);
    std::sort(after.begin(), after.end(), byText);
    if (before.size() != after.size() ||
        !std::equal(before.begin(), before.end(), after.begin(), [](const auto& x, const auto& y) {
            return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(),
                                                      [](const string_t& l, const string_t& r) { return l.compare(r) == 0; });
        }))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace jex;
    ActorContext& context = fuzz::consoleWorld({string_t(u"jex_core")});
    const bool keyed = size > 0 && (data[0] & 1);
    const string_t text = fuzz::utf8Text(data + (size > 0), size - (size > 0));
    try {
        const Reference::Local<IJEXObject> document = objects::core::CsvDocumentObject::customParser(
            context, text, keyed ? std::vector<string_t>{string_t(u"a"), string_t(u"b")} : std::vector<string_t>{});
        if (auto* csv = dynamic_cast<objects::core::CsvDocumentObject*>(document.get())) {
            csv->toString({}, [](string_t&&) {});
            sortAndCheck(*csv, size > 1 ? data[1] : 0);
        }
    } catch (const jex_exception&) {
    }
    fuzz::collectGarbage(context);
    return 0;
}
