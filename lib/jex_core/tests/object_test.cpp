// The base script object "JEX::Common::Core::Object": its declaration, its properties, the
// "onInitialized" call on linking, cloning and marshalling, the sub-type conversion of
// assigned values, and the per-class glue every class of the library carries.

#include <jex_core/objects/object.h>

#include "class_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/object_manager.h>

#include <QTranslator>

namespace jex::test {
namespace {

using objects::core::Object;

class ObjectTestBase : public ClassModelTest {
protected:
    explicit ObjectTestBase(ContextOptions options = ContextOptions::None) : ClassModelTest(options) {
        objectClass = &manager().registerClass(Object::makeClass(context()), true);
    }

    Reference::Local<Object> make(const char16_t* subType = u"") {
        return Reference::Local<Object>::make(context(), *objectClass, sym(subType));
    }
    Reference::Local<Object> make(const Class& cls) { return Reference::Local<Object>::make(context(), cls, symbol_t()); }

    Variant read(IJEXObject& object, const char16_t* property) {
        const Property::Accessor accessor = object.property(sym(property), -1);
        EXPECT_TRUE(accessor) << str(string_t(property));
        return accessor ? accessor.get() : Variant();
    }

    // A class deriving from Object whose "onInitialized" counts its calls.
    const Class& derivedWithInitializer() {
        std::unique_ptr<Class> cls = Class::make(
            context(), keep(SpecDraft(u"App::Widget").base(u"JEX::Common::Core::Object").method(u"onInitialized")),
            [](ActorContext& c, const Class& k, const symbol_t& subType) {
                return Reference::Local<IJEXObject>(Reference::Local<Object>::make(c, k, subType));
            },
            {});
        cls->registerMemberMethod(
            sym(u"onInitialized"), ApiVersion(),
            [this](IJEXObject*, std::vector<Variant>&&) {
                ++initialized;
                return Variant();
            },
            NodeType::Normal);
        return manager().registerClass(std::move(cls), false);
    }

    // A class of the name deriving from base whose "onInitialized" notes the tag; without a
    // tag, it declares the method but takes its base's definition.
    const Class& initializerClass(const char16_t* name, const char16_t* base, const char* tag) {
        const MethodModifier modifier = tag ? MethodModifier::None : MethodModifier::OverrideNoImpl;
        std::unique_ptr<Class> cls = Class::make(
            context(), keep(SpecDraft(name).base(base).method(u"onInitialized", modifier)),
            [](ActorContext& c, const Class& k, const symbol_t& subType) {
                return Reference::Local<IJEXObject>(Reference::Local<Object>::make(c, k, subType));
            },
            {});
        if (tag)
            cls->registerMemberMethod(
                sym(u"onInitialized"), ApiVersion(),
                [this, tag](IJEXObject*, std::vector<Variant>&&) {
                    ran.emplace_back(tag);
                    return Variant();
                },
                NodeType::Normal);
        return manager().registerClass(std::move(cls), false);
    }

