// The code editor object: its declaration, the editor it makes and the script members, most of
// which hand one call to the editor. Lines count from 0 and positions in UTF-16 units, as the
// editor counts them.

#include <jex_ide/objects/code_editor_object.h>

#include <jex_ui/objects/color_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/type_estimator.h>
#include <jexrt/widgets/code_editor/code_editor_factory.h>

#include <jex/logging/log.h>

#include <QFrame>
#include <QVBoxLayout>

namespace jex::objects::ide {

namespace {

using core::signature;
using core::sym;

const char16_t kCodeEditorClassName[] = u"JEX::IDE::CodeEditor";

PropertySpec codeEditorProperty(const symbol_t& name, bool writable, const TypeInfo& type, const char16_t* candidates) {
    const PropertyModifier access =
        writable ? PropertyModifier::Readable | PropertyModifier::Writable : PropertyModifier::Readable;
    const std::u16string_view text = candidates ? std::u16string_view(candidates) : std::u16string_view();
    return PropertySpec(ApiInfo(1), name, access, type, Validator(),
                        text.empty() ? std::vector<CandidateInfo>() : CandidateInfo::fromStringLiteral(text.data(), text.size()));
}

// The script methods in declaration order. Their arguments are untyped: each member checks
// its own and says which it refuses.
struct CodeEditorMethodRow {
    const char16_t* name;
    Variant (CodeEditorObject::*member)(std::vector<Variant>&&);
    SignatureText signature;
};

const CodeEditorMethodRow kCodeEditorMethods[] = {
    {u"expandFold", &CodeEditorObject::fncExpandFold, signature(u"void (_any line[, _any expand])")},
    {u"undo", &CodeEditorObject::fncUndo, signature(u"void ()")},
    {u"redo", &CodeEditorObject::fncRedo, signature(u"void ()")},
    {u"commentSelected", &CodeEditorObject::fncCommentSelected, signature(u"bool ()")},
    {u"uncommentSelected", &CodeEditorObject::fncUncommentSelected, signature(u"bool ()")},
    {u"indent", &CodeEditorObject::fncIndent, signature(u"void ()")},
    {u"unindent", &CodeEditorObject::fncUnIndent, signature(u"void ()")},
    {u"emptyUndoBuffer", &CodeEditorObject::fncEmptyUndoBuffer, signature(u"void ()")},
    {u"setMark", &CodeEditorObject::fncSetMark, signature(u"void ([_any line])")},
    {u"unsetMark", &CodeEditorObject::fncUnsetMark, signature(u"void ([_any line])")},
    {u"isSetMark", &CodeEditorObject::fncIsSetMark, signature(u"bool ([_any line])")},
    {u"getMarkList", &CodeEditorObject::fncGetMarkList, signature(u"Number[] ()")},
    {u"jumpNextMark", &CodeEditorObject::fncJumpNextMark, signature(u"void ()")},
    {u"jumpPrevMark", &CodeEditorObject::fncJumpPrevMark, signature(u"void ()")},
    {u"setBreak", &CodeEditorObject::fncSetBreak, signature(u"void ([_any line])")},
    {u"unsetBreak", &CodeEditorObject::fncUnsetBreak, signature(u"void ([_any line])")},
    {u"isSetBreak", &CodeEditorObject::fncIsSetBreak, signature(u"bool ([_any line])")},
    {u"getBreakList", &CodeEditorObject::fncGetBreakList, signature(u"Number[] ()")},
    {u"ensureVisible", &CodeEditorObject::fncEnsureVisible, signature(u"void ([_any line])")},
    {u"lineFromPosition", &CodeEditorObject::fncLineFromPosition, signature(u"int (_any position)")},
    {u"positionFromLine", &CodeEditorObject::fncPositionFromLine, signature(u"int (_any line)")},
};

// The properties in declaration order: a boolean or integer setting of the editor, or one of
// the object's own (the two wrap properties and the colour).
struct CodeEditorPropertyRow {
    const char16_t* name;
    char type; // b bool, i int, u unspecified
    bool writable;
    Variant (*get)(const CodeEditorObject&);
    void (*set)(CodeEditorObject&, Variant&&);
    const char16_t* candidates = nullptr; // the declaration's candidate text, as "enum:WordWrapMode"
};

Variant codeEditorBoolean(bool value) { return Variant(Primitive::Boolean(value)); }
Variant codeEditorInteger(std::int64_t value) { return Variant(Primitive::Integer(value)); }

const CodeEditorPropertyRow kCodeEditorProperties[] = {
    {u"autoIndent", 'b', true, [](const CodeEditorObject& o) { return codeEditorBoolean(o.editor()->isAutoIndent()); },
     [](CodeEditorObject& o, Variant&& v) { o.editor()->setAutoIndent(v.toBoolean()); }},
    {u"caretLine", 'b', true,
     [](const CodeEditorObject& o) { return codeEditorBoolean(o.editor()->isActiveLineVisible()); },
     [](CodeEditorObject& o, Variant&& v) { o.editor()->setActiveLineVisible(v.toBoolean()); }},
    {u"caretLineColor", 'u', true, [](const CodeEditorObject& o) { return o.caretLineColor(); },
     [](CodeEditorObject& o, Variant&& v) { o.setCaretLineColor(std::move(v)); }},
    {u"lineNumber", 'b', true,
     [](const CodeEditorObject& o) { return codeEditorBoolean(o.editor()->isLineNumberAreaVisible()); },
     [](CodeEditorObject& o, Variant&& v) { o.editor()->setLineNumberAreaVisible(v.toBoolean()); }},
    {u"tabSize", 'i', true, [](const CodeEditorObject& o) { return codeEditorInteger(o.editor()->tabWidth()); },
     [](CodeEditorObject& o, Variant&& v) { o.editor()->setTabWidth(int(v.toInteger())); }},
    {u"useTabs", 'b', true, [](const CodeEditorObject& o) { return codeEditorBoolean(o.editor()->useTabs()); },
     [](CodeEditorObject& o, Variant&& v) { o.editor()->setUseTabs(v.toBoolean()); }},
    {u"viewEOL", 'b', true, [](const CodeEditorObject& o) { return codeEditorBoolean(o.editor()->isEolVisible()); },
     [](CodeEditorObject& o, Variant&& v) { o.editor()->setEolVisible(v.toBoolean()); }},
    {u"viewWhitespace", 'b', true,
     [](const CodeEditorObject& o) { return codeEditorBoolean(o.editor()->isWhitespaceVisible()); },
     [](CodeEditorObject& o, Variant&& v) { o.editor()->setWhitespaceVisible(v.toBoolean()); }},
    {u"isUndoAvailable", 'b', false,
     [](const CodeEditorObject& o) { return codeEditorBoolean(o.editor()->isUndoAvailable()); }, nullptr},
    {u"isRedoAvailable", 'b', false,
     [](const CodeEditorObject& o) { return codeEditorBoolean(o.editor()->isRedoAvailable()); }, nullptr},
    {u"findBar", 'b', true, [](const CodeEditorObject& o) { return codeEditorBoolean(o.editor()->getShowFindBar()); },
     [](CodeEditorObject& o, Variant&& v) { o.editor()->setShowFindBar(v.toBoolean()); }},
    {u"position", 'i', true, [](const CodeEditorObject& o) { return codeEditorInteger(o.editor()->position()); },
     [](CodeEditorObject& o, Variant&& v) { o.editor()->setPosition(int(v.toInteger())); }},
    {u"anchor", 'i', true, [](const CodeEditorObject& o) { return codeEditorInteger(o.editor()->anchor()); },
     [](CodeEditorObject& o, Variant&& v) { o.editor()->setAnchor(int(v.toInteger())); }},
    {u"caretLineAlways", 'b', true,
     [](const CodeEditorObject& o) { return codeEditorBoolean(o.editor()->isActiveLineVisibleAlways()); },
     [](CodeEditorObject& o, Variant&& v) { o.editor()->setActiveLineVisibleAlways(v.toBoolean()); }},
    {u"wordWrap", 'b', true, [](const CodeEditorObject& o) { return codeEditorBoolean(o.wordWrap()); },
     [](CodeEditorObject& o, Variant&& v) { o.setWordWrap(v.toBoolean()); }},
    {u"wordWrapMode", 'i', true, [](const CodeEditorObject& o) { return codeEditorInteger(o.wordWrapMode()); },
     [](CodeEditorObject& o, Variant&& v) { o.setWordWrapMode(v.toInteger()); }, u"enum:WordWrapMode"},
};

TypeInfo codeEditorPropertyType(char code) {
    switch (code) {
    case 'b':
        return TypeInfo::Boolean(false);
    case 'i':
        return TypeInfo::Integer(false);
    default:
        return TypeInfo::Unspecified();
    }
}

ICodeEditor::WordWrapMode codeEditorWrap(std::int64_t mode) {
    // The editor takes any value it does not know as no wrapping.
    return static_cast<ICodeEditor::WordWrapMode>(static_cast<int>(mode));
}

} // namespace

CodeEditorObject::CodeEditorObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : EditObject(context, cls, subType) {
    Log::v(LogType::ClsLib, u"CodeEditorObject::CodeEditorObject()");
    // The frame holds the editor until the object is linked into a parent's widget.
    mFrame = new QFrame;
    auto* layout = new QVBoxLayout(mFrame);
    layout->setContentsMargins(0, 0, 0, 0);
    mEditor = QCodeEditorFactory::createCodeEditor(jex::constants::CodeEditorType::Scintilla, mFrame);
    layout->addWidget(mEditor->widget());
    setWidget(mEditor->widget());
    // The IDE's scripts are Jex: its lexer colours, folds and completes them. A click in the
    // margin toggles the line's breakpoint and is reported to the script.
    mEditor->setJexLexer();
    mEditor->setMarginClickable(true);

    // Completion knows the classes of every library the process has loaded by now.
    mEditor->setClassSpecs(QCodeEditorFactory::allLibraryClassSpecs(context.appContext()));
    connectEditor();
}

CodeEditorObject::~CodeEditorObject() {
    Log::v(LogType::ClsLib, u"CodeEditorObject::~CodeEditorObject()");
    for (const QMetaObject::Connection& connection : mConnections)
        QObject::disconnect(connection);
    // Deleted once control has left the editor's handlers, as the display base deletes the
    // editor itself; the editor goes with the frame while it is still inside.
    if (mFrame)
        mFrame->deleteLater();
}

const ClassSpec& CodeEditorObject::spec() {
    static const ClassSpec spec = [] {
        std::vector<PropertySpec> properties;
        for (const CodeEditorPropertyRow& row : kCodeEditorProperties)
            properties.push_back(
                codeEditorProperty(symbol_t(string_t(row.name)), row.writable, codeEditorPropertyType(row.type),
                                   row.candidates));
        std::vector<MethodSpec> methods;
        for (const CodeEditorMethodRow& row : kCodeEditorMethods)
            methods.emplace_back(ApiInfo(1), symbol_t(string_t(row.name)), MethodModifier::None, row.signature,
                                 MethodSpec::ParamCandidates());
        return ClassSpec(ApiInfo::hidden(1), qname_t::fromString(string_t(kCodeEditorClassName)),
                         qname_t::fromString(string_t(u"JEX::Common::UI::EditObject")), {}, ClassFeature::Cloneable,
                         {EnumSpec(ApiInfo(1), sym(u"WordWrapMode"), EnumType::Mixed,
                                   {core::constant(u"WRAP_WORD", constants::WRAP_WORD),
                                    core::constant(u"DRAG_CHAR", constants::DRAG_CHAR)})},
                         {}, {}, properties, methods,
                         {EventSpec(ApiInfo(1), sym(u"MarkAreaClicked"), EventModel::Send),
                          EventSpec(ApiInfo(1), sym(u"MarkAreaDoubleClicked"), EventModel::Send)},
                         symbol_t(), {});
    }();
    return spec;
}

std::unique_ptr<Class> CodeEditorObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<CodeEditorObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    for (const CodeEditorPropertyRow& row : kCodeEditorProperties) {
        const auto get = row.get;
        const auto set = row.set;
        Property::Setter setter;
        if (set)
            setter = [set](IJEXObject* o, Variant&& v) { set(*static_cast<CodeEditorObject*>(o), std::move(v)); };
        cls->registerMemberProperty(
            symbol_t(string_t(row.name)), 1,
            [get](IJEXObject* o) { return get(*static_cast<const CodeEditorObject*>(o)); }, std::move(setter),
            codeEditorPropertyType(row.type), N);
    }
    for (const CodeEditorMethodRow& row : kCodeEditorMethods) {
        const auto member = row.member;
        cls->registerMemberMethod(
            symbol_t(string_t(row.name)), 1,
            [member](IJEXObject* o, std::vector<Variant>&& args) {
                return (static_cast<CodeEditorObject*>(o)->*member)(std::move(args));
            },
            N);
    }
    return cls;
}

