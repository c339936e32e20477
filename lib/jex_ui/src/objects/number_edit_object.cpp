// The NumberEdit: its declaration, the range of at most 15 digits kept as requested, the
// maximum length as a range, deciding the typed number with "Validate" and "Touch", and the
// regrouping of the text while group separators or all decimals are shown.

#include <jex_ui/objects/number_edit_object.h>

#include "base/ui_declaration.h"
#include <jexrt/runtime/in_context.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/locale_manager.h>
#include <jexrt/widgets/event_filter.h>

#include <QAction>
#include <QMenu>
#include <QSignalBlocker>

#include <algorithm>
#include <any>
#include <cmath>

namespace jex::objects::ui {

NumberEditObject::NumberEditObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : EditObject(context, cls, subType) {
    auto* spin = new QJEXDoubleSpinBoxObject();
    mSpinBox = spin;
    setWidget(spin);
    spin->setLocale(context.localeManager().locale());
    spin->setKeyboardTracking(false);
    spin->setPrefix(QString());
    spin->setSuffix(QString());
    setMaximum(kDigitLimit);
    setMinimum(0);
    spin->setSingleStep(1);
    setDecimals(0);
    spin->setZeroSuppress(false);
    setHorizontalAlign(0);
    setVerticalAlign(0);
    setBgColor(QBrush(QColor(255, 255, 255)));
    spin->setAccelerated(true);

    const Handle::Id id = handleId();
    const auto guarded = [id](auto action) { return inContext<NumberEditObject>(id, action); };
    QObject::connect(spin, &QJEXDoubleSpinBoxObject::stepTrigger, spin, guarded([](NumberEditObject& o) { o.decide(); }));
    QObject::connect(spin, &QJEXDoubleSpinBoxObject::overwriteModeChanged, spin,
                     guarded([](NumberEditObject& o) { o.notifyChange(sym(u"overwrite")); }));
    QObject::connect(spin->editWidget(), &QLineEdit::textChanged, spin,
                     guarded([](NumberEditObject& o, const QString& text) { o.performOnTextChanged(text); }));
    clear();
}

NumberEditObject::~NumberEditObject() = default;

const ClassSpec& NumberEditObject::spec() {
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    const Validator digits = Validator::Range(-kDigitLimit, kDigitLimit);
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::NumberEdit"), className(u"JEX::Common::UI::EditObject"), {},
        ClassFeature::Cloneable, {}, {}, {},
        {
            declareProperty(ApiInfo(1), u"prefix", RW, u"str"),
            declareProperty(ApiInfo(1), u"suffix", RW, u"str"),
            declareProperty(ApiInfo(1), u"maximum", RW, u"num", digits),
            declareProperty(ApiInfo(1), u"minimum", RW, u"num", digits),
            declareProperty(ApiInfo(1), u"step", RW, u"num",
                            Validator::And({Validator::Greater(0.0), Validator::LessEqual(kDigitLimit)})),
            declareProperty(ApiInfo(1), u"decimals", RW, u"int", Validator::GreaterEqual(std::int64_t(0))),
            declareProperty(ApiInfo(1), u"zeroSuppress", RW, u"bool"),
            declareProperty(ApiInfo(5), u"groupSeparator", RW, u"bool"),
            declareProperty(ApiInfo(5), u"showSpin", RW, u"bool"),
            declareProperty(ApiInfo(6), u"showDecimals", RW, u"bool"),
        },
        {}, {}, symbol_t(), {{className(u"ide.placeable"), std::any(true)}});
    return spec;
}