    const Class* objectClass = nullptr;
    int initialized = 0;
    std::vector<std::string> ran;
};

class ObjectTest : public ObjectTestBase {};

TEST_F(ObjectTest, DeclarationNamesTheClassItsBaseAndFeatures) {
    const ClassSpec& spec = Object::spec();
    EXPECT_EQ(&spec, &Object::spec());
    EXPECT_EQ(spec.name(), qn(u"JEX::Common::Core::Object"));
    EXPECT_EQ(spec.super(), qn(u"__builtin::__Object"));
    EXPECT_EQ(spec.features(), ClassFeature::Cloneable | ClassFeature::Marshallable);
    EXPECT_TRUE(spec.defaultPropertyName().empty());
    EXPECT_TRUE(spec.properties(true).empty());
    EXPECT_TRUE(spec.methods(true).empty());
    ASSERT_EQ(spec.events().size(), 2u);
    EXPECT_EQ(spec.events()[0].name(), sym(u"Change"));
    EXPECT_EQ(spec.events()[1].name(), sym(u"Event"));
    for (const EventSpec& event : spec.events())
        EXPECT_EQ(event.model(), EventModel::Send);
    ASSERT_EQ(spec.enums().size(), 1u);
    const EnumSpec& findAlgorithm = spec.enums().front();
    EXPECT_EQ(findAlgorithm.name(), sym(u"FindAlgorithm"));
    EXPECT_EQ(findAlgorithm.type(), EnumType::Enum);
    const char16_t* constants[] = {u"FIND_CHILD", u"FIND_ANCESTOR", u"FIND_SCOPEPATH", u"FIND_EVENTPATH"};
    ASSERT_EQ(findAlgorithm.constants().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(findAlgorithm.constants()[i].name(), sym(constants[i]));
        EXPECT_EQ(findAlgorithm.constants()[i].value(), Primitive::Integer(static_cast<std::int64_t>(i)));
    }
}

// The members in declaration order, with the flags the runtime's checks and calls rely on:
// constness (change notices), propagation, operators, array-node kinds, hidden members.
TEST_F(ObjectTest, DeclarationListsTheMembersInOrder) {
    using MM = MethodModifier;
    const MM C = MM::Constant, P = MM::DisablePropagation, O = MM::Operator, AP = MM::EnableIfArrayPrototype,
             AE = MM::EnableIfArrayElement;
    struct MethodRow {
        const char16_t* name;
        MM modifiers;
        std::uint8_t api;
        bool hidden;
        std::uint64_t minArgs;
    };
    const MethodRow methods[] = {
        {u"<init>", MM::None, 1, false, 0},
        {u"append", MM::None, 1, false, 1},
        {u"insert", MM::None, 1, false, 1},
        {u"delete", MM::None, 1, false, 0},
        {u"deleteChild", MM::None, 1, false, 0},
        {u"eval", MM::None, 1, false, 1},
        {u"findObject", C | P, 1, false, 1},
        {u"getChildObjects", C | P, 1, false, 0},
        {u"postEvent", P, 1, false, 0},
        {u"get", P, 1, false, 1},
        {u"<<", O | P, 1, false, 1},
        {u">>", O | P | C, 1, false, 1},
        {u"__getProperty", C, 1, true, 1},
        {u"__setProperty", MM::None, 1, true, 2},
        {u"__invokeMethod", MM::None, 1, true, 0},
        {u"__notifyChange", MM::None, 2, true, 1},
        {u"__enumPropagateTarget", MM::None, 2, true, 0},
        {u"__getPropertyInternalVariable", C, 4, true, 3},
        {u"__setPropertyInternalVariable", MM::None, 4, true, 4},
        {u"__makeRequestParams", C, 8, true, 0},
        {u"insert", AP, 1, false, 0},
        {u"truncate", AP, 1, false, 0},
        {u"[]", O | P | AP | C, 1, false, 1},
        {u"<iterator>", AP | C, 1, true, 0},
        {u"insert", AE, 1, false, 0},
    };
    const std::vector<MethodSpec>& declared = Object::spec().methods(false);
    ASSERT_EQ(declared.size(), std::size(methods));
    for (std::size_t i = 0; i < declared.size(); ++i) {
        SCOPED_TRACE(str(string_t(methods[i].name)));
        EXPECT_EQ(declared[i].name(), sym(methods[i].name));
        EXPECT_EQ(declared[i].modifiers(), methods[i].modifiers);
        EXPECT_EQ(std::uint8_t(declared[i].apiInfo().avail), methods[i].api);
        EXPECT_EQ(declared[i].apiInfo().isHidden(), methods[i].hidden);
        EXPECT_EQ(declared[i].minArgs(), methods[i].minArgs);
    }
    // findObject takes a name or a class, and offers the FindAlgorithm constants for its rule.
    EXPECT_EQ(declared[6].signatures().size(), 2u);
    ASSERT_EQ(declared[6].paramCandidates().count(sym(u"rule")), 1u);

    using PM = PropertyModifier;
    struct PropertyRow {
        const char16_t* name;
        PM modifiers;
    };
    const PropertyRow properties[] = {
        {u"name", PM::Readable},
        {u"isArray", PM::Readable},
        {u"className", PM::Readable},
        {u"useChange", PM::Readable | PM::Writable},
        {u"subType", PM::Readable},
        {u"length", PM::Readable | PM::EnableIfArrayPrototype},
        {u"index", PM::Readable | PM::EnableIfArrayElement},
    };
    const std::vector<PropertySpec>& declaredProperties = Object::spec().properties(false);
    ASSERT_EQ(declaredProperties.size(), std::size(properties));
    for (std::size_t i = 0; i < declaredProperties.size(); ++i) {
        SCOPED_TRACE(str(string_t(properties[i].name)));
        EXPECT_EQ(declaredProperties[i].name(), sym(properties[i].name));
        EXPECT_EQ(declaredProperties[i].modifiers(), properties[i].modifiers);
    }
}

TEST_F(ObjectTest, PropertiesReportNameKindClassAndSubType) {
    Reference::Local<Object> object = make(u"Number");
    object->_setName(sym(u"total"));
    EXPECT_EQ(read(*object, u"name").toString(), string_t(u"total"));
    EXPECT_FALSE(read(*object, u"isArray").toBoolean());
    EXPECT_EQ(read(*object, u"className").toString(), string_t(u"JEX::Common::Core::Object"));
    EXPECT_EQ(read(*object, u"subType").toString(), string_t(u"Number"));
    EXPECT_EQ(read(*make(), u"subType").toString(), string_t());
    // A derived class's object names its own class.
    EXPECT_EQ(read(*make(derivedWithInitializer()), u"className").toString(), string_t(u"App::Widget"));
}

TEST_F(ObjectTest, UseChangeIsKeptOnTheObject) {
    Reference::Local<Object> object = make();
    EXPECT_FALSE(read(*object, u"useChange").toBoolean());
    object->property(sym(u"useChange"), -1).set(Variant(Primitive::Boolean(true)), true);
    EXPECT_TRUE(read(*object, u"useChange").toBoolean());
    object->property(sym(u"useChange"), -1).set(Variant(Primitive::Integer(0)), true);
    EXPECT_FALSE(read(*object, u"useChange").toBoolean());
}

TEST_F(ObjectTest, LinkingRunsOnInitializedOfADerivedScriptClass) {
    const Class& widget = derivedWithInitializer();
    Reference::Local<Object> parent = make();
    Reference::Local<Object> child = make(widget);
    EXPECT_EQ(initialized, 0);
    parent->appendChild(Reference::Local<IJEXObject>(child), sym(u"first"), Handle::Id());
    EXPECT_EQ(initialized, 1);
    parent->appendChild(Reference::Local<IJEXObject>(make(widget)), sym(u"second"), Handle::Id());
    EXPECT_EQ(initialized, 2);
    // A class without the method links silently.
    parent->appendChild(Reference::Local<IJEXObject>(make()), sym(u"plain"), Handle::Id());
    EXPECT_EQ(initialized, 2);
}

TEST_F(ObjectTest, OnInitializedIsEachClassesOwnAnswer) {
    Reference::Local<Object> parent = make();
    int links = 0;
    const auto link = [&](Reference::Local<Object> child) {
        const symbol_t name(string_t(QStringLiteral("c%1").arg(++links)));
        parent->appendChild(Reference::Local<IJEXObject>(child), name, Handle::Id());
    };
    // Linked before any class defines the method: the base class has none, and keeps none.
    link(make());
    EXPECT_TRUE(ran.empty());

    // Classes registered after that link, each asked on its own.
    const Class& widget = initializerClass(u"App::Widget", u"JEX::Common::Core::Object", "widget");
    const Class& special = initializerClass(u"App::Special", u"App::Widget", "special");
    const Class& plainSpecial = initializerClass(u"App::PlainSpecial", u"App::Widget", nullptr);
    const struct {
        const Class* cls;
        std::vector<std::string> ran;
    } cases[] = {
        {&widget, {"widget"}},
        {&special, {"special"}},       // the most derived definition
        {&plainSpecial, {"widget"}},   // declared without a definition of its own
        {objectClass, {}},             // still none for the base
        {&special, {"special"}},       // the same answer at the next link
        {&widget, {"widget"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(str(c.cls->name().str()));
        ran.clear();
        link(make(*c.cls));
        EXPECT_EQ(ran, c.ran);
    }
}

class CompatObjectTest : public ObjectTestBase {
protected:
    CompatObjectTest() : ObjectTestBase(ContextOptions::CompatMode) {}
};

TEST_F(CompatObjectTest, CompatibilityModeNeverRunsOnInitialized) {
    const Class& widget = derivedWithInitializer();
    Reference::Local<Object> parent = make();
    parent->appendChild(Reference::Local<IJEXObject>(make(widget)), sym(u"first"), Handle::Id());
    EXPECT_EQ(initialized, 0);
}

TEST_F(ObjectTest, CloneIsAnObjectOfTheSameClassAndName) {
    Reference::Local<Object> object = make(u"Date");
    object->_setName(sym(u"when"));
    const Reference::Local<IJEXObject> copy = object->clone();
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy.cast<Object>());
    EXPECT_EQ(&copy->cls(), objectClass);
    EXPECT_EQ(copy->name(), sym(u"when"));
}

TEST_F(ObjectTest, MarshalledFormCarriesItsOwnCheckPoint) {
    // The generic object's check point and name, then Object's own check point.
    Reference::Local<Object> source = make();
    source->_setName(sym(u"moved"));
    Parcel parcel = source->marshal();
    ASSERT_EQ(parcel.count(), 3u);
    parcel.resetCheckPoint();
    Reference::Local<Object> rebuilt = make();
    rebuilt->unmarshal(parcel);
    EXPECT_EQ(rebuilt->name(), sym(u"moved"));
    EXPECT_EQ(parcel.count(), 0u);

    // A whole tree through the object manager, as between actors.
    source->appendChild(Reference::Local<IJEXObject>(make(u"Number")), sym(u"child"), Handle::Id());
    ObjectManager& objects = context().objectManager();
    const Reference::Local<IJEXObject> copy = objects.unmarshal(objects.marshal(Reference::Local<IJEXObject>(source)));
    ASSERT_TRUE(copy.cast<Object>());
    EXPECT_EQ(copy->name(), sym(u"moved"));
    const Reference::Local<IJEXObject> child = copy->getChild(sym(u"child"));
    ASSERT_TRUE(child.cast<Object>());
    EXPECT_EQ(child->rawSubType(), sym(u"Number"));
}

// A form without Object's check point (the generic object's alone) is a broken invariant.
TEST_F(ObjectTest, AFormWithoutTheCheckPointEndsTheProcess) {
    Parcel plain = Reference::Local<objects::builtin::SimpleObject>::make(
                       context(), manager().get(qn(u"__builtin::__Object")), symbol_t())
                       ->marshal();
    plain.resetCheckPoint();
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            make()->unmarshal(plain);
        },
        "Parcel : cannot read parcel\\. parcel is empty\\.");
}

TEST_F(ObjectTest, EveryObjectIsATargetOfDeletingChildren) { EXPECT_TRUE(make()->isDeleteChildrenMethodTarget()); }

TEST_F(ObjectTest, ScriptConstructorTakesNothing) {
    EXPECT_TRUE(make()->method(sym(u"<init>"), -1).invoke({}, true).isVoid());
}

// An object that is no document: the exchange operators refuse it with their own errors.
TEST_F(ObjectTest, ExchangeOperatorsRefuseWhatIsNoDocument) {
    Reference::Local<Object> object = make();
    for (const char16_t* name : {u"<<", u">>"}) {
        SCOPED_TRACE(str(string_t(name)));
        try {
            object->method(sym(name), -1).invoke({Variant(Reference::Local<IJEXObject>(make()))}, true);
            ADD_FAILURE() << "no error";
        } catch (const jex_exception& e) {
            EXPECT_TRUE(name[0] == u'<' ? exceptions::SYS::is_StreamAccess_NonSupportedStreamInOperator(e)
                                        : exceptions::SYS::is_StreamAccess_NonSupportedStreamOutOperator(e))
                << str(e.message());
        }
    }
}

struct SubtypeCase {
    const char16_t* subType;
    Variant value;
    Primitive expected;
};

QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return QDateTime(QDate(y, mo, d), QTime(h, mi, s)); }

