#include <jex_ui/widgets/plain_text_flags.h>

#include <QStyle>

namespace jex::objects::ui {

Qt::Alignment horizontalTextAlignment(std::int64_t align, Qt::Alignment standard) {
    switch (align & 3) {
    case 1:
        return Qt::AlignLeft | Qt::AlignAbsolute;
    case 2:
        return Qt::AlignHCenter;
    case 3:
        return Qt::AlignRight | Qt::AlignAbsolute;
    default:
        return standard;
    }
}

int plainTextFlags(const QString& text, Qt::Alignment alignment) {
    const Qt::LayoutDirection direction = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    return int(QStyle::visualAlignment(direction, alignment)) |
           (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
}

} // namespace jex::objects::ui
