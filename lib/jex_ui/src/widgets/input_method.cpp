// The input-method modes: the controller and the backend that stands for the platform's
// input contexts. A widget's open state and conversion bits live on it as dynamic properties.

#include <jex_ui/widgets/input_method.h>

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>

namespace jex {

namespace {

const char* const kOpen = "jex_ime_open";
const char* const kConversion = "jex_ime_conversion";
const char* const kSentence = "jex_ime_sentence";

} // namespace

ImeBackend& ImeBackend::instance() {
    static ImeBackend backend;
    return backend;
}

QWidget* ImeBackend::context() const {
    QWidget* focused = QApplication::focusWidget();
    if (focused)
        ++mObtained;
    return focused;
}

bool ImeBackend::conversionStatus(QWidget* context, std::uint32_t& conversion, std::uint32_t& sentence) const {
    if (!context)
        return false;
    conversion = context->property(kConversion).toUInt();
    sentence = context->property(kSentence).toUInt();
    return true;
}

void ImeBackend::setOpenStatus(QWidget* context, bool open) {
    mCalls.push_back({Call::Open, context, open, 0, 0});
    context->setProperty(kOpen, open);
    applyHints(context);
}

void ImeBackend::setConversionStatus(QWidget* context, std::uint32_t conversion, std::uint32_t sentence) {
    mCalls.push_back({Call::Conversion, context, false, conversion, sentence});
    context->setProperty(kConversion, conversion);
    context->setProperty(kSentence, sentence);
    applyHints(context);
}

void ImeBackend::releaseContext(QWidget*) {
    ++mReleased;
}

// A closed input method, or an open one that composes no native text, types Latin; an open
// one in a native mode asks for no restriction.
void ImeBackend::applyHints(QWidget* context) const {
    Qt::InputMethodHints hints = context->inputMethodHints() & ~(Qt::ImhLatinOnly | Qt::ImhPreferLatin);
    const bool open = context->property(kOpen).toBool();
    const std::uint32_t conversion = context->property(kConversion).toUInt();
    if (!open)
        hints |= Qt::ImhLatinOnly;
    else if (!(conversion & kNative))
        hints |= Qt::ImhPreferLatin;
    context->setInputMethodHints(hints);
    if (context->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImHints);
}

void InputMethodController::setImeMode(constants::ImeMode mode) {
    ImeBackend& backend = ImeBackend::instance();
    QWidget* context = backend.context();
    if (!context)
        return;
    std::uint32_t conversion = 0;
    std::uint32_t sentence = 0;
    if (!backend.conversionStatus(context, conversion, sentence)) {
        backend.releaseContext(context);
        return;
    }
    using B = ImeBackend;
    std::uint32_t next = conversion & ~(B::kNative | B::kKatakana);
    bool convert = true;
    switch (mode) {
    case constants::IME_ALPHA: next &= ~B::kFullShape; break;
    case constants::IME_KANA: next = (next & ~B::kFullShape) | B::kNative | B::kKatakana; break;
    case constants::IME_DALPHA: next |= B::kFullShape; break;
    case constants::IME_DKANA: next |= B::kNative | B::kKatakana | B::kFullShape; break;
    case constants::IME_DHIRA: next |= B::kNative | B::kFullShape; break;
    case constants::IME_CLOSE:
    case constants::IME_OPEN:
        backend.setOpenStatus(context, mode == constants::IME_OPEN);
        convert = false;
        break;
    default: convert = false; break;
    }
    if (convert) {
        backend.setOpenStatus(context, true);
        backend.setConversionStatus(context, next, sentence);
    }
    backend.releaseContext(context);
}

} // namespace jex
