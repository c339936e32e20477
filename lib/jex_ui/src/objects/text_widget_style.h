#pragma once

// The rules of a text widget laid over a display object's widget (a button's or a label's
// title): no border of its own, and the object's text colours.

#include <QString>

namespace jex::objects::ui {

inline QString textWidgetRules(const QString& name, const QString& fgColorStyle, const QString& inactiveFgColorStyle) {
    const QString selector = QLatin1Char('#') + name;
    QString rules = selector + QStringLiteral("{ border-style: none } ");
    if (!fgColorStyle.isEmpty())
        rules += selector + QStringLiteral(" { ") + fgColorStyle + QStringLiteral("} ");
    if (!inactiveFgColorStyle.isEmpty())
        rules += selector + QStringLiteral(":disabled { ") + inactiveFgColorStyle + QStringLiteral("} ");
    return rules;
}

} // namespace jex::objects::ui
