#include "dump_reader.h"
#include "simple_object_support.h"

#include <jexrt/runtime/core_dump.h>
#include <jexrt/vm/variant_digest.h>

#include <QUuid>

#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace jex;
using namespace jex::test;

namespace {

Bytes littleEndian(std::uint64_t value, int size) {
    Bytes bytes;
    for (int i = 0; i < size; ++i)
        bytes.push_back(std::uint8_t(value >> (8 * i)));
    return bytes;
}

std::vector<std::int64_t> numbers(const Chunk& chunk, std::uint8_t tag) {
    std::vector<std::int64_t> out;
    const auto [first, last] = chunk.fields.equal_range(tag);
    for (auto it = first; it != last; ++it)
        out.push_back(fieldNumber(it->second));
    return out;
}

// One property record of an object section and the value section that follows it.
struct PropertyRecord {
    std::string name;
    QByteArray uuid;
    Chunk value;
};

// The object's chunk, its continuation chunks and its value chunks, taken apart.
struct ObjectDump {
    Chunk head;
    std::vector<PropertyRecord> properties;
    std::vector<Chunk> continuations;

    explicit ObjectDump(const std::vector<Chunk>& chunks) {
        EXPECT_FALSE(chunks.empty());
        if (chunks.empty())
            return;
        head = chunks.front();
        EXPECT_EQ(head.kind, ObjectDumpFXSection::kKind);
        // Every record is written in the chunk before its value: the head, then continuations.
        const Chunk* owner = &head;
        for (std::size_t i = 1; i < chunks.size(); ++i) {
            const Chunk& chunk = chunks[i];
            if (chunk.kind == VariantDumpFXSection::kKind) {
                PropertyRecord record;
                const auto names = owner->fields.equal_range(0x42);
                const auto uuids = owner->fields.equal_range(0x43);
                EXPECT_NE(names.first, names.second) << "a value section follows a property record";
                if (names.first == names.second)
                    return;
                record.name = std::prev(names.second)->second.text().toStdString();
                const Field& uuid = std::prev(uuids.second)->second;
                record.uuid = QByteArray(reinterpret_cast<const char*>(uuid.value.data()), int(uuid.value.size()));
                record.value = chunk;
                properties.push_back(record);
            } else {
                EXPECT_EQ(chunk.kind, 0xA0) << "a continuation of the object's section";
                EXPECT_EQ(chunk.id, head.id);
                continuations.push_back(chunk);
                owner = &continuations.back();
            }
        }
    }

    std::vector<std::string> propertyNames() const {
        std::vector<std::string> names;
        for (const auto& p : properties)
            names.push_back(p.name);
        return names;
    }
    const PropertyRecord* property(const std::string& name) const {
        for (const auto& p : properties)
            if (p.name == name)
                return &p;
        return nullptr;
    }
};

class SimpleObjectDump : public SimpleObjectTest {
protected:
    SimpleObjectDump()
        : dumped(defineReadable(SpecDraft(u"T::Dumped")
                                    .base(u"__builtin::__Object")
                                    .property(u"value", TypeInfo::Any(), PropertyModifier::Readable)
                                    .property(u"volatile", TypeInfo::Any(),
                                              PropertyModifier::Readable | PropertyModifier::Volatile)
                                    .property(u"undumped", TypeInfo::Any(),
                                              PropertyModifier::Readable | PropertyModifier::NoCoreDump)
                                    .property(u"writeOnly", TypeInfo::Any(), PropertyModifier::Writable))) {}

    // Each property gets a getter when readable and a setter when writable, over the test
    // object's stored value.
    const Class& defineReadable(const SpecDraft& draft,
                                const std::function<Property::Getter(const symbol_t&)>& getterFor = {}) {
        std::unique_ptr<Class> cls = Class::make(context(), keep(draft), testObjectFactory(), {});
        for (const auto& [name, spec] : cls->specTables().memberProperties[0]) {
            Property::Getter getter;
            Property::Setter setter;
            if (spec->isReadable())
                getter = getterFor ? getterFor(name)
                                   : Property::Getter([](IJEXObject* o) { return static_cast<TestObject*>(o)->stored; });
            if (spec->isWritable())
                setter = [](IJEXObject* o, Variant&& v) { static_cast<TestObject*>(o)->stored = std::move(v); };
            cls->registerMemberProperty(name, ApiVersion::undefined, getter, setter, TypeInfo::Unspecified(),
                                        NodeType::Normal);
        }
        return manager().registerClass(std::move(cls), false);
    }

    ObjectDump dumpOf(const Reference::Local<IJEXObject>& object) {
        return ObjectDump(dumpChunks(context(), [&](Dump& dump) {
            dump.issueClassNumber(qn(u"T::Other"));
            dump.issueClassNumber(qn(u"T::Dumped"));
            object->coreDump(dump);
        }));
    }

    Reference::Local<IJEXObject> appendNew(const Reference::Local<IJEXObject>& parent, const char16_t* name) {
        Reference::Local<IJEXObject> child = make(dumped, name);
        parent->appendChild(child, sym(name), Handle::Id());
        return child;
    }