TEST_F(ObjectTest, AssignedValuesBecomeTheSubTypesKind) {
    const date_t march(at(2021, 3, 4, 5, 6));
    const SubtypeCase cases[] = {
        // Blanks around a date text do not matter; the slash forms are tried after ISO.
        {u"Date", Variant(Primitive::String(u"  2021/3/4 5:06 ")), Primitive::Date(march)},
        {u"Date", Variant(Primitive::String(u"20210304")), Primitive::Date(date_t(at(2021, 3, 4)))},
        {u"Date", Variant(Primitive::String(u"20210304050607")), Primitive::Date(date_t(at(2021, 3, 4, 5, 6, 7)))},
        {u"Date", Variant(Primitive::String(u"2021-03-04T05:06:07")),
         Primitive::Date(date_t(at(2021, 3, 4, 5, 6, 7)))},
        // Unreadable text: the invalid date, not an error.
        {u"Date", Variant(Primitive::String(u"not a date")), Primitive::Date(date_t())},
        {u"Date", Variant(Primitive::Date(march)), Primitive::Date(march)},
        {u"Number", Variant(Primitive::String(u"12.5")), Primitive::Number(12.5)},
        {u"Fixed", Variant(Primitive::String(u"12.5")), Primitive::Fixed(fixed_t::fromInternalValue(125000))},
        {u"NativeString", Variant(Primitive::Integer(42)), Primitive::NativeString("42")},
        {u"", Variant(Primitive::Number(12.5)), Primitive::String(u"12.5")},
        {u"Other", Variant(Primitive::Integer(-3)), Primitive::String(u"-3")},
    };
    for (const SubtypeCase& c : cases) {
        SCOPED_TRACE(str(string_t(c.subType)) + " " + str(c.value.toHRString()));
        const Primitive result = make(c.subType)->variantToSubtype(c.value);
        EXPECT_EQ(result.type(), c.expected.type());
        EXPECT_EQ(result, c.expected) << str(result.toHRString());
    }
    // A number goes through the value's own date conversion.
    const Primitive fromNumber = make(u"Date")->variantToSubtype(Variant(Primitive::Number(44259.0)));
    EXPECT_EQ(fromNumber, Primitive::Date(Primitive::Number(44259.0).toDate()));
}

