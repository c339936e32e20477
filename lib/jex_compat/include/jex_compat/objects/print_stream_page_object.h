#pragma once

// The script class "JEX::Compatible::V51::PrintStream::PrintStreamPage": one page of a print
// stream as the print-stream document hands it out and takes it back, carrying its SVG, its
// images and the raw chunk bytes it was read from, so that pages move between documents
// without being decoded or encoded again.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <printwell/svg_page.h>

#include <QtGlobal>

#include <memory>

namespace jex::objects::compatible {

class Q_DECL_EXPORT PrintStreamPageObject : public core::Object {
public:
    PrintStreamPageObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~PrintStreamPageObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    const SvgPage& page() const { return mPage; }
    void setPage(SvgPage&& page) { mPage = std::move(page); }
    void setPage(const SvgPage& page) { mPage = page; }

protected:
    void onCloning(IJEXObject& clone) const override;

private:
    SvgPage mPage;

    JEX_CORE_CLASS_GLUE(PrintStreamPageObject)
};

} // namespace jex::objects::compatible
