#include "arithmetic_error.h"

#include <jex/types/qname.h>
#include <jex/types/sys_errors.h>

#include <any>
#include <cstdint>
#include <iterator>
#include <utility>

namespace jex::detail {

namespace {
constexpr std::int64_t SPREAD_ERRNO_DIV0 = 4;
} // namespace

void raiseDividedByZero() {
    static constexpr char16_t KEY[] = u"spread.errno";
    jex_exception::extra_info_t info;
    info.emplace(qname_t::fromStringLiteral(KEY, std::size(KEY) - 1), std::any(SPREAD_ERRNO_DIV0));
    throw exceptions::SYS::Arithmetic_DividedByZero(std::move(info));
}

} // namespace jex::detail
