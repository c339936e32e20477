// Parcels: copies duplicate the queued values, a move takes them all, reads take them from
// the front in the order and with the types they were written.

#include "test/unit_test.h"

#include <jex/logging/log.h>
#include <jex/types/parcel.h>
#include <jex/types/string.h>

#include <utility>

namespace jex::unit_test {

void testParcel() {
    Log::d(LogType::Other, u"Unit Test : parcel ...");
    Log::v(LogType::Other, u"parcel : body - base");

    Parcel p1;
    p1.writeAny(true).writeAny(string_t(u"abc"));
    JEX_ASSERT(p1.count() == 2);
    Parcel p2(p1);
    JEX_ASSERT(p2.count() == 2);
    Parcel p4(p1);
    JEX_ASSERT(p4.count() == 2);
    Parcel p3(std::move(p1));
    JEX_ASSERT(p3.count() == 2);
    JEX_ASSERT(p1.count() == 0); // NOLINT(bugprone-use-after-move): the moved-from parcel is empty
    JEX_ASSERT(p4.read<bool>() == true);
    JEX_ASSERT(p4.read<string_t>() == u"abc");
    JEX_ASSERT(p4.count() == 0);
}

} // namespace jex::unit_test
