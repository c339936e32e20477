#include <jex/types/parcel.h>
#include <jex/types/string.h>

#include "support/fatal_log.h"

#include <gtest/gtest.h>

#include <QString>

#include <any>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using jex::Parcel;
using jex::string_t;
using CheckPoint = Parcel::check_point_id_t;

// The next check point number a parcel would write, read back without disturbing the
// rest: write one, then take it off the end of a copy that holds only that value.
std::uint64_t nextCheckPoint(const Parcel& p) {
    Parcel probe(p);
    while (probe.count() > 0)
        probe.readAny();
    probe.writeCheckPoint();
    return probe.read<CheckPoint>().id();
}

Parcel boolAndText() {
    Parcel p;
    p.writeAny(true).writeAny(string_t(u"abc"));
    return p;
}

TEST(Parcel, StartsEmptyWithTheGivenHeader) {
    const Parcel none;
    EXPECT_EQ(none.header(), 0u);
    EXPECT_EQ(none.count(), 0u);
    EXPECT_EQ(nextCheckPoint(none), 0u);

    const Parcel topBit(0x80000001u);
    EXPECT_EQ(topBit.header(), 0x80000001u);

    Parcel p;
    p.setHeader(0xFFFFFFFFu);
    EXPECT_EQ(p.header(), 0xFFFFFFFFu);
}

TEST(Parcel, CopiesAreIndependentAndMovesEmptyTheSource) {
    Parcel original = boolAndText();
    EXPECT_EQ(original.count(), 2u);

    Parcel copy1(original);
    Parcel copy2 = original;
    EXPECT_EQ(copy1.count(), 2u);
    EXPECT_EQ(copy2.count(), 2u);

    // Reading one copy does not touch the others.
    copy1.readAny();
    copy1.readAny();
    EXPECT_EQ(copy1.count(), 0u);
    EXPECT_EQ(original.count(), 2u);
    EXPECT_EQ(copy2.count(), 2u);

    Parcel moved(std::move(original));
    EXPECT_EQ(moved.count(), 2u);
    EXPECT_EQ(original.count(), 0u);  // NOLINT(bugprone-use-after-move): a moved-from parcel is left with no values

    EXPECT_TRUE(moved.read<bool>());
    EXPECT_EQ(moved.read<string_t>(), string_t(u"abc"));
    EXPECT_EQ(moved.count(), 0u);
}

TEST(Parcel, MovedFromParcelKeepsHeaderAndCheckPointCounter) {
    Parcel source(42);
    source.writeCheckPoint().writeAny(1).writeCheckPoint();
    Parcel target(std::move(source));
    EXPECT_EQ(source.header(), 42u);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(source.count(), 0u);
    EXPECT_EQ(nextCheckPoint(source), 2u);
    EXPECT_EQ(target.header(), 42u);
    EXPECT_EQ(nextCheckPoint(target), 2u);
}

TEST(Parcel, CopyAssignmentReplacesValuesAndCopiesHeaderAndCounter) {
    Parcel source(7);
    source.writeCheckPoint().writeAny(10).writeAny(20);
    Parcel target(3);
    target.writeAny(std::string("old"));

    target = source;
    EXPECT_EQ(target.header(), 7u);
    EXPECT_EQ(target.count(), 3u);
    EXPECT_EQ(nextCheckPoint(target), 1u);
    EXPECT_EQ(source.count(), 3u);
    target.resetCheckPoint();
    target.readCheckPoint();
    EXPECT_EQ(target.read<int>(), 10);
    EXPECT_EQ(target.read<int>(), 20);
}

TEST(Parcel, MoveAssignmentDropsOwnValuesAndTakesTheSources) {
    Parcel source(7);
    source.writeAny(10).writeCheckPoint();
    Parcel target(3);
    target.writeAny(std::string("old")).writeAny(std::string("older"));

    target = std::move(source);
    EXPECT_EQ(target.header(), 7u);
    EXPECT_EQ(target.count(), 2u);
    EXPECT_EQ(target.read<int>(), 10);
    EXPECT_EQ(source.count(), 0u);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(source.header(), 7u);
    EXPECT_EQ(nextCheckPoint(source), 1u);
}

