#include "logging/elf_symbols.h"

#include <algorithm>
#include <cstring>

#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jex::detail {

namespace {

// Read-only mapping of a whole file, released on scope exit.
class MappedFile {
public:
    explicit MappedFile(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat st;
        if (::fstat(fd, &st) == 0 && st.st_size > 0) {
            void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                _data = static_cast<const unsigned char*>(p);
                _size = static_cast<size_t>(st.st_size);
            }
        }
        ::close(fd);
    }
    ~MappedFile() {
        if (_data)
            ::munmap(const_cast<unsigned char*>(_data), _size);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // A pointer to count objects of T at offset, or null when they do not lie in the file.
    template <class T>
    const T* at(std::uint64_t offset, std::uint64_t count = 1) const noexcept {
        if (!_data || offset > _size || count > (_size - offset) / sizeof(T))
            return nullptr;
        if (offset % alignof(T) != 0)
            return nullptr;
        return reinterpret_cast<const T*>(_data + offset);
    }

private:
    const unsigned char* _data = nullptr;
    size_t _size = 0;
};

} // namespace

ElfFunctionTable::ElfFunctionTable(const std::string& path) {
    const MappedFile file(path);
    const Elf64_Ehdr* eh = file.at<Elf64_Ehdr>(0);
    if (!eh || std::memcmp(eh->e_ident, ELFMAG, SELFMAG) != 0 || eh->e_ident[EI_CLASS] != ELFCLASS64 ||
        eh->e_shentsize != sizeof(Elf64_Shdr))
        return;
    const Elf64_Shdr* sections = file.at<Elf64_Shdr>(eh->e_shoff, eh->e_shnum);
    if (!sections)
        return;

    for (unsigned s = 0; s < eh->e_shnum; ++s) {
        const Elf64_Shdr& symtab = sections[s];
        if (symtab.sh_type != SHT_SYMTAB || symtab.sh_link >= eh->e_shnum)
            continue;
        const Elf64_Shdr& strtab = sections[symtab.sh_link];
        const std::uint64_t count = symtab.sh_size / sizeof(Elf64_Sym);
        const Elf64_Sym* syms = file.at<Elf64_Sym>(symtab.sh_offset, count);
        const char* strings = file.at<char>(strtab.sh_offset, strtab.sh_size);
        if (!syms || !strings)
            return;
        for (std::uint64_t i = 0; i < count; ++i) {
            const Elf64_Sym& sym = syms[i];
            if (ELF64_ST_TYPE(sym.st_info) != STT_FUNC || sym.st_shndx == SHN_UNDEF || sym.st_value == 0 ||
                sym.st_name >= strtab.sh_size)
                continue;
            const char* name = strings + sym.st_name;
            const size_t len = strnlen(name, strtab.sh_size - sym.st_name);
            if (len == 0 || sym.st_name + len == strtab.sh_size)  // empty or not terminated
                continue;
            _entries.push_back({sym.st_value, sym.st_size, static_cast<std::uint32_t>(_names.size())});
            _names.append(name, len + 1);
        }
        break;  // an ELF file has at most one full symbol table
    }
    std::sort(_entries.begin(), _entries.end(),
              [](const Entry& a, const Entry& b) { return a.value < b.value; });
}

const char* ElfFunctionTable::find(std::uint64_t address) const noexcept {
    auto it = std::upper_bound(_entries.begin(), _entries.end(), address,
                               [](std::uint64_t a, const Entry& e) { return a < e.value; });
    // Walk back over symbols that start at or before the address: aliases and nested
    // ranges share starts, and a sized symbol further back may still cover it.
    for (int tries = 0; it != _entries.begin() && tries < 8; ++tries) {
        --it;
        if (address - it->value < it->size || (it->size == 0 && address == it->value))
            return _names.c_str() + it->name;
    }
    return nullptr;
}

SymbolEngine& SymbolEngine::instance() noexcept {
    // Never destroyed: a fatal log during process exit may still print a stack.
    static SymbolEngine* const engine = new SymbolEngine;
    return *engine;
}

std::string SymbolEngine::lookup(const std::string& path, std::uint64_t address) {
    if (path.empty())
        return {};
    std::shared_ptr<const ElfFunctionTable> table;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        auto& slot = _tables[path];
        if (!slot)
            slot = std::make_shared<const ElfFunctionTable>(path);
        table = slot;
    }
    const char* name = table->find(address);
    return name ? std::string(name) : std::string();
}

void SymbolEngine::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _tables.clear();
}

} // namespace jex::detail