std::unique_ptr<Class> NumberEditObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<NumberEditObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* o) -> NumberEditObject& { return *dynamic_cast<NumberEditObject*>(o); };
    const auto spin = [of](IJEXObject* o) { return of(o).spinBox(); };
    const auto number = [](double v) { return Variant(Primitive::Number(v)); };
    const auto boolean = [](bool v) { return Variant(Primitive::Boolean(v)); };
    cls->registerMemberProperty(
        sym(u"prefix"), 1, [spin](IJEXObject* o) { return Variant(Primitive::String(string_t(spin(o) ? spin(o)->prefix() : QString()))); },
        [spin](IJEXObject* o, Variant&& v) {
            if (spin(o))
                spin(o)->setPrefix(v.toQString());
        },
        TypeInfo::String(false), N);
    cls->registerMemberProperty(
        sym(u"suffix"), 1, [spin](IJEXObject* o) { return Variant(Primitive::String(string_t(spin(o) ? spin(o)->suffix() : QString()))); },
        [spin](IJEXObject* o, Variant&& v) {
            if (spin(o))
                spin(o)->setSuffix(v.toQString());
        },
        TypeInfo::String(false), N);
    cls->registerMemberProperty(
        sym(u"maximum"), 1, [of, number](IJEXObject* o) { return number(of(o).maximum()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setMaximum(v.toNumber()); }, TypeInfo::Number(false), N);
    cls->registerMemberProperty(
        sym(u"minimum"), 1, [of, number](IJEXObject* o) { return number(of(o).minimum()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setMinimum(v.toNumber()); }, TypeInfo::Number(false), N);
    cls->registerMemberProperty(
        sym(u"step"), 1, [spin, number](IJEXObject* o) { return number(spin(o) ? spin(o)->singleStep() : 1.0); },
        [spin](IJEXObject* o, Variant&& v) {
            if (spin(o))
                spin(o)->setSingleStep(v.toNumber());
        },
        TypeInfo::Number(false), N);
    cls->registerMemberProperty(
        sym(u"decimals"), 1, [of](IJEXObject* o) { return Variant(Primitive::Integer(of(o).decimals())); },
        [of](IJEXObject* o, Variant&& v) { of(o).setDecimals(v.toInteger()); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"zeroSuppress"), 1, [spin, boolean](IJEXObject* o) { return boolean(spin(o) && spin(o)->zeroSuppress()); },
        [spin](IJEXObject* o, Variant&& v) {
            if (spin(o))
                spin(o)->setZeroSuppress(v.toBoolean());
        },
        TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"groupSeparator"), 5,
        [spin, boolean](IJEXObject* o) { return boolean(spin(o) && spin(o)->isGroupSeparatorShown()); },
        [spin](IJEXObject* o, Variant&& v) {
            if (spin(o))
                spin(o)->setGroupSeparatorShown(v.toBoolean());
        },
        TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"showSpin"), 5,
        [spin, boolean](IJEXObject* o) {
            return boolean(!spin(o) || spin(o)->buttonSymbols() != QAbstractSpinBox::NoButtons);
        },
        [of, spin](IJEXObject* o, Variant&& v) {
            if (spin(o))
                spin(o)->setButtonSymbols(v.toBoolean() ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
            of(o).updateStyleSheet();
        },
        TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"showDecimals"), 6, [spin, boolean](IJEXObject* o) { return boolean(spin(o) && spin(o)->showDecimals()); },
        [spin](IJEXObject* o, Variant&& v) {
            if (spin(o))
                spin(o)->setShowDecimals(v.toBoolean());
        },
        TypeInfo::Boolean(false), N);
    return cls;
}

// --- life ---

void NumberEditObject::onInstancing() {
    EditObject::onInstancing();
    if (QEventFilter* filter = eventFilter(); filter && spinBox())
        filter->addFilteringChild(spinBox()->editWidget());
}

void NumberEditObject::onDestroying() {
    if (QEventFilter* filter = eventFilter(); filter && spinBox() && spinBox()->editWidget())
        spinBox()->editWidget()->removeEventFilter(filter);
    EditObject::onDestroying();
}

void NumberEditObject::onCloning(IJEXObject& clone) const {
    EditObject::onCloning(clone);
    auto& target = dynamic_cast<NumberEditObject&>(clone);
    QJEXDoubleSpinBoxObject* from = spinBox();
    QJEXDoubleSpinBoxObject* to = target.spinBox();
    if (!from || !to)
        return;
    to->setValue(from->value());
    to->setPrefix(from->prefix());
    to->setSuffix(from->suffix());
    target.setMaximum(maximum());
    target.setMinimum(minimum());
    to->setSingleStep(from->singleStep());
    target.setDecimals(decimals());
    to->setZeroSuppress(from->zeroSuppress());
    to->setAlignment(from->alignment());
    target.mValue = mValue;
}

QString NumberEditObject::optionalStyle() const {
    const QString id = QLatin1Char('#') + computedStyleSheetIdentifier();
    const bool buttons = !spinBox() || spinBox()->buttonSymbols() != QAbstractSpinBox::NoButtons;
    const QString width = buttons ? QStringLiteral("18px") : QStringLiteral("0px");
    return EditObject::optionalStyle() + id + QStringLiteral("::up-button { width: %1; } ").arg(width) + id +
           QStringLiteral("::down-button { width: %1; } ").arg(width);
}

// --- range, decimals and value ---

std::int64_t NumberEditObject::decimals() const {
    return spinBox() ? spinBox()->decimals() : 0;
}

double NumberEditObject::clipValue(double value) const {
    const double limit = kDigitLimit * std::pow(10.0, -double(decimals()));
    return std::min(limit, std::max(-limit, value));
}

// The spin box shows the committed value again in the new range or decimals.
void NumberEditObject::showValue() {
    QJEXDoubleSpinBoxObject* spin = spinBox();
    if (!spin)
        return;
    spin->setValue(mValue);
    notifyChange(sym(u"value"));
    spin->adjustCursorPosition(spin->editWidget()->cursorPosition());
}

