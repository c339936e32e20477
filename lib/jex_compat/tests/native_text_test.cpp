// The previous generation's texts are native strings in the local code page: under the
// Japanese one (set for this program before anything converts) an exception's message and
// namespace come out as their code page 932 bytes.

#include <cstdlib>

namespace {
// Before the code page is first chosen, which happens on the first conversion.
const int kJapaneseCodePage = ::setenv("JEX_ANSI_CODEPAGE", "932", 1);
} // namespace

#include "compat_actor_support.h"

#include <jex/types/codepage.h>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

using CompatNativeText = CompatWindowScript;

TEST_F(CompatNativeText, ExceptionTextsAreCodePageBytes) {
    ASSERT_EQ(kJapaneseCodePage, 0);
    ASSERT_EQ(ansiCodePage(), 932);
    std::vector<Variant> args;
    args.emplace_back(Primitive::String(u"RTM"));
    args.emplace_back(Primitive::Integer(13));
    args.emplace_back(Primitive::String(u"型"));
    const Reference::Local<IJEXObject> e = context().classManager()
                                               .get(qn(u"JEX::Compatible::V51::System::Exception"))
                                               .instantiation(std::move(args), symbol_t(), symbol_t(), false);
    const Variant message = e->property(sym(u"Message"), -1).get();
    ASSERT_TRUE(message.isPrimitive());
    EXPECT_EQ(message.getPrimitive().type(), Primitive::Type::NativeString);
    EXPECT_EQ(message.toNativeString(), std::string("\x8c\x5e"));
    EXPECT_EQ(e->property(sym(u"Method"), -1).get().toNativeString(), "RTM");
}

} // namespace
} // namespace jex::test
