// Setting properties of design objects in the script and the live objects at once, and the
// commands built on it: title alignment, font styles, placement, alignment, equal sizes and
// spacing of the selection; functions added to objects; printing the form.

#include <jexrt/widgets/design_widget.h>

#include "tracker_cast.h"

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/interfaces/display_interface.h>
#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/design_utils.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/variant.h>
#include <jexrt/widgets/root_widget.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QAbstractScrollArea>
#include <QGraphicsScene>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QRegularExpression>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace jex {

using designer::asTracker;

namespace {

// The statement that resizes an object array to `wanted` elements.
QString arrayResizeStatement(const QString& wanted, std::uint64_t present) {
    const QString d = QStringLiteral("(") + (wanted.isEmpty() ? QStringLiteral("0") : wanted) + QStringLiteral(")-") +
                      QString::number(present);
    return QStringLiteral("if (") + d + QStringLiteral("> 0) { insert(") + d + QStringLiteral("); } else { ") +
           QStringLiteral("for (var i = -(") + d + QStringLiteral("); i > 0; i--) { this[length-1].delete(); }}");
}

// The path with the subscript part of its last element cut off.
QString withoutLastSubscript(const QString& path) {
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    const int bracket = path.indexOf(QLatin1Char('['), dot + 1);
    return bracket < 0 ? path : path.left(bracket);
}

// A rule key held in a QString, as the rule reads take it.
const char16_t* ruleChars(const QString& key) {
    return reinterpret_cast<const char16_t*>(key.utf16());
}

const char16_t* const kFontFormat = u"new Font(\"%1\", %2, %3, %4, %5, %6)";

} // namespace

void DesignWidget::setPropertyValue(const QList<Object>& objects, bool flag, const string_t& propertyName,
                                    const string_t& value) {
    bool needRebuild = false;
    bool visibilityChanged = false;
    const QString name = propertyName.q_str();
    for (const Object& object : objects) {
        JEX_ASSERT(object);
        mScriptManager.setProperty(object, symbol_t(propertyName), value.q_str(), flag);
        if (DesignUtils::readRule<bool>(object->cls(), u"ide.needrebuild", false)) {
            needRebuild = true;
            continue;
        }
        if (needRebuild)
            continue;
        const string_t visibleBefore = DesignUtils::getObjectHierarchicalVisibility(object);
        const QString path = trimLastArrayElement(object->makePathName(false).q_str());
        if (name == QLatin1String("<comment>")) {
        } else if (name == QLatin1String("<name>")) {
            const Object holder = object->getArrayHolder();
            const Object renamed = holder ? holder : object;
            const Object parent = renamed->getParent();
            if (dynamic_cast<objects::builtin::SimpleObject*>(parent.get())) {
                renamed->_setParent(Object());
                renamed->_setName(symbol_t(value));
                static_cast<objects::builtin::SimpleObject&>(*parent)._rebuildChildrenMap();
                renamed->_setParent(parent);
            } else {
                renamed->_setName(symbol_t(value));
            }
            if (mSelectedPathNames.size() == 1) {
                QString selected = mSelectedPathNames.front().q_str();
                const int dot = selected.lastIndexOf(QLatin1Char('.'));
                const int bracket = selected.indexOf(QLatin1Char('['), dot + 1);
                selected = selected.left(dot + 1) + value.q_str() + (bracket < 0 ? QString() : selected.mid(bracket));
                mSelectedPathNames.front() = string_t(selected);
            }
        } else if (name == QLatin1String("<isArray>") || name == QLatin1String("<initSubsc>")) {
            Object holder = object->isArrayHolder() ? object : Object(object->getArrayHolder());
            if (!holder) {
                if (flag) {
                    needRebuild = true;
                    for (string_t& selected : mSelectedPathNames)
                        selected = string_t(selected.q_str() + QStringLiteral("[0]"));
                }
            } else if (flag) {
                const std::uint64_t before = holder.cast<IJEXArrayHolder>()->getArraySize();
                executeJex(string_t(getJexArrayExtracted(path, arrayResizeStatement(value.q_str(), before))), false);
                const std::uint64_t after = holder.cast<IJEXArrayHolder>()->getArraySize();
                needRebuild = (before > 0) != (after > 0);
            } else {
                needRebuild = true;
                for (string_t& selected : mSelectedPathNames)
                    selected = string_t(withoutLastSubscript(selected.q_str()));
            }
            if (needRebuild)
                continue;
        } else if (name == QLatin1String("<subType>") || value.empty()) {
            needRebuild = true;
            continue;
        } else {
            const QString statement = name + (flag ? QStringLiteral(" &= ") : QStringLiteral(" = ")) + value.q_str() +
                                      QLatin1Char(';');
            if (!executeJex(string_t(getJexArrayExtracted(path, statement)), true)) {
                // Script and live objects agree again: both come from the built script.
                clearAllObjects();
                executeJex(string_t(host()->designBuiltScript()), false);
                setup(nullptr, true);
                onRebuiltScript();
                return;
            }
            updateTracker(object);
        }
        if (DesignUtils::getObjectHierarchicalVisibility(object) != visibleBefore)
            visibilityChanged = true;
    }
    syncFromScriptManager(needRebuild);
    if (!needRebuild && visibilityChanged)
        setup(nullptr, false);
}

