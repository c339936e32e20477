// The list box's cells choose one text of the item's list: from the drop-down list opened
// over the cell by a key or by a press on its drop-down zone, or by typing the start of an
// entry on the closed cell. Every change of a cell's value tells "SelectChanged".

#include <jex_ui/objects/flex_data_items.h>

#include <jex_ui/objects/display_object.h>
#include <jex_ui/objects/flex_view_object.h>
#include <jex_ui/objects/key_tables.h>
#include <jex_ui/widgets/qjex_flex_combo_box.h>

#include "flex_declaration.h"

#include <jex_core/objects/string_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/widgets/event_filter.h>

#include <jex/types/assert.h>

#include <QAbstractItemView>
#include <QKeyEvent>

#include <functional>

namespace jex::objects::ui {

namespace {

// The open list's filter reports its key presses.
class MenuKeys : public EventFilterClient {
public:
    explicit MenuKeys(std::function<bool(int_t)> key) : mKey(std::move(key)) {}
    bool onKeyPress(QKeyEvent*, int_t keyCode, Qt::KeyboardModifiers) override { return mKey(keyCode); }

private:
    std::function<bool(int_t)> mKey;
};

} // namespace

FlexListBoxObject::~FlexListBoxObject() {
    delete mListMenu.data();
}

QJEXFlexComboBox* FlexListBoxObject::listMenu() const {
    return mListMenu.data();
}

void FlexListBoxObject::setListData(const string_t& text) {
    mListData = text;
    mListItems = parseListItem(text.q_str());
    invalidateListSelectionInput(true);
    if (const Reference::Local<FlexViewObject> view = findView())
        view->cellEditEnd();
}

void FlexListBoxObject::invalidateListSelectionInput(bool resetIndex) {
    mTypedPrefix.clear();
    mLastTypedTime = Clock::time_point::min();
    if (resetIndex)
        mLastSelectIndex.reset();
}

bool FlexListBoxObject::openMenu(FlexCellPtr& cell) {
    if (!static_cast<FlexListCell*>(cell.cell)->active)
        return false;
    const Reference::Local<FlexViewObject> view = findView();
    JEX_ASSERT_X(view, "a list box drop-down without its view");
    mListMenu = createMenu(cell);
    view->cellEditStart(cell, mListMenu);
    return true;
}

bool FlexListBoxObject::onKeyDown(FlexCellPtr& cell, QKeyEvent*, std::int64_t key, Qt::KeyboardModifiers modifiers) {
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool plain = !shift && !modifiers.testFlag(Qt::ControlModifier);
    const bool opens = (mDropdownKey == 0 && key == Qt::Key_F4 && plain) || (key == Qt::Key_Space && plain) ||
                       (mDropdownKey != 0 && mDropdownKey == std::int64_t(DisplayObject::builtinFKeyFromKeyCode(key, shift)));
    if (opens) {
        if (!openMenu(cell))
            return false;
        invalidateListSelectionInput(true);
        return true;
    }
    return selectByKey(cell, key);
}

bool FlexListBoxObject::selectByKey(FlexCellPtr& cell, std::int64_t key) {
    if (!mKeySelect)
        return false;
    const Clock::time_point now = mNow();
    if (mLastTypedTime + LIST_SELECTION_INPUT_TIMEOUT < now)
        invalidateListSelectionInput(false);
    mTypedPrefix += QChar(char16_t(key & 0xFFFF));
    mLastTypedTime = now;
    std::vector<int> candidates;
    for (int i = 0; i < mListItems.size(); ++i) {
        const QString half = core::StringObject::halfp(string_t(mListItems[i]), false).q_str();
        const int n = std::min(half.size(), mTypedPrefix.size());
        if (n > 0 && string_t::equals_nocase(mTypedPrefix.left(n), half.left(n)))
            candidates.push_back(i);
    }
    if (candidates.empty())
        return false;
    // With a previous choice among several candidates, the next one after it (wrapping), so
    // that typing the same letter again walks through the entries that begin with it.
    int chosen = candidates.front();
    if (mLastSelectIndex && candidates.size() > 1)
        for (const int i : candidates)
            if (i > *mLastSelectIndex) {
                chosen = i;
                break;
            }
    mLastSelectIndex = chosen;
    storeChoice(findView(), cell, mListItems[chosen]);
    return true;
}

bool FlexListBoxObject::storeChoice(const Reference::Local<FlexViewObject>& view, const FlexCellPtr& cell,
                                    const QString& text) {
    if (!view || text == cell.cell->value.toString().q_str())
        return false;
    cell.cell->value = Primitive::String(string_t(text));
    FlexCellPtr c = cell;
    postRowEvent(sym(u"SelectChanged"), c.row, &c);
    view->invalidate();
    return true;
}

bool FlexListBoxObject::onLButtonDown(FlexCellPtr& cell, QPoint point) {
    if (!static_cast<FlexListCell*>(cell.cell)->active)
        return false;
    const Reference::Local<FlexViewObject> view = findView();
    if (!view)
        return false;
    const double s = view->grid().scaler.effX();
    if (point.x() < getCellRect().right() - 15 / s)
        return false;
    const bool opened = openMenu(cell);
    if (QJEXFlexComboBox* menu = mListMenu.data())
        menu->openedByPress();
    return opened;
}

bool FlexListBoxObject::onRButtonDown(FlexCellPtr& cell, QPoint) {
    return !static_cast<FlexListCell*>(cell.cell)->active;
}

bool FlexListBoxObject::onCursorSet(FlexCellPtr&, bool) {
    invalidateListSelectionInput(true);
    return false;
}

bool FlexListBoxObject::onEditCancel(FlexCellPtr&) {
    if (!mListMenu)
        return false;
    closeWindow(findView());
    return true;
}

void FlexListBoxObject::closeWindow(const Reference::Local<FlexViewObject>&) {
    if (QJEXFlexComboBox* menu = mListMenu.data()) {
        menu->deleteLater();
        mListMenu = nullptr;
    }
}

QJEXFlexComboBox* FlexListBoxObject::createMenu(FlexCellPtr& cell) {
    const Reference::Local<FlexViewObject> view = findView();
    JEX_ASSERT_X(view && view->view(), "a list box drop-down without its view");
    QFlexViewWidget* parent = view->view();
    const QString t = cell.cell->value.toString().q_str();

    auto* menu = new QJEXFlexComboBox(parent);
    menu->setModel(new QJEXFlexComboItemModel(menu));
    // Over the application's style: a proxy given a base style would own and delete it.
    auto* style = new QJEXFlexComboBoxStyle(nullptr);
    style->setParent(menu);
    menu->setStyle(style);
    menu->setGeometry(view->cellEditorRect(cell, 0));
    menu->setFocus();
    menu->setFont(parent->font());
    menu->addItems(mListItems);
    const int current = mListItems.indexOf(t);
    if (current >= 0) {
        menu->setCurrentIndex(current);
    } else if (!t.isEmpty()) {
        menu->insertItem(0, t);
        menu->setCurrentIndex(0);
    }
    auto* filter = new QEventFilter(menu);
    mListFilter = filter;
    menu->view()->installEventFilter(filter);

    const Handle::Id id = handleId();
    const QPointer<QJEXFlexComboBox> guarded(menu);
    const auto handler = [id, guarded](auto action) {
        return [id, guarded, action](auto... args) {
            const Reference::Local<FlexListBoxObject> item(id);
            if (!item || !guarded)
                return false;
            return answerInContext(item->context(), false, [&] { return action(*item, guarded.data(), args...); });
        };
    };
    filter->setClient(std::make_unique<MenuKeys>(
        handler([](FlexListBoxObject& o, QJEXFlexComboBox* m, int_t key) { return o.onMenuReturn(m, key); })));
    QObject::connect(menu, QOverload<int>::of(&QComboBox::activated), menu,
                     handler([](FlexListBoxObject& o, QJEXFlexComboBox* m, int) {
                         o.onMenuActivated(m);
                         return true;
                     }),
                     Qt::DirectConnection);
    QObject::connect(menu, &QJEXFlexComboBox::closed, menu, handler([](FlexListBoxObject& o, QJEXFlexComboBox* m) {
                         o.onMenuClosed(m);
                         return true;
                     }),
                     Qt::DirectConnection);
    menu->showPopup();
    return menu;
}

bool FlexListBoxObject::onMenuReturn(QJEXFlexComboBox* menu, std::int64_t key) {
    if (key != Qt::Key_Return || menu != mListMenu)
        return false;
    const Reference::Local<FlexViewObject> view = findView();
    JEX_ASSERT_X(view, "a list box drop-down without its view");
    // The entry Return stores is the one the list shows highlighted: moving in the open list
    // does not make it the combo box's current entry.
    if (const QModelIndex highlighted = menu->view()->currentIndex(); highlighted.isValid())
        menu->setCurrentIndex(highlighted.row());
    commitInput(view);
    view->cellEditEnd();
    if (mAutoCursorMove)
        view->cursorNext();
    return true;
}

void FlexListBoxObject::onMenuActivated(QJEXFlexComboBox* menu) {
    if (menu != mListMenu || menu->currentIndex() < 0)
        return;
    const Reference::Local<FlexViewObject> view = findView();
    JEX_ASSERT_X(view, "a list box drop-down without its view");
    commitInput(view);
    view->cellEditEnd();
}

// The popup went without a choice, or after one: the drop-down goes, and with it the view's
// edit (its guarded editor becomes null); the focus coming back raises no second "GetFocus".
void FlexListBoxObject::onMenuClosed(QJEXFlexComboBox* menu) {
    if (menu != mListMenu)
        return;
    menu->deleteLater();
    if (const Reference::Local<FlexViewObject> view = findView())
        view->setFocusFlag();
}

void FlexListBoxObject::commitInput(const Reference::Local<FlexViewObject>& view) {
    if (!mListMenu || !view)
        return;
    const FlexCellPtr c = view->cellEditPtr();
    if (c.kind == 0)
        return;
    storeChoice(view, c, performGetText().q_str());
}

string_t FlexListBoxObject::performGetText() const {
    return mListMenu ? string_t(mListMenu->currentText()) : string_t();
}

} // namespace jex::objects::ui
