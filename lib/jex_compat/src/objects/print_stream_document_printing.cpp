// Printing a compatible print-stream document: the page range checked the previous
// generation's way, the pages printed by a page view that is never shown, on the named
// printer or through the print dialog, and the outcome posted as "PrintEnd".

#include <jex_compat/objects/print_stream_document_object.h>

#include <jex_ui_extra/objects/print_preview_object.h>

#include <jex_core/declaration_text.h>

#include <jex_ui_extra/objects/print_page_view.h>
#include <printwell/qsvg_page_view.h>

#include <QApplication>
#include <QPrinterInfo>

namespace jex::objects::compatible {

using core::sym;
using printing::PrintPreviewObject;

namespace {

constexpr std::int64_t kPrintEnd = 47;

} // namespace

Variant PrintStreamDocumentObject::fncPrintDocument(Args&& args) {
    const std::size_t n = args.size();
    const QString printerName = n > 0 ? args[0].toQString() : QString();
    std::int64_t from = n > 1 ? args[1].toInteger() : -1;
    std::int64_t to = n > 2 ? args[2].toInteger() : -1;
    const std::int64_t copies = n > 3 ? args[3].toInteger() : 1;
    const std::int64_t pages = pageCount();
    if (n >= 4 && copies < 1)
        fail(13);
    if (n >= 3) {
        if (to < 0 || to > pages)
            fail(10);
        if (to == 0)
            to = pages;
    }
    if (n < 2)
        from = 1;
    else if (from < 1 || from > pages || (to > 0 && from > to))
        fail(10);
    const std::int64_t last = to == -1 ? pages : to;
    if (from > last)
        fail(10);

    const std::unique_ptr<QSvgPageView> view(printing::makePrintPageView(context(), QApplication::activeWindow()));
    view->setPageRange(int(from), int(last));
    view->setNumCopies(int(copies));
    view->setTitle(title().q_str());
    PrintPreviewObject::applyPaper(*view, *this);
    for (std::int64_t page = 1; page <= pages; ++page)
        view->addSvg(QString::fromUtf8(pageData(page)));
    QString used = printerName;
    bool printed = false;
    if (!printerName.isEmpty() && !QPrinterInfo::printerInfo(printerName).isNull()) {
        view->setPrinterName(printerName);
        PrintPreviewObject::applyPaper(*view, *this);
        printed = view->print();
    } else if (view->showPrintConfigDialog()) {
        used = view->printerName();
        printed = view->print();
    }
    if (printed)
        mPrinter = string_t(used).toStdString();
    const string_t message(printed ? u"正常終了しました" : u"印刷しませんでした");
    IJEXObject::postEvent(LocalReference(self()), sym(u"PrintEnd"),
                          {{sym(u"reason"), Variant(Primitive::Integer(kPrintEnd))},
                           {sym(u"message"), Variant(Primitive::NativeString(message.toStdString()))},
                           {sym(u"page"), Variant(Primitive::Number(printed ? 0 : 1))}});
    return Variant();
}

} // namespace jex::objects::compatible