TEST(Parcel, SelfAssignmentKeepsTheValues) {
    Parcel p = boolAndText();
    Parcel& alias = p;
    p = alias;
    EXPECT_EQ(p.count(), 2u);
    p = std::move(alias);
    EXPECT_EQ(p.count(), 2u);
    EXPECT_TRUE(p.read<bool>());
    EXPECT_EQ(p.read<string_t>(), string_t(u"abc"));
}

TEST(Parcel, CopyOfAPartlyReadParcelHoldsOnlyTheUnreadValues) {
    Parcel p;
    p.writeAny(1).writeAny(2).writeAny(3);
    EXPECT_EQ(p.read<int>(), 1);
    Parcel copy(p);
    EXPECT_EQ(copy.count(), 2u);
    EXPECT_EQ(copy.read<int>(), 2);
    EXPECT_EQ(copy.read<int>(), 3);
    EXPECT_EQ(p.read<int>(), 2);
}

TEST(Parcel, CheckPointsFrameTheSectionsOfAReceivedParcel) {
    Parcel written;
    written.writeAny(std::int64_t{5}).writeAny(QString("a")).writeCheckPoint();
    written.writeAny(2.5).writeCheckPoint();
    EXPECT_EQ(written.count(), 5u);

    Parcel received(std::move(written));
    received.resetCheckPoint();
    EXPECT_EQ(received.read<std::int64_t>(), 5);
    EXPECT_EQ(received.read<QString>(), QString("a"));
    received.readCheckPoint();
    EXPECT_EQ(received.read<double>(), 2.5);
    received.readCheckPoint();
    EXPECT_EQ(received.count(), 0u);
    EXPECT_EQ(nextCheckPoint(received), 2u);
}

TEST(Parcel, CheckPointsAreNumberedFromZeroInBodyOrder) {
    Parcel p;
    p.writeCheckPoint().writeCheckPoint().writeCheckPoint();
    for (std::uint64_t n = 0; n < 3; ++n)
        EXPECT_EQ(p.read<CheckPoint>().id(), n);
    p.resetCheckPoint();
    EXPECT_EQ(nextCheckPoint(p), 0u);
}

TEST(Parcel, ValuesOfAnyCopyableTypeComeBackUnchanged) {
    Parcel inner(0xABCDu);
    inner.writeAny(string_t(u"child")).writeCheckPoint();
    auto shared = std::make_shared<int>(99);

    Parcel p;
    p.writeAny(std::uint8_t{255})
        .writeAny(std::int64_t{-9223372036854775807 - 1})
        .writeAny(-0.0)
        .writeAny(std::string("bytes\0inside", 12))
        .writeAny(string_t())
        .writeAny(std::vector<int>{1, 2, 3})
        .writeAny(shared)
        .writeAny(Parcel(inner))
        .writeAny(std::any());

    EXPECT_EQ(p.read<std::uint8_t>(), 255);
    EXPECT_EQ(p.read<std::int64_t>(), -9223372036854775807 - 1);
    EXPECT_TRUE(std::signbit(p.read<double>()));
    EXPECT_EQ(p.read<std::string>(), std::string("bytes\0inside", 12));
    EXPECT_TRUE(p.read<string_t>().empty());
    EXPECT_EQ(p.read<std::vector<int>>(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p.read<std::shared_ptr<int>>(), shared);

    Parcel child = p.read<Parcel>();
    EXPECT_EQ(child.header(), 0xABCDu);
    EXPECT_EQ(child.count(), 2u);
    EXPECT_EQ(nextCheckPoint(child), 1u);
    EXPECT_EQ(child.read<string_t>(), string_t(u"child"));
    child.resetCheckPoint();
    child.readCheckPoint();

    EXPECT_FALSE(p.readAny().has_value());
    EXPECT_EQ(p.count(), 0u);
}

TEST(Parcel, KeepsOrderWhenWritesAndReadsAlternate) {
    // Enough values to make the body drop its read slots several times.
    Parcel p;
    int written = 0;
    int read = 0;
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 7; ++i)
            p.writeAny(written++);
        for (int i = 0; i < 5; ++i)
            ASSERT_EQ(p.read<int>(), read++);
        ASSERT_EQ(p.count(), static_cast<std::uint64_t>(written - read));
        if (round == 25) {
            Parcel copy(p);
            ASSERT_EQ(copy.count(), p.count());
            ASSERT_EQ(copy.read<int>(), read);
        }
    }
    while (p.count() > 0)
        ASSERT_EQ(p.read<int>(), read++);
    EXPECT_EQ(read, written);
}

