// The StyleEdit: its declaration, the value written into the text at the next sync or the
// first method that needs it, deciding with "Validate" and "Touch", anchor and caret as script
// positions, and the script methods over text, folds and styles.

#include <jex_ui/objects/style_edit_object.h>

#include <jex_ui/objects/color_object.h>
#include <jex_ui/objects/font_object.h>

#include "base/ui_declaration.h"
#include <jexrt/runtime/in_context.h>

#include <jex_core/objects/array_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/locale_manager.h>
#include <jexrt/widgets/code_editor/lexer_language.h>
#include <jexrt/widgets/code_editor/qsci_lexer_style_edit.h>

#include <jex/types/codepage.h>
#include <jex/types/mbcs.h>

#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QSignalBlocker>

#include <any>

namespace jex::objects::ui {

namespace {

constexpr int kStyleModeRegExp = QsciLexerStyleEdit::kModeRegExp;
constexpr int kStyleModeNoCase = QsciLexerStyleEdit::kModeNoCase;
constexpr int kStyleModeHotspot = QsciLexerStyleEdit::kModeHotspot;
constexpr int kStyleModeBraceStart = QsciLexerStyleEdit::kModeFoldOpen;
constexpr int kStyleModeBraceEnd = QsciLexerStyleEdit::kModeFoldClose;
constexpr int kStyleModeNative = QsciLexerStyleEdit::kModeCodePage;
constexpr int kKeywordStyles = 9;
constexpr int kLastStyle = 30;
constexpr int kLineNumberStyle = 33;
constexpr int kControlCharStyle = 36;

[[noreturn]] void styleEditInvalidArgs() { throw exceptions::SYS::MethodAccess_InvalidArgs(); }

// Whether argument i was given: the runtime may fill optional parameters left out.
bool styleEditArgGiven(const std::vector<Variant>& args, std::size_t i) { return i < args.size() && !args[i].isVoid() && !args[i].isNull(); }

int styleEditUtf8Length(char16_t u) {
    if (u < 0x80)
        return 1;
    if (u < 0x800 || QChar::isSurrogate(u))
        return 2;
    return 3;
}

} // namespace

StyleEditObject::StyleEditObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : EditObject(context, cls, subType) {
    Mbcs::initialize(context.localeManager().locale());
    mValue = textToValue(QString());
    auto* edit = new QJEXStyleEdit();
    mEdit = edit;
    setWidget(edit);
    edit->setLexer(createLexer(int(jex::constants::LexerLanguage::StyleEdit), edit));
    setFgColor(QColor(0, 0, 0, 0));
    setInactiveFgColor(QColor(0, 0, 0, 0));
    setBgColor(QBrush(QColor(0, 0, 0, 0)));
    setInactiveBgColor(QBrush(QColor(0, 0, 0, 0)));
    EditObject::setHorizontalAlign(0);
    EditObject::setVerticalAlign(0);

    edit->setUtf8(true);
    edit->SendScintilla(QsciScintilla::SCI_SETXCARETPOLICY, 13, 3);
    edit->SendScintilla(QsciScintilla::SCI_SETYCARETPOLICY, 13, 3);
    edit->SendScintilla(QsciScintilla::SCI_SETVISIBLEPOLICY, 13, 3);
    edit->SendScintilla(QsciScintilla::SCI_SETWORDCHARS, 0UL,
                        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_/$^");
    edit->setFolding(QsciScintilla::BoxedTreeFoldStyle, 1);
    lexer()->setProperty("fold", "0");
    edit->setMarginType(0, QsciScintilla::NumberMargin);
    edit->setMarginType(1, QsciScintilla::SymbolMargin);
    edit->setMarginType(2, QsciScintilla::SymbolMargin);
    for (int margin = 0; margin < 3; ++margin)
        edit->setMarginWidth(margin, 0);
    edit->setMarginMarkerMask(1, int(QsciScintilla::SC_MASK_FOLDERS));
    edit->setMarginSensitivity(1, true);
    initControlChar();
    edit->SendScintilla(QsciScintilla::SCI_SETSEL, 0L, 0L);

    edit->setAutoIndent(false);
    edit->setCaretLineVisible(false);
    setCaretLineColor(QColor(0, 0, 0, 0), true);
    setFoldBrace(false, true);
    setLineNumber(false, true);
    setLineWidthLimit(0, true);
    setTabSize(4, true);
    setUseTabs(true, true);
    setViewEOL(false, true);
    setViewWhiteSpace(false, true);
    setWordWrap(true, true);
    setWordWrapMode(1, true);

    const Handle::Id id = handleId();
    const auto guarded = [id](auto action) { return inContext<StyleEditObject>(id, action); };
    QObject::connect(edit, &QsciScintilla::cursorPositionChanged, edit,
                     guarded([](StyleEditObject& o, int line, int index) { o.onCursorPositionChanged(line, index); }));
    QObject::connect(edit, &QsciScintilla::selectionChanged, edit,
                     guarded([](StyleEditObject& o) { o.onSelectionChanged(); }));
    QObject::connect(edit, &QJEXStyleEdit::sigContextMenuEvent, edit,
                     guarded([](StyleEditObject& o, QContextMenuEvent* e) { o.onContextMenuEvent(e); }));
    QObject::connect(edit, &QsciScintilla::SCN_HOTSPOTCLICK, edit, guarded([](StyleEditObject& o, int pos, int) {
                         o.signalHotSpotClicked(u"HotspotClicked", pos);
                     }));
    QObject::connect(edit, &QsciScintilla::SCN_HOTSPOTDOUBLECLICK, edit, guarded([](StyleEditObject& o, int pos, int) {
                         o.signalHotSpotClicked(u"HotspotDoubleClicked", pos);
                     }));
    updateLineNumberWidth();
}

StyleEditObject::~StyleEditObject() = default;

const ClassSpec& StyleEditObject::spec() {
    const auto c = [](const char16_t* name, std::int64_t value) {
        return ConstantSpec(ApiInfo(8), symbol_t(string_t(name)), Primitive::Integer(value));
    };
    using MM = MethodModifier;
    static const ClassSpec spec(
        ApiInfo::hidden(8), className(u"JEX::Common::UI::StyleEdit"), className(u"JEX::Common::UI::EditObject"), {},
        ClassFeature::Cloneable,
        {
            EnumSpec(ApiInfo(8), sym(u"WordWrapMode"), EnumType::Enum,
                     {c(u"WORDWRAPMODE_NONE", 0), c(u"WORDWRAPMODE_CHAR", 4), c(u"WORDWRAPMODE_WORD", 1),
                      c(u"WORDWRAPMODE_KINSOKU", 2)}),
            EnumSpec(ApiInfo(8), sym(u"StyleMode"), EnumType::Enum,
                     {c(u"STYLEMODE_REGEXP", kStyleModeRegExp), c(u"STYLEMODE_NOCASE", kStyleModeNoCase),
                      c(u"STYLEMODE_HOTSPOT", kStyleModeHotspot), c(u"STYLEMODE_BRACESTART", kStyleModeBraceStart),
                      c(u"STYLEMODE_BRACEEND", kStyleModeBraceEnd)}),
        },
        {}, {},
        {
            declareProperty(ApiInfo(8), u"anchor", RW, u"int"),
            declareProperty(ApiInfo(8), u"autoIndent", RW, u"bool"),
            declareProperty(ApiInfo(8), u"caretLine", RW, u"bool"),
            declareProperty(ApiInfo(8), u"caretLineColor", RW | PropertyModifier(0x20000), u"Color", Validator(),
                            u"enum:ColorName"),
            declareProperty(ApiInfo(8), u"foldBrace", RW, u"bool"),
            declareProperty(ApiInfo(8), u"lineNumber", RW, u"bool"),
            declareProperty(ApiInfo(8), u"lineWidthLimit", RW, u"int"),
            declareProperty(ApiInfo(8), u"position", RW, u"int"),
            declareProperty(ApiInfo(8), u"tabSize", RW, u"int"),
            declareProperty(ApiInfo(8), u"useTabs", RW, u"bool"),
            declareProperty(ApiInfo(8), u"viewEOL", RW, u"bool"),
            declareProperty(ApiInfo(8), u"viewWhiteSpace", RW, u"bool"),
            declareProperty(ApiInfo(8), u"wordWrap", RW, u"bool"),
            declareProperty(ApiInfo(8), u"wordWrapMode", RW, u"int", Validator::BitRange(7), u"enum:WordWrapMode"),
            declareProperty(ApiInfo::hidden(8), u"_lineSpacing", RW, u"int"),
        },
        {
            declareMethod(ApiInfo(8), u"appendCR", MM::None, {signature(u"_any ()")}),
            declareMethod(ApiInfo(8), u"emptyUndoBuffer", MM::None, {signature(u"void ()")}),
            declareMethod(ApiInfo(8), u"ensureVisible", MM::None, {signature(u"void ([int line])")}),
            declareMethod(ApiInfo(8), u"expandFold", MM::None, {signature(u"void (int line[, bool expand])")}),
            declareMethod(ApiInfo(8), u"getFoldLevel", MM::None, {signature(u"int (int line)")}),
            declareMethod(ApiInfo(8), u"getWrappedString", MM::None, {signature(u"_any ([bool force])")}),
            declareMethod(ApiInfo(8), u"insertString", MM::None,
                          {signature(u"void (int pos, str str[, int styleNo])")}),
            declareMethod(ApiInfo(8), u"lineFromPosition", MM::None, {signature(u"int (int pos)")}),
            declareMethod(ApiInfo(8), u"positionFromLine", MM::None, {signature(u"int (int line)")}),
            declareMethod(ApiInfo(8), u"resetStyle", MM::None, {signature(u"void ()")}),
            declareMethod(ApiInfo(8), u"setKeywordStyle", MM::None,
                          {signature(u"void (int styleNo, str keywordsOrRegExp, int mode, Color fgColor[, Color "
                                      u"bgColor[, Font font]])"),
                           signature(u"void (int styleNo, array keywordList, int mode, Color fgColor[, Color "
                                      u"bgColor[, Font font]])")}),
            declareMethod(ApiInfo(8), u"setStyle", MM::None,
                          {signature(u"void (int styleNo, Color fgColor[, Color bgColor[, Font font[, bool "
                                      u"hotSpot]]])")}),
            declareMethod(ApiInfo(8), u"styling", MM::None,
                          {signature(u"void (int styleNo, int startPos, int endPos)")}),
        },
        {
            EventSpec(ApiInfo(8), sym(u"HotspotClicked"), EventModel::Send),
            EventSpec(ApiInfo(8), sym(u"HotspotDoubleClicked"), EventModel::Send),
        },
        symbol_t(),
        {
            {className(u"ide.placeable"), std::any(true)},
            {className(u"ide.directedit.allow"), std::any(true)},
            {className(u"ide.directedit.property"), std::any(string_t(u"value"))},
            {className(u"ide.directedit.multiline"), std::any(true)},
            {className(u"ide.hassubtype"), std::any(true)},
        });
    return spec;
}

std::unique_ptr<Class> StyleEditObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<StyleEditObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    // Static, so that the accessors use them without capturing them.
    static const auto of = [](IJEXObject* o) -> StyleEditObject& { return *dynamic_cast<StyleEditObject*>(o); };
    static const auto integer = [](std::int64_t v) { return Variant(Primitive::Integer(v)); };
    static const auto boolean = [](bool v) { return Variant(Primitive::Boolean(v)); };
#define JEX_STYLE_EDIT_PROPERTY(name, get, set, type)                                                                  \
    cls->registerMemberProperty(                                                                                       \
        sym(u"" #name), 8, [](IJEXObject* o) { return get; }, [](IJEXObject* o, Variant&& v) { set; }, type, N)
    JEX_STYLE_EDIT_PROPERTY(anchor, integer(of(o).anchor()), of(o).setAnchor(v.toInteger(), false),
                            TypeInfo::Integer(false));
    JEX_STYLE_EDIT_PROPERTY(autoIndent, boolean(of(o).mAutoIndent), of(o).setAutoIndent(v.toBoolean(), false),
                            TypeInfo::Boolean(false));
    JEX_STYLE_EDIT_PROPERTY(caretLine, boolean(of(o).mCaretLine), of(o).setCaretLine(v.toBoolean(), false),
                            TypeInfo::Boolean(false));
    JEX_STYLE_EDIT_PROPERTY(caretLineColor, Variant(ColorObject::fromQColor(o->context(), of(o).mCaretLineColor)),
                            of(o).setCaretLineColor(ColorObject::convertToQColor(v), false), TypeInfo::Unspecified());
    JEX_STYLE_EDIT_PROPERTY(foldBrace, boolean(of(o).mFoldBrace), of(o).setFoldBrace(v.toBoolean(), false),
                            TypeInfo::Boolean(false));
    JEX_STYLE_EDIT_PROPERTY(lineNumber, boolean(of(o).mLineNumber), of(o).setLineNumber(v.toBoolean(), false),
                            TypeInfo::Boolean(false));
    JEX_STYLE_EDIT_PROPERTY(lineWidthLimit, integer(of(o).mLineWidthLimit),
                            of(o).setLineWidthLimit(v.toInteger(), false), TypeInfo::Integer(false));
    JEX_STYLE_EDIT_PROPERTY(position, integer(of(o).position()), of(o).setPosition(v.toInteger(), false),
                            TypeInfo::Integer(false));
    JEX_STYLE_EDIT_PROPERTY(tabSize, integer(of(o).mTabSize), of(o).setTabSize(v.toInteger(), false),
                            TypeInfo::Integer(false));
    JEX_STYLE_EDIT_PROPERTY(useTabs, boolean(of(o).mUseTabs), of(o).setUseTabs(v.toBoolean(), false),
                            TypeInfo::Boolean(false));
    JEX_STYLE_EDIT_PROPERTY(viewEOL, boolean(of(o).mViewEOL), of(o).setViewEOL(v.toBoolean(), false),
                            TypeInfo::Boolean(false));
    JEX_STYLE_EDIT_PROPERTY(viewWhiteSpace, boolean(of(o).mViewWhiteSpace),
                            of(o).setViewWhiteSpace(v.toBoolean(), false), TypeInfo::Boolean(false));
    JEX_STYLE_EDIT_PROPERTY(wordWrap, boolean(of(o).mWordWrap), of(o).setWordWrap(v.toBoolean(), false),
                            TypeInfo::Boolean(false));
    JEX_STYLE_EDIT_PROPERTY(wordWrapMode, integer(of(o).mWordWrapMode), of(o).setWordWrapMode(v.toInteger(), false),
                            TypeInfo::Integer(false));
    // Kept by the component only.
    JEX_STYLE_EDIT_PROPERTY(_lineSpacing, integer(of(o).mEdit ? of(o).mEdit->lineSpacing() : 0),
                            if (of(o).mEdit) of(o).mEdit->setLineSpacing(int(v.toInteger())), TypeInfo::Integer(false));
#undef JEX_STYLE_EDIT_PROPERTY
    using Method = Variant (StyleEditObject::*)(std::vector<Variant>&&);
    const std::pair<const char16_t*, Method> methods[] = {
        {u"appendCR", &StyleEditObject::fncAppendCR},
        {u"emptyUndoBuffer", &StyleEditObject::fncEmptyUndoBuffer},
        {u"ensureVisible", &StyleEditObject::fncEnsureVisible},
        {u"expandFold", &StyleEditObject::fncExpandFold},
        {u"getFoldLevel", &StyleEditObject::fncGetFoldLevel},
        {u"getWrappedString", &StyleEditObject::fncGetWrappedString},
        {u"insertString", &StyleEditObject::fncInsertString},
        {u"lineFromPosition", &StyleEditObject::fncLineFromPosition},
        {u"positionFromLine", &StyleEditObject::fncPositionFromLine},
        {u"resetStyle", &StyleEditObject::fncResetStyle},
        {u"setKeywordStyle", &StyleEditObject::fncSetKeywordStyle},
        {u"setStyle", &StyleEditObject::fncSetStyle},
        {u"styling", &StyleEditObject::fncStyling},
    };
    for (const auto& [name, method] : methods)
        cls->registerMemberMethod(
            symbol_t(string_t(name)), 8,
            [method = method](IJEXObject* o, std::vector<Variant>&& args) { return (of(o).*method)(std::move(args)); },
            N);
    return cls;
}

// --- life ---

void StyleEditObject::onInstancing() {
    EditObject::onInstancing();
    setAcceptDrop(acceptDrop());
}

void StyleEditObject::onSyncing(bool& heavy) {
    EditObject::onSyncing(heavy);
    if (mValuePending)
        updateValue(false);
}

void StyleEditObject::onCloning(IJEXObject& clone) const {
    EditObject::onCloning(clone);
    auto& target = dynamic_cast<StyleEditObject&>(clone);
    target.mLineNumberWidth = mLineNumberWidth;
    target.setAnchor(mAnchor, false);
    target.setAutoIndent(mAutoIndent, false);
    target.setCaretLine(mCaretLine, false);
    target.setCaretLineColor(mCaretLineColor, false);
    target.setFoldBrace(mFoldBrace, false);
    target.setLineNumber(mLineNumber, false);
    target.setLineWidthLimit(mLineWidthLimit, false);
    target.setPosition(mPosition, false);
    target.setTabSize(mTabSize, false);
    target.setUseTabs(mUseTabs, false);
    target.setViewEOL(mViewEOL, false);
    target.setViewWhiteSpace(mViewWhiteSpace, false);
    target.setWordWrap(mWordWrap, false);
    target.setWordWrapMode(mWordWrapMode, false);
    if (&target != this)
        target.mStyles = mStyles;
    target.updateStyle(-1, false);
    if (mEdit && target.mEdit)
        target.mEdit->setLineSpacing(mEdit->lineSpacing());
}

QsciLexerStyleEdit* StyleEditObject::lexer() const {
    return mEdit ? static_cast<QsciLexerStyleEdit*>(mEdit->lexer()) : nullptr;
}

// --- value ---

bool StyleEditObject::isNative() const { return subType() == Primitive::Type::NativeString; }

Primitive StyleEditObject::textToValue(const QString& text) const {
    const Primitive plain = Primitive::String(string_t(text));
    return rawSubType().empty() ? plain : variantToSubtype(Variant(plain));
}

QString StyleEditObject::componentText() const { return mEdit ? mEdit->text() : QString(); }

void StyleEditObject::setValue(const Variant& value) {
    const Primitive proposed = rawSubType().empty() ? value.toPrimitive() : variantToSubtype(value);
    if (proposed == mValue)
        return;
    mValue = proposed;
    mValuePending = true;
    regSync();
}

void StyleEditObject::clear() { setValue(Variant(Primitive::String(string_t()))); }

void StyleEditObject::applyFromPropValue() {
    mValuePending = false;
    if (!mEdit)
        return;
    const QSignalBlocker blocker(mEdit.data());
    // A new text with wrapping on would be laid out line by line, all of it, before it is set;
    // set with wrapping off, the component wraps the lines it shows when it paints them and
    // the others when idle.
    const long wrap = long(mEdit->SendScintilla(QsciScintilla::SCI_GETWRAPMODE));
    if (wrap != QsciScintilla::SC_WRAP_NONE)
        mEdit->SendScintilla(QsciScintilla::SCI_SETWRAPMODE, long(QsciScintilla::SC_WRAP_NONE));
    mEdit->setText(mValue.toQString());
    if (wrap != QsciScintilla::SC_WRAP_NONE)
        mEdit->SendScintilla(QsciScintilla::SCI_SETWRAPMODE, wrap);
}

void StyleEditObject::updateValue(bool) { applyFromPropValue(); }

bool StyleEditObject::updateToPropValue(const QString& text, bool touch) {
    const Primitive proposed = textToValue(text);
    if (proposed != mValue) {
        if (performOnValidate(mValue, proposed) != constants::VALIDATE_ACCEPT)
            return false;
        mValue = proposed;
        notifyChange(sym(u"value"));
        if (touch)
            performOnTouch();
        return true;
    }
    if (mEmptyValidation && text.isEmpty())
        return performOnValidate(mValue, Primitive::String(string_t())) == constants::VALIDATE_ACCEPT;
    return true;
}

bool StyleEditObject::updateAll(bool touch) {
    const QString text = componentText();
    const Reference::Local<StyleEditObject> keep = self();
    const bool result = updateToPropValue(text, touch);
    updateToPropAnchorIfNeeded(&text);
    updateToPropPositionIfNeeded(&text);
    return result;
}

bool StyleEditObject::decideImpl() {
    applyFromPropValueIfNeeded();
    return updateAll(true);
}

bool StyleEditObject::isEditable() const { return mEdit && !mEdit->isReadOnly(); }

void StyleEditObject::setEditable(bool editable) {
    if (mEdit)
        mEdit->setReadOnly(!editable);
    EditObject::setEditable(editable);
}

string_t StyleEditObject::editingText() const {
    return mEdit && QApplication::focusWidget() == mEdit ? string_t(mEdit->text()) : string_t();
}

void StyleEditObject::setEditingText(const string_t& text) {
    if (!mEdit || QApplication::focusWidget() != mEdit)
        return;
    const QSignalBlocker blocker(mEdit.data());
    mEdit->setText(text.q_str());
}

// --- positions ---

std::int64_t StyleEditObject::bytePositionToCharPosition(std::int64_t bytePos, const QString& text) const {
    std::int64_t result = 0;
    const bool native = isNative();
    for (int i = 0; i < text.size() && bytePos > 0; ++i) {
        const char16_t u = text[i].unicode();
        result += native && u >= 0x80 ? std::int64_t(toLocal8(QString(QChar(u))).size()) : 1;
        bytePos -= styleEditUtf8Length(u);
    }
    return result;
}

std::int64_t StyleEditObject::charPositionToBytePosition(std::int64_t charPos, const QString& text) const {
    std::int64_t result = 0;
    const bool native = isNative();
    for (int i = 0; i < text.size() && charPos > 0; ++i) {
        const char16_t u = text[i].unicode();
        charPos -= native && u >= 0x80 ? std::int64_t(toLocal8(QString(QChar(u))).size()) : 1;
        result += styleEditUtf8Length(u);
    }
    return result;
}

void StyleEditObject::lineAndColumn(long componentPos, int& line, int& column) const {
    line = 0;
    column = 0;
    if (!mEdit || componentPos == 0)
        return;
    line = int(mEdit->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, componentPos));
    const long start = mEdit->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line);
    column = int(mEdit->SendScintilla(QsciScintilla::SCI_COUNTCHARACTERS, start, componentPos));
}

void StyleEditObject::updateToPropAnchor(const QString* text) {
    mAnchorStale = false;
    if (mEdit)
        mAnchor = bytePositionToCharPosition(mEdit->SendScintilla(QsciScintilla::SCI_GETANCHOR),
                                             text ? *text : componentText());
}

void StyleEditObject::updateToPropPosition(const QString* text) {
    mPositionStale = false;
    if (mEdit)
        mPosition = bytePositionToCharPosition(mEdit->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS),
                                               text ? *text : componentText());
}

