#pragma once

#include <cstdint>

namespace jex::manager_registry {

// The numbers of the live reference managers of the process, behind one readers-writer
// lock: the only structure of the reference model that several threads touch.
void insert(std::uint64_t number);
void erase(std::uint64_t number);
bool contains(std::uint64_t number);

} // namespace jex::manager_registry
