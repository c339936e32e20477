#pragma once

// The script class "JEX::Common::Printing::PrintPreview": the control that shows the pages of
// a printable document over the print module's page view (thumbnails, tool bar, navigation,
// zoom), prints them through the print dialogs or directly, and hands a document to a
// print-stream viewer in another context by inter-context messages.

#include <jex_ui_extra/objects/printable_document_object.h>

#include <jex_ui/objects/focus_object.h>

#include <jex_core/class_glue.h>

#include <jexrt/runtime/method.h>

#include <printwell/qsvg_page_view.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace jex::objects::printing {

namespace constants {
enum ZoomMatchSize : std::int64_t { PAPER = 0, NONE = 1 };
} // namespace constants

class PrintPreviewObject : public ui::FocusObject {
public:
    // The paper values last applied to a page view (or sent to a viewer): a page whose
    // document changed them applies them again.
    struct AppliedPaper {
        constants::PrintOrientation orientation = constants::ORIENTATION_DEFAULT;
        constants::PrintPaperSize paperSize = constants::PAPERSIZE_UNKNOWN;
        std::int64_t width = 0;
        std::int64_t height = 0;
        double marginLeft = 0;
        double marginTop = 0;
        static AppliedPaper of(const PrintableDocumentObject& document);
        bool operator==(const AppliedPaper& other) const;
        bool operator!=(const AppliedPaper& other) const { return !(*this == other); }
    };

    // How long the direct methods wait for a document that is still being produced.
    static constexpr int kDocumentWaitMilliseconds = 10 * 60 * 1000;

    PrintPreviewObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~PrintPreviewObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    static QPageSize convertPageSizeFromPrintStreamToQt(constants::PrintPaperSize paperSize, double width, double height);
    static QPageLayout::Orientation convertOrientationFromPrintStreamToQt(constants::PrintOrientation orientation);
    // The orientation a page size prints in: a custom size wider than tall lies across.
    static QPageLayout::Orientation orientationForPaper(const QPageSize& size, QPageLayout::Orientation requested);
    // The printable document a value refers to; empty for anything else, null included.
    static Reference::Local<PrintableDocumentObject> printableDocumentOf(const Variant& value);
    // The document's orientation, page size and margins on a page view, in that order.
    static void applyPaper(QSvgPageView& view, const PrintableDocumentObject& document);

    void addPage(std::int64_t page);
    Reference::Local<PrintableDocumentObject> document() const;
    void setDocument(Reference::Local<PrintableDocumentObject>&& document);
    const std::vector<std::int64_t>& previewedPages() const { return mPreviewedPages; }
    bool autoAddPage() const { return mAutoAddPage; }
    void setAutoAddPage(bool on) { mAutoAddPage = on; }
    QSvgPageView* view() const { return mView.data(); }

protected:
    void onDestroying() override;
    void onCloning(IJEXObject& clone) const override;

private:
    Variant fncAddPage(std::vector<Variant>&& args);
    Variant fncAddSvg(std::vector<Variant>&& args);
    Variant fncSetPageSize(std::vector<Variant>&& args);
    Variant fncSetOrientation(std::vector<Variant>&& args);
    Variant fncSetMargins(std::vector<Variant>&& args);
    Variant fncSetPageRange(std::vector<Variant>&& args);
    Variant fncSetTitle(std::vector<Variant>&& args);
    Variant fncPrintDialog(std::vector<Variant>&& args);
    static Variant fncPrintDialogDirect(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncPreviewDirect(ActorContext& context, std::vector<Variant>&& args);

    // Hands every page of the document to the function as SVG text, waiting (with the actor's
    // events running) until the document is complete, has failed or the wait has run out.
    static void retrievePrintableDocument(ActorContext& context, Reference::Local<PrintableDocumentObject> document,
                                          std::function<void(const string_t&)> page);

    QPointer<QSvgPageView> mView;
    Reference::Strong<PrintableDocumentObject> mDocument;
    std::vector<std::int64_t> mPreviewedPages;
    bool mAutoAddPage = true;

    JEX_CORE_CLASS_GLUE(PrintPreviewObject)
};

} // namespace jex::objects::printing
