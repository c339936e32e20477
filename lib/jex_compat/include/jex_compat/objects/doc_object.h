#pragma once

// The script class "JEX::Compatible::V51::Standard::Doc": the previous generation's print
// document, a print form of the extra library that a script fills page by page. It takes its
// paper from a format name, renders one SVG page per "ShowPage" into one print-form document,
// lays an optional SVG overlay over every page, hands pages back as SVG text or temporary files,
// and at "Delete" prints the run on the named printer, previews it, or only closes it.

#include <jex_compat/objects/spread_row_feed.h>

#include <jex_ui_extra/objects/print_form_object.h>

#include <jex_core/objects/xml_document_object.h>

#include <jexrt/runtime/reference.h>

#include <QDomDocument>
#include <QPixmap>
#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace jex::objects::compatible {

class Q_DECL_EXPORT DocObject : public printing::PrintFormObject, public SpreadRowFeed {
public:
    // What the end of a run does with its pages.
    enum PreviewType : std::int64_t { PREVIEW_PRINT = 0, PREVIEW_NONE = 1, PREVIEW_SHOW = 2 };
    // How a control's background and frame are drawn: nothing, the background only, also a
    // one-pixel frame when "Border" is true, or that frame in the line style of "BorderStyle".
    enum BorderType { BORDER_NONE = 0, BORDER_BACKGROUND = 1, BORDER_FRAME = 2, BORDER_STYLED = 3 };

    // The previous generation's paper formats: the form in screen pixels, the paper in tenths
    // of a millimetre, the print form's size code and orientation.
    struct PaperFormat {
        const char16_t* name;
        int formWidth;
        int formHeight;
        int paperWidth;
        int paperHeight;
        int paperSize;
        int orientation;
    };
    // The format of that exact name (case included); null for none.
    static const PaperFormat* paperFormat(const string_t& name);

    // The text the print flow draws where the overlay goes, at this x, far outside any page.
    static constexpr int kOverlayMarkerX = -999801;
    static constexpr int kOverlayMarkerY = -999802;

    DocObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~DocObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    const std::string& compatGetFormat() const { return mFormat; }
    void compatSetFormat(const std::string& name);
    Variant compatGetOverLay() const;
    void compatSetOverLay(Variant&& value);
    std::int64_t compatGetPageNumber() const { return mPageNumber; }
    PreviewType compatGetPreview() const { return mPreview; }
    void compatSetPreview(PreviewType preview) { mPreview = preview; }
    const std::string& compatGetPrinter() const { return mPrinter; }
    void compatSetPrinter(const std::string& printer) { mPrinter = printer; }
    const std::string& compatGetTitle() const { return mTitle; }
    void compatSetTitle(const std::string& title);

    // The SVG text of a page (from 1) as a script reads it; "PKG" 7 outside the pages.
    Primitive getSvgString(std::int64_t page) const;
    // The page's bytes as the print form stored it, and the page as a document that declares
    // Shift-JIS; "PKG" 7 outside the pages.
    QByteArray pageBytes(std::int64_t page) const;
    QDomDocument declaredPage(std::int64_t page) const;
    // The document the pages go to; empty before the first page.
    Reference::Local<printing::PrintFormDocumentObject> document() const;

protected:
    void printBegin();
    // The script's page, beside the base's printing of one page of the form.
    using printing::PrintFormObject::printPage;
    void printPage();
    void printEnd();

