#include "class_support.h"
#include "support/log_capture.h"

#include <jexrt/runtime/core_dump.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/reference_manager.h>

#include <QBuffer>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

using namespace jex;
using namespace jex::test;

namespace {


class ReferenceStatistics : public ClassModelTest {
protected:
    ReferenceStatistics() {
        mBase = &define(SpecDraft(u"Test::Base"));
        mDerived = &define(SpecDraft(u"Test::Derived").base(u"Test::Base"));
        mOther = &define(SpecDraft(u"Test::Other"));
    }
    ReferenceManager& refs() { return context().referenceManager(); }

    const Class* mBase = nullptr;
    const Class* mDerived = nullptr;
    const Class* mOther = nullptr;
};

// An entry of the manager that is no script object.
struct Plain : IHandleable {
    explicit Plain(ReferenceManager& m) : id(m.createHandle(this)) {}
    Handle::Id handleId() const override { return id; }
    Handle::Id id;
};

TEST(ReferenceStatisticsBare, NewManagerAndDroppedCreationHold) {
    ReferenceManager manager;
    EXPECT_EQ(manager.getHandleCount(), 0u);
    EXPECT_EQ(manager.getDisposalQueueCount(), 0u);
    EXPECT_EQ(manager.getRetainedHandleCount(), 0u);
    EXPECT_TRUE(manager.getSortedInstanceCountByClassName().empty());

    { auto object = Reference::Local<Plain>::make(manager); }
    EXPECT_EQ(manager.getHandleCount(), 1u);
    EXPECT_EQ(manager.getRetainedHandleCount(), 0u);
}

TEST_F(ReferenceStatistics, RetainedCountsAndClassCounts) {
    const std::uint64_t handlesBefore = refs().getHandleCount();
    const std::uint64_t retainedBefore = refs().getRetainedHandleCount();
    auto base = object(*mBase);
    auto derived1 = object(*mDerived);
    auto derived2 = object(*mDerived);
    auto other = object(*mOther);
    Reference::Weak<IJEXObject> weakOnly(object(*mDerived));

    // The weakly held object is in the table but not retained.
    EXPECT_EQ(refs().getHandleCount(), handlesBefore + 5);
    EXPECT_EQ(refs().getRetainedHandleCount(), retainedBefore + 4);
    // A base class counts its derived classes' objects; the weak one is left out.
    EXPECT_EQ(refs().calcObjectCount(*mBase), 3u);
    EXPECT_EQ(refs().calcObjectCount(*mDerived), 2u);
    EXPECT_EQ(refs().calcObjectCount(*mOther), 1u);

    const auto counts = refs().getSortedInstanceCountByClassName();
    ASSERT_FALSE(counts.empty());
    // Every registered class also has its class object ("__builtin::__Class").
    const auto derived = std::find_if(counts.begin(), counts.end(),
                                      [](const auto& c) { return c.first == qn(u"Test::Derived"); });
    ASSERT_NE(derived, counts.end());
    EXPECT_EQ(derived->second, 3u);  // the weak one too
    for (std::size_t i = 1; i < counts.size(); ++i)
        EXPECT_GE(counts[i - 1].second, counts[i].second);
    std::uint64_t total = 0;
    for (const auto& [name, count] : counts)
        total += count;
    EXPECT_EQ(total, refs().getHandleCount());
}

TEST(ReferenceStatisticsBare, EntriesWithoutScriptObjectCountUnderTheEmptyName) {
    ReferenceManager manager;
    auto plain = Reference::Local<Plain>::make(manager);
    const auto counts = manager.getSortedInstanceCountByClassName();
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_TRUE(counts.front().first.empty());
    EXPECT_EQ(counts.front().second, 1u);
}

// A spare stands for an object gone: no count, statistic or dump shows it, no collection takes
// it, and taken again it counts as before.
TEST_F(ReferenceStatistics, ASpareIsLeftOutOfEveryCountUntilTakenAgain) {
    refs().fullGC(false);
    const std::uint64_t handles = refs().getHandleCount();
    const std::uint64_t retained = refs().getRetainedHandleCount();
    const auto derivedCount = [this] {
        for (const auto& [name, count] : refs().getSortedInstanceCountByClassName())
            if (name == qn(u"Test::Derived"))
                return count;
        return std::uint64_t(0);
    };
    Handle::Id id;
    {
        auto spare = object(*mDerived);
        id = spare.handleId();
        refs().keepSpare(spare.entry());
    }
    refs().fullGC(false);
    EXPECT_EQ(refs().getHandleCount(), handles);
    EXPECT_EQ(refs().getRetainedHandleCount(), retained);
    EXPECT_EQ(refs().calcObjectCount(*mDerived), 0u);
    EXPECT_EQ(derivedCount(), 0u);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Dump dump(context(), buffer);
    refs().coreDump(dump);
    ASSERT_TRUE(refs().isValidHandle(id)) << "kept through the collections";
    EXPECT_EQ(static_cast<ProbeObject*>(refs().entryOf(id)->_handleable)->dumped, 0);

    _ref_info* entry = refs().takeSpare();
    ASSERT_EQ(entry, refs().entryOf(id));
    EXPECT_EQ(refs().takeSpare(), nullptr);
    const Reference::Local<IJEXObject> taken(id, entry);
    refs().releaseEntry(entry);
    EXPECT_EQ(refs().getLocalReferencedCount(id), 1u);
    EXPECT_EQ(refs().getHandleCount(), handles + 1);
    EXPECT_EQ(refs().getRetainedHandleCount(), retained + 1);
    EXPECT_EQ(refs().calcObjectCount(*mDerived), 1u);
    EXPECT_EQ(derivedCount(), 1u);
}

// Disposing lets the spare go before anything else: it is deleted as a collected object is,
// not forced.
TEST(ReferenceStatisticsBare, DisposingDeletesTheSpareUnforced) {
    struct Counted : Plain {
        Counted(ReferenceManager& m, bool& deleted) : Plain(m), deleted(deleted) {}
        ~Counted() override { deleted = true; }
        bool& deleted;
    };
    bool deleted = false;
    ReferenceManager manager;
    {
        auto spare = Reference::Local<Counted>::make(manager, deleted);
        manager.keepSpare(spare.entry());
    }
    LogRecorder log;
    manager.dispose();
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(log.texts().filter(QStringLiteral("force destroying")).isEmpty());
}

class ObjectSection : public ReferenceStatistics {
protected:
    // A writer over memory; the section writes nothing itself.
    void dumpObjects() {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        Dump dump(context(), buffer);
        refs().coreDump(dump);
    }
    // Script objects of the booted actor: class objects and namespace objects.
    std::uint64_t scriptObjectCount() {
        std::uint64_t count = 0;
        for (const auto& [name, n] : refs().getSortedInstanceCountByClassName())
            if (!name.empty())
                count += n;
        return count;
    }
};

TEST_F(ObjectSection, EveryScriptObjectDumpsOnceAndLogsItsCount) {
    const std::uint64_t booted = scriptObjectCount();
    auto a = object(*mBase);
    auto b = object(*mOther);
    Reference::Weak<IJEXObject> weakOnly(object(*mDerived));
    LogRecorder log;
    dumpObjects();
    EXPECT_EQ(as(a).dumped, 1);
    EXPECT_EQ(as(b).dumped, 1);
    EXPECT_EQ(static_cast<ProbeObject*>(weakOnly.toLocal().get())->dumped, 1);
    const QStringList lines = log.texts().filter(QStringLiteral("Object Section"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("Dump : processing - Object Section")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("Dump : processing - Object Section - gathering")));
    // The three objects and those the booted actor already had.
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("Dump : processing - Object Section - dumping %1 objects")
                                      .arg(3 + booted)))
        << lines[2].toStdString();
}

