#include <jexc/jex5/asm/labels.h>

#include <jex/types/assert.h>

#include <iterator>

namespace jex::compiler::jex5 {

const char16_t* labelType2str(LabelType type) {
    static constexpr const char16_t* kTexts[] = {
        u"?",          u"break",          u"continue",      u"case",           u"default",
        u"if-true",    u"if-false",       u"if-end",        u"for-first",      u"for-last",
        u"try-begin",  u"try-end",        u"catch-begin",   u"catch-complete", u"finally-begin",
        u"finally-complete", u"short-circuit-interrupt", u"short-circuit-end",
    };
    const auto index = static_cast<std::uint64_t>(type);
    JEX_ASSERT(index < std::size(kTexts));
    return kTexts[index];
}

} // namespace jex::compiler::jex5