// ---------------------------------------------------------------- title alignment

void DesignWidget::titleAlignSelectedBase(const qname_t& allowKey, const qname_t& propertyKey,
                                          const qname_t& valueKey) {
    const QString allow = allowKey.str().q_str();
    const QString property = propertyKey.str().q_str();
    const QString valueRule = valueKey.str().q_str();
    // Groups of objects sharing (property, value), in the order they were opened.
    std::vector<std::pair<std::pair<string_t, string_t>, QList<Object>>> groups;
    for (QGraphicsItem* item : scene()->selectedItems()) {
        QGraphicsTrackerItem* tracker = asTracker(item);
        const Object object = tracker ? getJexObjectFromTrackerItem(tracker) : Object();
        if (!object)
            continue;
        const Class& cls = object->cls();
        if (!DesignUtils::readRule<bool>(cls, ruleChars(allow), false))
            continue;
        const string_t name = DesignUtils::readRule<string_t>(cls, ruleChars(property), string_t());
        const string_t value = DesignUtils::readRule<string_t>(cls, ruleChars(valueRule), string_t());
        if (name.empty() || value.empty())
            continue;
        const auto key = std::make_pair(name, value);
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == key; });
        if (group == groups.end())
            group = groups.insert(groups.end(), {key, {}});
        group->second.append(object);
    }
    for (const auto& group : groups)
        setPropertyValue(group.second, false, group.first.first, group.first.second);
}

namespace {

qname_t alignRule(bool vertical, const QString& part) {
    return qname_t::fromString(
        string_t((vertical ? QStringLiteral("ide.verticalAlign.") : QStringLiteral("ide.horizontalAlign.")) + part));
}

} // namespace

void DesignWidget::titleAlignSelected(bool vertical, const char16_t* word, bool on) {
    titleAlignSelectedBase(alignRule(vertical, QStringLiteral("allow")), alignRule(vertical, QStringLiteral("property")),
                           alignRule(vertical, on ? QString::fromUtf16(word) + QStringLiteral(".text")
                                                  : QStringLiteral("std.text")));
}

void DesignWidget::titleAlignSelectedLeft(bool on) {
    titleAlignSelected(false, u"left", on);
}

void DesignWidget::titleAlignSelectedCenter(bool on) {
    titleAlignSelected(false, u"center", on);
}

void DesignWidget::titleAlignSelectedRight(bool on) {
    titleAlignSelected(false, u"right", on);
}

void DesignWidget::titleAlignSelectedTop(bool on) {
    titleAlignSelected(true, u"top", on);
}

void DesignWidget::titleAlignSelectedMiddle(bool on) {
    titleAlignSelected(true, u"middle", on);
}

void DesignWidget::titleAlignSelectedBottom(bool on) {
    titleAlignSelected(true, u"bottom", on);
}

// ---------------------------------------------------------------- fonts

