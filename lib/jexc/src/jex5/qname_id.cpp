#include <jexc/jex5/qname_id.h>

#include <jexc/jex5/symbol_table.h>

#include <jex/types/assert.h>

#include <QtEndian>

#include <cstdint>

namespace jex::compiler::jex5 {

namespace {
constexpr std::size_t kWord = sizeof(std::uint32_t);
constexpr char16_t kSeparator[] = u"::";
} // namespace

void qname_id_t::append(const std::vector<symbol_t>& syms) {
    // Indexing after the reserve stays valid when syms is our own list, which
    // inserting from its iterators would not be.
    const std::size_t n = syms.size();
    mSyms.reserve(mSyms.size() + n);
    for (std::size_t i = 0; i < n; ++i)
        mSyms.push_back(syms[i]);
}

string_t qname_id_t::str() const {
    string_t text;
    if (mSyms.empty())
        return text;
    if (!mAmbiguous)
        text.append(kSeparator, 2);
    text.append(mSyms.front().str());
    for (std::size_t i = 1; i < mSyms.size(); ++i) {
        text.append(kSeparator, 2);
        text.append(mSyms[i].str());
    }
    return text;
}

qname_t qname_id_t::to_qname() const { return qname_t::fromSymbols(mSyms); }

binary_t qname_id_t::to_binary(SymbolTable& table) const {
    const std::size_t words = mSyms.size() + (mAmbiguous ? 1 : 0);
    binary_t bytes;
    bytes.resize(words * kWord);
    unsigned char* out = bytes.data();
    if (mAmbiguous) {
        qToLittleEndian<std::uint32_t>(0, out);
        out += kWord;
    }
    for (const symbol_t& sym : mSyms) {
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
