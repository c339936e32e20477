#pragma once

#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <cstddef>
#include <vector>

namespace jex {

// A normalised path of the application's virtual file system: components held as
// symbols (so paths compare without regard to ASCII case) and a trailing-separator flag.
// Components are never empty, "." or "..", and never hold a slash or backslash.
class VirtualPath {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    VirtualPath() = default;
    explicit VirtualPath(const string_t& path);
    VirtualPath(const VirtualPath& base, const string_t& path);

    VirtualPath(const VirtualPath&) = default;
    VirtualPath(VirtualPath&&) noexcept = default;
    VirtualPath& operator=(const VirtualPath&) = default;
    VirtualPath& operator=(VirtualPath&&) noexcept = default;
    ~VirtualPath() = default;

    // Applies a path text: "/" or "\" at the start restarts from the root, "." is
    // skipped and ".." goes up one level but never above the root.
    void chdir(const string_t& path);
    void setPath(const string_t& path);

    std::size_t count() const noexcept { return components.size(); }
    string_t at(std::size_t index) const;
    string_t last() const;

    VirtualPath makeSubpath(std::size_t start = 0, std::size_t count = npos) const;
    string_t toString(std::size_t start = 0, std::size_t count = npos) const;

    int compare(const VirtualPath& other) const noexcept;
    bool operator==(const VirtualPath& other) const noexcept;
    bool operator!=(const VirtualPath& other) const noexcept { return !(*this == other); }
    bool operator<(const VirtualPath& other) const noexcept { return compare(other) < 0; }
    // This path is the other one or one of its ancestors.
    bool subpathOf(const VirtualPath& other) const noexcept;

    bool hasLastSeparater() const noexcept { return lastSeparator; }
    VirtualPath appendLastSeparator() const&;
    VirtualPath appendLastSeparator() &&;
    VirtualPath removeLastSeparator() const&;
    VirtualPath removeLastSeparator() &&;

    // The text after the last dot (or the first, with fromFirstDot); empty without a dot.
    static symbol_t getExtension(const string_t& fileName, bool fromFirstDot = false);

private:
    std::vector<symbol_t> components;
    bool lastSeparator = false;
};

} // namespace jex