void CodeEditorObject::onCloning(IJEXObject& clone) const {
    Log::v(LogType::ClsLib, u"CodeEditorObject::onCloning()");
    EditObject::onCloning(clone);
    // The clone keeps the fresh editor of its own making: nothing of this one's is copied.
    JEX_ASSERT(dynamic_cast<const CodeEditorObject*>(&clone) != nullptr);
}

// --- the edit base's value ---

Variant CodeEditorObject::value() const { return Variant(Primitive::String(string_t(mEditor->toPlainText()))); }

void CodeEditorObject::setValue(const Variant& value) { mEditor->setPlainText(value.toQString()); }

bool CodeEditorObject::isContextMenuEnable() const { return mEditor->contextMenu(); }

void CodeEditorObject::enableContextMenu(bool on) { mEditor->setContextMenu(on); }

void CodeEditorObject::clear() { mEditor->clear(); }

// The editor shows the value itself: there is no editing text to discard.
void CodeEditorObject::updateValue(bool) {}

// --- arguments ---

int CodeEditorObject::numberArgument(const Variant& arg, const char16_t* method) const {
    if (!arg.isInteger() && !arg.isNumber() && !arg.isFixed())
        throw exceptions::SYS::MethodAccess_InvalidArgs(spec().name(), symbol_t(string_t(method)));
    return static_cast<int>(arg.toInteger());
}