std::int64_t StyleEditObject::anchor() {
    updateToPropAnchorIfNeeded(nullptr);
    return mAnchor;
}

std::int64_t StyleEditObject::position() {
    updateToPropPositionIfNeeded(nullptr);
    return mPosition;
}

void StyleEditObject::setAnchor(std::int64_t pos, bool force) {
    if (!force && pos == mAnchor)
        return;
    mAnchor = pos;
    if (!mEdit)
        return;
    applyFromPropValueIfNeeded();
    const long bytes = long(charPositionToBytePosition(pos, componentText()));
    mEdit->SendScintilla(QsciScintilla::SCI_SETANCHOR, bytes);
    lineAndColumn(bytes, mAnchorLine, mAnchorColumn);
}

void StyleEditObject::setPosition(std::int64_t pos, bool force) {
    if (!force && pos == mPosition)
        return;
    mPosition = pos;
    if (!mEdit)
        return;
    applyFromPropValueIfNeeded();
    const long bytes = long(charPositionToBytePosition(pos, componentText()));
    mEdit->SendScintilla(QsciScintilla::SCI_SETCURRENTPOS, bytes);
    lineAndColumn(bytes, mPositionLine, mPositionColumn);
}

void StyleEditObject::onCursorPositionChanged(int line, int index) {
    if (line != mPositionLine || index != mPositionColumn) {
        mPositionLine = line;
        mPositionColumn = index;
        notifyChange(sym(u"position"));
    }
    mPositionStale = true;
}

