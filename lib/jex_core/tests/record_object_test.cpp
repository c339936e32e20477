// The record class "JEX::Common::Core::Record": its declaration, empty records made by native
// code, cloning and marshalling with their fields, and the console actor booted with the core
// library, whose root object is a record that scripts work on.

#include <jex_core/objects/record_object.h>

#include "class_support.h"
#include "context_support.h"
#include "core_script_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/object_manager.h>

#include <jexc/common/source_holder.h>

#include <QUrl>

#include <string>
#include <vector>

namespace jex::test {
namespace {

using objects::core::RecordObject;

const std::vector<string_t> kCoreLibrary{string_t(u"jex_core")};

// The names of the object's children, in child order.
std::vector<std::string> fieldNames(const IJEXObject& object) {
    std::vector<std::string> names;
    for (const auto& child : object.getChildren(IJEXObject::EnumChildrenMode::None))
        names.push_back(str(child->name().str()));
    return names;
}

// A console actor (with a shell, which running scripts report to) whose context has the class
// libraries given; the context is current while the test runs.
class ConsoleActor {
public:
    ConsoleActor(ContextOptions options, const std::vector<string_t>& libraries)
        : mActor(options, ApiVersion(5), libraries), mScope(mActor.context().enter()) {}

    ActorContext& context() { return mActor.context(); }

private:
    ShellActor mActor;
    ActorContextScope mScope;
};

TEST(RecordDeclaration, IsACloneableMarshallableObjectWithoutMembersOfItsOwn) {
    const ClassSpec& spec = RecordObject::spec();
    EXPECT_EQ(&spec, &RecordObject::spec());
    EXPECT_EQ(spec.name(), qn(u"JEX::Common::Core::Record"));
    EXPECT_EQ(spec.super(), qn(u"JEX::Common::Core::Object"));
    EXPECT_EQ(spec.features(), ClassFeature::Cloneable | ClassFeature::Marshallable |
                                   ClassFeature::NoNeedInitIfArgsIsEmpty);
    EXPECT_TRUE(spec.mixins().empty());
    EXPECT_TRUE(spec.enums().empty());
    EXPECT_TRUE(spec.events().empty());
    EXPECT_TRUE(spec.properties(true).empty());
    EXPECT_TRUE(spec.methods(true).empty());
    EXPECT_TRUE(spec.properties(false).empty());
    EXPECT_TRUE(spec.methods(false).empty());
    EXPECT_TRUE(spec.defaultPropertyName().empty());
}

// A console actor with the core library: the records its native code and scripts make.
class CoreConsoleActor : public ::testing::Test {
protected:
    CoreConsoleActor() : mBooted(ContextOptions::None, kCoreLibrary) { context().setup(); }

    ActorContext& context() { return mBooted.context(); }

    Reference::Local<IJEXObject> record(const char16_t* name) {
        const Reference::Local<IJEXObject> made = context().makeRecordObject();
        made->_setName(sym(name));
        return made;
    }

    // A record with the fields "first" (itself holding "inner") and "second", in that order.
    Reference::Local<IJEXObject> recordWithFields() {
        const Reference::Local<IJEXObject> outer = record(u"outer");
        const Reference::Local<IJEXObject> first = record(u"first");
        first->appendChild(record(u"inner"), sym(u"inner"), Handle::Id());
        outer->appendChild(first, sym(u"first"), Handle::Id());
        outer->appendChild(record(u"second"), sym(u"second"), Handle::Id());
        return outer;
    }

    static void expectSameFields(const IJEXObject& copy) {
        EXPECT_TRUE(dynamic_cast<const RecordObject*>(&copy));
        EXPECT_EQ(fieldNames(copy), std::vector<std::string>({"first", "second"}));
        const auto first = copy.getChild(sym(u"first"));
        ASSERT_TRUE(first);
        EXPECT_TRUE(dynamic_cast<const RecordObject*>(first.get()));
        EXPECT_EQ(fieldNames(*first), std::vector<std::string>({"inner"}));
    }

    Variant read(IJEXObject& object, const char16_t* property) {
        const Property::Accessor accessor = object.property(sym(property), -1);
        EXPECT_TRUE(accessor) << str(string_t(property));
        return accessor ? accessor.get() : Variant();
    }