int CodeEditorObject::optionalLine(const std::vector<Variant>& args, const char16_t* method) const {
    JEX_ASSERT(args.size() < 2);
    return args.empty() ? -1 : numberArgument(args[0], method);
}

Variant CodeEditorObject::lineList(const QList<int>& lines) {
    const Reference::Local<IJEXArrayHolder> array = context().makeNumberArrayObject(std::uint64_t(lines.size()));
    JEX_ASSERT(array);
    for (int i = 0; i < lines.size(); ++i) {
        const Reference::Local<IJEXObject> element = array->getArrayItemAt(std::uint64_t(i));
        element->property(sym(u"value"), -1).set(Variant(Primitive::Integer(lines[i])), false);
    }
    return Variant(Reference::Local<IJEXObject>(array));
}

// --- script methods ---

Variant CodeEditorObject::fncExpandFold(std::vector<Variant>&& args) {
    JEX_ASSERT(1 <= args.size() && args.size() <= 2);
    const int line = numberArgument(args[0], u"expandFold");
    bool expand = true;
    if (args.size() == 2) {
        if (!args[1].isBoolean())
            throw exceptions::SYS::MethodAccess_InvalidArgs(spec().name(), sym(u"expandFold"));
        expand = args[1].toBoolean();
    }
    mEditor->expandFold(line, expand);
    return Variant();
}

