#pragma once

// A line edit's clear button fades in and out over 160 ms through an animation that Qt makes
// without a parent and frees only at its end: a test that deletes the line edit sooner leaves
// that animation to the leak check. Fixtures whose tests type into such boxes let the fades
// end first, while the boxes still live.

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QToolButton>

namespace jex::test {

inline void letClearButtonFadesEnd() {
    const auto fading = [] {
        for (QWidget* widget : QApplication::allWidgets()) {
            const auto* edit = qobject_cast<QLineEdit*>(widget);
            if (!edit || !edit->isClearButtonEnabled())
                continue;
            // The fade ends on the opacity the text asks for: shown with text, hidden without.
            const qreal resting = edit->text().isEmpty() ? 0.0 : 1.0;
            for (const QToolButton* button : edit->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
                const QVariant opacity = button->property("opacity");
                if (opacity.isValid() && opacity.toReal() != resting)
                    return true;
            }
        }
        return false;
    };
    const QDeadlineTimer deadline(5000);
    while (fading() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace jex::test
