#include "class_support.h"
#include "dump_reader.h"

#include <jexrt/objects/builtin_class_object.h>
#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/core_dump.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace jex;
using namespace jex::test;
using jex::objects::builtin::ClassObject;
using jex::objects::builtin::SimpleObject;

namespace {

std::string text(const Variant& value) {
    return value.toQString().toStdString();
}

template <typename Map>
std::set<std::string> namesOf(const Map& map) {
    std::set<std::string> names;
    for (const auto& entry : map)
        names.insert(str(entry.first.str()));
    return names;
}

Bytes littleEndian(std::uint64_t value, std::size_t size) {
    Bytes bytes;
    for (std::size_t i = 0; i < size; ++i)
        bytes.push_back(std::uint8_t(value >> (8 * i)));
    return bytes;
}

// An actor that has registered the class of classes (first, as every actor does) and the
// generic object, and a class A::B::C with static members, some named like the class
// object's own properties.
class ClassObjectTest : public ClassModelTest {
protected:
    ClassObjectTest()
        : classOfClasses(manager().get(ClassObject::spec())),
          simple(manager().get(SimpleObject::spec())),
          target(define(SpecDraft(u"A::B::C")
                            .staticProperty(u"name")
                            .staticProperty(u"count")
                            .staticMethod(u"make")
                            .method(u"run")
                            .property(u"value"))) {}

    Reference::Local<ClassObject> classObject(const Class& cls) {
        return Reference::Local<ClassObject>::make(context(), classOfClasses, cls);
    }

    const Class& classOfClasses;
    const Class& simple;
    const Class& target;
};

TEST_F(ClassObjectTest, NamesComeFromTheTargetClass) {
    const auto object = classObject(target);
    EXPECT_EQ(str(object->name().str()), "C");
    EXPECT_EQ(&object->cls(), &classOfClasses);
    EXPECT_EQ(&object->targetClass(), &target);
    EXPECT_EQ(text(object->property(sym(u"fullName"), -1).get()), "A::B::C");
    EXPECT_EQ(text(object->property(sym(u"name"), -1).get()), "C")
        << "the class object's own \"name\" wins over the target's static one";
    EXPECT_EQ(str(classOfClasses.getDefaultPropertyName().str()), "fullName");
    EXPECT_TRUE(object->rawSubType().empty());
}

TEST_F(ClassObjectTest, ClassOfClassesIsItsOwnTarget) {
    const auto object = classObject(classOfClasses);
    EXPECT_EQ(str(object->name().str()), "__Class");
    EXPECT_EQ(&object->cls(), &object->targetClass());
    EXPECT_EQ(text(object->property(sym(u"fullName"), -1).get()), "__builtin::__Class");
    EXPECT_TRUE(classOfClasses.spec().apiInfo().isHidden());
    EXPECT_TRUE(flagged(classOfClasses.features() & ClassFeature::Indirect));
}

TEST_F(ClassObjectTest, ReachesStaticMembersOfTheTargetOnly) {
    const auto object = classObject(target);
    EXPECT_EQ(object->property(sym(u"count"), -1).get().toInteger(), 7);
    const Method::Accessor make = object->method(sym(u"make"), -1);
    ASSERT_TRUE(make);
    EXPECT_EQ(text(make.invoke({}, false)), "C.make");

    for (const char16_t* member : {u"run", u"nothing"}) {
        const Method::Accessor absent = object->method(sym(member), -1);
        EXPECT_FALSE(absent) << "member and unknown methods are not reachable";
        EXPECT_EQ(absent.unfoundClass(), &target);
        EXPECT_THROW(absent.invoke({}, false), jex_exception);
    }
    EXPECT_FALSE(object->property(sym(u"value"), -1)) << "a member property of the target";
    EXPECT_FALSE(object->method(sym(u"<invoke>"), -1)) << "a class object is not callable";
}

TEST_F(ClassObjectTest, VisibleMembersPutTheClassObjectsOwnFirst) {
    const auto object = classObject(target);
    const IJEXObject::PropertyMap properties = object->enumVisibleProperties();
    EXPECT_EQ(namesOf(properties), (std::set<std::string>{"name", "fullName", "count"}));
    EXPECT_TRUE(properties.at(sym(u"name")).hasTarget()) << "the member property, not the static one";
    EXPECT_FALSE(properties.at(sym(u"count")).hasTarget());
    EXPECT_EQ(namesOf(object->enumVisibleMethods()), (std::set<std::string>{"make"}));
}

TEST_F(ClassObjectTest, IsAClassInstanceAndALeaf) {
    const auto object = classObject(target);
    EXPECT_TRUE(object->isClassInstance());
    EXPECT_EQ(object->nodeType(), NodeType::Normal);
    EXPECT_FALSE(object->isMonitorable());
    EXPECT_FALSE(object->setMonitorable());
    EXPECT_FALSE(object->isMonitorable());

    const auto other = simple.allocate(sym(u"x"), symbol_t());
    EXPECT_FALSE(object->getChild(sym(u"x")));
    EXPECT_FALSE(object->getParent());
    EXPECT_FALSE(object->removeChild(sym(u"x")));
    EXPECT_FALSE(object->removeChild(other.handleId()));
    EXPECT_TRUE(object->getChildren(IJEXObject::EnumChildrenMode::None).empty());
    EXPECT_FALSE(object->getArrayHolder());
    EXPECT_TRUE(object->getArrayHolderId().empty());
    EXPECT_EQ(object->getArrayElementIndex(), -1);

    const auto refused = [](const std::function<void()>& f, bool (*is)(const jex_exception&)) {
        try {
            f();
        } catch (const jex_exception& e) {
            return is(e);
        }
        return false;
    };
    EXPECT_TRUE(refused([&] { object->clone(); }, exceptions::SYS::is_ObjectAccess_NonClonableObject));
    EXPECT_TRUE(refused([&] { object->marshal(); }, exceptions::SYS::is_ObjectAccess_NonMarshallableObject));
    Parcel parcel;
    EXPECT_TRUE(refused([&] { object->unmarshal(parcel); }, exceptions::SYS::is_ObjectAccess_NonMarshallableObject));
    EXPECT_TRUE(refused([&] { object->appendChild(other, sym(u"x"), Handle::Id()); },
                        exceptions::SYS::is_ObjectAccess_NonChildAppendableObject));
    EXPECT_FALSE(other->getParent());
}

TEST_F(ClassObjectTest, AppendedUnderItsOwnNameItKnowsItsParentWeakly) {
    const auto object = classObject(target);
    Handle::Id parentId;
    {
        const auto ns = simple.allocate(sym(u"B"), symbol_t());
        parentId = ns.handleId();
        ns->appendChild(object, sym(u"C"), Handle::Id());
        EXPECT_EQ(object->getParent().handleId(), parentId);
        EXPECT_EQ(ns->getChild(sym(u"C")).handleId(), object.handleId());
        EXPECT_EQ(str(object->name().str()), "C");
        EXPECT_EQ(context().referenceManager().getStrongReferencedCount(parentId), 0u)
            << "the parent link does not keep the parent alive";
        // Setting the same parent again keeps the one weak reference.
        const std::uint64_t weak = context().referenceManager().getWeakReferencedCount(parentId);
        object->_setParent(ns);
        EXPECT_EQ(context().referenceManager().getWeakReferencedCount(parentId), weak);
        ns->removeChild(object.handleId());
        EXPECT_FALSE(object->getParent());
    }
}

TEST_F(ClassObjectTest, AnotherNameIsRefusedAndTheTreeStaysAsItWas) {
    const auto object = classObject(target);
    const auto ns = simple.allocate(sym(u"B"), symbol_t());
    const auto sibling = simple.allocate(symbol_t(), symbol_t());
    ns->appendChild(sibling, sym(u"Renamed"), Handle::Id());
    try {
        ns->appendChild(object, sym(u"Renamed"), Handle::Id());
        ADD_FAILURE() << "renaming a class object is refused";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ObjectAccess_ModifyReadOnlyObject(e)) << e.what();
    }
    EXPECT_EQ(str(object->name().str()), "C");
    EXPECT_FALSE(object->getParent());
    // The refused name left the same-named child in place.
    EXPECT_EQ(ns->getChild(sym(u"Renamed")).handleId(), sibling.handleId());
    EXPECT_EQ(ns->getChildren(IJEXObject::EnumChildrenMode::None).size(), 1u);
    EXPECT_NO_THROW(object->_setName(sym(u"C")));
}