TEST(Parcel, ReadingReleasesTheValueAtOnce) {
    auto shared = std::make_shared<int>(1);
    Parcel p;
    p.writeAny(shared).writeAny(2);
    EXPECT_EQ(shared.use_count(), 2);
    p.readAny();
    EXPECT_EQ(shared.use_count(), 1);
}

// ---------------------------------------------------------------------------
// Misuse ends the process with the assertion line.

class ParcelDeathTest : public ::testing::Test {
protected:
    void SetUp() override { jex::test::routeFatalLogToStderr(); }
};

TEST_F(ParcelDeathTest, ReadingAnEmptyParcel) {
    EXPECT_DEATH(Parcel().readAny(),
                 "parcel\\.cpp:[0-9]+ - assert\\(!mBody\\.empty\\(\\)\\) failed \\[Parcel : cannot read parcel\\. "
                 "parcel is empty\\.\\]\\.");
    EXPECT_DEATH(
        {
            Parcel p;
            p.writeAny(1);
            p.read<int>();
            p.read<int>();
        },
        "parcel is empty");
    EXPECT_DEATH(Parcel().readCheckPoint(), "parcel is empty");
}

TEST_F(ParcelDeathTest, ReadingAValueAsAnotherType) {
    EXPECT_DEATH(
        {
            Parcel p;
            p.writeAny(1.5);
            p.read<int>();
        },
        "parcel\\.cpp:[0-9]+ - assert\\(false\\) failed \\[Parcel : bad any cast 'double' \\(expected "
        "'int'\\)\\]\\.");
    EXPECT_DEATH(
        {
            Parcel p;
            p.writeAny(std::any());
            p.read<int>();
        },
        "bad any cast 'void' \\(expected 'int'\\)");
    EXPECT_DEATH(
        {
            Parcel p;
            p.writeAny(Parcel());
            p.read<string_t>();
        },
        "bad any cast 'jex::Parcel' \\(expected 'jex::string_t'\\)");
}

TEST_F(ParcelDeathTest, CheckPointOutOfStep) {
    // The reader meets a value where the writer put a check point.
    EXPECT_DEATH(
        {
            Parcel p;
            p.writeAny(1).writeAny(2).writeCheckPoint();
            p.resetCheckPoint();
            p.read<int>();
            p.readCheckPoint();
        },
        "bad any cast 'int' \\(expected 'jex::id_base_t<jex::Parcel::_check_point_id_tag");
    // The reader forgot resetCheckPoint: the counter still holds the writer's count.
    EXPECT_DEATH(
        {
            Parcel p;
            p.writeCheckPoint().writeCheckPoint();
            p.readCheckPoint();
        },
        "parcel\\.cpp:[0-9]+ - assert\\(cp == mNextCheckPointId\\) failed \\[Parcel : Illegal checkpoint "
        "'0' \\(expected '2'\\)\\]\\.");
}

} // namespace
