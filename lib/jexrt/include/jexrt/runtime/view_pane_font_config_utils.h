#pragma once

// The fonts that the user chose for the IDE's panes, read from the profile store: as a font
// and as the text of a style-sheet declaration block.

#include <QFont>
#include <QString>

namespace jex {

class ViewPaneFontConfigUtils {
public:
    ViewPaneFontConfigUtils& operator=(const ViewPaneFontConfigUtils&) = default;
    ViewPaneFontConfigUtils& operator=(ViewPaneFontConfigUtils&&) = default;

    // The application's default font with the pane's stored aspects applied.
    static QFont getViewPaneFont(const QString& paneName);
    // "font: [bold ][italic ][<size>pt ]["<family>" ]; text-decoration: ...; ".
    static QString getViewPaneFontStyleSheet(const QString& paneName);
};

} // namespace jex
