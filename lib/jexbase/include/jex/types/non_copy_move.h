#pragma once

namespace jex {

// Empty base for types whose identity matters (sinks, loopers): no copies, no moves.
struct non_copy_move {
    non_copy_move() = default;
    non_copy_move(const non_copy_move&) = delete;
    non_copy_move(non_copy_move&&) = delete;
    non_copy_move& operator=(const non_copy_move&) = delete;
    non_copy_move& operator=(non_copy_move&&) = delete;
    ~non_copy_move() = default;
};

} // namespace jex
