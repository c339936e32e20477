#pragma once

// The character classes single-line editors accept, the validator that holds an editor to
// them, and the input-method modes the editors ask for.

#include <QValidator>

#include <cstdint>

namespace jex {

// A set of character classes; INPUT_EXSPACE refuses the space besides.
enum InputMode : std::int32_t {
    INPUT_STD = 0,
    INPUT_NUMERIC = 1,
    INPUT_ALPHA = 2,
    INPUT_SYMBOL = 4,
    INPUT_KANA = 8,
    INPUT_DNUMERIC = 16,
    INPUT_DALPHA = 32,
    INPUT_DSYMBOL = 64,
    INPUT_DKANA = 128,
    INPUT_DHIRA = 256,
    INPUT_DKANJI = 512,
    INPUT_HANKAKU = 15,
    INPUT_ZENKAKU = 1008,
    INPUT_KANJI = 944,
    INPUT_MASK = 0x20000,
    INPUT_EXSPACE = 0x40000000,
};

namespace constants {
enum ImeMode : std::int64_t {
    IME_STD = 0,
    IME_ALPHA = 2,
    IME_KANA = 8,
    IME_DALPHA = 32,
    IME_DKANA = 128,
    IME_DHIRA = 256,
    IME_CLOSE = 4096,
    IME_OPEN = 8192,
    IME_DISABLE = 0x4000,
};
} // namespace constants

// Accepts a text whose every character belongs to a class of the mode; never Intermediate.
class QInputModeValidator : public QValidator {
    Q_OBJECT

public:
    QInputModeValidator(QObject* parent, InputMode mode);

    State validate(QString& text, int& pos) const override;
    // Removes the characters the mode refuses.
    void fixup(QString& text) const override;

private:
    // The class bits of one character; control characters and the space belong to all.
    InputMode charType(QChar c, bool excludeSpace) const;
    bool accepts(QChar c) const;

    InputMode mMode;
};

} // namespace jex
