#pragma once

// The calculator keypad: a read-only display line over a grid of keys. Immediate execution
// with two precedence levels (multiplication and division before addition and subtraction),
// a memory register and three unary functions; equals while a finished value shows reports it.

#include <QToolButton>
#include <QWidget>

class QLineEdit;

// A key of the keypad: taller than a tool button, and drawn without a menu indicator.
class Button : public QToolButton {
    Q_OBJECT

public:
    explicit Button(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class Calculator : public QWidget {
    Q_OBJECT

public:
    Calculator(QWidget* parent, double value);

    QLineEdit* display() const { return mDisplay; }

signals:
    void onEqualClicked(double value);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void digitClicked();
    void unaryOperatorClicked();
    void additiveOperatorClicked();
    void multiplicativeOperatorClicked();
    void equalClicked();
    void pointClicked();
    void changeSignClicked();
    void backspaceClicked();
    void clear();
    void clearAll();
    void clearMemory();
    void readMemory();
    void setMemory();
    void addToMemory();

private:
    Button* makeButton(const QString& text, void (Calculator::*slot)());
    bool applyOperator(double operand, const QString& op);
    bool finishMultiplication(double& operand);
    void showError();
    void showValue(double value);
    double displayValue() const;

    double mMemory = 0.0;
    double mRunningSum;
    double mRunningFactor = 0.0;
    QString mAdditiveOperator;
    QString mMultiplicativeOperator;
    bool mAwaitingOperand = true;
    QLineEdit* mDisplay;
    Button* mDigits[10];
    Button* mZeroKey = nullptr;
};
