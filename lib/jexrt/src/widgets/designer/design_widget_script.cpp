// Keeping the script and the live objects in step: the statements run in the design-time
// actor, the write-back of the script model, undo and redo in the script text, and the commit
// of a tracker's geometry to its object and the script.

#include <jexrt/widgets/design_widget.h>

#include <jexrt/interfaces/display_interface.h>
#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/design_utils.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/variant.h>
#include <jexrt/vm/stack_frame.h>
#include <jexrt/widgets/code_editor/code_editor.h>
#include <jexrt/widgets/message_box.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>
#include <jex/types/binary.h>
#include <jex/types/exception.h>

#include <QGraphicsScene>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include <cmath>
#include <unordered_set>

namespace jex {

namespace {

const char16_t* const ignoreDuplicatedClass = u"engine.ignore_duplicated_class";

// Removes the IDE property when the run ends, however it ends.
class IdePropertyScope {
public:
    IdePropertyScope(ActorContext& context, const qname_t& key) : mContext(context), mKey(key) {
        mContext.ideProperty()[mKey] = true;
    }
    ~IdePropertyScope() { mContext.ideProperty().erase(mKey); }

private:
    ActorContext& mContext;
    qname_t mKey;
};

QString geometryText(double value) {
    return QString::number(value, 'g', -1);
}

} // namespace

bool DesignWidget::executeJex(const string_t& code, bool showErrors) {
    DesignWidgetHost* document = host();
    ActorContext* context = designContext();
    if (!document || !context || !document->isDesignAttached())
        return false;
    Log::v(LogType::Other, [&code](QTextStream& s) { s << "excuteJex code=" << code.q_str(); });
    const QString path = document->designFilePath();
    const QUrl url = path.isEmpty() ? QUrl(QStringLiteral("norvane://ide/newfile")) : QUrl::fromLocalFile(path);
    // Unshown, a text that does not parse (a property value, say) is the compiler's word.
    const auto report = [&](const jex_exception& e, LogType category) {
        if (showErrors)
            showMessageBox(this, QMessageBox::Warning, QStringLiteral("Quillon"), e.message().q_str(), QMessageBox::Ok);
        else
            Log::w(category, AppContext::formatExceptionString(e.info()));
    };
    Engine& engine = context->engine();
    std::shared_ptr<vm::Executable> executable;
    try {
        executable = engine.compile(binary_t::fromString(code, nullptr), url, string_t(u"UTF-8"), string_t(),
                                    CompileOption::None);
    } catch (const jex_exception& e) {
        report(e, LogType::Compiler);
        return false;
    }
    if (!executable)
        return false;
    try {
        const IdePropertyScope scope(*context, qname_t::fromString(string_t(ignoreDuplicatedClass)));
        vm::StackFrame frame(*context, vm::StackFrame::Mode::Login, executable, compiler::jex5::code_section_id_t(0),
                             context->rootObject(), namespace_t());
        frame.setCaption(string_t(u"<Designer>"));
        frame.traced = false;
        engine.execute(frame);
    } catch (const jex_exception& e) {
        report(e, LogType::Other);
        return false;
    }
    context->objectManager().syncObject(false);
    return true;
}

void DesignWidget::clearAllObjects() {
    ActorContext* context = designContext();
    JEX_ASSERT(context);
    const Object root = context->rootObject();
    JEX_ASSERT(root);
    root->removeAllChildren();
    context->ideProperty().erase(qname_t::fromString(string_t(u"ide_dialog.created")));
}

void DesignWidget::syncFromScriptManager(bool rebuild) {
    DesignWidgetHost* document = host();
    if (!document || !document->isDesignAttached())
        return;
    document->setDesignScriptText(mScriptManager.toScript());
    if (rebuild) {
        clearAllObjects();
        if (!executeJex(string_t(document->designBuiltScript()), true)) {
            undo();
            return;
        }
        setup(nullptr, true);
    }
    onRebuiltScript();
}

void DesignWidget::onRebuiltScript() {
    sendDownStreamMessage({{symbol_t(string_t(u"command")), string_t(u"rebuild")}});
    emit scriptRebuilt();
}

bool DesignWidget::isUndoAvailable() const {
    ICodeEditor* editor = host() && host()->isDesignAttached() ? host()->designCodeEditor() : nullptr;
    return editor && editor->isUndoAvailable();
}

bool DesignWidget::isRedoAvailable() const {
    ICodeEditor* editor = host() && host()->isDesignAttached() ? host()->designCodeEditor() : nullptr;
    return editor && editor->isRedoAvailable();
}

void DesignWidget::undo() {
    if (isUndoAvailable())
        replayEditorHistory(false);
}

void DesignWidget::redo() {
    if (isRedoAvailable())
        replayEditorHistory(true);
}

void DesignWidget::replayEditorHistory(bool forward) {
    const std::set<string_t> before = designedPathNames();
    clearAllObjects();
    ICodeEditor* editor = host()->designCodeEditor();
    if (forward)
        editor->redo();
    else
        editor->undo();
    host()->captureDesignEditorText();
    if (!executeJex(string_t(host()->designBuiltScript()), false)) {
        emit compileFailed();
        return;
    }
    // What the step brought back (a control pasted, or deleted, before) is selected, as the
    // edit that made it left it selected; otherwise the selection stays.
    std::vector<string_t> brought;
    for (const string_t& name : designedPathNames())
        if (!before.count(name))
            brought.push_back(name);
    if (!brought.empty())
        mSelectedPathNames = std::move(brought);
    setup(nullptr, true);
    onRebuiltScript();
}

std::set<string_t> DesignWidget::designedPathNames() const {
    std::set<string_t> names;
    ActorContext* context = designContext();
    const Object root = context ? context->rootObject() : Object();
    if (!root)
        return names;
    root->enumDescendant(
        [&names](const IJEXObject::LocalReference& object) {
            if (DesignUtils::isDesignVisible(object))
                names.insert(object->makePathName(false));
        },
        IJEXObject::EnumChildrenMode::SkipArrayHolders | IJEXObject::EnumChildrenMode::WithArrayElements);
    return names;
}

QString DesignWidget::trimLastArrayElement(const QString& path) {
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    QString tail = path.mid(dot < 0 ? 0 : dot);
    tail.remove(QRegularExpression(QStringLiteral("\\[.*\\]")));
    return path.left(dot < 0 ? 0 : dot) + tail;
}

QString DesignWidget::getJexArrayExtracted(const QString& pathName, const QString& statements) const {
    QString path = pathName;
    if (path.startsWith(QLatin1String("root.")))
        path = path.mid(5);
    static const QRegularExpression subscript(QStringLiteral("\\[.*\\]"));
    QString loops;
    QString rewritten;
    int level = 0;
    int from = 0;
    for (QRegularExpressionMatch match = subscript.match(path, from); match.hasMatch();
         match = subscript.match(path, from)) {
        const int h = match.capturedStart();
        QString arrayPath = path.left(h);
        arrayPath.remove(subscript);
        const QDomElement holder =
            mScriptManager.findNodeByObjectPath(QDomElement(), symbol_t::fromString(string_t(arrayPath)));
        const int count = holder.isNull() ? 0 : holder.attribute(QStringLiteral("initSubsc")).toInt();
        loops += QStringLiteral("for(var index%1=0;index%1<%2;index%1++){").arg(level).arg(count);
        rewritten += path.mid(from, h - from) + QStringLiteral("[index%1]").arg(level);
        const int dot = path.indexOf(QLatin1Char('.'), h);
        from = dot < 0 ? path.size() : dot;
        ++level;
    }
    rewritten += path.mid(from);
    return loops + rewritten + QLatin1Char('{') + statements + QLatin1Char('}') + QString(level, QLatin1Char('}'));
}

void DesignWidget::updateTracker(const Object& object) {
    QWidget* widget = object ? DesignUtils::getObjectWidget(object) : nullptr;
    QGraphicsTrackerItem* tracker = widget ? findTrackerItemByHandleId(object->handleId()) : nullptr;
    if (!tracker)
        return;
    const QGraphicsItem* parent = tracker->parentItem();
    const QPoint origin = parent ? viewport()->mapToGlobal(mapFromScene(parent->scenePos())) : QPoint();
    QRect r = widget->geometry();
    QWidget* parentWidget = widget->parentWidget();
    r.moveTo((parentWidget ? parentWidget->mapToGlobal(r.topLeft()) : r.topLeft()) - origin);
    tracker->setTrackerRect(QRectF(r));
    if (dynamic_cast<const objects::builtin::SimpleObject*>(object.get())) {
        for (const Object& child : object->getChildren(IJEXObject::EnumChildrenMode::WithArrayElements))
            if (dynamic_cast<const IJEXDisplayObject*>(child.get()))
                updateTracker(child);
        updateObjectSnap();
        viewport()->update();
    }
}

bool DesignWidget::onItemRectChanged(QGraphicsTrackerItem* tracker) {
    const Object object = getJexObjectFromTrackerItem(tracker);
    QWidget* widget = object ? DesignUtils::getObjectWidget(object) : nullptr;
    if (!widget)
        return false;
    QRectF r = tracker->trackerRect().translated(tracker->pos());
    const QPoint global = viewport()->mapToGlobal(mapFromScene(tracker->mapToScene(tracker->trackerRect().topLeft())));
    QWidget* parentWidget = widget->parentWidget();
    r.moveTopLeft(parentWidget ? QPointF(global - parentWidget->mapToGlobal(QPoint(0, 0))) : QPointF(global));
    if (const auto* display = dynamic_cast<const IJEXDisplayObject*>(object.get())) {
        const ScaleFactor scale = display->totalGeometryScale();
        r = QRectF(std::round(r.left() / scale.horizontal), std::round(r.top() / scale.vertical),
                   std::round(r.width() / scale.horizontal), std::round(r.height() / scale.vertical));
    }
    const double values[] = {r.left(), r.top(), r.width(), r.height()};
    const char16_t* const names[] = {u"x", u"y", u"width", u"height"};
    double old[4];
    for (int i = 0; i < 4; ++i)
        old[i] = object->property(symbol_t(string_t(names[i])), -1).get().toNumber();
    QString statements;
    for (int i = 0; i < 4; ++i)
        if (!qFuzzyCompare(old[i], values[i]))
            statements += QString::fromUtf16(names[i]) + QLatin1Char('=') + geometryText(values[i]) + QStringLiteral("; ");
    if (statements.isEmpty())
        return false;
    const QString path = trimLastArrayElement(object->makePathName(false).q_str());
    // The script keeps the old geometry when the live object refuses the new one, so that
    // script and design-time objects do not drift apart.
    if (!executeJex(string_t(getJexArrayExtracted(path, statements)), false))
        return false;
    Log::v(LogType::Other, [this](QTextStream& s) { s << mScriptManager.dump(); });
    for (int i = 0; i < 4; ++i)
        if (!qFuzzyCompare(old[i], values[i]))
            mScriptManager.setProperty(object, symbol_t(string_t(names[i])), geometryText(values[i]), false);
    const auto later = [this](const Object& target) {
        const Handle::Id id = target->handleId();
        QTimer::singleShot(1, this, [this, id] { updateTracker(Object(id)); });
    };
    if (!DesignUtils::readRule<bool>(object->cls(), u"ide.child.resize.allow", true))
        later(object);
    if (const Object parent = object->getParent())
        if (DesignUtils::readRule<bool>(parent->cls(), u"ide.child.resize.interlocking", false))
            later(parent);
    return true;
}

void DesignWidget::onItemRectsChanged() {
    std::unordered_set<symbol_t> names;
    for (const char16_t* name : {u"x", u"y", u"width", u"height"})
        names.insert(symbol_t(string_t(name)));
    sendDownStreamMessage({{symbol_t(string_t(u"command")), string_t(u"updateObjectProperties")},
                           {symbol_t(string_t(u"propertyNames")), names}});
    syncFromScriptManager(false);
    updateObjectSnap();
    updateSelectedBoundingRect();
}

} // namespace jex
