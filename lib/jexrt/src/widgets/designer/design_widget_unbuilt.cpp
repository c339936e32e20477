// The commands of the design surface that this runtime does not offer yet: each raises the
// "not implemented" error with its name.

#include <jexrt/widgets/design_widget.h>

#include <jexrt/exceptions/sys_errors.h>

namespace jex {

namespace {

[[noreturn]] void unbuilt(const char16_t* name) {
    throw exceptions::SYS::Internal_NotImplemented(string_t(u"DesignWidget::") + string_t(name));
}

} // namespace

void DesignWidget::titleAlignSelectedLeft(bool) { unbuilt(u"titleAlignSelectedLeft"); }
void DesignWidget::titleAlignSelectedCenter(bool) { unbuilt(u"titleAlignSelectedCenter"); }
void DesignWidget::titleAlignSelectedRight(bool) { unbuilt(u"titleAlignSelectedRight"); }
void DesignWidget::titleAlignSelectedTop(bool) { unbuilt(u"titleAlignSelectedTop"); }
void DesignWidget::titleAlignSelectedMiddle(bool) { unbuilt(u"titleAlignSelectedMiddle"); }
void DesignWidget::titleAlignSelectedBottom(bool) { unbuilt(u"titleAlignSelectedBottom"); }
void DesignWidget::fontSelectedBold(bool) { unbuilt(u"fontSelectedBold"); }
void DesignWidget::fontSelectedItalic(bool) { unbuilt(u"fontSelectedItalic"); }
void DesignWidget::fontSelectedUnderline(bool) { unbuilt(u"fontSelectedUnderline"); }
void DesignWidget::layoutSelectedLeft() { unbuilt(u"layoutSelectedLeft"); }
void DesignWidget::layoutSelectedCenter() { unbuilt(u"layoutSelectedCenter"); }
void DesignWidget::layoutSelectedRight() { unbuilt(u"layoutSelectedRight"); }
void DesignWidget::layoutSelectedTop() { unbuilt(u"layoutSelectedTop"); }
void DesignWidget::layoutSelectedMiddle() { unbuilt(u"layoutSelectedMiddle"); }
void DesignWidget::layoutSelectedBottom() { unbuilt(u"layoutSelectedBottom"); }
void DesignWidget::layoutSelectedWidth(bool) { unbuilt(u"layoutSelectedWidth"); }
void DesignWidget::layoutSelectedHeight(bool) { unbuilt(u"layoutSelectedHeight"); }
void DesignWidget::layoutSelectedHPosition() { unbuilt(u"layoutSelectedHPosition"); }
void DesignWidget::layoutSelectedVPosition() { unbuilt(u"layoutSelectedVPosition"); }
void DesignWidget::layoutSelectedHSpacing() { unbuilt(u"layoutSelectedHSpacing"); }
void DesignWidget::layoutSelectedVSpacing() { unbuilt(u"layoutSelectedVSpacing"); }
void DesignWidget::inlineEdit() { unbuilt(u"inlineEdit"); }
void DesignWidget::inlineEditConfirmed(QString) { unbuilt(u"inlineEditConfirmed"); }
void DesignWidget::inlineEditCancelled() { unbuilt(u"inlineEditCancelled"); }

void DesignWidget::addFunction(const Object&, const string_t&, const std::vector<string_t>&) { unbuilt(u"addFunction"); }
void DesignWidget::setPropertyValue(const QList<Object>&, bool, const string_t&, const string_t&) {
    unbuilt(u"setPropertyValue");
}
bool DesignWidget::print(QPrinter*) const { unbuilt(u"print"); }

} // namespace jex
