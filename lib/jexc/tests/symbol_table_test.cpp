#include <jexc/jex5/qname_id.h>
#include <jexc/jex5/symbol_table.h>
#include <jexc/jex5/type_info.h>

#include "support/fatal_log.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using jex::binary_t;
using jex::string_t;
using jex::symbol_t;
using jex::compiler::jex5::qname_id_t;
using jex::compiler::jex5::symbol_id_t;
using jex::compiler::jex5::SymbolTable;

symbol_t sym(const char16_t* text) { return symbol_t(string_t(text)); }

std::vector<symbol_t> syms(std::initializer_list<const char16_t*> texts) {
    std::vector<symbol_t> list;
    for (const char16_t* t : texts)
        list.push_back(sym(t));
    return list;
}

qname_id_t absolute(std::initializer_list<const char16_t*> texts) { return qname_id_t(syms(texts), false); }
qname_id_t ambiguous(std::initializer_list<const char16_t*> texts) { return qname_id_t(syms(texts), true); }

binary_t hex(const char* digits) { return binary_t(QByteArray::fromHex(digits)); }
std::string hexOf(const binary_t& b) { return b->toHex().toStdString(); }

// The texts of a name's symbols, to compare names by their exact spelling.
std::vector<string_t> texts(const qname_id_t& name) {
    std::vector<string_t> out;
    for (const symbol_t& s : name.syms())
        out.push_back(s.str());
    return out;
}

// ---------------------------------------------------------------------------
// SymbolTable

TEST(SymbolTable, NewTableHoldsOnlyTheEmptySymbol) {
    const SymbolTable table;
    EXPECT_EQ(table.count(), 1u);
    EXPECT_TRUE(table[symbol_id_t(0)].empty());
}

TEST(SymbolTable, IdsAreDenseAndIgnoreLetterCase) {
    SymbolTable table;
    EXPECT_EQ(table.add(sym(u"alpha")).id(), 1u);
    EXPECT_EQ(table.add(sym(u"beta")).id(), 2u);
    EXPECT_EQ(table.add(sym(u"ALPHA")).id(), 1u);
    EXPECT_EQ(table.add(sym(u"Beta")).id(), 2u);
    EXPECT_EQ(table.count(), 3u);
    // The text added first is the one kept.
    EXPECT_EQ(table[symbol_id_t(1)].str(), string_t(u"alpha"));
    EXPECT_EQ(table[symbol_id_t(2)].str(), string_t(u"beta"));
}

TEST(SymbolTable, UnknownIdsAnswerTheEmptySymbol) {
    SymbolTable table;
    table.add(sym(u"a"));
    for (unsigned id : {2u, 3u, 1000u, 0xFFFFFFFFu})
        EXPECT_TRUE(table[symbol_id_t(id)].empty()) << id;
}

TEST(SymbolTable, EmptySymbolIsAppendedOnEveryAdd) {
    // Id 0 is the "not found" answer, so the empty symbol is never found and each add
    // gives it a fresh id; that keeps an encoded absolute name free of 0 words.
    SymbolTable table;
    EXPECT_EQ(table.add(symbol_t()).id(), 1u);
    EXPECT_EQ(table.add(symbol_t()).id(), 2u);
    EXPECT_EQ(table.add(sym(u"x")).id(), 3u);
    EXPECT_TRUE(table[symbol_id_t(2)].empty());
    EXPECT_EQ(table.count(), 4u);
}

TEST(SymbolTable, CopiesKeepIdsAndGrowIndependently) {
    SymbolTable source;
    source.add(sym(u"a"));
    source.add(sym(u"b"));

    SymbolTable copy(source);
    EXPECT_EQ(copy.add(sym(u"c")).id(), 3u);
    EXPECT_EQ(copy.add(sym(u"B")).id(), 2u);
    EXPECT_EQ(source.count(), 3u);
    EXPECT_EQ(copy.count(), 4u);
    EXPECT_EQ(source.add(sym(u"d")).id(), 3u);
    EXPECT_EQ(copy[symbol_id_t(3)].str(), string_t(u"c"));

    SymbolTable assigned;
    assigned.add(sym(u"zzz"));
    assigned = source;
    EXPECT_EQ(assigned.count(), 4u);
    EXPECT_EQ(assigned[symbol_id_t(3)].str(), string_t(u"d"));
    EXPECT_EQ(assigned.add(sym(u"A")).id(), 1u);

    SymbolTable& self = assigned;
    assigned = self;
    EXPECT_EQ(assigned.count(), 4u);
    EXPECT_EQ(assigned.add(sym(u"d")).id(), 3u);
}

