#pragma once

// The script class "JEX::Common::Printing::PrintForm": the page an application lays out for
// printing. A white canvas in a scroll area holds text fields, image fields and print regions
// at their frames; the form keeps the paper (code, width and height in tenths of a millimetre,
// orientation, margins), a title and an optional fixed page count, counts its pages from its
// regions, and renders them into the SVG pages of a print-form document.

#include <jex_ui_extra/objects/print_form_document_object.h>

#include <jex_ui/objects/layout_container_object.h>

#include <jex_core/class_glue.h>

#include <jexrt/runtime/scale_factor.h>

#include <QByteArray>
#include <QFrame>
#include <QPointer>
#include <QScrollArea>
#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QDomDocument;
class QPainter;
class QSvgGenerator;

namespace jex::objects::printing {

class PrintRegionObject;

// The form's scroll area; the designer switches its dot grid on by name through the slots.
class QGridScrollArea : public QScrollArea {
    Q_OBJECT

public:
    explicit QGridScrollArea(QWidget* parent = nullptr);

    bool mShowGrid = false;
    QSize mGridSize;

public slots:
    void showGrid(bool show) { mShowGrid = show; }
    void setGridSize(QSize size) { mGridSize = size; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

class PrintFormObject : public ui::LayoutContainerObject {
public:
    // The state of the current or last print run.
    struct PrintInfo {
        std::int64_t textClipId = 1;
        std::int64_t groupClipId = 1;
        bool wasVisible = false;
    };

    // Rectangles at impossible places that mark where a clipped, enlarged text begins and ends.
    static constexpr int magicMarkerBeginTextClipRectX = -999901;
    static constexpr int magicMarkerBeginTextClipRectY = -999902;
    static constexpr int magicMarkerEndTextClipRectX = -999903;
    static constexpr int magicMarkerEndTextClipRectY = -999904;
    static constexpr int magicMarkerBeginTextScaleX = -999905;
    static constexpr int magicMarkerBeginTextScaleY = -999906;
    static constexpr int magicMarkerEndTextScaleX = -999907;
    static constexpr int magicMarkerEndTextScaleY = -999908;

    PrintFormObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~PrintFormObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The script's printDocument: a new print-form document holding the form's pages.
    Variant fncPrintDocument(std::vector<Variant>&& args);

    std::int64_t pageCount() const { return mPageCount; }
    constants::PrintPaperSize paperSize() const { return mPaperSize; }
    std::int64_t paperWidth() const { return mPaperWidth; }
    std::int64_t paperHeight() const { return mPaperHeight; }
    const string_t& documentTitle() const { return mDocumentTitle; }
    std::int64_t marginTop() const { return mMarginTop; }
    std::int64_t marginLeft() const { return mMarginLeft; }
    constants::PrintOrientation orientation() const { return mOrientation; }
    std::int64_t currentPageNo() const { return mCurrentPageNo; }

    void setPageCount(std::int64_t count) { mPageCount = count; }
    void setPaperSize(constants::PrintPaperSize size);
    void setPaperWidth(std::int64_t width);
    void setPaperHeight(std::int64_t height);
    void setDocumentTitle(const string_t& title);
    void setDocumentTitle(string_t&& title);
    void setMarginTop(std::int64_t margin);
    void setMarginLeft(std::int64_t margin);
    void setOrientation(constants::PrintOrientation orientation);

    QWidget* containerWidget() const override { return mPageFrame.data(); }
    ScaleFactor unitGeometryScale() const override { return mGeometryScale; }
    double unitFontScale() const override { return mFontScale; }
    void setFrame(const QRect& frame) override;

protected:
    // The virtual operations a derived print document replaces, in this order.
    virtual void printToDocument(const Reference::Local<PrintFormDocumentObject>& document);
    virtual void printToDocumentBegin(const Reference::Local<PrintFormDocumentObject>& document);
    virtual void printToDocumentLoop(const Reference::Local<PrintFormDocumentObject>& document);
    virtual void printToDocumentEnd(const Reference::Local<PrintFormDocumentObject>& document);
    virtual void initializeSvgGenerator(QSvgGenerator& generator);
    virtual void printPage(std::int64_t pageNo, std::int64_t hIndex, std::int64_t vIndex,
                           const Reference::Local<PrintFormDocumentObject>& document, PrintInfo& info);
    virtual void svgBeforeRenderChild(QPainter* painter, std::int64_t pageNo, std::int64_t hIndex, std::int64_t vIndex);
    virtual void svgRenderChild(Reference::Local<ui::DisplayObject> child, QPainter* painter, std::int64_t pageNo,
                                std::int64_t hIndex, std::int64_t vIndex);
    virtual void svgAfterRenderChild(QPainter* painter, std::int64_t pageNo, std::int64_t hIndex, std::int64_t vIndex);
    virtual void enumChildrenByZOrder(Reference::Local<IJEXObject> parent,
                                      const std::function<void(Reference::Local<ui::DisplayObject>&&)>& function) const;
    virtual std::int64_t calculateHorizontalSplitCount() const;
    virtual std::int64_t calculateVerticalSplitCount() const;
    virtual std::int64_t calculatePageCount() const;
    virtual void convertSvg(QDomDocument& dom, PrintInfo& info);
    virtual void syncAll();

    PrintInfo& printInfo() { return mPrintInfo; }
    // The background, the hooks and the children of a page drawn on the painter, whatever its
    // device; and the page as Qt's SVG generator writes it, before any rewrite.
    void paintPage(QPainter* painter, std::int64_t pageNo, std::int64_t hIndex, std::int64_t vIndex);
    QByteArray drawOnGenerator(std::int64_t pageNo, std::int64_t hIndex, std::int64_t vIndex);
    void setUnitGeometryScale(const ScaleFactor& scale);
    void setUnitFontScale(double scale);

    void onCloning(IJEXObject& clone) const override;
    void onSyncing(bool& heavy) override;
    void recalcSize(bool now) override;

private:
    // Sends a form event; the handlers run before the run goes on.
    void sendFormEvent(const char16_t* name, IJEXObject::EventArguments&& arguments);
    std::int64_t splitCount(std::int64_t (PrintRegionObject::*count)() const) const;

    QPointer<QFrame> mPageFrame;
    QPointer<QGridScrollArea> mScrollArea;
    ScaleFactor mGeometryScale;
    double mFontScale = 1.0;
    std::uint8_t mScaleChanged = 3;
    std::int64_t mPageCount = 0;
    constants::PrintPaperSize mPaperSize = constants::PAPERSIZE_A4;
    std::int64_t mPaperWidth = 2100;
    std::int64_t mPaperHeight = 2970;
    string_t mDocumentTitle;
    std::int64_t mMarginTop = 0;
    std::int64_t mMarginLeft = 0;
    constants::PrintOrientation mOrientation = constants::ORIENTATION_DEFAULT;
    std::int64_t mCurrentPageNo = 1;
    PrintInfo mPrintInfo;

    JEX_CORE_CLASS_GLUE(PrintFormObject)
};

} // namespace jex::objects::printing
