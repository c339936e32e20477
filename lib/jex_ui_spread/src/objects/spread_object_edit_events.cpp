// The in-cell editor's reports (before and after it opens, its text changes, its list opening
// and closing, a locked cell refusing it, its closing) turned into script events.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_delegate.h>
#include <jex_ui_spread/extras/spread_view.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>

namespace jex::objects::spread {
namespace {

IJEXObject::EventArguments cellArguments(std::int64_t row, std::int64_t column) {
    return {{symbol_t(string_t(u"column")), Variant(Primitive::Integer(column + 1))},
            {symbol_t(string_t(u"row")), Variant(Primitive::Integer(row + 1))}};
}

} // namespace

void SpreadObject::connectEditEvents() {
    // Every handler runs inside the actor's context; a failed entry drops the report, and an
    // edit that cannot be asked about does not start. The delegate is inside the view's own
    // code: a handler's error is reported here, and the edit then starts as without one.
    mDelegate->beforeEditMode = [this](int row, int column, int userAction) {
        return answerInContext(context(), true, [&] { return jexBeforeEditMode(row, column, userAction); });
    };
    const auto cellReport = [this](void (SpreadObject::*handler)(std::int64_t, std::int64_t)) {
        return inContext(context(), [this, handler](int row, int column) { (this->*handler)(row, column); });
    };
    QObject::connect(mDelegate, &JEXSpreadDelegate::jexEditErrorLocked, mView,
                     cellReport(&SpreadObject::jexEditErrorLocked), Qt::DirectConnection);
    QObject::connect(mDelegate, &JEXSpreadDelegate::jexEnterEditMode, mView,
                     cellReport(&SpreadObject::jexEnterEditMode), Qt::DirectConnection);
    QObject::connect(mDelegate, &JEXSpreadDelegate::jexEditChanged, mView, cellReport(&SpreadObject::jexEditChanged),
                     Qt::DirectConnection);
    QObject::connect(mDelegate, &JEXSpreadDelegate::jexListOpen, mView, cellReport(&SpreadObject::jexListOpen),
                     Qt::DirectConnection);
    QObject::connect(mDelegate, &JEXSpreadDelegate::jexListClose, mView, cellReport(&SpreadObject::jexListClose),
                     Qt::DirectConnection);
    mView->eachView([this, cellReport](JEXSpreadViewBase* pane) {
        QObject::connect(pane, &JEXSpreadViewBase::jexLeaveEditMode, pane,
                         cellReport(&SpreadObject::jexLeaveEditMode), Qt::DirectConnection);
        QObject::connect(pane, &QAbstractItemView::clicked, pane,
                         inContext(context(), [this](const QModelIndex& index) { clicked(index.row(), index.column()); }),
                         Qt::DirectConnection);
    });
}

// A permanent editor is never asked about; a handler's false refuses the edit, no answer
// allows it.
bool SpreadObject::jexBeforeEditMode(std::int64_t row, std::int64_t column, std::int64_t userAction) {
    if (editModePermanent())
        return true;
    EventArguments arguments = cellArguments(row, column);
    arguments.emplace(symbol_t(string_t(u"userAction")), Variant(Primitive::Integer(userAction)));
    const EventResult result = sendEvent(LocalReference(self()), symbol_t(string_t(u"BeforeEditMode")),
                                         std::move(arguments), nullptr);
    if (!result.first || result.second.isVoid())
        return true;
    return result.second.toBoolean();
}

void SpreadObject::jexEditErrorLocked(std::int64_t row, std::int64_t column) {
    jexEditError(row, column, 1);
}

void SpreadObject::jexEnterEditMode(std::int64_t row, std::int64_t column) {
    mEditChangeMade = false;
    raiseEvent(u"EnterEditMode", cellArguments(row, column));
}

// Posted: the script hears of the change after the keystroke that made it.
void SpreadObject::jexEditChanged(std::int64_t row, std::int64_t column) {
    if (mEditChangedEventsBlocked)
        return;
    postEvent(LocalReference(self()), symbol_t(string_t(u"EditChanged")), cellArguments(row, column));
}

void SpreadObject::jexLeaveEditMode(std::int64_t row, std::int64_t column) {
    EventArguments arguments = cellArguments(row, column);
    arguments.emplace(symbol_t(string_t(u"changeMade")), Variant(Primitive::Boolean(mEditChangeMade)));
    raiseEvent(u"LeaveEditMode", std::move(arguments));
}

void SpreadObject::jexListOpen(std::int64_t row, std::int64_t column) {
    raiseEvent(u"ListOpen", cellArguments(row, column));
}

void SpreadObject::jexListClose(std::int64_t row, std::int64_t column) {
    raiseEvent(u"ListClose", cellArguments(row, column));
}

} // namespace jex::objects::spread