TEST(SymbolTable, MovingLeavesTheSourceUsable) {
    SymbolTable source;
    source.add(sym(u"a"));
    SymbolTable moved(std::move(source));
    EXPECT_EQ(moved.count(), 2u);
    // The source still holds id 0 and answers lookups.
    EXPECT_TRUE(source[symbol_id_t(5)].empty()); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(source.add(sym(u"b")).id(), 2u);
}

// ---------------------------------------------------------------------------
// SymbolTable: adding moved symbols and qualified names

TEST(SymbolTable, MovedSymbolIsStoredAsGiven) {
    SymbolTable table;
    const symbol_t interned = symbol_t::intern(sym(u"Own"));
    symbol_t own = sym(u"Own");
    const symbol_t keep = own;
    EXPECT_EQ(table.add(std::move(own)).id(), 1u);
    // Not interned: the entry is the very record that was handed in.
    EXPECT_EQ(&table[symbol_id_t(1)].str(), &keep.str());
    EXPECT_NE(&table[symbol_id_t(1)].str(), &interned.str());
    EXPECT_EQ(table.add(sym(u"OWN")).id(), 1u);
    EXPECT_EQ(table.add(symbol_t()).id(), 2u);
    EXPECT_EQ(table.count(), 3u);
}

TEST(SymbolTable, AddingAQualifiedNameAddsItsParts) {
    SymbolTable table;
    const qname_id_t name = table.add(jex::qname_t::fromString(string_t(u"A::B::A")));
    EXPECT_EQ(table.count(), 3u);
    EXPECT_FALSE(name.isAmbiguous());
    EXPECT_EQ(texts(name), (std::vector<string_t>{u"A", u"B", u"A"}));
    EXPECT_EQ(table.add(sym(u"b")).id(), 2u);
}

// ---------------------------------------------------------------------------
// TypeInfo

TEST(TypeInfo, KindsAndTextForms) {
    using jex::compiler::jex5::TypeInfo;
    using jex::compiler::jex5::varargs_type_info_tag;

    const TypeInfo none;
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(none.isArray());
    EXPECT_FALSE(none.isVarArgs());
    EXPECT_EQ(none.str(), string_t());

    const TypeInfo varargs{varargs_type_info_tag()};
    EXPECT_TRUE(varargs.isVarArgs());
    EXPECT_FALSE(varargs.isArray());
    EXPECT_TRUE(varargs.empty());
    EXPECT_EQ(varargs.str(), string_t(u"..."));

    const TypeInfo array(ambiguous({u"Array"}), true);
    EXPECT_TRUE(array.isArray());
    EXPECT_FALSE(array.empty());
    EXPECT_EQ(array.str(), string_t(u"Array[]"));

    const TypeInfo absoluteName(absolute({u"App", u"Button"}), false);
    EXPECT_EQ(absoluteName.str(), string_t(u"::App::Button"));
    EXPECT_EQ(texts(absoluteName.name()), (std::vector<string_t>{u"App", u"Button"}));

    TypeInfo copy = array;
    EXPECT_EQ(copy.str(), string_t(u"Array[]"));
    copy = TypeInfo(varargs_type_info_tag());
    EXPECT_EQ(copy.str(), string_t(u"..."));
}

// ---------------------------------------------------------------------------
// qname_id_t: shape and text

TEST(QNameId, DefaultIsEmptyAndAbsolute) {
    const qname_id_t name;
    EXPECT_TRUE(name.empty());
    EXPECT_EQ(name.size(), 0u);
    EXPECT_FALSE(name.isAmbiguous());
    EXPECT_FALSE(name.isSymbol());
    EXPECT_EQ(name.str(), string_t());
}

TEST(QNameId, TextForm) {
    struct Case {
        qname_id_t name;
        const char16_t* text;
        bool isSymbol;
    } cases[] = {
        {absolute({}), u"", false},
        {ambiguous({}), u"", false},
        {ambiguous({u"x"}), u"x", true},
        {absolute({u"x"}), u"::x", false},
        {ambiguous({u"a", u"b"}), u"a::b", false},
        {absolute({u"a", u"b"}), u"::a::b", false},
        {absolute({u"", u"b"}), u"::::b", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.name.str(), string_t(c.text)) << string_t(c.text).toUtf8();
        EXPECT_EQ(c.name.isSymbol(), c.isSymbol) << string_t(c.text).toUtf8();
    }
}

TEST(QNameId, IndexedAccess) {
    const qname_id_t name = ambiguous({u"a", u"b"});
    EXPECT_EQ(name[1].str(), string_t(u"b"));
    EXPECT_EQ(name.at(0).str(), string_t(u"a"));
    EXPECT_THROW(name.at(2), std::out_of_range);
    EXPECT_EQ(name.size(), 2u);
}

