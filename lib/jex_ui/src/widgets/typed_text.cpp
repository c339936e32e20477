#include <jex_ui/widgets/typed_text.h>

#include <QKeyEvent>
#include <QString>

namespace jex::objects::ui {

bool typesText(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.isEmpty())
        return false;
    for (const uint c : text.toUcs4())
        if (!QChar::isPrint(c))
            return false;
    return true;
}

} // namespace jex::objects::ui