Variant CodeEditorObject::fncUndo(std::vector<Variant>&&) {
    mEditor->undo();
    return Variant();
}

Variant CodeEditorObject::fncRedo(std::vector<Variant>&&) {
    mEditor->redo();
    return Variant();
}

// Both comment methods are declared bool yet answer nothing: scripts read false.
Variant CodeEditorObject::fncCommentSelected(std::vector<Variant>&&) {
    mEditor->commentSelectedText();
    return Variant();
}

Variant CodeEditorObject::fncUncommentSelected(std::vector<Variant>&&) {
    mEditor->uncommentSelectedText();
    return Variant();
}

Variant CodeEditorObject::fncIndent(std::vector<Variant>&&) {
    mEditor->indentSelected();
    return Variant();
}

Variant CodeEditorObject::fncUnIndent(std::vector<Variant>&&) {
    mEditor->unIndentSelected();
    return Variant();
}

Variant CodeEditorObject::fncEmptyUndoBuffer(std::vector<Variant>&&) {
    mEditor->emptyUndoBuffer();
    return Variant();
}

Variant CodeEditorObject::fncSetMark(std::vector<Variant>&& args) {
    mEditor->bookmarkAdd(optionalLine(args, u"setMark"));
    return Variant();
}

Variant CodeEditorObject::fncUnsetMark(std::vector<Variant>&& args) {
    mEditor->bookmarkDelete(optionalLine(args, u"unsetMark"));
    return Variant();
}