void StyleEditObject::onSelectionChanged() {
    if (!mEdit)
        return;
    int line = 0;
    int column = 0;
    lineAndColumn(mEdit->SendScintilla(QsciScintilla::SCI_GETANCHOR), line, column);
    if (line != mAnchorLine || column != mAnchorColumn) {
        mAnchorLine = line;
        mAnchorColumn = column;
        notifyChange(sym(u"anchor"));
    }
    lineAndColumn(mEdit->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS), line, column);
    if (line != mPositionLine || column != mPositionColumn) {
        mPositionLine = line;
        mPositionColumn = column;
        notifyChange(sym(u"position"));
    }
    mAnchorStale = true;
    mPositionStale = true;
}

// --- properties ---

void StyleEditObject::setAutoIndent(bool on, bool force) {
    if (!force && on == mAutoIndent)
        return;
    mAutoIndent = on;
    if (mEdit)
        mEdit->setAutoIndent(on);
}

void StyleEditObject::setCaretLine(bool on, bool force) {
    if (!force && on == mCaretLine)
        return;
    mCaretLine = on;
    if (mEdit)
        mEdit->setCaretLineVisible(on);
}

void StyleEditObject::setCaretLineColor(const QColor& color, bool force) {
    if (!force && color == mCaretLineColor)
        return;
    mCaretLineColor = color;
    if (mEdit)
        mEdit->setCaretLineBackgroundColor(color.rgba() == 0 ? QColor(255, 255, 0, 255) : color);
}

