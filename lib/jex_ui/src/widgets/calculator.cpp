// The calculator keypad and its popup dialog.

#include "widgets/calculator.h"

#include <jex_ui/widgets/calculator_dialog.h>

#include <QAction>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLineEdit>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDisplayLength = 15;

} // namespace

Button::Button(const QString& text, QWidget* parent) : QToolButton(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setText(text);
}

QSize Button::sizeHint() const {
    QSize size = QToolButton::sizeHint();
    size.rheight() += 20;
    size.rwidth() = std::max(size.width(), size.height());
    return size;
}

// The equals key carries actions: the menu indicator they would ask for is not drawn.
void Button::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.features &= ~QStyleOptionToolButton::HasMenu;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

Calculator::Calculator(QWidget* parent, double value) : QWidget(parent), mRunningSum(value) {
    mDisplay = new QLineEdit(this);
    mDisplay->setReadOnly(true);
    mDisplay->setAlignment(Qt::AlignRight);
    mDisplay->setMaxLength(kDisplayLength);
    QFont font = mDisplay->font();
    font.setPointSize(font.pointSize() + 8);
    mDisplay->setFont(font);
    showValue(value);

    for (int i = 0; i < 10; ++i) {
        mDigits[i] = makeButton(QString::number(i), &Calculator::digitClicked);
        mDigits[i]->setShortcut(QKeySequence(Qt::Key_0 + i));
    }
    mZeroKey = mDigits[0];
    Button* point = makeButton(tr("."), &Calculator::pointClicked);
    Button* sign = makeButton(tr("\u00b1"), &Calculator::changeSignClicked);
    Button* backspace = makeButton(tr("Backspace"), &Calculator::backspaceClicked);
    Button* clearKey = makeButton(tr("Clear"), &Calculator::clear);
    Button* clearAllKey = makeButton(tr("Clear All"), &Calculator::clearAll);
    Button* clearMemoryKey = makeButton(tr("MC"), &Calculator::clearMemory);
    Button* readMemoryKey = makeButton(tr("MR"), &Calculator::readMemory);
    Button* setMemoryKey = makeButton(tr("MS"), &Calculator::setMemory);
    Button* addToMemoryKey = makeButton(tr("M+"), &Calculator::addToMemory);
    Button* divide = makeButton(tr("\u00f7"), &Calculator::multiplicativeOperatorClicked);
    Button* times = makeButton(tr("\u00d7"), &Calculator::multiplicativeOperatorClicked);
    Button* minus = makeButton(tr("-"), &Calculator::additiveOperatorClicked);
    Button* plus = makeButton(tr("+"), &Calculator::additiveOperatorClicked);
    Button* squareRoot = makeButton(tr("Sqrt"), &Calculator::unaryOperatorClicked);
    Button* power = makeButton(tr("x\u00b2"), &Calculator::unaryOperatorClicked);
    Button* reciprocal = makeButton(tr("1/x"), &Calculator::unaryOperatorClicked);
    Button* equal = makeButton(tr("="), &Calculator::equalClicked);

    point->setShortcut(QKeySequence(Qt::Key_Period));
    sign->setShortcut(QKeySequence(Qt::Key_F9));
    backspace->setShortcut(QKeySequence(Qt::Key_Backspace));
    clearAllKey->setShortcut(QKeySequence(Qt::Key_Delete));
    clearMemoryKey->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_L));
    readMemoryKey->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_R));
    setMemoryKey->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_N));
    addToMemoryKey->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_P));
    divide->setShortcut(QKeySequence(Qt::Key_Slash));
    times->setShortcut(QKeySequence(Qt::Key_Asterisk));
    minus->setShortcut(QKeySequence(Qt::Key_Minus));
    plus->setShortcut(QKeySequence(Qt::Key_Plus));
    squareRoot->setShortcut(QKeySequence(Qt::Key_At));
    reciprocal->setShortcut(QKeySequence(Qt::Key_R));
    // Return and Enter both press equals.
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto* action = new QAction(tr("Calculate"), equal);
        action->setShortcut(QKeySequence(key));
        connect(action, &QAction::triggered, equal, &QToolButton::clicked);
        equal->addAction(action);
    }

    auto* grid = new QGridLayout(this);
    grid->setSpacing(4);
    grid->addWidget(mDisplay, 0, 0, 1, 6);
    grid->addWidget(backspace, 1, 0, 1, 2);
    grid->addWidget(clearKey, 1, 2, 1, 2);
    grid->addWidget(clearAllKey, 1, 4, 1, 2);
    grid->addWidget(clearMemoryKey, 2, 0);
    grid->addWidget(readMemoryKey, 3, 0);
    grid->addWidget(setMemoryKey, 4, 0);
    grid->addWidget(addToMemoryKey, 5, 0);
    for (int d = 1; d < 10; ++d)
        grid->addWidget(mDigits[d], (9 - d) / 3 + 2, (d - 1) % 3 + 1);
    grid->addWidget(mDigits[0], 5, 1);
    grid->addWidget(point, 5, 2);
    grid->addWidget(sign, 5, 3);
    grid->addWidget(divide, 2, 4);
    grid->addWidget(times, 3, 4);
    grid->addWidget(minus, 4, 4);
    grid->addWidget(plus, 5, 4);
    grid->addWidget(squareRoot, 2, 5);
    grid->addWidget(power, 3, 5);
    grid->addWidget(reciprocal, 4, 5);
    grid->addWidget(equal, 5, 5);
    setWindowTitle(tr("Calculator"));
}

