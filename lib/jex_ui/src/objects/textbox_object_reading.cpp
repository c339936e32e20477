// The TextBox's reading mirror: while an input method composes in the box, a second text box
// shows its text from before the composition followed by the composition's kana reading,
// written as half-width katakana, katakana or hiragana; a cancelled composition restores it.

#include <jex_ui/objects/textbox_object.h>

#include "base/ui_declaration.h"

#include <jex_core/objects/regex_pattern_object.h>
#include <jex_core/objects/string_object.h>

#include <jexrt/runtime/actor_context.h>

namespace jex::objects::ui {

namespace {

// Everything but spaces, hiragana and the prolonged sound mark is no part of a reading.
const QRegularExpression& defaultStripPattern() {
    static const QRegularExpression pattern(QStringLiteral("[^ \u3000\u3041-\u3093\u30fc]"));
    return pattern;
}

// Hiragana and their iteration marks become the katakana 0x60 higher.
QString toKatakana(QString text) {
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3041 && u <= 0x3093) || u == 0x309d || u == 0x309e)
            c = QChar(char16_t(u + 0x60));
    }
    return text;
}

} // namespace

Reference::Local<TextBoxObject> TextBoxObject::readingBox() const {
    const Reference::Local<IJEXObject> object = mImeCompObject.toLocal();
    return object && dynamic_cast<TextBoxObject*>(object.get()) ? Reference::Local<TextBoxObject>(object.handleId())
                                                                : Reference::Local<TextBoxObject>();
}

// A failed call leaves the reading box and its mode as they were.
Variant TextBoxObject::fncImeCompObject(std::vector<Variant>&& args) {
    const Variant target = args.empty() ? Variant() : args[0];
    IJEXObject* object = target.object();
    if (!object) {
        if (!target.isNull() && !target.isNullReference() && !target.isVoid())
            throw exceptions::SYS::MethodAccess_InvalidArgs();
        mImeCompObject.reset();
        return Variant();
    }
    if (!dynamic_cast<TextBoxObject*>(object))
        throw exceptions::SYS::ObjectAccess_UnsupportedChildType(spec().name(), object->cls().name());
    if (object == this)
        throw exceptions::SYS::ObjectAccess_InvalidReference();
    const std::int64_t mode = args.size() < 2 || args[1].isVoid() ? std::int64_t(INPUT_DKANA) : args[1].toPrimitive().toInteger();
    if (mode != INPUT_KANA && mode != INPUT_DKANA && mode != INPUT_DHIRA)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    QRegularExpression strip = defaultStripPattern();
    if (args.size() >= 3 && !args[2].isVoid()) {
        if (const auto* pattern = dynamic_cast<const core::RegexPatternObject*>(args[2].object()))
            strip = pattern->getQRegExp();
        else
            strip = QRegularExpression(args[2].toQString());
        if (!strip.isValid())
            throw exceptions::SYS::MethodAccess_InvalidArgs();
    }
    mImeStripPattern = strip;
    mImeCompObject.assign(object->handleId());
    mImeKanaMode = mode;
    return Variant();
}

void TextBoxObject::performOnInputMethod(const QString& preedit, const QString& commit) {
    const Reference::Local<TextBoxObject> reading = readingBox();
    if (!reading || !reading->isActive())
        return;
    if (preedit.isEmpty()) {
        // A cancelled composition gives the reading box its text back.
        if (!mImeLastReading.isEmpty() && commit.isEmpty())
            reading->setValue(Variant(Primitive::String(string_t(mImeBaseText))));
        mImeBaseText.clear();
        mImeLastReading.clear();
        mImeComposing = false;
        mImeReadingFrozen = false;
        return;
    }
    if (!mImeComposing) {
        mImeBaseText = reading->value().toQString();
        mImeComposing = true;
        mImeReadingFrozen = false;
    }
    QString kana = preedit;
    kana.remove(mImeStripPattern);
    // Once the kana are converted the reading shrinks: the mirror keeps what it shows.
    if (mImeReadingFrozen || (kana.size() < mImeLastReading.size() && kana.size() != preedit.size())) {
        mImeReadingFrozen = true;
        mImeBaseText = reading->value().toQString();
        mImeLastReading.clear();
        return;
    }
    mImeLastReading = kana;
    if (mImeKanaMode == INPUT_KANA)
        kana = core::StringObject::halfp(string_t(kana), true).q_str();
    else if (mImeKanaMode == INPUT_DKANA)
        kana = toKatakana(kana);
    QString candidate = mImeBaseText + kana;
    int position = mImeBaseText.size();
    if (reading->mRegexValidator.validate(candidate, position) == QValidator::Acceptable)
        reading->setValue(Variant(Primitive::String(string_t(candidate))));
}

} // namespace jex::objects::ui