    // Draws one control, and what it holds, from its script properties at the origin given.
    void renderObject(const Reference::Local<ui::DisplayObject>& control, QPainter* painter, std::int64_t page,
                      std::int64_t originX, std::int64_t originY);
    // True when it drew a frame.
    bool renderBorderBg(IJEXObject& object, QPainter* painter, std::int64_t x, std::int64_t y, std::int64_t w,
                        std::int64_t h, BorderType type, double radius);
    void renderText(IJEXObject& object, QPainter* painter, std::int64_t x, std::int64_t y, std::int64_t w,
                    std::int64_t h, const QString& text, std::int64_t hDefault, std::int64_t vDefault, BorderType type,
                    bool wrap, bool wordWrap);
    // A group box's frame with its title set into one side, then its controls inside.
    void renderGroupBox(const Reference::Local<ui::DisplayObject>& control, QPainter* painter, std::int64_t page, int x,
                        int y, int w, int h);
    // The check marks or option circles of the control's items of the class, with their titles.
    void renderCheckOption(const Reference::Local<ui::DisplayObject>& control, QPainter* painter, int x, int y, int w,
                           int h, const char16_t* itemClass, bool circular);
    // The items as bands of rows, a selected one white on black, as many as the height holds.
    void renderListBox(const Reference::Local<ui::DisplayObject>& control, QPainter* painter, int x, int y, int w,
                       int h);
    // The frame and the controls of its selected tab.
    void renderTabFrame(const Reference::Local<ui::DisplayObject>& control, QPainter* painter, std::int64_t page, int x,
                        int y, int w, int h);
    // The framed button with its picture and title.
    void renderImageButton(const Reference::Local<ui::DisplayObject>& control, QPainter* painter, int x, int y, int w,
                           int h);
    // The label's picture and formatted value; nothing when the label gives no picture label.
    void renderImageLabel(const Reference::Local<ui::DisplayObject>& control, QPainter* painter, int x, int y, int w,
                          int h);
    // The layout both image controls share: the picture and the text placed by the control's
    // placement, size and alignment properties.
    void renderImageLabelButton(const Reference::Local<ui::DisplayObject>& control, QPainter* painter, int x, int y,
                                int w, int h, bool isButton, const QString& text, const QPixmap& picture,
                                BorderType type);
    // A sheet as a grid: the header row of titles, the rows that fit, grid lines when bordered.
    void renderSpread(const Reference::Local<ui::DisplayObject>& control, QPainter* painter, int x, int y, int w,
                      int h);
    // Text clipped to the rectangle, drawn at eight times its size between the markers that
    // the print form's SVG conversion turns into a clip path and a scale of one eighth.
    static void renderClippedText(QPainter* painter, const QRect& rect, int flags, const QString& text, int angle);

    // A table loaded into a sheet's row array on the document pages itself: the rows a page
    // holds are counted at the start, and every full page is printed and its rows removed.
    void outputSpreadRowBegin(const Reference::Local<SpreadRowObject>& row) override;
    void outputSpreadRow(const Reference::Local<SpreadRowObject>& row, std::int64_t& index) override;
    void outputSpreadRowEnd(const Reference::Local<SpreadRowObject>& row) override;

    // In place of the display object's hooks: the nearest container above takes the hidden
    // document into its widget tree, and unlinking stops the timer and takes it out again.
    void onLinked() override;
    void onUnlinking() override;
    // Remembers that the document has a font of its own, which linking then keeps.
    void setFont(const QFont& font) override;
    void onCloning(IJEXObject& clone) const override;
    void svgRenderChild(Reference::Local<ui::DisplayObject> child, QPainter* painter, std::int64_t pageNo,
                        std::int64_t hIndex, std::int64_t vIndex) override;
    void svgAfterRenderChild(QPainter* painter, std::int64_t pageNo, std::int64_t hIndex, std::int64_t vIndex) override;
    void convertSvg(QDomDocument& dom, PrintInfo& info) override;

private:
    using Args = std::vector<Variant>;
    Variant fncCompatDelete(Args&& args);
    Variant fncGetPageFile(Args&& args);
    Variant fncGetPageReader(Args&& args);
    Variant fncShowPage(Args&& args);
    // Finishes an open run without printing it; false without a document.
    bool finishForReading();

    std::string mFormat = "A4V";
    Reference::Strong<IJEXObject> mOverlay;
    Reference::Strong<core::XmlDocumentObject> mOverlayXml;
    QDomDocument mOverlaySvg;
    PreviewType mPreview = PREVIEW_PRINT;
    std::string mPrinter;
    std::string mTitle;
    Reference::Strong<printing::PrintFormDocumentObject> mDocument;
    std::int64_t mPageNumber = 1;
    // The sheet rows a page holds while a table load pages them; -1 outside.
    std::int64_t mRowsPerPage = -1;
    bool mFontGiven = false;

    JEX_CORE_CLASS_GLUE(DocObject)
};

} // namespace jex::objects::compatible
