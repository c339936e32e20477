// The calendar popup.

#include <jex_ui/widgets/calendar_dialog.h>

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace jex {

namespace {

QCalendarWidget* makeCalendar(QWidget* parent) {
    auto* calendar = new QCalendarWidget(parent);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    return calendar;
}

} // namespace

CalendarDialog::CalendarDialog(QWidget* parent, QCalendarWidget* calendar) : QDialog(parent) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setCalendarWidget(calendar ? calendar : makeCalendar(this));
}

// The widget may have been deleted from outside: every use goes through here.
QCalendarWidget* CalendarDialog::verifyCalendarInstance() const {
    if (!mCalendar)
        const_cast<CalendarDialog*>(this)->setCalendarWidget(makeCalendar(const_cast<CalendarDialog*>(this)));
    return mCalendar;
}

QCalendarWidget* CalendarDialog::calendarWidget() const {
    return verifyCalendarInstance();
}

void CalendarDialog::setCalendarWidget(QCalendarWidget* calendar) {
    auto* box = qobject_cast<QVBoxLayout*>(layout());
    if (!box) {
        box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
    }
    delete mCalendar.data();
    mCalendar = calendar;
    box->addWidget(calendar);
    connect(calendar, SIGNAL(activated(QDate)), this, SLOT(dateSelected(QDate)));
    connect(calendar, SIGNAL(clicked(QDate)), this, SLOT(dateSelected(QDate)));
    connect(calendar, SIGNAL(selectionChanged()), this, SLOT(dateSelectionChanged()));
    calendar->setFocus();
}

void CalendarDialog::setDate(const QDate& date) {
    mDate = date;
    verifyCalendarInstance()->setSelectedDate(date);
}

QDate CalendarDialog::selectedDate() const {
    return verifyCalendarInstance()->selectedDate();
}

void CalendarDialog::setDateRange(const QDate& minimum, const QDate& maximum) {
    QCalendarWidget* calendar = verifyCalendarInstance();
    calendar->setMinimumDate(minimum);
    calendar->setMaximumDate(maximum);
}

void CalendarDialog::setFirstDayOfWeek(Qt::DayOfWeek day) {
    verifyCalendarInstance()->setFirstDayOfWeek(day);
}

void CalendarDialog::dateSelected(QDate date) {
    mDateChosen = true;
    emit activated(date);
    accept();
}

void CalendarDialog::dateSelectionChanged() {
    mDateChosen = true;
    emit newDateSelected(verifyCalendarInstance()->selectedDate());
}

// Escape withdraws the moves, so the hide that follows reports the old date.
bool CalendarDialog::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
        mDateChosen = false;
    return QWidget::event(event);
}

void CalendarDialog::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
}

void CalendarDialog::mouseReleaseEvent(QMouseEvent*) {
    emit resetButton();
}

void CalendarDialog::hideEvent(QHideEvent*) {
    emit resetButton();
    if (!mDateChosen)
        emit hidingCalendar(mDate);
}

} // namespace jex
