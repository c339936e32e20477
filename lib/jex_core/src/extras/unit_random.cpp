#include "extras/unit_random.h"

#include <cmath>
#include <mutex>
#include <random>

namespace jex::objects::core {

namespace {

struct SharedGenerator {
    std::mutex lock;
    std::mt19937 engine{std::random_device()()};
};

SharedGenerator& sharedGenerator() {
    static SharedGenerator generator;
    return generator;
}

} // namespace

double unitIntervalFromDraws(std::uint32_t low, std::uint32_t high) noexcept {
    constexpr double k2To32 = 4294967296.0;
    constexpr double k2To64 = k2To32 * k2To32;
    const double value = (static_cast<double>(low) + static_cast<double>(high) * k2To32) / k2To64;
    return value < 1.0 ? value : std::nextafter(1.0, 0.0);
}

double drawUnitInterval() {
    SharedGenerator& generator = sharedGenerator();
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    {
        const std::lock_guard<std::mutex> guard(generator.lock);
        low = static_cast<std::uint32_t>(generator.engine());
        high = static_cast<std::uint32_t>(generator.engine());
    }
    return unitIntervalFromDraws(low, high);
}

} // namespace jex::objects::core
