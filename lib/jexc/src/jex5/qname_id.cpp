#include <jexc/jex5/qname_id.h>

#include <jexc/jex5/symbol_table.h>

#include <jex/types/assert.h>

#include <QtEndian>

#include <cstdint>
#include <stdexcept>

namespace jex::compiler::jex5 {

namespace {
constexpr std::size_t kWord = sizeof(std::uint32_t);
constexpr char16_t kSeparator[] = u"::";
} // namespace

const symbol_t& qname_id_t::at(std::size_t index) const {
    if (index >= size())
        throw std::out_of_range("qname_id_t::at");
    return begin()[index];
}

void qname_id_t::append(symbol_span_t syms) {
    if (syms.empty())
        return;
    // Copied before this name changes: the symbols may be the name's own.
    std::vector<symbol_t> all;
    all.reserve(size() + syms.size());
    all.insert(all.end(), begin(), end());
    all.insert(all.end(), syms.begin(), syms.end());
    mOne = symbol_t();
    mSyms = std::move(all);
    mOnePart = false;
}

string_t qname_id_t::str() const {
    string_t text;
    if (empty())
        return text;
    if (!mAmbiguous)
        text.append(kSeparator, 2);
    const symbol_t* sym = begin();
    text.append(sym->str());
    for (++sym; sym != end(); ++sym) {
        text.append(kSeparator, 2);
        text.append(sym->str());
    }
    return text;
}

qname_t qname_id_t::to_qname() const { return qname_t::fromSymbols(syms().toVector()); }

binary_t qname_id_t::to_binary(SymbolTable& table) const {
    const std::size_t words = size() + (mAmbiguous ? 1 : 0);
    binary_t bytes;
    bytes.resize(words * kWord);
    unsigned char* out = bytes.data();
    if (mAmbiguous) {
        qToLittleEndian<std::uint32_t>(0, out);
        out += kWord;
    }
    for (const symbol_t& sym : *this) {
        qToLittleEndian<std::uint32_t>(table.add(sym).id(), out);
        out += kWord;
    }
    return bytes;
}

qname_id_t qname_id_t::fromBinary(const SymbolTable& table, const binary_t& bytes) {
    const std::size_t syms = bytes.size() / kWord;
    JEX_ASSERT(syms > 0);
    const unsigned char* in = bytes.data();
    const bool ambiguous = qFromLittleEndian<std::uint32_t>(in) == 0;
    std::size_t word = ambiguous ? 1 : 0;

    std::vector<symbol_t> list;
    list.reserve(syms - word);
    for (; word < syms; ++word)
        list.push_back(table[symbol_id_t(qFromLittleEndian<std::uint32_t>(in + word * kWord))]);
    return qname_id_t(std::move(list), ambiguous);
}

} // namespace jex::compiler::jex5