// The glue members, through a class of the test's own that carries them.
class GlueProbe : public Object {
public:
    using Object::Object;
    QString translate(const char* text) const { return tr(text); }
    Reference::Local<GlueProbe> me() const { return self(); }

    JEX_CORE_CLASS_GLUE(GlueProbe)
};

class ContextRecorder : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        contexts.push_back(context);
        return QLatin1String(sourceText) == QLatin1String("known") ? QStringLiteral("translated") : QString();
    }
    bool isEmpty() const override { return false; }
    mutable std::vector<std::string> contexts;
};

TEST_F(ObjectTest, GlueTranslatesInTheClassContextAndGivesIndependentSelfReferences) {
    const Reference::Local<GlueProbe> probe = Reference::Local<GlueProbe>::make(context(), *objectClass, symbol_t());
    ContextRecorder recorder;
    ASSERT_TRUE(QCoreApplication::installTranslator(&recorder));
    EXPECT_EQ(probe->translate("known"), QStringLiteral("translated"));
    EXPECT_EQ(probe->translate("unknown"), QStringLiteral("unknown"));
    QCoreApplication::removeTranslator(&recorder);
    ASSERT_FALSE(recorder.contexts.empty());
    EXPECT_EQ(recorder.contexts.front(), "jex::test::(anonymous namespace)::GlueProbe");

    Reference::Local<GlueProbe> first = probe->me();
    Reference::Local<GlueProbe> second = probe->me();
    EXPECT_EQ(first.get(), probe.get());
    EXPECT_EQ(second.get(), probe.get());
    first = Reference::Local<GlueProbe>();
    EXPECT_EQ(second.get(), probe.get());
}

} // namespace
} // namespace jex::test
