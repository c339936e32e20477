// Editing an object's caption or value in place on the surface.

#include <jexrt/widgets/design_widget.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/design_utils.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/variant.h>
#include <jexrt/widgets/inline_edit.h>

#include <unordered_set>

namespace jex {

namespace {

string_t directEditProperty(const Class& cls) {
    return DesignUtils::readRule<string_t>(cls, u"ide.directedit.property", string_t(u"value"));
}

} // namespace

DesignWidget::Object DesignWidget::inlineEditTarget() const {
    const QList<QGraphicsTrackerItem*> selected = getSelectedTrackerItems();
    if (selected.size() != 1)
        return Object();
    Object object = getJexObjectFromTrackerItem(selected.front());
    if (!object || !DesignUtils::readRule<bool>(object->cls(), u"ide.directedit.allow", false))
        return Object();
    return object;
}

bool DesignWidget::isInlineEditAvailable(const Object& object) const {
    return object && findTrackerItemByHandleId(object->handleId()) &&
           DesignUtils::readRule<bool>(object->cls(), u"ide.directedit.allow", false);
}

void DesignWidget::inlineEdit() {
    const Object object = inlineEditTarget();
    if (!object)
        return;
    const Class& cls = object->cls();
    const bool multiLine = DesignUtils::readRule<bool>(cls, u"ide.directedit.multiline", false);
    const QString text = object->property(symbol_t(directEditProperty(cls)), -1).get().toString().q_str();
    const QGraphicsTrackerItem* tracker = getSelectedTrackerItems().front();
    const QRect rect(mapToGlobal(mapFromScene(tracker->scenePos())),
                     QSize(int(tracker->trackerRect().width()), int(tracker->trackerRect().height())));
    if (mInlineEdit)
        mInlineEdit->startEdit(rect, text, multiLine);
}

void DesignWidget::inlineEditConfirmed(QString str) {
    const Object object = inlineEditTarget();
    if (!object)
        return;
    const string_t property = directEditProperty(object->cls());
    const string_t literal = DesignUtils::getStringJexFormula(string_t(str));
    const QString path = trimLastArrayElement(object->makePathName(false).q_str());
    const QString statement = property.q_str() + QStringLiteral(" = ") + literal.q_str() + QLatin1Char(';');
    // The script takes the text only when the live object did, so that both agree.
    if (executeJex(string_t(getJexArrayExtracted(path, statement)), false)) {
        mScriptManager.setProperty(object, symbol_t(property), literal.q_str(), false);
        sendDownStreamMessage({{symbol_t(string_t(u"command")), string_t(u"updateObjectProperties")},
                               {symbol_t(string_t(u"propertyNames")), std::unordered_set<symbol_t>{symbol_t(property)}}});
        syncFromScriptManager(false);
    }
    setFocus(Qt::OtherFocusReason);
}

void DesignWidget::inlineEditCancelled() {
    if (inlineEditTarget())
        setFocus(Qt::OtherFocusReason);
}

} // namespace jex
