// The library as the runtime meets it: the file opened by the runtime's loader from the
// program's own folder, its one record under the empty library name, and the classes it
// offers, in the library's fixed base-first order.

#include "class_support.h"
#include "method_texts_support.h"

#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/plugin_loader.h>

#include <algorithm>
#include <iterator>

namespace jex::test {
namespace {

// Every class the library offers, in the order it offers them. A class appears in the
// library's list only once it exists, but always at its place in this order.
const char16_t* const kOrder[] = {
    u"JEX::Common::Core::Object",
    u"JEX::Common::Core::Record",
    u"JEX::Common::Core::Exception",
    u"JEX::Common::Core::Event",
    u"JEX::Common::Core::Primitive",
    u"JEX::Common::Core::Number",
    u"JEX::Common::Core::Fixed",
    u"JEX::Common::Core::Date",
    u"JEX::Common::Core::String",
    u"JEX::Common::Core::NativeString",
    u"JEX::Common::Core::ByteArray",
    u"JEX::Common::Core::Reference",
    u"JEX::Common::Core::Array",
    u"JEX::Common::Core::Map",
    u"JEX::Common::Core::Functions",
    u"JEX::Common::Core::Application",
    u"JEX::Common::Core::ProfileStore",
    u"JEX::Common::Core::Runtime",
    u"JEX::Common::Core::Math",
    u"JEX::Common::Core::FileSystem",
    u"JEX::Common::Core::File",
    u"JEX::Common::Core::RegexPattern",
    u"JEX::Common::Core::RegexMatcher",
    u"JEX::Common::Core::CsvDocument",
    u"JEX::Common::Core::XmlNode",
    u"JEX::Common::Core::XmlElement",
    u"JEX::Common::Core::XmlDocument",
    u"JEX::Common::Core::XmlAttr",
    u"JEX::Common::Core::XmlNamedNodeMap",
    u"JEX::Common::Core::XmlNodeList",
    u"JEX::Common::Core::XmlCharacterData",
    u"JEX::Common::Core::XmlComment",
    u"JEX::Common::Core::XmlDocumentFragment",
    u"JEX::Common::Core::XmlEntityReference",
    u"JEX::Common::Core::XmlProcessingInstruction",
    u"JEX::Common::Core::XmlText",
    u"JEX::Common::Core::XmlCDATASection",
    u"JEX::Common::Core::XmlDocumentType",
    u"JEX::Common::Core::XmlEntity",
    u"JEX::Common::Core::XmlNotation",
    u"JEX::Common::Core::JsonDocument",
    u"JEX::Common::Core::Task",
    u"JEX::Common::Core::AsyncTask",
    u"JEX::Common::Convert::Stream",
    u"JEX::Common::Convert::ByteStream",
    u"JEX::Common::Convert::NewlineConverter",
    u"JEX::Common::Convert::Base64Encoder",
    u"JEX::Common::Convert::Base64Decoder",
    u"JEX::Common::Convert::Hash",
    u"JEX::Common::Convert::Decryptor",
    u"JEX::Common::Convert::Encryptor",
    u"JEX::Common::Convert::Compressor",
    u"JEX::Common::Convert::Decompressor",
    u"JEX::Common::Convert::TextConverter",
    u"JEX::Common::Net::Socket",
    u"JEX::Common::Net::SocketListener",
    u"JEX::Common::Net::TcpSocket",
    u"JEX::Common::Net::TcpSocketListener",
    u"JEX::Common::Net::WebSocket",
    u"JEX::Common::Net::WebSocketListener",
    u"JEX::Common::Net::HttpSession",
    u"JEX::Common::Net::HttpAsyncSession",
    u"JEX::Common::Net::HttpRequest",
    u"JEX::Common::Net::HttpResponse",
    u"JEX::Common::Core::ExcelDocument",
    u"JEX::Common::Core::ExcelSheet",
    u"JEX::Experimental::Core::LocalDB",
    u"JEX::Experimental::Core::LocalDBStatement",
};
static_assert(std::size(kOrder) == 68);

std::ptrdiff_t positionInOrder(const qname_t& name) {
    const auto found = std::find_if(std::begin(kOrder), std::end(kOrder),
                                    [&name](const char16_t* entry) { return qn(entry) == name; });
    return found == std::end(kOrder) ? -1 : found - std::begin(kOrder);
}

const plugin::Loader& coreLoader() {
    static const std::unique_ptr<plugin::Loader> loader = plugin::Loader::load(string_t(u"jex_core"), nullptr);
    return *loader;
}

TEST(CorePluginEntry, AppendsOneRecordUnderTheEmptyNameBehindExistingOnes) {
    plugin::RecordList records;
    records.emplace_back(sym(u"Other"), plugin::Functions());
    jexClassLibraryEntryPoint(records);

    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records.front().first, sym(u"Other"));
    EXPECT_FALSE(records.front().second.specsProvider);
    const plugin::Record& core = records.back();
    EXPECT_EQ(core.first, symbol_t::fromStringLiteral(u"", 0));
    EXPECT_TRUE(core.first.str().empty());
    EXPECT_TRUE(core.second.specsProvider);
    EXPECT_TRUE(core.second.classLoader);
}

TEST(CorePluginEntry, TheRuntimeLoaderOpensTheLibraryFromTheProgramFolder) {
    string_t error;
    const std::unique_ptr<plugin::Loader> loader = plugin::Loader::load(string_t(u"jex_core"), &error);
    ASSERT_TRUE(loader) << str(error);
    // Only imports under the empty library name reach this library.
    EXPECT_EQ(loader->getSpecs(symbol_t()), loader->getAllSpecs());
    EXPECT_TRUE(loader->getSpecs(sym(u"core")).empty());
}

TEST(CorePluginEntry, OfferedClassesFollowTheFixedOrderBaseFirst) {
    const plugin::SpecList specs = coreLoader().getSpecs(symbol_t());
    std::ptrdiff_t previous = -1;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const ClassSpec& spec = *specs[i].first;
        SCOPED_TRACE(str(spec.name().str()));
        EXPECT_EQ(specs[i].second, ContextMode::Console);
        const std::ptrdiff_t position = positionInOrder(spec.name());
        ASSERT_GE(position, 0) << "not a class of this library";
        EXPECT_GT(position, previous) << "out of order or offered twice";
        previous = position;
        const bool baseIsEarlier = std::any_of(specs.begin(), specs.begin() + i,
                                               [&spec](const plugin::SpecEntry& e) { return e.first->name() == spec.super(); });
        EXPECT_TRUE(spec.super() == qn(u"__builtin::__Object") || baseIsEarlier) << str(spec.super().str());
    }
}