    const Class& dumped;
};

TEST_F(SimpleObjectDump, IdentityFieldsByteForByte) {
    const auto object = make(dumped, u"button1", u"Number");
    const ObjectDump d = dumpOf(object);
    EXPECT_EQ(d.head.kind, 0x25);
    const std::vector<std::uint8_t> identity(d.head.tagOrder.begin(), d.head.tagOrder.begin() + 5);
    EXPECT_EQ(identity, (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));

    EXPECT_EQ(d.head.field(1).size, 8);
    EXPECT_EQ(d.head.field(1).value, littleEndian(object.handleId().id(), 8));
    EXPECT_EQ(d.head.field(2).size, 4);
    EXPECT_EQ(d.head.field(2).value, littleEndian(2, 4)) << "the dump's number for the class";
    EXPECT_EQ(d.head.field(3).size, 0);
    EXPECT_EQ(d.head.field(3).text(), QStringLiteral("Number"));
    EXPECT_EQ(d.head.field(4).value, littleEndian(0, 4));
    EXPECT_EQ(d.head.field(5).text(), QStringLiteral("button1"));
    for (std::uint8_t tag : {6, 17, 18, 33})
        EXPECT_EQ(d.head.fields.count(tag), 0u) << "tag " << int(tag) << " of an unlinked object";
}

TEST_F(SimpleObjectDump, UnnamedObjectWithoutSubTypeWritesEmptyTexts) {
    const ObjectDump d = dumpOf(make(dumped));
    EXPECT_EQ(d.head.field(3).value, Bytes{});
    EXPECT_EQ(d.head.field(5).value, Bytes{});
}

TEST_F(SimpleObjectDump, TreeLinks) {
    const auto parent = make(dumped, u"p");
    const auto first = appendNew(parent, u"a");
    const auto second = appendNew(parent, u"b");

    const ObjectDump p = dumpOf(parent);
    EXPECT_EQ(numbers(p.head, 18), (std::vector<std::int64_t>{std::int64_t(first.handleId().id()),
                                                              std::int64_t(second.handleId().id())}))
        << "one child id per child, in order";
    EXPECT_EQ(p.head.fields.count(17), 0u);

    const ObjectDump c = dumpOf(first);
    EXPECT_EQ(numbers(c.head, 17), std::vector<std::int64_t>{std::int64_t(parent.handleId().id())});
    EXPECT_EQ(c.head.field(33).value, littleEndian(0, 8)) << "no holder: the empty id";
    const std::vector<std::uint8_t> links(c.head.tagOrder.begin() + 5, c.head.tagOrder.begin() + 7);
    EXPECT_EQ(links, (std::vector<std::uint8_t>{17, 33}));

    parent->removeChild(sym(u"a"));
    const ObjectDump unlinked = dumpOf(first);
    EXPECT_EQ(unlinked.head.field(17).value, littleEndian(0, 8)) << "the record stays after unlinking";
    EXPECT_EQ(unlinked.head.fields.count(33), 1u);
}

TEST_F(SimpleObjectDump, RootObjectIsMarked) {
    const auto root = make(dumped, u"root");
    context()._setRootObject(root);
    const ObjectDump d = dumpOf(root);
    EXPECT_EQ(d.head.field(6).size, 1);
    EXPECT_EQ(d.head.field(6).value, Bytes{1});
    EXPECT_EQ(dumpOf(appendNew(root, u"child")).head.fields.count(6), 0u);
}

TEST_F(SimpleObjectDump, DumpsReadableStableProperties) {
    const auto object = make(dumped, u"o");
    testObject(object).stored = Variant(Primitive::Integer(42));
    testObject(object).addSpecialProperty(sym(u"special"), SimpleObject::SpecialPropertyType(3),
                                          Variant(Primitive::String(string_t(u"s"))), false);

    const ObjectDump d = dumpOf(object);
    EXPECT_EQ(d.propertyNames(), (std::vector<std::string>{"special", "<isBeforeFirstSync>", "_objectPath", "value"}))
        << "special properties first; volatile, undumped and unreadable ones left out";

    const PropertyRecord* value = d.property("value");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->uuid.size(), 16);
    EXPECT_FALSE(QUuid::fromRfc4122(value->uuid).isNull());
    const QByteArray owner(reinterpret_cast<const char*>(value->value.field(1).value.data()),
                           int(value->value.field(1).value.size()));
    EXPECT_EQ(owner, value->uuid) << "the value section carries the record's UUID";
    EXPECT_EQ(value->value.field(2).text(), vm::VariantDigest(Primitive::Integer(42)).hr_str().q_str());
    EXPECT_EQ(value->value.field(3).value, littleEndian(0, 8));
    EXPECT_NE(d.property("special")->uuid, value->uuid) << "a new UUID per record";
}

TEST_F(SimpleObjectDump, ObjectValueRefersToItsSerial) {
    const auto object = make(dumped, u"o");
    const auto held = make(dumped, u"held");
    testObject(object).stored = Variant(held);
    const ObjectDump d = dumpOf(object);
    const PropertyRecord* value = d.property("value");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->value.field(3).value, littleEndian(held.handleId().id(), 8));
}

