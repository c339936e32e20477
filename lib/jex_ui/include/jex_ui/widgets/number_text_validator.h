#pragma once

// The texts an editor of numbers lets a person type: a number of the value's kind, written as
// the value's reader reads it, or the beginning of one. Letters and other characters that can
// make no number are refused as they are typed, as a number edit refuses them.

#include <QValidator>

namespace jex {

class QNumberTextValidator : public QValidator {
    Q_OBJECT

public:
    // Number: sign, digits, a fraction and an exponent ("-1.5e3"). Fixed: a minus sign, digits
    // and a fraction ("-12.25"), as fixed-point values are read.
    enum class Kind { Number, Fixed };

    QNumberTextValidator(QObject* parent, Kind kind);

    // Acceptable for a whole number, Intermediate for the beginning of one (the empty text, "-",
    // "1.", "1e"), Invalid otherwise.
    State validate(QString& text, int& pos) const override;
    static State validate(const QString& text, Kind kind);

private:
    Kind mKind;
};

} // namespace jex
