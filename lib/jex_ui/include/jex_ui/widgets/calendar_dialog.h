#pragma once

// The date-picking popup: one calendar widget that fills the dialog. Picking a date accepts
// it; moving the selection reports each new date; a hide without a pick or a move (Escape)
// reports the date it was given, so that its owner can restore it.

#include <QDate>
#include <QDialog>
#include <QPointer>

class QCalendarWidget;

namespace jex {

class CalendarDialog : public QDialog {
    Q_OBJECT

public:
    explicit CalendarDialog(QWidget* parent = nullptr, QCalendarWidget* calendar = nullptr);

    // The calendar widget; a new one when the last was deleted from outside.
    QCalendarWidget* calendarWidget() const;
    // Deletes the current calendar widget and installs this one.
    void setCalendarWidget(QCalendarWidget* calendar);
    void setDate(const QDate& date);
    QDate selectedDate() const;
    void setDateRange(const QDate& minimum, const QDate& maximum);
    void setFirstDayOfWeek(Qt::DayOfWeek day);

signals:
    void activated(QDate date);
    void newDateSelected(QDate newDate);
    void hidingCalendar(QDate oldDate);
    void resetButton();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void dateSelected(QDate date);
    void dateSelectionChanged();

private:
    QCalendarWidget* verifyCalendarInstance() const;

    QPointer<QCalendarWidget> mCalendar;
    QDate mDate;
    bool mDateChosen = false;
};

} // namespace jex
