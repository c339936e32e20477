// Native text in values: one counted text shared by copies, copied before a write, moved out
// only when no other value holds it.

#include <jex/types/native_string_ref.h>
#include <jex/types/primitive.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace {

using jex::NativeStringRef;
using jex::Primitive;
using jex::string_t;

// Longer than any in-place buffer of std::string, so that its bytes have an address of their own.
const std::string kLong(40, 'n');

const char* bytesOf(const Primitive& p) { return p.getNativeString().data(); }

// Each way of making a second value from a native one.
struct CopyCase {
    const char* name;
    std::function<Primitive(const Primitive&)> copy;
};

const CopyCase kCopies[] = {
    {"constructed", [](const Primitive& p) { return Primitive(p); }},
    {"assigned over void",
     [](const Primitive& p) {
         Primitive target;
         target = p;
         return target;
     }},
    {"assigned over an integer",
     [](const Primitive& p) {
         Primitive target = Primitive::Integer(3);
         target = p;
         return target;
     }},
    {"assigned over text",
     [](const Primitive& p) {
         Primitive target = Primitive::String(u"text");
         target = p;
         return target;
     }},
    {"assigned over other native text",
     [](const Primitive& p) {
         Primitive target = Primitive::NativeString(std::string(50, 'o'));
         target = p;
         return target;
     }},
    {"cast to its own type", [](const Primitive& p) { return Primitive(p).cast(Primitive::Type::NativeString); }},
};

TEST(NativeTextSharing, ACopySharesTheTextAndAWriteToEitherLeavesTheOtherAlone) {
    for (const CopyCase& c : kCopies) {
        SCOPED_TRACE(c.name);
        for (const bool writeOriginal : {true, false}) {
            SCOPED_TRACE(writeOriginal ? "writing the original" : "writing the copy");
            Primitive original = Primitive::NativeString(kLong);
            Primitive copy = c.copy(original);
            EXPECT_EQ(bytesOf(copy), bytesOf(original)); // one text, no bytes copied

            Primitive& written = writeOriginal ? original : copy;
            const Primitive& other = writeOriginal ? copy : original;
            const char* before = bytesOf(other);
            written += Primitive::NativeString("!");
            EXPECT_EQ(written.getNativeString(), kLong + "!");
            EXPECT_EQ(other.getNativeString(), kLong);
            EXPECT_EQ(bytesOf(other), before);
            EXPECT_NE(bytesOf(written), bytesOf(other));
        }
    }
}

TEST(NativeTextSharing, AnUnsharedTextIsWrittenInPlace) {
    Primitive p = Primitive::NativeString(kLong);
    {
        Primitive gone = p; // shared for a while, then alone again
    }
    std::string text = kLong;
    text.reserve(200);
    p = Primitive::NativeString(std::move(text));
    const char* before = bytesOf(p);
    p += Primitive::NativeString("tail");
    EXPECT_EQ(bytesOf(p), before);
    EXPECT_EQ(p.getNativeString(), kLong + "tail");
}

TEST(NativeTextSharing, AppendingAValueToItselfSharedOrNot) {
    Primitive alone = Primitive::NativeString(kLong);
    alone += alone;
    EXPECT_EQ(alone.getNativeString(), kLong + kLong);

    Primitive shared = Primitive::NativeString(kLong);
    const Primitive keeper = shared;
    shared += shared;
    EXPECT_EQ(shared.getNativeString(), kLong + kLong);
    EXPECT_EQ(keeper.getNativeString(), kLong);

    Primitive empty = Primitive::NativeString("");
    empty += empty;
    EXPECT_EQ(empty.getNativeString(), "");
    EXPECT_TRUE(empty.isNativeString());
}