void DesignWidget::fontSelectedBase(const qname_t& allowRule, const qname_t& propertyRule, const string_t& attribute,
                                    const string_t& value) {
    if (!mFormTracker || mFormTracker->isSelected())
        return;
    const QString allow = allowRule.str().q_str();
    const QString propertyKey = propertyRule.str().q_str();
    QString common;
    bool changed = false;
    for (QGraphicsItem* item : scene()->selectedItems()) {
        QGraphicsTrackerItem* tracker = asTracker(item);
        const Object object = tracker ? getJexObjectFromTrackerItem(tracker) : Object();
        if (!object || !DesignUtils::readRule<bool>(object->cls(), ruleChars(allow), false))
            continue;
        const string_t property =
            DesignUtils::readRule<string_t>(object->cls(), ruleChars(propertyKey), string_t());
        if (property.empty())
            continue;
        const Property::Accessor accessor = object->property(symbol_t(property), -1);
        const Variant fontValue = accessor ? accessor.get() : Variant();
        if (!fontValue.isReference() || !fontValue.getReference())
            continue;
        const Object font = fontValue.getReference();
        const auto read = [&](const char16_t* name) { return font->property(symbol_t(string_t(name)), -1).get(); };
        const auto styled = [&](const char16_t* name) {
            return attribute == string_t(name) ? value.q_str() : read(name).toString().q_str();
        };
        const QString expression = QString::fromUtf16(kFontFormat)
                                       .arg(read(u"kind").toString().q_str(), QString::number(read(u"size").toNumber(), 'g', 6),
                                            styled(u"bold"), styled(u"italic"), styled(u"underline"),
                                            read(u"strikeout").toString().q_str());
        setPropertyValue({object}, false, property, string_t(expression));
        if (common.isNull())
            common = expression;
        else if (common != expression)
            common = QLatin1String("");
        changed = true;
    }
    if (!changed)
        return;
    const symbol_t font(string_t(u"font"));
    std::unordered_map<symbol_t, string_t> values;
    if (!common.isEmpty())
        values.emplace(font, string_t(common));
    sendDownStreamMessage({{symbol_t(string_t(u"command")), string_t(u"updateObjectProperties")},
                           {symbol_t(string_t(u"propertyNames")), std::unordered_set<symbol_t>{font}},
                           {symbol_t(string_t(u"propertyValues")), values}});
}

void DesignWidget::fontSelectedStyle(const char16_t* attribute, bool on) {
    fontSelectedBase(qname_t::fromString(string_t(u"ide.font.allow")), qname_t::fromString(string_t(u"ide.font.property")),
                     string_t(attribute), string_t(on ? u"true" : u"false"));
}

void DesignWidget::fontSelectedBold(bool on) {
    fontSelectedStyle(u"bold", on);
}

void DesignWidget::fontSelectedItalic(bool on) {
    fontSelectedStyle(u"italic", on);
}

void DesignWidget::fontSelectedUnderline(bool on) {
    fontSelectedStyle(u"underline", on);
}

// ---------------------------------------------------------------- placement in the parent

void DesignWidget::layoutSelectedBaseWidthoutViewport(const string_t& propertyName, const string_t& value) {
    if (!mFormTracker || mFormTracker->isSelected())
        return;
    QList<Object> movable;
    for (QGraphicsItem* item : scene()->selectedItems())
        if (QGraphicsTrackerItem* tracker = asTracker(item))
            if (tracker->isMovable())
                if (Object object = getJexObjectFromTrackerItem(tracker))
                    movable.append(std::move(object));
    setPropertyValue(movable, false, propertyName, value);
    viewport()->update();
    onItemSelectionChanged();
}

void DesignWidget::layoutSelectedBaseWidthViewport(const string_t& propertyName,
                                                   const std::function<std::int64_t(const QRect&, const QRect&)>& value) {
    if (!mFormTracker || mFormTracker->isSelected())
        return;
    const QList<QPair<Object, QRect>> selected = getSelectedObjectsWithRect();
    QRect area;
    for (const auto& pair : selected) {
        const Object parent = pair.first->getParent();
        const auto* display = dynamic_cast<const IJEXDisplayObject*>(parent.get());
        if (auto* scroll = display ? qobject_cast<QAbstractScrollArea*>(display->widget()) : nullptr) {
            area = scroll->viewport()->rect();
            break;
        }
    }
    if (area.isEmpty())
        return;
    for (const auto& pair : selected)
        setPropertyValue({pair.first}, false, propertyName, string_t(QString::number(value(pair.second, area))));
    viewport()->update();
    onItemSelectionChanged();
}

void DesignWidget::layoutSelectedLeft() {
    layoutSelectedBaseWidthoutViewport(string_t(u"x"), string_t(u"0"));
}

void DesignWidget::layoutSelectedTop() {
    layoutSelectedBaseWidthoutViewport(string_t(u"y"), string_t(u"0"));
}