void StyleEditObject::setFoldBrace(bool on, bool force) {
    if (!force && on == mFoldBrace)
        return;
    mFoldBrace = on;
    if (!mEdit)
        return;
    lexer()->setProperty("fold", on ? "1" : "0");
    mEdit->setMarginWidth(1, on ? 16 : 0);
    if (on)
        mEdit->recolor();
    else
        mEdit->foldAllExpand(false);
}

void StyleEditObject::setLineNumber(bool on, bool force) {
    if (!force && on == mLineNumber)
        return;
    mLineNumber = on;
    if (mEdit)
        mEdit->setMarginWidth(0, on ? mLineNumberWidth : 0);
}

void StyleEditObject::setLineWidthLimit(std::int64_t limit, bool force) {
    if (!force && limit == mLineWidthLimit)
        return;
    mLineWidthLimit = limit;
    applyFromPropWordWrap();
}

void StyleEditObject::setTabSize(std::int64_t size, bool force) {
    if (!force && size == mTabSize)
        return;
    mTabSize = size;
    if (mEdit)
        mEdit->setTabWidth(int(size));
}

void StyleEditObject::setUseTabs(bool on, bool force) {
    if (!force && on == mUseTabs)
        return;
    mUseTabs = on;
    if (mEdit)
        mEdit->setIndentationsUseTabs(on);
}

