#include <jex/types/virtual_path.h>

#include "symbol_sequence.h"

namespace jex {
namespace {

bool isSeparator(char16_t c) noexcept { return c == u'/' || c == u'\\'; }

} // namespace

VirtualPath::VirtualPath(const string_t& path) { chdir(path); }

VirtualPath::VirtualPath(const VirtualPath& base, const string_t& path) : VirtualPath(base) { chdir(path); }

void VirtualPath::chdir(const string_t& path) {
    const char16_t* text = path.c_str();
    const std::size_t length = path.size();

    if (length != 0 && isSeparator(text[0]))
        components.clear();
    lastSeparator = length != 0 && isSeparator(text[length - 1]);

    std::size_t i = 0;
    while (i < length) {
        while (i < length && isSeparator(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < length && !isSeparator(text[i]))
            ++i;
        const std::size_t partLength = i - start;
        if (partLength == 0)
            continue;
        if (partLength == 1 && text[start] == u'.')
            continue;
        if (partLength == 2 && text[start] == u'.' && text[start + 1] == u'.') {
            // ".." at the root stays at the root.
            if (!components.empty())
                components.pop_back();
            continue;
        }
        components.emplace_back(string_t(text + start, partLength));
    }
}

void VirtualPath::setPath(const string_t& path) {
    components.clear();
    chdir(path);
}

string_t VirtualPath::at(std::size_t index) const {
    return index < components.size() ? components[index].str() : string_t();
}

string_t VirtualPath::last() const { return components.empty() ? string_t() : components.back().str(); }

VirtualPath VirtualPath::makeSubpath(std::size_t start, std::size_t count) const {
    VirtualPath sub;
    sub.lastSeparator = lastSeparator;
    if (start < components.size()) {
        const std::size_t available = components.size() - start;
        const std::size_t taken = count < available ? count : available;
        const auto first = components.begin() + static_cast<std::ptrdiff_t>(start);
        sub.components.assign(first, first + static_cast<std::ptrdiff_t>(taken));
    }
    return sub;
}

string_t VirtualPath::toString(std::size_t start, std::size_t count) const {
    QString text;
    if (start < components.size()) {
        const std::size_t available = components.size() - start;
        const std::size_t end = start + (count < available ? count : available);
        for (std::size_t i = start; i < end; ++i) {
            text += QLatin1Char('/');
            text += components[i].str().q_str();
        }
    }
    if (text.isEmpty())
        return string_t(QStringLiteral("/"));
    if (lastSeparator && !text.endsWith(QLatin1Char('/')))
        text += QLatin1Char('/');
    return string_t(std::move(text));
}

int VirtualPath::compare(const VirtualPath& other) const noexcept {
    return detail::compareSymbolSequences(components, other.components);
}

bool VirtualPath::operator==(const VirtualPath& other) const noexcept { return components == other.components; }

bool VirtualPath::subpathOf(const VirtualPath& other) const noexcept {
    if (components.size() > other.components.size())
        return false;
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (components[i] != other.components[i])
            return false;
    }
    return true;
}

VirtualPath VirtualPath::appendLastSeparator() const& {
    VirtualPath copy(*this);
    copy.lastSeparator = true;
    return copy;
}

VirtualPath VirtualPath::appendLastSeparator() && {
    VirtualPath taken(std::move(*this));
    taken.lastSeparator = true;
    return taken;
}

VirtualPath VirtualPath::removeLastSeparator() const& {
    VirtualPath copy(*this);
    copy.lastSeparator = false;
    return copy;
}

VirtualPath VirtualPath::removeLastSeparator() && {
    VirtualPath taken(std::move(*this));
    taken.lastSeparator = false;
    return taken;
}

symbol_t VirtualPath::getExtension(const string_t& fileName, bool fromFirstDot) {
    const QString& text = fileName.q_str();
    const int dot = fromFirstDot ? text.indexOf(QLatin1Char('.')) : text.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return symbol_t();
    return symbol_t(string_t(text.mid(dot + 1)));
}

} // namespace jex