// Each method text is parsed at its method's first use; every one the library declares parses.
TEST(CorePluginEntry, EveryMethodTextParses) {
    expectEveryMethodTextParses(coreLoader().getSpecs(symbol_t()));
}

// Every request appends the whole set again, the same declarations in the same order.
TEST(CorePluginEntry, EachSpecsRequestAppendsTheSetAgain) {
    plugin::RecordList records;
    jexClassLibraryEntryPoint(records);
    ASSERT_EQ(records.size(), 1u);
    plugin::SpecList specs;
    specs.emplace_back(nullptr, ContextMode::Window);
    records.front().second.specsProvider(specs);
    const std::size_t once = specs.size() - 1;
    records.front().second.specsProvider(specs);
    ASSERT_EQ(specs.size(), 1 + 2 * once);
    EXPECT_EQ(specs.front().first, nullptr);
    for (std::size_t i = 0; i < once; ++i) {
        EXPECT_EQ(specs[1 + i], specs[1 + once + i]);
        EXPECT_EQ(specs[1 + i], coreLoader().getSpecs(symbol_t())[i]);
    }
}

class CorePluginImport : public ClassModelTest {};

// An actor's import of the library registers each offered class in that actor, linked under
// its namespace; other actors are not touched.
TEST_F(CorePluginImport, ImportRegistersEveryOfferedClassInTheActor) {
    context().engine().importFromPlugin(string_t(u"jex_core"), symbol_t());
    for (const auto& [spec, mode] : coreLoader().getSpecs(symbol_t())) {
        SCOPED_TRACE(str(spec->name().str()));
        const Class* cls = manager().find(spec->name());
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(&cls->spec(), spec);
        EXPECT_TRUE(manager().findNamespaceInstance(spec->name().ns()));
    }
}

TEST_F(CorePluginImport, AClassTheLibraryDoesNotOfferEndsTheProcess) {
    coreLoader().getSpecs(symbol_t());
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            coreLoader().loadClass(symbol_t(), context(), qn(u"JEX::Common::Core::Misspelt"));
        },
        "assert\\(found != sClassFactories\\.end\\(\\)\\) failed "
        "\\[クラス'JEX::Common::Core::Misspelt'のファクトリが見つかりません\\]\\.");
}

} // namespace
} // namespace jex::test