void StyleEditObject::setViewEOL(bool on, bool force) {
    if (!force && on == mViewEOL)
        return;
    mViewEOL = on;
    if (mEdit)
        mEdit->setEolVisibility(on);
}

void StyleEditObject::setViewWhiteSpace(bool on, bool force) {
    if (!force && on == mViewWhiteSpace)
        return;
    mViewWhiteSpace = on;
    if (mEdit)
        mEdit->setWhitespaceVisibility(on ? QsciScintilla::WsVisible : QsciScintilla::WsInvisible);
}

void StyleEditObject::setWordWrap(bool on, bool force) {
    if (!force && on == mWordWrap)
        return;
    mWordWrap = on;
    applyFromPropWordWrap();
}

void StyleEditObject::setWordWrapMode(std::int64_t mode, bool force) {
    if (!force && mode == mWordWrapMode)
        return;
    mWordWrapMode = mode;
    applyFromPropWordWrap();
}

int StyleEditObject::componentWrapValue(bool wordWrap, std::int64_t wordWrapMode) {
    if (!wordWrap)
        return 0;
    int w = wordWrapMode & 1 ? 9 : wordWrapMode & 4 ? 2 : 0;
    if (wordWrapMode & 2)
        w = w ? w | 4 : 6;
    return w ? w : 1;
}

void StyleEditObject::applyFromPropWordWrap() {
    if (!mEdit)
        return;
    if (mWordWrap && mLineWidthLimit > 9) {
        mEdit->setEdgeMode(QsciScintilla::EdgeLine);
        mEdit->setEdgeColumn(int(mLineWidthLimit));
    } else {
        mEdit->setEdgeMode(QsciScintilla::EdgeNone);
        mEdit->setEdgeColumn(0);
    }
    mEdit->setWrapValue(componentWrapValue(mWordWrap, mWordWrapMode));
}

// --- colours, fonts and styles ---

