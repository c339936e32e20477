#include <jex_ui/widgets/plain_text_flags.h>

#include <QStyle>

namespace jex::objects::ui {

int plainTextFlags(const QString& text, Qt::Alignment alignment) {
    const Qt::LayoutDirection direction = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    return int(QStyle::visualAlignment(direction, alignment)) |
           (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
}

} // namespace jex::objects::ui
