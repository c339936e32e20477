#include "tokenizer_tables.h"

#include <jex/types/assert.h>

#include <memory>
#include <mutex>
#include <string_view>

namespace jex::compiler::common::tokenizer_tables {

template <typename V>
void WordTable<V>::add(const symbol_t& key, const V& value) {
    // Keep the load factor at or below one half.
    JEX_ASSERT(mCount < kSize / 2);
    for (std::size_t i = key.hash() & kMask;; i = (i + 1) & kMask) {
        Slot& slot = mSlots[i];
        if (!slot.used) {
            slot.hash = key.hash();
            slot.key = key;
            slot.value = value;
            slot.used = true;
            ++mCount;
            return;
        }
        if (slot.key == key)
            return; // the first entry for a word stays
    }
}

namespace {

symbol_t keyOf(std::u16string_view word) {
    return symbol_t::intern(symbol_t(string_t(word)));
}

struct Word {
    std::u16string_view text;
    TokenType type;
};

constexpr Word kLiteralWords[] = {
    {u"true", TokenType::Boolean},
    {u"false", TokenType::Boolean},
    {u"null", TokenType::Null},
};

constexpr Word kKeywords[] = {
    {u"void", TokenType::Void},
    {u"if", TokenType::If},
    {u"else", TokenType::Else},
    {u"do", TokenType::Do},
    {u"while", TokenType::While},
    {u"for", TokenType::For},
    {u"in", TokenType::In},
    {u"continue", TokenType::Continue},
    {u"break", TokenType::Break},
    {u"switch", TokenType::Switch},
    {u"case", TokenType::Case},
    {u"default", TokenType::Default},
    {u"return", TokenType::Return},
    {u"try", TokenType::Try},
    {u"catch", TokenType::Catch},
    {u"finally", TokenType::Finally},
    {u"throw", TokenType::Throw},
    {u"super", TokenType::Super},
    {u"instanceOf", TokenType::InstanceOf},
    {u"function", TokenType::Function},
    {u"this", TokenType::This},
    {u"import", TokenType::Import},
    {u"package", TokenType::Package},
    {u"extends", TokenType::Extends},
    {u"lambda", TokenType::Lambda},
    {u"property", TokenType::Property},
    {u"namespace", TokenType::Namespace},
    {u"using", TokenType::Using},
    {u"const", TokenType::Const},
    {u"static", TokenType::Static},
    {u"public", TokenType::Public},
    {u"protected", TokenType::Protected},
    {u"private", TokenType::Private},
    {u"new", TokenType::New},
    // Words kept back for later versions of the language.
    {u"typeof", TokenType::Reserved},
    {u"with", TokenType::Reserved},
    {u"abstract", TokenType::Reserved},
    {u"as", TokenType::Reserved},
    {u"export", TokenType::Reserved},
    {u"final", TokenType::Reserved},
    {u"implements", TokenType::Reserved},
    {u"interface", TokenType::Reserved},
    {u"is", TokenType::Reserved},
    {u"use", TokenType::Reserved},
    {u"debugger", TokenType::Reserved},
    {u"enum", TokenType::Reserved},
    {u"goto", TokenType::Reserved},
    {u"native", TokenType::Reserved},
    {u"synchronized", TokenType::Reserved},
    {u"throws", TokenType::Reserved},
    {u"transient", TokenType::Reserved},
    {u"volatile", TokenType::Reserved},
    {u"catchEvent", TokenType::EventKeyword},
    {u"peekEvent", TokenType::EventKeyword},
};

constexpr Word kAnnotations[] = {
    {u"@encoding", TokenType::AnnotationEncoding},
    {u"@resource", TokenType::AnnotationResource},
    {u"@export", TokenType::AnnotationExport},
    {u"@include", TokenType::AnnotationInclude},
    {u"@comment", TokenType::Annotation},
    {u"@mock", TokenType::Annotation},
    {u"@feature", TokenType::Annotation},
    {u"@meta", TokenType::Annotation},
    {u"@modifier", TokenType::Annotation},
};

struct LiteralDelimiters {
    std::u16string_view name;
    std::u16string_view open;
    std::u16string_view close;
};

constexpr LiteralDelimiters kCustomLiterals[] = {
    {u"CSV", u"{", u"}"},
    {u"XML", u"<<-", u"->>"},
    {u"JSON", u"<<-", u"->>"},
};

template <std::size_t N>
void fill(WordTable<TokenType>& table, const Word (&words)[N]) {
    for (const Word& w : words)
        table.add(keyOf(w.text), w.type);
}

std::unique_ptr<Tables> build() {
    auto t = std::make_unique<Tables>();
    fill(t->literalWords, kLiteralWords);
    fill(t->keywords, kKeywords);
    for (const LiteralDelimiters& l : kCustomLiterals) {
        const symbol_t name = keyOf(l.name);
        t->customLiterals.add(name, CustomLiteral{name, string_t(l.open), string_t(l.close)});
    }
    fill(t->annotations, kAnnotations);
    return t;
}

std::once_flag gOnce;
std::unique_ptr<Tables> gTables;

} // namespace

const Tables& get() {
    // Built aside and published only when complete, so a throw leaves nothing half filled.
    std::call_once(gOnce, [] { gTables = build(); });
    return *gTables;
}

} // namespace jex::compiler::common::tokenizer_tables