Variant CodeEditorObject::fncIsSetMark(std::vector<Variant>&& args) {
    return Variant(Primitive::Boolean(mEditor->isBookmarked(optionalLine(args, u"isSetMark"))));
}

Variant CodeEditorObject::fncGetMarkList(std::vector<Variant>&&) { return lineList(mEditor->getBookmarkList()); }

Variant CodeEditorObject::fncJumpNextMark(std::vector<Variant>&&) {
    mEditor->bookmarkNext();
    return Variant();
}

Variant CodeEditorObject::fncJumpPrevMark(std::vector<Variant>&&) {
    mEditor->bookmarkPrev();
    return Variant();
}

Variant CodeEditorObject::fncSetBreak(std::vector<Variant>&& args) {
    mEditor->breakPointAdd(optionalLine(args, u"setBreak"));
    return Variant();
}

Variant CodeEditorObject::fncUnsetBreak(std::vector<Variant>&& args) {
    mEditor->breakPointDelete(optionalLine(args, u"unsetBreak"));
    return Variant();
}

Variant CodeEditorObject::fncIsSetBreak(std::vector<Variant>&& args) {
    return Variant(Primitive::Boolean(mEditor->isSetBreakPoint(optionalLine(args, u"isSetBreak"))));
}

Variant CodeEditorObject::fncGetBreakList(std::vector<Variant>&&) { return lineList(mEditor->getBreakPointList()); }

Variant CodeEditorObject::fncEnsureVisible(std::vector<Variant>&& args) {
    mEditor->ensureVisible(optionalLine(args, u"ensureVisible"));
    return Variant();
}

Variant CodeEditorObject::fncLineFromPosition(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 1);
    const int position = numberArgument(args[0], u"lineFromPosition");
    int line = 0;
    int index = 0;
    mEditor->getLineIndexFromPosition(position, line, index);
    return Variant(Primitive::Integer(line));
}

Variant CodeEditorObject::fncPositionFromLine(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 1);
    const int line = numberArgument(args[0], u"positionFromLine");
    return Variant(Primitive::Integer(mEditor->getPositionFromLineIndex(line, 0)));
}

// --- wrapping and the caret line's colour ---

bool CodeEditorObject::wordWrap() const { return mEditor->wordWrapMode() != ICodeEditor::WrapNone; }

void CodeEditorObject::setWordWrap(bool on) {
    mEditor->setWordWrapMode(on ? codeEditorWrap(mWrapMode) : ICodeEditor::WrapNone);
}

void CodeEditorObject::setWordWrapMode(std::int64_t mode) {
    mWrapMode = mode;
    if (wordWrap())
        mEditor->setWordWrapMode(codeEditorWrap(mode));
}

Variant CodeEditorObject::caretLineColor() const {
    return Variant(ui::ColorObject::fromQColor(context(), mEditor->activeLineFillColor()));
}

void CodeEditorObject::setCaretLineColor(Variant&& value) {
    QColor color;
    bool fromObject = false;
    TypeEstimator::Estimate(
        context(), std::move(value), TypeInfo::Color(),
        [&](Variant&& fitted) {
            const Reference::Local<IJEXObject> object = fitted.toReference(context(), TypeInfo::Color());
            if (const auto* colour = dynamic_cast<const ui::ColorObject*>(object.get())) {
                color = colour->getQColor();
                fromObject = true;
            }
        },
        TypeEstimator::Config::None);
    // Colour names and numbers as the Color class reads them; anything else fails here.
    if (!fromObject)
        color = ui::ColorObject::convertToQColor(
            TypeEstimator::Estimate(context(), std::move(value), TypeInfo::Primitive(), TypeEstimator::Config::Cast)
                .toPrimitive());
    mEditor->setActiveLineFillColor(color);
}

} // namespace jex::objects::ide
