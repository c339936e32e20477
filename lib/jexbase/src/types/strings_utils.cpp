// Splitting, joining, replacing, shortening and environment references of text.

#include <jex/types/string.h>

#include <QProcessEnvironment>

#include <algorithm>
#include <optional>

namespace jex {

std::vector<string_t> string_t::split(const string_t& separator, bool skipEmpty) const {
    std::vector<string_t> parts;
    const int step = separator._s.size();
    if (step == 0) {
        // An empty separator would be found again at the same position forever: it matches
        // nowhere, so the text is one part.
        if (!(skipEmpty && _s.isEmpty()))
            parts.emplace_back(*this);
        return parts;
    }
    int pos = 0;
    for (;;) {
        const int at = _s.indexOf(separator._s, pos);
        const int end = at < 0 ? _s.size() : at;
        if (!skipEmpty || end > pos)
            parts.emplace_back(_s.mid(pos, end - pos));
        if (at < 0)
            return parts;
        pos = at + step;
    }
}

std::vector<string_t> string_t::split(char16_t separator, bool skipEmpty) const {
    std::vector<string_t> parts;
    int pos = 0;
    for (;;) {
        const int at = _s.indexOf(QChar(separator), pos);
        const int end = at < 0 ? _s.size() : at;
        if (!skipEmpty || end > pos)
            parts.emplace_back(_s.mid(pos, end - pos));
        if (at < 0)
            return parts;
        pos = at + 1;
    }
}

string_t string_t::join(const string_t& separator, std::vector<string_t>::const_iterator first,
                        std::vector<string_t>::const_iterator last) {
    if (first == last)
        return string_t();
    int total = separator._s.size() * static_cast<int>(last - first - 1);
    for (auto it = first; it != last; ++it)
        total += it->_s.size();
    QString text;
    text.reserve(total);
    text += first->_s;
    for (auto it = first + 1; it != last; ++it) {
        text += separator._s;
        text += it->_s;
    }
    return string_t(std::move(text));
}

string_t string_t::join(const string_t& separator, const std::vector<string_t>& items) {
    return join(separator, items.begin(), items.end());
}

string_t string_t::join(const string_t& separator, const string_t& prefix, const string_t& suffix,
                        const std::vector<string_t>& items, bool emptyWhenNone) {
    if (emptyWhenNone && items.empty())
        return string_t(QString(QLatin1String("")));
    string_t text = prefix;
    text._s += join(separator, items)._s;
    text._s += suffix._s;
    return text;
}

string_t& string_t::replace_all(const string_t& before, const string_t& after) {
    // An empty text to find would match at every position without end: nothing to replace.
    // QString's replace scans left to right and never rescans inserted text.
    if (!before._s.isEmpty())
        _s.replace(before._s, after._s, Qt::CaseSensitive);
    return *this;
}

string_t& string_t::replace_all(char16_t before, char16_t after) {
    _s.replace(QChar(before), QChar(after), Qt::CaseSensitive);
    return *this;
}

string_t& string_t::replace_all(string_t& target, const string_t& before, const string_t& after) {
    return target.replace_all(before, after);
}

string_t& string_t::replace_all(string_t& target, char16_t before, char16_t after) {
    return target.replace_all(before, after);
}

std::string& string_t::replace_all(std::string& target, const std::string& before, const std::string& after) {
    if (before.empty())
        return target; // would never end, as for text
    std::size_t at = target.find(before);
    if (at == std::string::npos)
        return target;
    // One pass into a new buffer: repeated in-place replacement would be quadratic.
    std::string result;
    result.reserve(target.size());
    std::size_t pos = 0;
    do {
        result.append(target, pos, at - pos);
        result.append(after);
        pos = at + before.size();
        at = target.find(before, pos);
    } while (at != std::string::npos);
    result.append(target, pos, std::string::npos);
    target.swap(result);
    return target;
}

std::string& string_t::replace_all(std::string& target, char before, char after) {
    std::replace(target.begin(), target.end(), before, after);
    return target;
}

string_t string_t::ellipsize(size_type maxLength, const string_t& ellipsis) const {
    if (size() <= maxLength)
        return *this;
    if (ellipsis.size() >= maxLength)
        return ellipsis;
    return string_t(_s.left(static_cast<int>(maxLength - ellipsis.size())) + ellipsis._s);
}

string_t string_t::expandEnvironmentVariable() const {
    // "%NAME%" becomes the variable's value; "%^NAME%" is the literal "%NAME%"; "%%", unknown
    // names and an unclosed reference stay as written. The walk ends at a zero unit.
    std::optional<QProcessEnvironment> environment; // read only when a name is looked up
    QString result;
    result.reserve(_s.size());
    const QChar* p = _s.constData();
    const QChar* const end = p + _s.size();
    const QChar* reference = nullptr; // the opening "%" of an open reference
    for (; p != end && !p->isNull(); ++p) {
        if (*p != QLatin1Char('%')) {
            if (!reference)
                result += *p;
            continue;
        }
        if (!reference) {
            reference = p;
            continue;
        }
        const QString name(reference + 1, static_cast<int>(p - reference - 1));
        if (name.isEmpty()) {
            result += QLatin1String("%%");
        } else if (name.at(0) == QLatin1Char('^')) {
            result += QLatin1Char('%');
            result += name.midRef(1);
            result += QLatin1Char('%');
        } else {
            if (!environment)
                environment = QProcessEnvironment::systemEnvironment();
            if (environment->contains(name))
                result += environment->value(name);
            else
                result.append(reference, static_cast<int>(p - reference + 1));
        }
        reference = nullptr;
    }
    if (reference)
        result.append(reference, static_cast<int>(p - reference));
    return string_t(std::move(result));
}

} // namespace jex
