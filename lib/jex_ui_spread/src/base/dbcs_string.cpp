#include <jex_ui_spread/base/dbcs_string.h>

#include <jex/types/codepage.h>

#include <QTextCodec>

#include <algorithm>
#include <utility>

namespace jex {

namespace {

const char16_t kSpace = u' ';

} // namespace

dbcs_string_t::dbcs_string_t(const string_t& text) : _str(text) {
    updateMbcsInfo();
}

dbcs_string_t::dbcs_string_t(string_t&& text) : _str(std::move(text)) {
    updateMbcsInfo();
}

dbcs_string_t& dbcs_string_t::operator=(const string_t& text) {
    assign(text);
    return *this;
}

dbcs_string_t& dbcs_string_t::operator=(string_t&& text) {
    assign(std::move(text));
    return *this;
}

void dbcs_string_t::assign(const string_t& text) {
    _str = text;
    updateMbcsInfo();
}

void dbcs_string_t::assign(string_t&& text) {
    _str = std::move(text);
    updateMbcsInfo();
}

// Each unit is measured alone, so the two halves of a surrogate pair (which no code page
// encodes alone) count one byte each.
void dbcs_string_t::updateMbcsInfo() {
    _mbcsInfo.clear();
    _mbcsInfo.reserve(_str.size());
    _lenB = 0;
    QTextCodec* codec = localCodec();
    for (const QChar unit : _str.q_str()) {
        const QString one(unit);
        // A unit the codec takes without output (a surrogate half waiting for its pair) still
        // counts one byte, so that every unit has a byte position of its own.
        const size_type width =
            codec->canEncode(one) ? std::max<size_type>(1, size_type(codec->fromUnicode(one).size())) : 1;
        _mbcsInfo.push_back(width);
        _lenB += width;
    }
}

dbcs_string_t::size_type dbcs_string_t::to_mbcs_pos(size_type k) const {
    if (k >= _mbcsInfo.size())
        return _lenB;
    size_type sum = 0;
    for (size_type i = 0; i < k; ++i)
        sum += _mbcsInfo[i];
    return sum;
}

dbcs_string_t::size_type dbcs_string_t::from_mbcs_pos(size_type p, bool* split) const {
    bool inside = false;
    size_type index = size();
    size_type sum = 0;
    if (p == 0) {
        index = 0;
    } else {
        for (size_type i = 0; i < _mbcsInfo.size(); ++i) {
            sum += _mbcsInfo[i];
            if (sum == p) {
                index = i + 1;
                break;
            }
            if (sum > p) {
                index = i;
                inside = true;
                break;
            }
        }
    }
    if (split)
        *split = inside;
    return index;
}

string_t dbcs_string_t::left(size_type n) const {
    const std::u32string points = _str.q_str().toStdU32String();
    if (n >= points.size())
        return _str;
    return QString::fromStdU32String(points.substr(0, n));
}

string_t dbcs_string_t::right(size_type n) const {
    const std::u32string points = _str.q_str().toStdU32String();
    if (n >= points.size())
        return _str;
    return QString::fromStdU32String(points.substr(points.size() - n));
}

string_t dbcs_string_t::mid(size_type pos, size_type n) const {
    if (pos >= size())
        return string_t();
    return _str.substr(pos, n);
}

dbcs_string_t::size_type dbcs_string_t::find(const string_t& needle, size_type start) const {
    if (needle.empty())
        return npos;
    return _str.find(needle, start);
}

string_t dbcs_string_t::leftB(size_type n) const {
    if (n >= _lenB)
        return _str;
    bool split = false;
    const size_type k = from_mbcs_pos(n, &split);
    string_t result = _str.substr(0, k);
    if (split)
        result += kSpace;
    return result;
}

string_t dbcs_string_t::rightB(size_type n) const {
    const size_type p = n < _lenB ? _lenB - n : 0;
    bool split = false;
    size_type k = from_mbcs_pos(p, &split);
    if (split)
        ++k;
    string_t result = split ? string_t(1, kSpace) : string_t();
    result += _str.substr(k);
    return result;
}

string_t dbcs_string_t::midB(size_type pos, size_type n) const {
    if (n == 0 || pos >= _lenB)
        return string_t();
    const size_type end = n >= _lenB - pos ? _lenB : pos + n;
    bool startSplit = false;
    bool endSplit = false;
    size_type s = from_mbcs_pos(pos, &startSplit);
    const size_type e = from_mbcs_pos(end, &endSplit);
    // Both cuts inside one character (three bytes or more): that character alone is cut out.
    if (startSplit && endSplit && s == e)
        return string_t(1, kSpace);
    string_t result;
    if (startSplit) {
        result += kSpace;
        ++s;
    }
    if (s < e)
        result += _str.substr(s, e - s);
    if (endSplit)
        result += kSpace;
    return result;
}

string_t dbcs_string_t::replaceB(size_type pos, size_type n, const string_t& text) const {
    string_t result = midB(0, pos);
    result += text;
    if (pos < _lenB && n < _lenB - pos)
        result += midB(pos + n, _lenB - pos - n);
    return result;
}

dbcs_string_t::size_type dbcs_string_t::findB(const string_t& needle, size_type start) const {
    if (needle.empty() || start >= _lenB)
        return npos;
    bool split = false;
    size_type k = from_mbcs_pos(start, &split);
    if (split)
        ++k;
    const size_type found = _str.find(needle, k);
    return found == npos ? npos : to_mbcs_pos(found);
}

} // namespace jex