void NumberEditObject::setMinimum(double minimum) {
    mMinimum = minimum;
    if (QJEXDoubleSpinBoxObject* spin = spinBox()) {
        spin->setMinimum(clipValue(minimum));
        spin->setMaximum(std::max(clipValue(minimum), clipValue(mMaximum)));
    }
    showValue();
}

void NumberEditObject::setMaximum(double maximum) {
    mMaximum = maximum;
    if (QJEXDoubleSpinBoxObject* spin = spinBox()) {
        spin->setMaximum(clipValue(maximum));
        spin->setMinimum(std::min(maximum, clipValue(mMinimum)));
    }
    showValue();
}

void NumberEditObject::setDecimals(std::int64_t count) {
    if (QJEXDoubleSpinBoxObject* spin = spinBox()) {
        spin->setDecimals(int(count));
        spin->setMinimum(clipValue(mMinimum));
        spin->setMaximum(clipValue(mMaximum));
    }
    showValue();
}

void NumberEditObject::setValue(const Variant& value) {
    double x = value.toNumber();
    if (x < mMinimum)
        x = mMinimum;
    if (x > mMaximum)
        x = mMaximum;
    mValue = x;
    showValue();
}

void NumberEditObject::clear() {
    setValue(Variant(Primitive::Number(0)));
}

void NumberEditObject::updateValue(bool) {
    if (QJEXDoubleSpinBoxObject* spin = spinBox())
        spin->setValue(mValue);
}

std::int64_t NumberEditObject::lengthOfValue(double value) const {
    const QJEXDoubleSpinBoxObject* spin = spinBox();
    if (!spin)
        return 0;
    QString text = spin->textFromValue(value);
    if (spin->isGroupSeparatorShown())
        text.remove(context().localeManager().locale().groupSeparator());
    return text.size();
}

std::int64_t NumberEditObject::maxLength() const {
    const QJEXDoubleSpinBoxObject* spin = spinBox();
    return spin ? std::max(lengthOfValue(spin->minimum()), lengthOfValue(spin->maximum())) : 0;
}

// A length below 1 would make an inverted range: it is refused like a length too short for
// the decimals.
void NumberEditObject::setMaxLength(std::int64_t length) {
    const std::int64_t d = decimals();
    if (length < 1 || (d > 0 && length < d + 2))
        throw exceptions::SYS::PropertyAccess_OutOfRange(spec().name(), sym(u"maxLength"));
    const std::int64_t m = d > 0 ? length - 1 : length;
    const double scale = std::pow(10.0, -double(d));
    setMaximum((std::pow(10.0, double(m)) - 1) * scale);
    if (d > 0 && m == d + 1)
        setMinimum(0);
    else
        setMinimum(-(std::pow(10.0, double(m - 1)) - 1) * scale);
}

bool NumberEditObject::decideImpl() {
    QJEXDoubleSpinBoxObject* spin = spinBox();
    if (!spin)
        return true;
    spin->interpretText();
    const double v = spin->value();
    // The value shows rounded to the decimals: a text still as shown changes nothing, so the
    // value the script gave, finer than it shows, stays and nothing is told.
    const bool asShown = !std::isnan(mValue) && v == spin->valueFromText(spin->textFromValue(mValue));
    if (!asShown && (v != mValue || std::isnan(v) || std::isnan(mValue))) {
        if (performOnValidate(Primitive::Number(mValue), Primitive::Number(v)) != constants::VALIDATE_ACCEPT)
            return false;
        mValue = v;
        notifyChange(sym(u"value"));
        performOnTouch();
        return true;
    }
    if (mEmptyValidation && spin->editWidget()->text().isEmpty())
        return performOnValidate(Primitive::Number(mValue), Primitive::String(string_t())) == constants::VALIDATE_ACCEPT;
    return true;
}

// --- typing ---