QColor StyleEditObject::textColor(const QColor& color) const {
    if (color.rgba() != 0)
        return color;
    return fgColor().rgba() != 0 ? fgColor() : standardFgColor();
}

QColor StyleEditObject::paperColor(const QColor& color) const {
    if (color.rgba() != 0)
        return color;
    const QBrush& shown = bgBrush();
    return shown.style() != Qt::NoBrush && shown.color().rgba() != 0 ? shown.color() : standardBgColor().color();
}

void StyleEditObject::setFgColor(const QColor& color) {
    EditObject::setFgColor(color);
    if (!mEdit)
        return;
    const QColor shown = textColor(color);
    mEdit->setColor(shown);
    if (QsciLexerStyleEdit* styleLexer = lexer()) {
        styleLexer->setDefaultColor(shown);
        styleLexer->setColor(shown, 0);
    }
}

void StyleEditObject::setBgColor(const QBrush& brush) {
    EditObject::setBgColor(brush);
    if (!mEdit)
        return;
    const QColor shown = paperColor(brush.color());
    mEdit->setPaper(shown);
    if (QsciLexerStyleEdit* styleLexer = lexer()) {
        styleLexer->setDefaultPaper(shown);
        styleLexer->setPaper(shown, 0);
    }
}

void StyleEditObject::updateFont() {
    EditObject::updateFont();
    if (!mEdit)
        return;
    const QFont font = mEdit->font();
    if (QsciLexerStyleEdit* styleLexer = lexer()) {
        styleLexer->setDefaultFont(font);
        styleLexer->setFont(font, 0);
    }
    mEdit->setMarginsFont(font);
    updateStyle(-1, true);
    updateLineNumberWidth();
}

void StyleEditObject::initControlChar() {
    if (!mEdit)
        return;
    mEdit->SendScintilla(QsciScintilla::SCI_STYLESETFONT, (unsigned long)kControlCharStyle, "Ariel");
    mEdit->SendScintilla(QsciScintilla::SCI_STYLESETSIZE, kControlCharStyle, 6L);
    mEdit->SendScintilla(QsciScintilla::SCI_STYLESETBOLD, kControlCharStyle, 0L);
    mEdit->SendScintilla(QsciScintilla::SCI_STYLESETITALIC, kControlCharStyle, 0L);
}

void StyleEditObject::updateLineNumberWidth() {
    if (!mEdit)
        return;
    mLineNumberWidth = int(mEdit->SendScintilla(QsciScintilla::SCI_TEXTWIDTH, (unsigned long)kLineNumberStyle, "_99999"));
    mEdit->setMarginWidth(0, mLineNumber ? mLineNumberWidth : 0);
}

void StyleEditObject::redrawStyle() {
    if (mEdit)
        mEdit->relayout();
}

StyleEditObject::Style& StyleEditObject::styleEntry(int number) {
    if (int(mStyles.size()) <= number)
        mStyles.resize(std::size_t(number) + 1);
    return mStyles[std::size_t(number)];
}

void StyleEditObject::updateStyle(int start, bool force) {
    QsciLexerStyleEdit* styleLexer = lexer();
    if (!mEdit || !styleLexer)
        return;
    const double scale = totalFontScale();
    const int first = start < 0 ? 0 : start;
    const int last = start < 0 ? kLastStyle : start;
    for (int i = first; i <= last; ++i) {
        const Style* entry = i < int(mStyles.size()) && mStyles[std::size_t(i)].used ? &mStyles[std::size_t(i)] : nullptr;
        if (!force && !entry)
            continue;
        const long component = i + 1;
        if (entry) {
            if (i < kKeywordStyles) {
                const QByteArray n = QByteArray::number(i);
                styleLexer->setKeywords(i, entry->keywords.toUtf8());
                styleLexer->setProperty("styleedit.mode." + n, entry->modeText.toUtf8());
                styleLexer->setProperty("styleedit.regexp." + n, entry->expression.toUtf8());
            }
            // Through the lexer, which the component asks again whenever its palette or style changes.
            styleLexer->setColor(entry->foreground, int(component));
            styleLexer->setPaper(entry->background, int(component));
            mEdit->SendScintilla(QsciScintilla::SCI_STYLESETHOTSPOT, component, long(entry->hotspot));
        }
        QFont font = entry && entry->hasFont ? entry->font : this->font();
        if (scale != 1.0) {
            if (font.pointSizeF() > 0) {
                const double size = font.pointSizeF() * scale;
                font.setPointSizeF(font.pointSizeF() >= 1 && size < 1 ? 1 : size);
            } else if (font.pixelSize() > 0) {
                font.setPixelSize(qMax(1, int(font.pixelSize() * scale)));
            }
        }
        styleLexer->setFont(font, int(component));
    }
}

// --- script methods ---

Variant StyleEditObject::fncAppendCR(std::vector<Variant>&&) {
    applyFromPropValueIfNeeded();
    if (!mEdit)
        return Variant(mValue);
    QByteArray bytes = mEdit->bytes(0, mEdit->length());
    bool changed = false;
    bool wasReadOnly = false;
    const auto beginChange = [&] {
        if (changed)
            return;
        changed = true;
        wasReadOnly = mEdit->isReadOnly();
        mEdit->setReadOnly(false);
        mEdit->beginUndoAction();
    };
    for (long i = long(bytes.size()) - 1; i >= 0; --i) {
        const char b = bytes[int(i)];
        if (b == '\n') {
            if (i > 0 && bytes[int(i) - 1] == '\r') {
                --i;
                continue;
            }
            beginChange();
            mEdit->SendScintilla(QsciScintilla::SCI_INSERTTEXT, i, "\r");
        } else if (b == '\r') {
            beginChange();
            mEdit->SendScintilla(QsciScintilla::SCI_INSERTTEXT, i + 1, "\n");
        }
    }
    if (changed) {
        mEdit->endUndoAction();
        mEdit->setReadOnly(wasReadOnly);
        updateAll(false);
    }
    return Variant(mValue);
}

