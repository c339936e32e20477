#pragma once

// What every tool pane of the main window offers it: a style sheet for the pane's content
// views and a font for its widgets. A pane found as a QDockWidget is cast to it by its Qt
// interface name.

#include <QFont>
#include <QString>
#include <QtPlugin>

class IPaneFontConfig {
public:
    virtual ~IPaneFontConfig() = default;
    virtual void setPaneStyleSheet(const QString& styleSheet) = 0;
    virtual void setPaneFont(const QFont& font) = 0;
};

Q_DECLARE_INTERFACE(IPaneFontConfig, "IPaneFontConfig")

namespace jex {

// The style sheet every tool pane sets on itself after its content's.
inline QString paneDockStyleSheet() {
    return QStringLiteral("QDockWidget { color: white; background-color: #40444f; } "
                          "QDockWidget::title { padding: 5px; background-color: #40444f; } ");
}

} // namespace jex