TEST(NativeTextSharing, MovingOutTakesAnUnsharedTextAndCopiesASharedOne) {
    // Each rvalue road out of a value.
    const std::function<std::string(Primitive&&)> roads[] = {
        [](Primitive&& p) { return std::move(p).getNativeString(); },
        [](Primitive&& p) { return std::move(p).toNativeString(); },
        [](Primitive&& p) { return std::move(p).cast(Primitive::Type::NativeString).getNativeString(); },
    };
    for (std::size_t i = 0; i < std::size(roads); ++i) {
        SCOPED_TRACE(i);
        Primitive alone = Primitive::NativeString(kLong);
        const char* bytes = bytesOf(alone);
        const std::string taken = roads[i](std::move(alone));
        EXPECT_EQ(taken, kLong);
        EXPECT_EQ(taken.data(), bytes); // moved, not copied

        Primitive shared = Primitive::NativeString(kLong);
        const Primitive keeper = shared;
        const std::string copied = roads[i](std::move(shared));
        EXPECT_EQ(copied, kLong);
        EXPECT_NE(copied.data(), bytesOf(keeper));
        EXPECT_EQ(keeper.getNativeString(), kLong);
        EXPECT_EQ(bytesOf(keeper), bytesOf(Primitive(keeper)));
    }
}

TEST(NativeTextSharing, MovingAValueMovesTheCountedTextEvenWhenShared) {
    Primitive source = Primitive::NativeString(kLong);
    const Primitive keeper = source;
    Primitive moved = std::move(source);
    EXPECT_TRUE(source.isVoid());
    EXPECT_EQ(bytesOf(moved), bytesOf(keeper));

    Primitive target = Primitive::NativeString("old");
    target = std::move(moved);
    EXPECT_TRUE(moved.isVoid());
    EXPECT_EQ(bytesOf(target), bytesOf(keeper));
}

TEST(NativeTextSharing, EveryEmptyFormIsTheSameValue) {
    Primitive emptied = Primitive::NativeString(kLong);
    (void)std::move(emptied).getNativeString();
    const Primitive forms[] = {Primitive::NativeString(""), Primitive::NativeString(std::string()),
                               Primitive::NativeString(nullptr), Primitive::NativeString("abc", 0),
                               Primitive::Empty(Primitive::Type::NativeString), emptied};
    for (std::size_t i = 0; i < std::size(forms); ++i) {
        SCOPED_TRACE(i);
        const Primitive& p = forms[i];
        ASSERT_TRUE(p.isNativeString());
        EXPECT_TRUE(p.getNativeString().empty());
        EXPECT_FALSE(p.toBoolean());
        EXPECT_EQ(p.toString(), string_t());
        EXPECT_EQ(p.hash(), forms[0].hash());
        EXPECT_TRUE(jex::primitive_strict_equal_to{}(p, forms[0]));
        Primitive grown = p;
        grown += Primitive::NativeString("x");
        EXPECT_EQ(grown.getNativeString(), "x");
        EXPECT_TRUE(p.getNativeString().empty());
    }
}

TEST(NativeStringReference, CountsHoldersAndCopiesWithRoomForAWrite) {
    NativeStringRef a(kLong);
    EXPECT_FALSE(a.isShared());
    NativeStringRef b = a;
    EXPECT_TRUE(a.isShared());
    EXPECT_TRUE(b.isShared());
    EXPECT_EQ(a.data(), b.data());

    std::string& own = b.mutableText(100);
    EXPECT_GE(own.capacity(), 100u);
    EXPECT_EQ(own, kLong);
    EXPECT_NE(a.data(), b.data());
    EXPECT_FALSE(a.isShared());
    EXPECT_FALSE(b.isShared());

    NativeStringRef none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.str(), "");
    EXPECT_EQ(none.take(), "");
    none.mutableText() = "now";
    EXPECT_EQ(none.str(), "now");

    // Assignment lets the old text go and shares the new one, itself included.
    a = b;
    EXPECT_EQ(a.data(), b.data());
    a = a;
    EXPECT_EQ(a.str(), kLong);
    a = std::move(none);
    EXPECT_EQ(a.str(), "now");
    EXPECT_FALSE(b.isShared());
}

} // namespace