Variant StyleEditObject::fncEmptyUndoBuffer(std::vector<Variant>&&) {
    if (mEdit) {
        mEdit->setModified(false);
        mEdit->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
    }
    return Variant();
}

Variant StyleEditObject::fncEnsureVisible(std::vector<Variant>&& args) {
    long line = styleEditArgGiven(args, 0) ? long(args[0].toInteger()) : -1;
    applyFromPropValueIfNeeded();
    if (!mEdit)
        return Variant();
    if (line < 0)
        line = long(mEdit->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION,
                                         mEdit->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS)));
    mEdit->ensureLineVisible(int(line));
    return Variant();
}

Variant StyleEditObject::fncExpandFold(std::vector<Variant>&& args) {
    if (args.empty())
        styleEditInvalidArgs();
    const long line = long(args[0].toInteger());
    const bool expand = !styleEditArgGiven(args, 1) || args[1].toBoolean();
    applyFromPropValueIfNeeded();
    if (!mEdit)
        return Variant();
    if (line < 0) {
        if (expand)
            mEdit->foldAllExpand(true);
        else
            mEdit->foldAllContract(true);
        return Variant();
    }
    long target = line;
    while (target > 0 && !(mEdit->SendScintilla(QsciScintilla::SCI_GETFOLDLEVEL, target) &
                           QsciScintilla::SC_FOLDLEVELHEADERFLAG))
        --target;
    const bool expanded = mEdit->SendScintilla(QsciScintilla::SCI_GETFOLDEXPANDED, target) != 0;
    if (expand && !expanded)
        mEdit->foldLineExpand(int(target));
    else if (!expand && expanded)
        mEdit->foldLineContract(int(target));
    return Variant();
}

Variant StyleEditObject::fncGetFoldLevel(std::vector<Variant>&& args) {
    if (args.empty() || args[0].toInteger() < 0)
        styleEditInvalidArgs();
    const long line = long(args[0].toInteger());
    applyFromPropValueIfNeeded();
    if (!mEdit)
        return Variant(Primitive::Integer(0));
    const long level = (mEdit->SendScintilla(QsciScintilla::SCI_GETFOLDLEVEL, line) & 0xFFF) - 1024;
    const bool visible = mEdit->SendScintilla(QsciScintilla::SCI_GETLINEVISIBLE, line) != 0;
    return Variant(Primitive::Integer(visible ? level : -level));
}

Variant StyleEditObject::fncGetWrappedString(std::vector<Variant>&&) {
    applyFromPropValueIfNeeded();
    return Variant(textToValue(mEdit ? mEdit->wrappedText() : QString()));
}

Variant StyleEditObject::fncInsertString(std::vector<Variant>&& args) {
    if (args.size() < 2 || args[0].toInteger() < -1)
        styleEditInvalidArgs();
    const bool styled = styleEditArgGiven(args, 2);
    const std::int64_t styleNo = styled ? args[2].toInteger() : 0;
    if (styled && (styleNo < 0 || styleNo > kLastStyle))
        styleEditInvalidArgs();
    const std::int64_t pos = args[0].toInteger();
    const QByteArray text = args[1].toString().q_str().toUtf8();
    applyFromPropValueIfNeeded();
    if (!mEdit)
        return Variant();
    const long at = pos == -1 ? long(mEdit->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS))
                              : long(charPositionToBytePosition(pos, componentText()));
    const bool wasReadOnly = mEdit->isReadOnly();
    mEdit->setReadOnly(false);
    mEdit->beginUndoAction();
    mEdit->SendScintilla(QsciScintilla::SCI_INSERTTEXT, at, text.constData());
    mEdit->endUndoAction();
    mEdit->setReadOnly(wasReadOnly);
    if (styled) {
        mEdit->SendScintilla(QsciScintilla::SCI_STARTSTYLING, at, 0L);
        mEdit->SendScintilla(QsciScintilla::SCI_SETSTYLING, long(text.size()), long(styleNo + 1));
        redrawStyle();
    }
    updateAll(false);
    return Variant();
}

Variant StyleEditObject::fncLineFromPosition(std::vector<Variant>&& args) {
    if (args.empty())
        styleEditInvalidArgs();
    const std::int64_t pos = args[0].toInteger();
    applyFromPropValueIfNeeded();
    if (!mEdit)
        return Variant(Primitive::Integer(0));
    const long bytes = long(charPositionToBytePosition(pos, componentText()));
    return Variant(Primitive::Integer(mEdit->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, bytes)));
}

Variant StyleEditObject::fncPositionFromLine(std::vector<Variant>&& args) {
    if (args.empty())
        styleEditInvalidArgs();
    const long line = long(args[0].toInteger());
    applyFromPropValueIfNeeded();
    if (!mEdit)
        return Variant(Primitive::Integer(0));
    const long bytes = mEdit->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line);
    return Variant(Primitive::Integer(bytes < 0 ? 0 : bytePositionToCharPosition(bytes, componentText())));
}

Variant StyleEditObject::fncResetStyle(std::vector<Variant>&&) {
    if (QsciLexerStyleEdit* styleLexer = lexer()) {
        for (int i = 0; i < kKeywordStyles; ++i) {
            const QByteArray n = QByteArray::number(i);
            styleLexer->setKeywords(i, QByteArray());
            styleLexer->setProperty("styleedit.mode." + n, QByteArray());
            styleLexer->setProperty("styleedit.regexp." + n, QByteArray());
        }
    }
    if (QsciLexerStyleEdit* styleLexer = lexer()) {
        for (int style = 1; style <= 31; ++style) {
            styleLexer->setColor(styleLexer->defaultColor(), style);
            styleLexer->setPaper(styleLexer->defaultPaper(), style);
            styleLexer->setFont(styleLexer->defaultFont(), style);
            mEdit->SendScintilla(QsciScintilla::SCI_STYLESETHOTSPOT, (unsigned long)style, 0L);
        }
    }
    mStyles.clear();
    updateStyle(-1, true);
    initControlChar();
    return Variant();
}

