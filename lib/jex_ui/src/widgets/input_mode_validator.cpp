// The input-mode validator: character classes by code unit.

#include <jex_ui/widgets/input_mode.h>

namespace jex {

QInputModeValidator::QInputModeValidator(QObject* parent, InputMode mode) : QValidator(parent), mMode(mode) {}

InputMode QInputModeValidator::charType(QChar c, bool excludeSpace) const {
    const char16_t u = c.unicode();
    const auto in = [u](char16_t from, char16_t to) { return u >= from && u <= to; };
    if (u < 0x20)
        return InputMode(0xFFFF);
    if (u == 0x20)
        return InputMode(excludeSpace ? 0 : 0xFFFF);
    if (in(0x30, 0x39))
        return INPUT_NUMERIC;
    if (in(0x61, 0x7A) || in(0x41, 0x5A))
        return INPUT_ALPHA;
    if (u < 0xFF)
        return INPUT_SYMBOL;
    if (u == 0x3000)
        return INPUT_ZENKAKU;
    if (u == 0xF8F0 || in(0xFF61, 0xFF65))
        return INPUT_SYMBOL;
    if (in(0xFF66, 0xFF9F))
        return INPUT_KANA;
    if (in(0xFF10, 0xFF19))
        return INPUT_DNUMERIC;
    if (in(0xFF21, 0xFF3A) || in(0xFF41, 0xFF5A))
        return INPUT_DALPHA;
    if ((in(0x30A1, 0x30FF) && u != 0x30FB) || in(0x31F0, 0x31FF))
        return INPUT_DKANA;
    if (in(0x3041, 0x3096) || in(0x3099, 0x309F))
        return INPUT_DHIRA;
    if (in(0x4E00, 0xABFF) || in(0xF900, 0xFAFF))
        return INPUT_DKANJI;
    if (in(0xE000, 0xF8FF))
        return InputMode(INPUT_DKANJI | INPUT_DSYMBOL);
    return INPUT_DSYMBOL;
}

bool QInputModeValidator::accepts(QChar c) const {
    return (charType(c, (mMode & INPUT_EXSPACE) != 0) & mMode) != 0;
}

QValidator::State QInputModeValidator::validate(QString& text, int&) const {
    for (const QChar c : text) {
        if (!accepts(c))
            return Invalid;
    }
    return Acceptable;
}

void QInputModeValidator::fixup(QString& text) const {
    QString kept;
    for (const QChar c : text) {
        if (accepts(c))
            kept += c;
    }
    text = kept;
}

} // namespace jex