Button* Calculator::makeButton(const QString& text, void (Calculator::*slot)()) {
    auto* button = new Button(text, this);
    connect(button, &Button::clicked, this, slot);
    return button;
}

namespace {

// The room a key leaves its caption: the 0 key's font is as large as its width less this allows.
constexpr int kCaptionMargin = 24;
constexpr int kCaptionLeading = 6;

// The largest pixel size up to `pixels` at which the key's caption fits it whole; 0 when none does.
int fittingPixels(const Button& key, QFont font, int pixels) {
    const int width = key.width() - kCaptionMargin;
    const int height = key.height() - kCaptionLeading;
    while (pixels > 0) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        const int wide = metrics.horizontalAdvance(key.text());
        if (wide <= width && metrics.height() <= height)
            return pixels;
        // Captions scale with the size: one step to about where it fits, then one pixel at a time.
        pixels = wide > width && wide > 0 ? std::min(pixels - 1, pixels * width / wide) : pixels - 1;
    }
    return 0;
}

} // namespace

// The keys' font follows the size of the 0 key, made smaller for a key whose caption would not
// fit it (the longer words at a small size); a size the toolkit refuses changes nothing.
void Calculator::resizeEvent(QResizeEvent*) {
    QFont font = mZeroKey->font();
    const int pixels = std::min(mZeroKey->height(), mZeroKey->width() - kCaptionMargin);
    if (pixels <= 0)
        return;
    font.setBold(true);
    for (Button* button : findChildren<Button*>()) {
        const int fitting = fittingPixels(*button, font, pixels);
        if (fitting <= 0)
            continue;
        font.setPixelSize(fitting);
        button->setFont(font);
    }
}

// Six significant digits, as the C 'g' format writes them.
void Calculator::showValue(double value) {
    mDisplay->setText(QString::number(value, 'g', 6));
}

// The error text is no number and reads as 0.
double Calculator::displayValue() const {
    return mDisplay->text().toDouble();
}

void Calculator::digitClicked() {
    const int digit = qobject_cast<Button*>(sender())->text().toInt();
    if (mDisplay->text() == QLatin1String("0") && digit == 0)
        return;
    if (mAwaitingOperand) {
        mDisplay->clear();
        mAwaitingOperand = false;
    }
    mDisplay->setText(mDisplay->text() + QString::number(digit));
}

void Calculator::unaryOperatorClicked() {
    const QString op = qobject_cast<Button*>(sender())->text();
    const double operand = displayValue();
    double result = 0.0;
    if (op == tr("Sqrt")) {
        if (operand < 0.0)
            return showError();
        result = std::sqrt(operand);
    } else if (op == tr("x\u00b2")) {
        result = std::pow(operand, 2.0);
    } else if (op == tr("1/x")) {
        if (operand == 0.0)
            return showError();
        result = 1.0 / operand;
    }
    showValue(result);
    mAwaitingOperand = true;
}

void Calculator::additiveOperatorClicked() {
    const QString op = qobject_cast<Button*>(sender())->text();
    double operand = displayValue();
    const bool multiplying = !mMultiplicativeOperator.isEmpty();
    if (!finishMultiplication(operand))
        return showError();
    if (multiplying)
        showValue(operand);
    if (!mAdditiveOperator.isEmpty()) {
        if (!applyOperator(operand, mAdditiveOperator))
            return showError();
        showValue(mRunningSum);
    } else {
        mRunningSum = operand;
    }
    mAdditiveOperator = op;
    mAwaitingOperand = true;
}