Variant StyleEditObject::fncSetKeywordStyle(std::vector<Variant>&& args) {
    if (args.size() < 4)
        styleEditInvalidArgs();
    const std::int64_t styleNo = args[0].toInteger();
    if (styleNo < 0 || styleNo >= kKeywordStyles)
        styleEditInvalidArgs();
    QString rule;
    if (const auto* array = dynamic_cast<const core::ArrayObject*>(args[1].object())) {
        QStringList texts;
        for (std::int64_t i = 0; array->hasArrayElement(i); ++i) {
            const QString text = array->getArrayElement(i).toString().q_str();
            if (!text.isEmpty())
                texts.append(text);
        }
        rule = texts.join(QLatin1Char('\n'));
    } else {
        rule = args[1].toString().q_str();
    }
    if (rule.isEmpty())
        styleEditInvalidArgs();
    std::int64_t mode = args[2].toInteger();
    if (mode < 0 || mode > 31 || ((mode & kStyleModeBraceStart) && (mode & kStyleModeBraceEnd)))
        styleEditInvalidArgs();
    if (isNative() && (mode & kStyleModeRegExp))
        mode |= kStyleModeNative;
    const bool hasFont = styleEditArgGiven(args, 5);
    if (hasFont && !dynamic_cast<const FontObject*>(args[5].object()))
        styleEditInvalidArgs();
    const QColor fg = textColor(ColorObject::convertToQColor(args[3]));
    const QColor bg = paperColor(styleEditArgGiven(args, 4) ? ColorObject::convertToQColor(args[4]) : QColor(0, 0, 0, 0));
    Style& entry = styleEntry(int(styleNo));
    entry.used = true;
    if (mode & kStyleModeRegExp) {
        entry.expression = rule;
        entry.keywords.clear();
    } else {
        entry.keywords = mode & kStyleModeNoCase ? rule.toLower() : rule;
        entry.expression.clear();
    }
    entry.modeText = QString::number(mode);
    entry.foreground = fg;
    entry.background = bg;
    entry.hasFont = hasFont;
    entry.font = hasFont ? dynamic_cast<const FontObject*>(args[5].object())->getQFont() : QFont();
    entry.hotspot = (mode & kStyleModeHotspot) != 0;
    updateStyle(int(styleNo), false);
    if (mEdit)
        mEdit->recolor();
    redrawStyle();
    return Variant();
}

Variant StyleEditObject::fncSetStyle(std::vector<Variant>&& args) {
    if (args.size() < 2)
        styleEditInvalidArgs();
    const std::int64_t styleNo = args[0].toInteger();
    if (styleNo < kKeywordStyles || styleNo > kLastStyle)
        styleEditInvalidArgs();
    const bool hasFont = styleEditArgGiven(args, 3);
    if (hasFont && !dynamic_cast<const FontObject*>(args[3].object()))
        styleEditInvalidArgs();
    const QColor fg = textColor(ColorObject::convertToQColor(args[1]));
    const QColor bg = paperColor(styleEditArgGiven(args, 2) ? ColorObject::convertToQColor(args[2]) : QColor(0, 0, 0, 0));
    Style& entry = styleEntry(int(styleNo));
    entry.used = true;
    entry.foreground = fg;
    entry.background = bg;
    entry.hasFont = hasFont;
    entry.font = hasFont ? dynamic_cast<const FontObject*>(args[3].object())->getQFont() : QFont();
    entry.hotspot = styleEditArgGiven(args, 4) && args[4].toBoolean();
    updateStyle(int(styleNo), false);
    redrawStyle();
    return Variant();
}

Variant StyleEditObject::fncStyling(std::vector<Variant>&& args) {
    if (args.size() < 3)
        styleEditInvalidArgs();
    const std::int64_t styleNo = args[0].toInteger();
    if (styleNo < 0 || styleNo > kLastStyle)
        styleEditInvalidArgs();
    std::int64_t startPos = args[1].toInteger();
    std::int64_t endPos = args[2].toInteger();
    applyFromPropValueIfNeeded();
    if (!mEdit)
        return Variant();
    // A negative end stands for the end of the text, so only a real end is swapped.
    if (endPos >= 0 && endPos < startPos)
        std::swap(startPos, endPos);
    const QString text = componentText();
    const long length = mEdit->length();
    const long start = startPos < 0 ? 0 : long(charPositionToBytePosition(startPos, text));
    const long end = endPos < 0 ? length : long(charPositionToBytePosition(endPos + 1, text));
    if (!(start < end && end <= length))
        styleEditInvalidArgs();
    mEdit->SendScintilla(QsciScintilla::SCI_STARTSTYLING, start, 0L);
    mEdit->SendScintilla(QsciScintilla::SCI_SETSTYLING, end - start, long(styleNo + 1));
    redrawStyle();
    return Variant();
}

// --- keys and menus ---

bool StyleEditObject::performOnKeyPress(std::int64_t key, Qt::KeyboardModifiers mods) {
    return performOnKeyPressTypingTabs(key, mods);
}

void StyleEditObject::onContextMenuEvent(QContextMenuEvent* e) {
    if (mEdit && mEdit->isEnabled() && performOnContextMenu(e->pos(), e->modifiers(), int(e->reason())))
        e->accept();
    else
        e->ignore();
}

bool StyleEditObject::performOnContextMenu(const QPoint& pos, Qt::KeyboardModifiers mods, int reason) {
    const bool result = EditObject::performOnContextMenu(pos, mods, reason);
    if (!isContextMenuEnable() || !mEdit)
        return result;
    QMenu* menu = mEdit->createStandardContextMenu();
    if (!menu)
        return true;
    if (!isCopyable())
        for (QAction* action : menu->actions())
            if (action->shortcut() == QKeySequence(QKeySequence::Copy) ||
                action->shortcut() == QKeySequence(QKeySequence::Cut))
                action->setEnabled(false);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(mEdit->mapToGlobal(pos));
    return true;
}

} // namespace jex::objects::ui