TEST_F(ClassObjectTest, DumpNumbersTheTargetClass) {
    const auto object = classObject(target);
    const auto ns = simple.allocate(sym(u"B"), symbol_t());
    const auto dumpOf = [&] {
        const std::vector<Chunk> chunks = dumpChunks(context(), [&](Dump& dump) {
            dump.issueClassNumber(qn(u"__builtin::__Class"));
            dump.issueClassNumber(qn(u"A::B::C"));
            object->coreDump(dump);
        });
        EXPECT_EQ(chunks.size(), 1u);
        return chunks.front();
    };

    const Chunk alone = dumpOf();
    EXPECT_EQ(alone.kind, ObjectDumpFXSection::kKind);
    EXPECT_EQ(alone.tagOrder, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 17}));
    EXPECT_EQ(alone.field(1).value, littleEndian(object.handleId().id(), 8));
    EXPECT_EQ(alone.field(2).value, littleEndian(2, 4)) << "A::B::C, not __builtin::__Class";
    EXPECT_EQ(alone.field(3).value, Bytes{});
    EXPECT_EQ(alone.field(4).value, littleEndian(0, 4));
    EXPECT_EQ(alone.field(5).text(), QStringLiteral("C"));
    EXPECT_EQ(alone.field(17).value, littleEndian(0, 8)) << "no parent";

    ns->appendChild(object, sym(u"C"), Handle::Id());
    EXPECT_EQ(dumpOf().field(17).value, littleEndian(ns.handleId().id(), 8));
}

} // namespace