void Calculator::multiplicativeOperatorClicked() {
    const QString op = qobject_cast<Button*>(sender())->text();
    const double operand = displayValue();
    if (!mMultiplicativeOperator.isEmpty()) {
        if (!applyOperator(operand, mMultiplicativeOperator))
            return showError();
        showValue(mRunningFactor);
    } else {
        mRunningFactor = operand;
    }
    mMultiplicativeOperator = op;
    mAwaitingOperand = true;
}

// Equals while a finished value shows reports it; the calculation goes on in any case.
void Calculator::equalClicked() {
    double operand = displayValue();
    if (mAwaitingOperand)
        emit onEqualClicked(operand);
    if (!finishMultiplication(operand))
        return showError();
    if (!mAdditiveOperator.isEmpty()) {
        if (!applyOperator(operand, mAdditiveOperator))
            return showError();
        mAdditiveOperator.clear();
        operand = mRunningSum;
    } else {
        mRunningSum = operand;
    }
    showValue(operand);
    mRunningSum = 0.0;
    mAwaitingOperand = true;
}

void Calculator::pointClicked() {
    if (mAwaitingOperand)
        mDisplay->setText(QStringLiteral("0"));
    if (!mDisplay->text().contains(QLatin1Char('.')))
        mDisplay->setText(mDisplay->text() + tr("."));
    mAwaitingOperand = false;
}

void Calculator::changeSignClicked() {
    QString text = mDisplay->text();
    const double value = text.toDouble();
    if (value > 0.0)
        text.prepend(tr("-"));
    else if (value < 0.0)
        text.remove(0, 1);
    mDisplay->setText(text);
}

void Calculator::backspaceClicked() {
    if (mAwaitingOperand)
        return;
    QString text = mDisplay->text();
    text.chop(1);
    if (text.isEmpty()) {
        text = QStringLiteral("0");
        mAwaitingOperand = true;
    }
    mDisplay->setText(text);
}

void Calculator::clear() {
    if (mAwaitingOperand)
        return;
    mDisplay->setText(QStringLiteral("0"));
    mAwaitingOperand = true;
}

void Calculator::clearAll() {
    mRunningSum = 0.0;
    mRunningFactor = 0.0;
    mAdditiveOperator.clear();
    mMultiplicativeOperator.clear();
    mDisplay->setText(QStringLiteral("0"));
    mAwaitingOperand = true;
}

void Calculator::clearMemory() {
    mMemory = 0.0;
}

void Calculator::readMemory() {
    showValue(mMemory);
    mAwaitingOperand = true;
}

void Calculator::setMemory() {
    equalClicked();
    mMemory = displayValue();
}

void Calculator::addToMemory() {
    equalClicked();
    mMemory += displayValue();
}

// A pending multiplication or division takes the operand, which becomes its result; false
// for a division by zero.
bool Calculator::finishMultiplication(double& operand) {
    if (mMultiplicativeOperator.isEmpty())
        return true;
    if (!applyOperator(operand, mMultiplicativeOperator))
        return false;
    operand = mRunningFactor;
    mRunningFactor = 0.0;
    mMultiplicativeOperator.clear();
    return true;
}

bool Calculator::applyOperator(double operand, const QString& op) {
    if (op == tr("+"))
        mRunningSum += operand;
    else if (op == tr("-"))
        mRunningSum -= operand;
    else if (op == tr("\u00d7"))
        mRunningFactor *= operand;
    else if (op == tr("\u00f7")) {
        if (operand == 0.0)
            return false;
        mRunningFactor /= operand;
    }
    return true;
}

// Everything but the memory is cleared.
void Calculator::showError() {
    clearAll();
    mDisplay->setText(tr("####"));
}

CalculatorDialog::CalculatorDialog(QWidget* parent, double value) : QDialog(parent), mValue(value) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(QStringLiteral(" "));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mCalculator = new Calculator(this, value);
    mCalculator->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    layout->addWidget(mCalculator);
    connect(mCalculator, &Calculator::onEqualClicked, this, [this](double result) {
        mValue = result;
        accept();
    });
}