TEST(QNameId, AppendKeepsTheFlag) {
    qname_id_t name = ambiguous({u"a"});
    name.append(syms({u"b", u"c"}));
    EXPECT_TRUE(name.isAmbiguous());
    EXPECT_EQ(name.str(), string_t(u"a::b::c"));

    qname_id_t abs = absolute({});
    abs.append(syms({u"x"}));
    EXPECT_FALSE(abs.isAmbiguous());
    EXPECT_EQ(abs.str(), string_t(u"::x"));
}

TEST(QNameId, AppendOfItsOwnListDoublesIt) {
    qname_id_t name = ambiguous({u"a", u"b", u"c"});
    name.append(name.syms());
    EXPECT_EQ(name.str(), string_t(u"a::b::c::a::b::c"));
}

TEST(QNameId, CopyAndMoveCarryTheFlag) {
    qname_id_t target = absolute({u"z"});
    const qname_id_t source = ambiguous({u"a"});
    target = source;
    EXPECT_TRUE(target.isAmbiguous());
    qname_id_t moved(std::move(target));
    EXPECT_TRUE(moved.isAmbiguous());
    EXPECT_EQ(moved.str(), string_t(u"a"));
    qname_id_t assigned = absolute({u"q"});
    assigned = std::move(moved);
    EXPECT_TRUE(assigned.isAmbiguous());
    EXPECT_EQ(assigned.str(), string_t(u"a"));
}

TEST(QNameId, AOnePartNameIsTheSameWhetherMadeFromASymbolOrAList) {
    SymbolTable table;
    for (const bool isAmbiguous : {true, false}) {
        const qname_id_t fromSymbol(sym(u"Item"), isAmbiguous);
        const qname_id_t fromList(syms({u"Item"}), isAmbiguous);
        EXPECT_EQ(fromSymbol.size(), 1u);
        EXPECT_EQ(texts(fromSymbol), texts(fromList));
        EXPECT_EQ(fromSymbol.str(), fromList.str());
        EXPECT_EQ(fromSymbol.isSymbol(), isAmbiguous);
        EXPECT_EQ(hexOf(fromSymbol.to_binary(table)), hexOf(fromList.to_binary(table)));
        EXPECT_EQ(fromSymbol.to_qname(), fromList.to_qname());
        EXPECT_EQ(&*fromSymbol.syms().begin(), &fromSymbol[0]);
        EXPECT_THROW(fromSymbol.at(1), std::out_of_range);
    }
    // The empty symbol is still a part: the name has one.
    const qname_id_t emptyPart(symbol_t(), true);
    EXPECT_EQ(emptyPart.size(), 1u);
    EXPECT_FALSE(emptyPart.empty());
}

TEST(QNameId, AOnePartNameGrowsByAppendAndMovesOutWhole) {
    struct Case {
        std::vector<const char16_t*> appended; // empty: the name's own symbols
        const char16_t* text;
    } cases[] = {
        {{}, u"a::a"},
        {{u"b"}, u"a::b"},
        {{u"b", u"c"}, u"a::b::c"},
    };
    for (const Case& c : cases) {
        qname_id_t name(sym(u"a"), true);
        if (c.appended.empty()) {
            name.append(name.syms());
        } else {
            std::vector<symbol_t> more;
            for (const char16_t* t : c.appended)
                more.push_back(sym(t));
            name.append(more);
        }
        EXPECT_EQ(name.str(), string_t(c.text)) << string_t(c.text).toUtf8();
        EXPECT_TRUE(name.isAmbiguous());
    }
    qname_id_t source(sym(u"a"), false);
    qname_id_t moved(std::move(source));
    EXPECT_EQ(moved.str(), string_t(u"::a"));
    EXPECT_TRUE(source.empty()); // NOLINT(bugprone-use-after-move): a moved name is empty
    EXPECT_EQ(source.size(), 0u);
    qname_id_t assigned = ambiguous({u"x", u"y"});
    assigned = std::move(moved);
    EXPECT_EQ(texts(assigned), std::vector<string_t>{string_t(u"a")});
    EXPECT_TRUE(moved.empty()); // NOLINT(bugprone-use-after-move)
}

TEST(QNameId, ToQNameDropsTheFlag) {
    const jex::qname_t q = ambiguous({u"a", u"b", u"c"}).to_qname();
    EXPECT_EQ(q.str(), string_t(u"a::b::c"));
    EXPECT_EQ(q.name().str(), string_t(u"c"));
    EXPECT_EQ(absolute({u"a", u"b", u"c"}).to_qname(), q);
    EXPECT_TRUE(absolute({}).to_qname().empty());
}

// ---------------------------------------------------------------------------
// qname_id_t: encoding

