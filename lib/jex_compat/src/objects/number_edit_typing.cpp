// The number edit's typing: the limits a format sets, each typed character, Backspace, the
// decimal-point moves, and the text rendered again after each change with the input point
// placed by the object.

#include <jex_compat/objects/number_edit_object.h>

#include "objects/number_edit_format.h"

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/method.h>

#include <algorithm>
#include <cmath>

namespace jex::objects::compatible {

namespace {

constexpr std::size_t kMostDigits = 15;

} // namespace

void NumberEditObject::setFormat(const QString& format, std::int64_t maxLength) {
    NumberEditFormat& f = *mFormat;
    f.signAllowed = f.pointAllowed = f.nullFormat = false;
    f.prefixLength = f.suffixLength = f.pointPosition = 0;
    f.maxIntegerDigits = f.maxDecimals = f.formatDecimals = 0;
    f.maxDigits = kMostDigits;
    f.lastValue = 0;
    f.parse(format.size() >= 4096 ? QString() : format);
    f.maxDigits = maxLength != 0 ? std::size_t(std::max<std::int64_t>(maxLength, 0)) : kMostDigits;
    f.maxDecimals = std::min(f.maxDecimals, kMostDigits);
    f.maxIntegerDigits = std::min(f.maxIntegerDigits, kMostDigits);
    if (f.maxDecimals + f.maxIntegerDigits > kMostDigits)
        f.maxDecimals = kMostDigits - f.maxIntegerDigits;
    if (f.maxDecimals > 0) {
        if (f.maxIntegerDigits > 0)
            f.maxDigits = f.maxIntegerDigits + f.maxDecimals;
        else
            f.maxIntegerDigits = f.maxDigits > f.maxDecimals ? f.maxDigits - f.maxDecimals : kMostDigits - f.maxDecimals;
    } else if (f.maxIntegerDigits > 0) {
        if (f.pointAllowed)
            f.maxDecimals =
                f.maxDigits > f.maxIntegerDigits ? f.maxDigits - f.maxIntegerDigits : kMostDigits - f.maxIntegerDigits;
        else
            f.maxDigits = f.maxIntegerDigits;
    }
}

bool NumberEditObject::acceptsDigit() const {
    const NumberEditFormat& f = *mFormat;
    const std::size_t i = mTypedIntegerDigits;
    const std::size_t d = mTypedDecimals.value_or(0);
    if (f.maxDecimals > 0)
        return mTypedDecimals ? d < f.maxDecimals : f.maxIntegerDigits > 0 && i < f.maxIntegerDigits;
    if (f.maxIntegerDigits > 0)
        return i < f.maxIntegerDigits;
    return i + d < f.maxDigits;
}

bool NumberEditObject::isFull() const {
    const NumberEditFormat& f = *mFormat;
    const std::size_t i = mTypedIntegerDigits;
    const std::size_t d = mTypedDecimals.value_or(0);
    if (f.maxDecimals > 0)
        return d >= f.maxDecimals;
    if (f.maxIntegerDigits > 0)
        return i >= f.maxIntegerDigits;
    return i + d >= f.maxDigits;
}

void NumberEditObject::show(const QString& text) {
    if (mLineEdit)
        mLineEdit->setText(text);
    updateCursorPos();
}

bool NumberEditObject::appendChar(QChar c, bool noAutoTab) {
    const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const bool sign = c == QLatin1Char('+') || c == QLatin1Char('-');
    const bool point = c == QLatin1Char('.');
    if ((!digit && !sign && !point) || (sign && !mFormat->signAllowed) || (point && !mFormat->pointAllowed))
        return true;
    if (isSelectAll()) {
        mTypedIntegerDigits = 0;
        mTypedDecimals.reset();
        mNegative = false;
        mPendingNull = mFormat->nullFormat;
        setWindowTextNumber(0);
    }
    mPendingNull = false;
    QString s = getWindowTextForChar();
    if (c == QLatin1Char('-'))
        mNegative = !mNegative;
    else if (c == QLatin1Char('+'))
        mNegative = false;
    if (point && !mTypedDecimals) {
        if (mTypedIntegerDigits == 0)
            mTypedIntegerDigits = 1;
        mTypedDecimals = 0;
    }
    if (digit) {
        const bool leadingZero = c == QLatin1Char('0') && !mTypedDecimals &&
                                 (s.isEmpty() || s == QLatin1String("0") || s == QLatin1String("-0"));
        if (!leadingZero) {
            if (mTypedDecimals && !s.contains(QLatin1Char('.')))
                s.append(QLatin1Char('.'));
            if (!acceptsDigit())
                return false;
            if (mTypedDecimals) {
                const int dot = s.indexOf(QLatin1Char('.'));
                while (std::size_t(s.size() - dot - 1) < *mTypedDecimals)
                    s.append(QLatin1Char('0'));
            } else if (s == QLatin1String("0") || s == QLatin1String("-0")) {
                s.chop(1);
            }
            s.append(c);
            if (mTypedDecimals)
                ++*mTypedDecimals;
            else
                ++mTypedIntegerDigits;
        }
    }
    const double magnitude = std::fabs(s.toDouble());
    const double x = mNegative ? -magnitude : magnitude;
    show(mFormat->render(x, mPendingNull, mTypedDecimals, mNegative));
    if (!noAutoTab && digit && autoTab() && isFull()) {
        if (property(core::sym(u"<autoTabFocus>"), -1).get().toBoolean()) {
            if (const Method::Accessor move = method(core::sym(u"moveFocus"), -1))
                move.invoke({}, false);
        } else {
            sendFocusOperation(1, Qt::Key_Tab);
        }
    }
    return true;
}

void NumberEditObject::deleteChar() {
    if (mTypedIntegerDigits == 0 && !mTypedDecimals)
        return;
    if (isSelectAll()) {
        clearField();
        return;
    }
    QString t = mFormat->templateText;
    const std::int64_t start = selection(false);
    const int p = int(std::max<std::int64_t>(start, 0));
    if (p == 0 || p > t.size() || t[p - 1] == QLatin1Char('_'))
        return;
    const int point = int(mFormat->pointPosition);
    if (!mTypedDecimals) {
        const int at = point > 0 ? point - 1 : 0;
        if (at < t.size())
            t.remove(at, 1);
        if (mTypedIntegerDigits > 0)
            --mTypedIntegerDigits;
    } else if (*mTypedDecimals > 0) {
        const int at = point + int(*mTypedDecimals);
        if (at < t.size())
            t[at] = QLatin1Char('0');
        --*mTypedDecimals;
    } else {
        mTypedDecimals.reset();
    }
    const double x = mFormat->strip(t).toDouble();
    if (x == 0 && !mTypedDecimals) {
        mTypedIntegerDigits = 0;
        mNegative = false;
    }
    show(mFormat->render(x, mPendingNull, mTypedDecimals, mNegative));
}

void NumberEditObject::clearField() {
    mTypedIntegerDigits = 0;
    mPendingNull = mFormat->nullFormat;
    mTypedDecimals.reset();
    mNegative = false;
    setWindowTextNumber(0);
}

void NumberEditObject::setTextJEX(double value) {
    mNegative = value < 0;
    const QString rendered = mFormat->render(value, mPendingNull, std::nullopt, mNegative);
    const QString n = mFormat->strip(rendered);
    const int dot = n.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        mTypedDecimals = std::size_t(n.size() - dot - 1);
    else
        mTypedDecimals.reset();
    const QString whole = dot >= 0 ? n.left(dot) : n;
    std::size_t integers = std::size_t(whole.size()) - (whole.startsWith(QLatin1Char('-')) ? 1 : 0);
    if (dot < 0 && n.startsWith(QLatin1Char('0')))
        integers = 0;
    // The formatter's mark of a number the format cannot hold: the field counts as over-full.
    if (mFormat->templateText.contains(QLatin1String(" ! ")))
        ++integers;
    mTypedIntegerDigits = integers;
    show(rendered);
}

void NumberEditObject::setWindowTextNumber(double value) {
    show(mFormat->render(value, mPendingNull, mTypedDecimals, false));
}

QString NumberEditObject::getWindowTextForChar() const {
    return mFormat->strip(mLineEdit ? mLineEdit->text() : QString());
}

void NumberEditObject::updateCursorPos() {
    if (!mLineEdit)
        return;
    std::size_t start = mFormat->pointPosition;
    std::size_t end = start;
    if (mTypedDecimals) {
        start = mFormat->pointPosition + *mTypedDecimals + 1;
        end = *mTypedDecimals < mFormat->formatDecimals ? start + 1 : start;
    }
    // The positions count bytes of the shown text in the local code page.
    const std::string native = Primitive::String(string_t(mLineEdit->text())).toNativeString();
    const int from = int(nativePosToUnicodePos(native, std::int64_t(start)));
    const int to = int(nativePosToUnicodePos(native, std::int64_t(end)));
    mLineEdit->setSelection(from, to - from);
    if (to == from)
        mLineEdit->setCursorPosition(from);
}

bool NumberEditObject::isSelectAll() const {
    const std::int64_t length = selection(true);
    return length >= (mTypedDecimals ? 2 : 1);
}

void NumberEditObject::editSelectAll() {
    if (!mLineEdit)
        return;
    const int length = mLineEdit->text().size();
    const int prefix = int(mFormat->prefixLength);
    const int suffix = int(mFormat->suffixLength);
    if (prefix < length - suffix)
        mLineEdit->setSelection(prefix, length - suffix - prefix);
}

void NumberEditObject::moveLeft() {
    if (isSelectAll()) {
        updateCursorPos();
        return;
    }
    if (!mFormat->pointAllowed)
        return;
    if (mTypedDecimals && *mTypedDecimals == 0) {
        mTypedDecimals.reset();
        updateCursorPos();
    } else if (mTypedDecimals && isEditable()) {
        deleteChar();
    }
}

void NumberEditObject::moveRight() {
    if (isSelectAll()) {
        updateCursorPos();
        return;
    }
    if (!mFormat->pointAllowed)
        return;
    if (!mTypedDecimals) {
        if (mTypedIntegerDigits == 0)
            mTypedIntegerDigits = 1;
        mTypedDecimals = 0;
        updateCursorPos();
    } else if (isEditable()) {
        appendChar(QLatin1Char('0'), true);
    }
}

} // namespace jex::objects::compatible
