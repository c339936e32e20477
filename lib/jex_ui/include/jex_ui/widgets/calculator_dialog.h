#pragma once

// The calculator popup: a pocket-calculator keypad in a dialog of its own. Run modally, it is
// accepted with the value the equals key reports; rejected, it keeps the value it began with.

#include <QDialog>

class Calculator;

class CalculatorDialog : public QDialog {
    Q_OBJECT

public:
    explicit CalculatorDialog(QWidget* parent = nullptr, double value = 0.0);

    double getValue() const { return mValue; }
    Calculator* calculator() const { return mCalculator; }

private:
    double mValue;
    Calculator* mCalculator;
};
