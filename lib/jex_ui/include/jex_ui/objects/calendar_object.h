#pragma once

// The script class "JEX::Common::UI::Calendar": a month calendar in a frame. Scripts read and
// set the selected date, the date range, the first day of the week, week numbers, grid lines
// and per-date colours, and receive "CurrentPageChanged" and "SelectionChanged"; focus moving
// among the calendar's own controls raises no focus events.

#include <jex_ui/objects/focus_object.h>

#include <QCalendarWidget>
#include <QFrame>
#include <QPointer>

#include <cstdint>



namespace jex::objects::ui {

// Keys stop at the calendar's frame.
class QJEXCalendarFrame : public QFrame {
    Q_OBJECT

public:
    QJEXCalendarFrame() = default;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

class CalendarObject : public FocusObject {
public:
    CalendarObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~CalendarObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QCalendarWidget* calendar() const { return mCalendar.data(); }

protected:
    void onInstancing() override;
    void onDestroying() override;
    void performOnGetFocus(std::int64_t reason) override;
    void performOnLostFocus(std::int64_t reason) override;

private:
    // The widgets inside the frame along its focus chain.
    std::vector<QWidget*> innerFocusChain() const;
    void performOnCurrentPageChanged(std::int64_t year, std::int64_t month);
    void performOnSelectionChanged();
    Variant fncSetCurrentPage(std::vector<Variant>&& args);
    Variant fncSetCellColor(std::vector<Variant>&& args, bool background);

    QPointer<QJEXCalendarFrame> mFrame;
    QPointer<QCalendarWidget> mCalendar;
    bool mFocusInside = false;

    JEX_CORE_CLASS_GLUE(CalendarObject)
};

} // namespace jex::objects::ui