void DesignWidget::layoutSelectedCenter() {
    layoutSelectedBaseWidthViewport(string_t(u"x"), [](const QRect& r, const QRect& v) { return (v.width() - r.width()) / 2; });
}

void DesignWidget::layoutSelectedRight() {
    layoutSelectedBaseWidthViewport(string_t(u"x"), [](const QRect& r, const QRect& v) { return v.width() - r.width(); });
}

void DesignWidget::layoutSelectedMiddle() {
    layoutSelectedBaseWidthViewport(string_t(u"y"), [](const QRect& r, const QRect& v) { return (v.height() - r.height()) / 2; });
}

void DesignWidget::layoutSelectedBottom() {
    layoutSelectedBaseWidthViewport(string_t(u"y"), [](const QRect& r, const QRect& v) { return v.height() - r.height(); });
}

// ---------------------------------------------------------------- tracker commands

namespace {

QRectF sceneRectOf(const QGraphicsTrackerItem* tracker) {
    return tracker->trackerRect().translated(tracker->pos());
}

std::vector<QGraphicsTrackerItem*> selectedTrackers(QGraphicsScene* scene, bool (QGraphicsTrackerItem::*flag)() const) {
    std::vector<QGraphicsTrackerItem*> trackers;
    for (QGraphicsItem* item : scene->selectedItems())
        if (QGraphicsTrackerItem* tracker = asTracker(item))
            if (!flag || (tracker->*flag)())
                trackers.push_back(tracker);
    return trackers;
}

} // namespace

bool DesignWidget::applyTrackerRects(const std::vector<std::pair<QGraphicsTrackerItem*, QRectF>>& moves) {
    bool changed = false;
    for (const auto& move : moves) {
        move.first->setTrackerRect(move.second);
        changed = onItemRectChanged(move.first) || changed;
    }
    if (changed) {
        onItemRectsChanged();
        viewport()->update();
    }
    return changed;
}

void DesignWidget::lineUpSelected(bool vertical) {
    const QList<QGraphicsItem*> items = scene()->selectedItems();
    if (!mFormTracker || mFormTracker->isSelected() || items.isEmpty())
        return;
    const auto* parent = asTracker(items.front()->parentItem());
    qreal target = parent ? (vertical ? parent->trackerRect().height() : parent->trackerRect().width()) : 0;
    const std::vector<QGraphicsTrackerItem*> movable = selectedTrackers(scene(), &QGraphicsTrackerItem::isMovable);
    for (const QGraphicsTrackerItem* tracker : movable)
        target = std::min(target, vertical ? sceneRectOf(tracker).top() : sceneRectOf(tracker).left());
    std::vector<std::pair<QGraphicsTrackerItem*, QRectF>> moves;
    for (QGraphicsTrackerItem* tracker : movable) {
        QRectF r = sceneRectOf(tracker);
        if (vertical)
            r.moveTop(target);
        else
            r.moveLeft(target);
        moves.emplace_back(tracker, r);
    }
    applyTrackerRects(moves);
}

void DesignWidget::sizeSelectedAlike(bool vertical, bool adjustToMin) {
    if (!mFormTracker || mFormTracker->isSelected() || scene()->selectedItems().isEmpty())
        return;
    const std::vector<QGraphicsTrackerItem*> resizable = selectedTrackers(scene(), &QGraphicsTrackerItem::isResizable);
    if (resizable.empty())
        return;
    const auto extent = [vertical](const QGraphicsTrackerItem* t) {
        return vertical ? t->trackerRect().height() : t->trackerRect().width();
    };
    const auto [smallest, largest] = std::minmax_element(resizable.begin(), resizable.end(),
                                                         [&](auto* a, auto* b) { return extent(a) < extent(b); });
    const qreal target = extent(adjustToMin ? *smallest : *largest);
    std::vector<std::pair<QGraphicsTrackerItem*, QRectF>> moves;
    for (QGraphicsTrackerItem* tracker : resizable) {
        QRectF r = sceneRectOf(tracker);
        if (vertical)
            r.setHeight(target);
        else
            r.setWidth(target);
        moves.emplace_back(tracker, r);
    }
    applyTrackerRects(moves);
}