TEST(QNameIdEncoding, WordsAreLittleEndianIdsWithAZeroMarkerForAmbiguousNames) {
    SymbolTable table;
    EXPECT_EQ(hexOf(absolute({u"a", u"b", u"a"}).to_binary(table)), "010000000200000001000000");
    EXPECT_EQ(table.count(), 3u);
    EXPECT_EQ(hexOf(ambiguous({u"b"}).to_binary(table)), "0000000002000000");
    EXPECT_EQ(table.count(), 3u);
}

TEST(QNameIdEncoding, EncodingAgainIsStable) {
    SymbolTable table;
    const qname_id_t name = absolute({u"ns", u"Klass", u"member"});
    const binary_t first = name.to_binary(table);
    EXPECT_EQ(name.to_binary(table), first);
    EXPECT_EQ(table.count(), 4u);
}

TEST(QNameIdEncoding, IdsAboveOneByteAreLittleEndian) {
    SymbolTable table;
    for (int i = 1; i < 0x1234; ++i)
        table.add(symbol_t(string_t(QString::number(i))));
    EXPECT_EQ(hexOf(absolute({u"new"}).to_binary(table)), "34120000");
    const qname_id_t back = qname_id_t::fromBinary(table, hex("34120000"));
    EXPECT_EQ(back.str(), string_t(u"::new"));
}

TEST(QNameIdEncoding, RoundTrips) {
    const qname_id_t names[] = {
        ambiguous({}),
        ambiguous({u"x"}),
        absolute({u"x"}),
        ambiguous({u"a", u"b", u"c"}),
        absolute({u"a", u"b", u"c"}),
        // An empty first symbol gets a fresh non-zero id, so it is not taken for the marker.
        absolute({u"", u"b"}),
        ambiguous({u"", u""}),
    };
    SymbolTable table;
    for (const qname_id_t& name : names) {
        const binary_t bytes = name.to_binary(table);
        EXPECT_EQ(bytes.size(), 4 * (name.size() + (name.isAmbiguous() ? 1 : 0)));
        const SymbolTable copy(table);
        for (const SymbolTable* t : {static_cast<const SymbolTable*>(&table), &copy}) {
            const qname_id_t back = qname_id_t::fromBinary(*t, bytes);
            EXPECT_EQ(back.isAmbiguous(), name.isAmbiguous()) << name.str().toUtf8();
            EXPECT_EQ(texts(back), texts(name)) << name.str().toUtf8();
        }
    }
}

TEST(QNameIdEncoding, LetterCaseVariantsShareTheFirstText) {
    SymbolTable table;
    const binary_t bytes = absolute({u"a", u"A"}).to_binary(table);
    EXPECT_EQ(hexOf(bytes), "0100000001000000");
    const qname_id_t back = qname_id_t::fromBinary(table, bytes);
    EXPECT_EQ(texts(back), (std::vector<string_t>{u"a", u"a"}));
}

TEST(QNameIdEncoding, EmptyAbsoluteNameEncodesToNoBytes) {
    SymbolTable table;
    EXPECT_TRUE(absolute({}).to_binary(table).empty());
    EXPECT_EQ(table.count(), 1u);
}

TEST(QNameIdDecoding, TruncatedAndUnknownInput) {
    SymbolTable table;
    absolute({u"a", u"b"}).to_binary(table);
    struct Case {
        const char* bytes;
        bool ambiguous;
        std::vector<string_t> texts;
    } cases[] = {
        // Bytes short of a whole word at the end are ignored.
        {"01000000020000", false, {u"a"}},
        {"0100000002", false, {u"a"}},
        {"00000000010000", true, {}},
        {"000000000200000001", true, {u"b"}},
        // Ids the table does not hold read as the empty symbol.
        {"03000000", false, {u""}},
        {"ffffffff01000000", false, {u"", u"a"}},
        {"0000000000000000", true, {u""}},
        {"00000000ffffff7f", true, {u""}},
    };
    for (const Case& c : cases) {
        const qname_id_t name = qname_id_t::fromBinary(table, hex(c.bytes));
        EXPECT_EQ(name.isAmbiguous(), c.ambiguous) << c.bytes;
        EXPECT_EQ(texts(name), c.texts) << c.bytes;
    }
    EXPECT_EQ(table.count(), 3u);
}

TEST(QNameIdDecodingDeathTest, FewerThanFourBytesIsABrokenInvariant) {
    const SymbolTable table;
    for (const char* bytes : {"", "00", "000000", "010203"}) {
        EXPECT_DEATH(
            {
                jex::test::routeFatalLogToStderr();
                qname_id_t::fromBinary(table, hex(bytes));
            },
            "assert\\(syms > 0\\) failed")
            << bytes;
    }
}

} // namespace