void NumberEditObject::performOnTextChanged(const QString& text) {
    QJEXDoubleSpinBoxObject* spin = spinBox();
    if (!spin)
        return;
    QLineEdit* edit = spin->editWidget();
    const QChar point = context().localeManager().locale().decimalPoint();
    if ((spin->isGroupSeparatorShown() || spin->showDecimals()) && edit) {
        const int prefix = spin->prefix().size();
        const int suffix = spin->suffix().size();
        const QString body = text.mid(prefix, text.size() - prefix - suffix);
        if (!body.isEmpty() && body != QStringLiteral("-") && body != QStringLiteral("+") && body != QString(point)) {
            const int cursor = edit->cursorPosition();
            const int dot = text.indexOf(point);
            const int offset = dot >= 0 ? cursor - dot : 0;
            double v = 0;
            {
                const QSignalBlocker blocker(spin);
                const double minimum = spin->minimum();
                if (minimum > 0)
                    spin->setMinimum(0);
                v = spin->valueFromText(body);
                if (minimum > 0)
                    spin->setMinimum(minimum);
            }
            QString shown = spin->textFromValue(v);
            if (spin->decimals() > 0 && !spin->showDecimals()) {
                const int typedPoint = body.indexOf(point);
                if (typedPoint < 0)
                    shown.chop(spin->decimals() + 1);
                else
                    shown.chop(spin->decimals() - (body.size() - typedPoint - 1));
            }
            const QString head = spin->prefix() + shown;
            const QSignalBlocker blocker(edit);
            edit->setText(head + spin->suffix());
            const int headPoint = head.indexOf(point);
            edit->setCursorPosition(headPoint >= 0 ? std::min(headPoint + offset, int(head.size())) : head.size());
        }
    }
    const std::int64_t limit = maxLength();
    QString current = edit->text();
    int at = edit->cursorPosition();
    if (limit > 0 && spin->validate(current, at) == QValidator::Acceptable) {
        QString plain = QString::number(spin->valueFromText(current), 'f', spin->decimals());
        if (plain.contains(QLatin1Char('.'))) {
            while (plain.endsWith(QLatin1Char('0')))
                plain.chop(1);
            if (plain.endsWith(QLatin1Char('.')))
                plain.chop(1);
        }
        if (plain.size() >= limit)
            performOnMaxlengthReached(true);
    }
}

bool NumberEditObject::performOnContextMenu(const QPoint& pos, Qt::KeyboardModifiers mods, int reason) {
    const bool result = EditObject::performOnContextMenu(pos, mods, reason);
    QJEXDoubleSpinBoxObject* spin = spinBox();
    if (isCopyable() || !isContextMenuEnable() || !spin)
        return result;
    QMenu* menu = spin->editWidget()->createStandardContextMenu();
    if (!menu)
        return true;
    customizeMenu(menu);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    QAction* up = menu->addAction(QAbstractSpinBox::tr("&Step up"));
    QAction* down = menu->addAction(QAbstractSpinBox::tr("Step &down"));
    const QPointer<QJEXDoubleSpinBoxObject> guarded = spin;
    QObject::connect(up, &QAction::triggered, spin, [guarded] {
        if (guarded)
            guarded->stepBy(1);
    });
    QObject::connect(down, &QAction::triggered, spin, [guarded] {
        if (guarded)
            guarded->stepBy(-1);
    });
    menu->exec(spin->editWidget()->mapToGlobal(pos));
    return true;
}

void NumberEditObject::performOnGetFocus(std::int64_t reason) {
    EditObject::performOnGetFocus(reason);
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && spinBox())
        spinBox()->selectAll();
}

std::int64_t NumberEditObject::selection(bool lengthMode) const {
    const QJEXDoubleSpinBoxObject* spin = spinBox();
    if (!spin)
        return 0;
    const QLineEdit* edit = spin->editWidget();
    return lengthMode ? edit->selectedText().size() : edit->selectionStart();
}

void NumberEditObject::setSelection(std::int64_t pos, std::int64_t len) {
    QJEXDoubleSpinBoxObject* spin = spinBox();
    if (!spin)
        return;
    if (pos == -1)
        spin->editWidget()->deselect();
    else if (pos == 0 && len == -1)
        spin->selectAll();
    else if (!spin->isGroupSeparatorShown())
        spin->editWidget()->setSelection(int(pos), int(len));
}

bool NumberEditObject::isOverwrite() const {
    return spinBox() && spinBox()->overwrite();
}

void NumberEditObject::setOverwrite(bool overwrite) {
    if (QJEXDoubleSpinBoxObject* spin = spinBox())
        spin->setOverwrite(overwrite);
}

bool NumberEditObject::isEditable() const {
    return spinBox() && !spinBox()->isReadOnly();
}

void NumberEditObject::setEditable(bool editable) {
    if (QJEXDoubleSpinBoxObject* spin = spinBox())
        spin->setReadOnly(!editable);
    EditObject::setEditable(editable);
}

void NumberEditObject::setHorizontalAlign(std::int64_t align) {
    EditObject::setHorizontalAlign(align);
    if (QJEXDoubleSpinBoxObject* spin = spinBox())
        spin->setAlignment((spin->alignment() & Qt::AlignVertical_Mask) |
                           horizontalQtAlignment(align, Primitive::Type::String));
}

void NumberEditObject::setVerticalAlign(std::int64_t align) {
    EditObject::setVerticalAlign(align);
    if (QJEXDoubleSpinBoxObject* spin = spinBox())
        spin->setAlignment((spin->alignment() & Qt::AlignHorizontal_Mask) |
                           (align == 0 ? Qt::AlignVCenter : verticalQtAlignment(align)));
}

} // namespace jex::objects::ui
