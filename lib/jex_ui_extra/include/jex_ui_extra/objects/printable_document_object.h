#pragma once

// The script class "JEX::Common::Printing::PrintableDocument": what the printing classes
// produce and show. It carries the paper (size code, orientation, width and height in tenths
// of a millimetre, margins), a title, a status, the page count and the pages as SVG bytes, and
// reports progress to one native listener (four functions held for a weakly referenced
// target) and, after each native call, to scripts by an event sent on the document itself.
// Scripts only read it; the producers (the print form, the print-stream document and the
// compatibility library's documents) change it through the protected members.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>
#include <jex_ui_extra/objects/print_page_store.h>

#include <jexrt/runtime/reference.h>

#include <jex/types/binary.h>
#include <jex/types/string.h>

#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace jex::objects::printing {

namespace constants {

enum PrintOrientation : std::int64_t { ORIENTATION_DEFAULT = 0, ORIENTATION_PORTRAIT = 1, ORIENTATION_LANDSCAPE = 2 };
// Numbers of the Windows paper-size numbering; a document may carry any other one.
enum PrintPaperSize : std::int64_t { PAPERSIZE_UNKNOWN = 0, PAPERSIZE_A3 = 8, PAPERSIZE_A4 = 9, PAPERSIZE_B4 = 12 };
enum DataStatus : std::int64_t { STATUS_INITIAL = 0, STATUS_GENERATING = 1, STATUS_FINISHED = 2, STATUS_FAILED = 3 };
enum DocumentType : std::int64_t { DOCUMENT_NONE = 0, DOCUMENT_PRINTING = 1 };
// Whether the bytes of every page are held in memory (1) or no page bytes are stored (0).
enum BinaryType : std::int64_t { BINARY_NONE = 0, BINARY_MEMORY = 1 };

} // namespace constants

class PrintableDocumentObject : public core::Object {
public:
    using Notify = std::function<void()>;
    using PageNotify = std::function<void(std::int64_t)>;

    PrintableDocumentObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~PrintableDocumentObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    // The script's static "load": a print-stream document downloading the folder's stream.
    static Variant fncLoad(ActorContext& context, std::vector<Variant>&& args);

    constants::DocumentType documentType() const { return mDocumentType; }
    constants::BinaryType binaryType() const { return mBinaryType; }
    constants::DataStatus status() const { return mStatus; }
    const string_t& title() const { return mTitle; }
    constants::PrintPaperSize paperSize() const { return mPaperSize; }
    constants::PrintOrientation orientation() const { return mOrientation; }
    std::int64_t width() const { return mWidth; }
    std::int64_t height() const { return mHeight; }
    double marginLeft() const { return mMarginLeft; }
    double marginTop() const { return mMarginTop; }
    std::int64_t pageCount() const { return mPageCount; }

    // Page n (from 1); empty outside the store or without the memory store.
    binary_t pageData(std::int64_t n) const;
    binary_t documentData() const { return pageData(1); }

    // One live listener at a time: a second one raises MethodAccess_InvalidArgs, also when it
    // is the same target. Functions left by a collected target do not count.
    void setCallback(const Reference::Local<core::Object>& target, Notify failed, Notify info, PageNotify page,
                     Notify finished);
    void clearCallback(const Reference::Local<core::Object>& target);
    bool isCallbackAssigned() const;

protected:
    void setDocumentType(constants::DocumentType type) { mDocumentType = type; }
    void setBinaryType(constants::BinaryType type);
    void setStatus(constants::DataStatus status) { mStatus = status; }
    void setTitle(const string_t& title) { mTitle = title; }
    void setTitle(string_t&& title) { mTitle = std::move(title); }
    void setPaperSize(constants::PrintPaperSize size) { mPaperSize = size; }
    void setOrientation(constants::PrintOrientation orientation) { mOrientation = orientation; }
    void setWidth(std::int64_t width) { mWidth = width; }
    void setHeight(std::int64_t height) { mHeight = height; }
    void setMarginLeft(double margin) { mMarginLeft = margin; }
    void setMarginTop(double margin) { mMarginTop = margin; }
    void setPageCount(std::int64_t count);

    void addPageData(std::int64_t n, const binary_t& bytes);
    void insertPageData(std::int64_t n, const binary_t& bytes);
    void deletePageData(std::int64_t n);
    void setPageData(std::int64_t n, const binary_t& bytes);
    void setPageData(std::int64_t n, binary_t&& bytes);
    void setDocumentData(const binary_t& bytes);
    void setDocumentData(binary_t&& bytes);

    void notifyExtractInfo();
    void notifyExtractPage(std::int64_t n);
    void notifyExtractFinished();
    void notifyExtractFailed(const QUrl& url, const QString& message);

    void onCloning(IJEXObject& clone) const override;

private:
    bool inStore(std::int64_t n) const { return n > 0 && n <= std::int64_t(mPages.size()); }
    void resizeStore();
    // Whether the registered target still lives.
    bool listenerAlive() const;
    void sendDocumentEvent(const char16_t* name, IJEXObject::EventArguments&& arguments);

    std::int64_t mWidth = 0;
    std::int64_t mHeight = 0;
    double mMarginLeft = 0;
    double mMarginTop = 0;
    constants::PrintOrientation mOrientation = constants::ORIENTATION_DEFAULT;
    constants::PrintPaperSize mPaperSize = constants::PAPERSIZE_UNKNOWN;
    string_t mTitle;
    std::int64_t mPageCount = 0;
    constants::DocumentType mDocumentType = constants::DOCUMENT_NONE;
    constants::BinaryType mBinaryType = constants::BINARY_NONE;
    constants::DataStatus mStatus = constants::STATUS_INITIAL;
    PrintPageStore mPages;
    Reference::Weak<core::Object> mListenerTarget;
    Notify mFailedFunction;
    Notify mInfoFunction;
    PageNotify mPageFunction;
    Notify mFinishedFunction;

    JEX_CORE_CLASS_GLUE(PrintableDocumentObject)
};

} // namespace jex::objects::printing