void DesignWidget::spaceSelectedEvenly(bool vertical) {
    if (!mFormTracker || mFormTracker->isSelected() || scene()->selectedItems().size() < 2)
        return;
    std::vector<QGraphicsTrackerItem*> movable = selectedTrackers(scene(), &QGraphicsTrackerItem::isMovable);
    if (movable.size() < 2)
        return;
    const auto low = [vertical](const QRectF& r) { return vertical ? r.top() : r.left(); };
    const auto high = [vertical](const QRectF& r) { return vertical ? r.bottom() : r.right(); };
    const auto extent = [vertical](const QRectF& r) { return vertical ? r.height() : r.width(); };
    qreal sum = 0;
    for (const QGraphicsTrackerItem* tracker : movable)
        sum += extent(sceneRectOf(tracker));
    std::sort(movable.begin(), movable.end(),
              [&](auto* a, auto* b) { return low(sceneRectOf(a)) < low(sceneRectOf(b)); });
    const std::size_t n = movable.size();
    const qreal gap = (high(sceneRectOf(movable.back())) - low(sceneRectOf(movable.front())) - sum) / qreal(n - 1);
    const auto logRect = [](const QString& label, const QRectF& r) {
        Log::d(LogType::Other, [&](QTextStream& s) {
            s << label << " x, y, width, height: " << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height();
        });
    };
    logRect(QStringLiteral("item[0]"), sceneRectOf(movable.front()));
    bool changed = false;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        QRectF r = sceneRectOf(movable[i]);
        logRect(QStringLiteral("item[%1]").arg(i), r);
        const qreal at = high(sceneRectOf(movable[i - 1])) + gap;
        if (vertical)
            r.moveTop(at);
        else
            r.moveLeft(at);
        movable[i]->setTrackerRect(r);
        changed = onItemRectChanged(movable[i]) || changed;
    }
    logRect(QStringLiteral("item[last]"), sceneRectOf(movable.back()));
    if (changed) {
        onItemRectsChanged();
        viewport()->update();
    }
}

void DesignWidget::layoutSelectedHPosition() {
    lineUpSelected(false);
}

void DesignWidget::layoutSelectedVPosition() {
    lineUpSelected(true);
}

void DesignWidget::layoutSelectedWidth(bool adjustToMin) {
    sizeSelectedAlike(false, adjustToMin);
}

void DesignWidget::layoutSelectedHeight(bool adjustToMin) {
    sizeSelectedAlike(true, adjustToMin);
}

void DesignWidget::layoutSelectedHSpacing() {
    spaceSelectedEvenly(false);
}

void DesignWidget::layoutSelectedVSpacing() {
    spaceSelectedEvenly(true);
}

// ---------------------------------------------------------------- functions and printing

void DesignWidget::addFunction(const Object& object, const string_t& name, const std::vector<string_t>& argumentNames) {
    mScriptManager.addFunction(object, name, argumentNames);
    JEX_ASSERT(object);
    const QString path = trimLastArrayElement(object->makePathName(false).q_str());
    QStringList arguments;
    for (const string_t& argument : argumentNames)
        arguments << argument.q_str();
    executeJex(string_t(path + QStringLiteral(" { Function ") + name.q_str() + QLatin1Char('(') +
                        arguments.join(QStringLiteral(", ")) + QStringLiteral(") {} }")),
               false);
    if (const Object function = object->getChild(symbol_t(name)))
        function->_addRootDirectNodeFlag();
    else
        Log::w(LogType::Other, string_t(QStringLiteral("addFunction: created object not found: ") + path +
                                        QLatin1Char('.') + name.q_str()));
    syncFromScriptManager(false);
}

bool DesignWidget::print(QPrinter* printer) const {
    if (!printer)
        return true;
    QWidget* shown = host() ? host()->designRootWidget() : nullptr;
    if (mFormTracker)
        if (QWidget* form = DesignUtils::getObjectWidget(getJexObjectFromTrackerItem(mFormTracker)))
            shown = form;
    if (!shown)
        return true;
    QPainter painter(printer);
    const QPixmap pixmap = shown->grab();
    const QRect area = painter.viewport();
    const QSize size = pixmap.size().scaled(area.size(), Qt::KeepAspectRatio);
    painter.setViewport(area.x(), area.y(), size.width(), size.height());
    painter.setWindow(pixmap.rect());
    painter.drawPixmap(0, 0, pixmap);
    return true;
}

} // namespace jex