TEST_F(ObjectSection, ObjectRemovedByAnEarlierObjectsDumpIsSkipped) {
    auto first = object(*mBase);
    // Only the table keeps the second object; the first one's dump deletes it.
    ProbeObject* second = &as(object(*mBase));
    bool secondDumped = false;
    second->onDump = [&] { secondDumped = true; };
    as(first).onDump = [&] { delete second; };
    const std::uint64_t handles = refs().getHandleCount();
    dumpObjects();
    EXPECT_EQ(as(first).dumped, 1);
    EXPECT_FALSE(secondDumped);
    EXPECT_EQ(refs().getHandleCount(), handles - 1);
    // The dump's own hold on the first object is gone again.
    EXPECT_EQ(refs().getLocalReferencedCount(first.handleId()), 1u);
}

// The section is bounded: once it has taken its budget, the objects after are left out (the
// first made come first), and the log says how many.
TEST_F(ObjectSection, TheSectionEndsAtItsBudget) {
    constexpr int kObjects = 12;
    const std::vector<std::uint8_t> piece(std::size_t(1) << 20, 0x11);
    Dump* writing = nullptr;
    std::vector<Reference::Local<IJEXObject>> made;
    for (int i = 0; i < kObjects; ++i) {
        made.push_back(object(*mBase));
        as(made.back()).onDump = [&] {
            DumpSection section(*writing, 0, ObjectDumpFXSection::kKind);
            section.writeTaggedBinary(1, piece.data(), std::uint32_t(piece.size()));
        };
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Dump dump(context(), buffer);
    writing = &dump;
    LogRecorder log;
    refs().coreDump(dump);
    const int expected = int(ReferenceManager::kDumpObjectBytes / piece.size());
    for (int i = 0; i < kObjects; ++i)
        EXPECT_EQ(as(made[std::size_t(i)]).dumped, i < expected ? 1 : 0) << i;
    EXPECT_FALSE(log.texts()
                     .filter(QStringLiteral("Dump : processing - Object Section - %1 objects left out, past %2 bytes")
                                 .arg(kObjects - expected)
                                 .arg(ReferenceManager::kDumpObjectBytes))
                     .isEmpty())
        << log.texts().join('\n').toStdString();
}

// While the manager refuses new objects, making one fails as it is made and leaves nothing in
// the table; a nested refusal ends without ending the outer one; afterwards objects are made.
TEST_F(ReferenceStatistics, NoObjectIsMadeWhileTheManagerRefusesThem) {
    const std::uint64_t handles = refs().getHandleCount();
    {
        const ReferenceManager::NoNewObjects refused(refs());
        { const ReferenceManager::NoNewObjects nested(refs()); }
        EXPECT_THROW(object(*mBase), NewObjectRefused);
        EXPECT_EQ(refs().getHandleCount(), handles);
    }
    EXPECT_TRUE(object(*mBase));
    EXPECT_EQ(refs().getHandleCount(), handles + 1);
}

TEST_F(ObjectSection, OnlyTheBootedActorsOwnObjectsAreDumped) {
    ASSERT_EQ(refs().calcObjectCount(*mBase) + refs().calcObjectCount(*mOther), 0u);
    const std::uint64_t booted = scriptObjectCount();
    LogRecorder log;
    dumpObjects();
    EXPECT_FALSE(log.texts()
                     .filter(QStringLiteral("Dump : processing - Object Section - dumping %1 objects").arg(booted))
                     .isEmpty());
}

} // namespace