    void login(const char* source) {
        context().engine().login(compiler::common::SourceHolder(QUrl(QStringLiteral("file:///test/start.jex")),
                                                                string_t(QString::fromUtf8(source))));
    }

private:
    ConsoleActor mBooted;
};

TEST_F(CoreConsoleActor, BootsWithARecordNamedRootAsItsRootObject) {
    ASSERT_FALSE(context().rootObjectId().empty());
    const Reference::Local<IJEXObject> root = context().rootObject();
    EXPECT_EQ(str(root->name().str()), "root");
    EXPECT_EQ(root->cls().name(), qn(u"JEX::Common::Core::Record"));
    EXPECT_TRUE(dynamic_cast<RecordObject*>(root.get()));
    EXPECT_TRUE(fieldNames(*root).empty());
    // The core namespace is in use: scripts name its classes without qualification.
    const Class* byShortName = context().classManager().find(qn(u"Record"), namespace_t());
    ASSERT_NE(byShortName, nullptr);
    EXPECT_EQ(byShortName->name(), qn(u"JEX::Common::Core::Record"));
}

TEST_F(CoreConsoleActor, TopLevelCodeOfTheStartScriptWorksOnTheRoot) {
    const Reference::Local<IJEXObject> root = context().rootObject();
    ASSERT_FALSE(read(*root, u"useChange").toBoolean());
    login("useChange = true;\n");
    EXPECT_TRUE(read(*root, u"useChange").toBoolean());
    EXPECT_EQ(str(read(*root, u"className").toString()), "JEX::Common::Core::Record");
}

TEST_F(CoreConsoleActor, NativeCodeGetsAnEmptyRecordWithoutAValueOfItsOwn) {
    const Reference::Local<IJEXObject> made = context().makeRecordObject();
    EXPECT_TRUE(dynamic_cast<RecordObject*>(made.get()));
    EXPECT_TRUE(made->name().empty());
    EXPECT_TRUE(fieldNames(*made).empty());
    EXPECT_TRUE(made->cls().spec().defaultPropertyName().empty());
}

TEST_F(CoreConsoleActor, ACloneCarriesTheFieldsInOrder) {
    const Reference::Local<IJEXObject> source = recordWithFields();
    const Reference::Local<IJEXObject> copy = source->clone();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), source.get());
    expectSameFields(*copy);
    EXPECT_EQ(fieldNames(*source), std::vector<std::string>({"first", "second"})) << "the source keeps its fields";

    const Reference::Local<IJEXObject> empty = record(u"empty")->clone();
    ASSERT_TRUE(empty);
    EXPECT_TRUE(fieldNames(*empty).empty());
}

TEST_F(CoreConsoleActor, MarshallingRebuildsTheRecordWithItsFields) {
    ObjectManager& objects = context().objectManager();
    const Reference::Local<IJEXObject> rebuilt = objects.unmarshal(objects.marshal(recordWithFields()));
    ASSERT_TRUE(rebuilt);
    expectSameFields(*rebuilt);

    const Reference::Local<IJEXObject> empty = objects.unmarshal(objects.marshal(record(u"empty")));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(dynamic_cast<RecordObject*>(empty.get()));
    EXPECT_TRUE(fieldNames(*empty).empty());
}

struct RootCase {
    const char* what;
    ContextOptions options;
    bool shortNamesInUse;
};

void PrintTo(const RootCase& c, std::ostream* os) {
    *os << c.what;
}

class BootWithCoreLibrary : public ::testing::TestWithParam<RootCase> {};

// In compatibility mode the library is imported but no default namespace is declared; the
// console root stays a record.
TEST_P(BootWithCoreLibrary, RootIsARecordWithAndWithoutCompatibility) {
    const RootCase& c = GetParam();
    ConsoleActor booted(c.options, kCoreLibrary);
    booted.context().setup();
    EXPECT_EQ(booted.context().rootObject()->cls().name(), qn(u"JEX::Common::Core::Record"));
    EXPECT_EQ(booted.context().classManager().find(qn(u"Record"), namespace_t()) != nullptr, c.shortNamesInUse);
}

INSTANTIATE_TEST_SUITE_P(Modes, BootWithCoreLibrary,
                         ::testing::Values(RootCase{"default", ContextOptions::None, true},
                                           RootCase{"compat", ContextOptions::CompatMode, false}));

// The window root's class comes with the UI library: with the core library alone the boot-up
// fails with the class manager's error, leaving a context that shuts down cleanly.
TEST(BootWithoutTheRootClass, WindowActorFailsWithClassNotFound) {
    TestActor window(ContextWorld::app(), AppContext::mainLooper(), ContextMode::Window, ContextOptions::None,
                     ActorAddress(), ApiVersion(5), kCoreLibrary);
    ActorContext& context = window.context();
    const ActorContextScope scope = context.enter();
    try {
        context.setup();
        FAIL() << "booted without a root class";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ClassAccess_ClassNotFound(e)) << e.what();
        EXPECT_NE(std::string(e.what()).find("JEX::Common::UI::Root"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(context.rootObjectId().empty());
    // The library's classes were imported before the root was looked for.
    EXPECT_TRUE(context.classManager().find(qn(u"JEX::Common::Core::Record")));
    context.dispose();
    EXPECT_FALSE(context.hasServices());
}

// Contexts without class libraries (tools, tests) boot with the builtin classes only and set
// a root of their own.
TEST(BootWithoutClassLibraries, LeavesTheRootToTheOwner) {
    ConsoleActor booted(ContextOptions::None, {});
    booted.context().setup();
    EXPECT_TRUE(booted.context().rootObjectId().empty());
    EXPECT_FALSE(booted.context().classManager().find(qn(u"JEX::Common::Core::Record")));
}


// The root record is where a start script's top-level code runs: it reaches the record's
// children by name, and an error that leaves the script reaches the caller.
using RootRecordScript = CoreScript;

TEST_F(RootRecordScript, ReachesTheRootsChildrenAndReportsAnUncaughtError) {
    EXPECT_EQ(run("out.report(1 + 2, \"a\" + \"b\", className);\nundefinedName();\nout.report(0);\n"),
              std::vector<std::string>({"3 \"ab\" \"JEX::Common::Core::Record\"",
                                        "! SYS-23:1 MethodAccess_MethodNotFound(undefinedName)"}));
}

} // namespace
} // namespace jex::test