TEST_F(SimpleObjectDump, PropertyRecordAndNestingLayout) {
    const auto object = make(dumped, u"o");
    const ObjectDump d = dumpOf(object);
    ASSERT_EQ(d.properties.size(), 3u);
    const std::vector<std::uint8_t> record(d.head.tagOrder.end() - 5, d.head.tagOrder.end());
    EXPECT_EQ(record, (std::vector<std::uint8_t>{0x40, 0x42, 0x43, 0x41, 0xA0}))
        << "begin, name, UUID, end, then the child index";
    EXPECT_EQ(d.head.field(0x40).value, Bytes{0});
    EXPECT_EQ(d.head.field(0x41).value, Bytes{0});
    EXPECT_EQ(fieldNumber(d.head.field(0xA0)), 0);
    ASSERT_EQ(d.continuations.size(), 3u);
    EXPECT_EQ(fieldNumber(d.continuations[0].field(0xA1)), 1);
    EXPECT_EQ(fieldNumber(d.continuations[0].field(0xA0)), 1) << "the second value is the second child";
    EXPECT_EQ(d.continuations.back().tagOrder, std::vector<std::uint8_t>{0xA1}) << "the close writes nothing else";
    EXPECT_EQ(fieldNumber(d.continuations.back().field(0xA1)), 3);
}

TEST_F(SimpleObjectDump, DestroyedObjectDumpsNoProperties) {
    const auto object = make(dumped, u"o");
    object->destroy();
    const ObjectDump d = dumpOf(object);
    EXPECT_TRUE(d.properties.empty());
    EXPECT_TRUE(d.continuations.empty());
}

TEST_F(SimpleObjectDump, ArrayElementWithItsHolderDumpsProperties) {
    const auto holder = holderOf(dumped, u"items");
    const auto element = make(dumped);
    holder->add(element);
    const ObjectDump d = dumpOf(element);
    EXPECT_EQ(fieldNumber(d.head.field(4)), 3);
    EXPECT_EQ(numbers(d.head, 33), std::vector<std::int64_t>{std::int64_t(holder.handleId().id())});
    EXPECT_FALSE(d.properties.empty());
}

TEST_F(SimpleObjectDump, FailingGetterBecomesTheValuesTextAndTheDumpGoesOn) {
    const Class& failing = defineReadable(SpecDraft(u"T::Failing")
                                              .base(u"__builtin::__Object")
                                              .property(u"script", TypeInfo::Any(), PropertyModifier::Readable)
                                              .property(u"native", TypeInfo::Any(), PropertyModifier::Readable),
                                          [](const symbol_t& name) -> Property::Getter {
                                              if (name == sym(u"script"))
                                                  return [](IJEXObject*) -> Variant {
                                                      throw exceptions::SYS::General_UnknownError(string_t(u"boom"));
                                                  };
                                              return [](IJEXObject*) -> Variant { throw std::runtime_error("boom"); };
                                          });
    const ObjectDump d = dumpOf(make(failing, u"f"));
    ASSERT_NE(d.property("script"), nullptr);
    ASSERT_NE(d.property("native"), nullptr);
    EXPECT_TRUE(d.property("script")->value.field(2).text().contains(QStringLiteral("boom")));
    EXPECT_EQ(d.property("native")->value.field(2).text(), QStringLiteral("Unknown C++ Exception."));
    EXPECT_NE(d.property("_objectPath"), nullptr) << "the other properties are still dumped";
}

// The writer's nesting, as the object sections use it.
class DumpNesting : public SimpleObjectTest {};

TEST_F(DumpNesting, ChildSectionsSplitTheirParent) {
    const std::vector<Chunk> chunks = dumpChunks(context(), [](Dump& dump) {
        GeneralDumpSection first(dump);
        first.close();
        ObjectDumpFXSection parent(dump);
        parent.writeTaggedInt(1, 7);
        VariantDumpFXSection child(parent);
        child.writeTaggedInt(1, 8);
        child.close();
        VariantDumpFXSection second(parent);
        second.close();
        parent.writeTaggedInt(2, 9);
        parent.close();
        parent.writeTaggedInt(3, 10);
    });
    ASSERT_EQ(chunks.size(), 5u);
    EXPECT_EQ(chunks[1].id, 2);
    EXPECT_EQ(chunks[1].tagOrder, (std::vector<std::uint8_t>{1, 0xA0}));
    EXPECT_EQ(chunks[2].id, 4) << "a child takes the id after the one it skips";
    EXPECT_EQ(chunks[2].kind, 0x2B);
    EXPECT_EQ(chunks[3].id, 6);
    EXPECT_TRUE(chunks[3].tagOrder.empty()) << "the parent had nothing to end";
    EXPECT_EQ(chunks[4].id, 2);
    EXPECT_EQ(chunks[4].kind, 0xA0);
    EXPECT_EQ(chunks[4].tagOrder, (std::vector<std::uint8_t>{0xA1, 2})) << "closed sections ignore writes";
    EXPECT_EQ(fieldNumber(chunks[4].field(0xA1)), 2);
}

} // namespace
