#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace jex::detail {

// The function symbols of one ELF file's full symbol table (.symtab), which also names
// the local functions and the executable's own code that the dynamic table leaves out.
class ElfFunctionTable {
public:
    // Reads the file; a file that cannot be read or is no 64-bit ELF gives an empty table.
    explicit ElfFunctionTable(const std::string& path);

    // The mangled name of the function whose range holds the file address, or null.
    const char* find(std::uint64_t address) const noexcept;

private:
    struct Entry {
        std::uint64_t value;
        std::uint64_t size;
        std::uint32_t name;  // offset into _names
    };
    std::vector<Entry> _entries;  // sorted by value
    std::string _names;
};

// Process-wide cache of function tables by file path. Reading a table is expensive, so a
// table is read once on first use and kept until `clear`.
class SymbolEngine {
public:
    static SymbolEngine& instance() noexcept;

    // The mangled name of the function at a file address of the module at path, or empty.
    std::string lookup(const std::string& path, std::uint64_t address);

    // Drops every table so that modules replaced or loaded since are read afresh.
    void clear();

private:
    std::mutex _mutex;
    std::unordered_map<std::string, std::shared_ptr<const ElfFunctionTable>> _tables;
};

} // namespace jex::detail
