#pragma once

// The script class "JEX::Compatible::V51::PrintStream::PrintStreamDocument": the extra
// library's print-stream document with the previous generation's members. A script hands it
// the downloaded pieces of a stream one response at a time ("Extract"), takes pages out and
// puts them in as page objects, prints them and writes the whole document back as a stream.
// The raw bytes of every page are kept beside its SVG, so that saving copies them unchanged;
// the base's extraction events come back as the previous generation's numbered events.

#include <jex_ui_extra/objects/print_stream_document_object.h>

#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace jex::objects::compatible {

class Q_DECL_EXPORT PrintStreamDocumentObject : public printing::PrintStreamDocumentObject {
public:
    PrintStreamDocumentObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~PrintStreamDocumentObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The printer the last successful print went to, in the local 8-bit code page.
    const std::string& printer() const { return mPrinter; }

    // The paper-information chunk that starts a saved stream: its 24-byte header and its text.
    // Empty when the title, data type or key holds a line break, or text that the reader's
    // encoding for the written version cannot hold.
    QByteArray paperInfoChunk() const;

protected:
    void onCloning(IJEXObject& clone) const override;

private:
    using Args = std::vector<Variant>;
    Variant fncAddPage(Args&& args);
    Variant fncDeletePage(Args&& args);
    Variant fncExtract(Args&& args);
    Variant fncGetPage(Args&& args);
    Variant fncInsertPage(Args&& args);
    Variant fncPrintDocument(Args&& args);
    Variant fncSaveDocument(Args&& args);
    Variant fncClear(Args&& args);
    Variant fncOnEvent(Args&& args);

    // Throws the compatibility error "PSS" with the code and no message arguments.
    [[noreturn]] void fail(std::int64_t code) const;
    // The page a page object argument holds; "PSS" 23 for anything else.
    const SvgPage& pageArgument(const Variant& value) const;
    void resetOwnFields();

    std::int64_t mImagePrint = 1;
    std::string mPrinter;
    std::int64_t mStoragePlace = 1;
    double mZoomHeight = 0;
    std::int64_t mZoomMatchsize = 0;
    double mZoomWidth = 0;

    JEX_CORE_CLASS_GLUE(PrintStreamDocumentObject)
};

} // namespace jex::objects::compatible
