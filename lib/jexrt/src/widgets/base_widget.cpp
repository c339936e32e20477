#include <jexrt/widgets/base_widget.h>

namespace jex {

BaseWidget::BaseWidget(QWidget* parent) : QWidget(parent), mHolderId(QUuid::createUuid()) {}

} // namespace jex
