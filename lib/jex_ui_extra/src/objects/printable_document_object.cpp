// The printable document: the page store, the one native listener and the
// notifications that reach it and the scripts.

#include <jex_ui_extra/objects/printable_document_object.h>

#include "objects/printing_declaration.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>

#include <jex/types/assert.h>

#include <cmath>

namespace jex::objects::printing {

using namespace constants;

PrintableDocumentObject::PrintableDocumentObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : Object(context, cls, name) {}

PrintableDocumentObject::~PrintableDocumentObject() {
    mFailedFunction = nullptr;
    mInfoFunction = nullptr;
    mPageFunction = nullptr;
    mFinishedFunction = nullptr;
}

std::unique_ptr<Class> PrintableDocumentObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    cls->registerStaticMethod(sym(u"load"), kPrintApi, Class::StaticInvoker(&PrintableDocumentObject::fncLoad));
    const auto doc = [](IJEXObject* o) -> const PrintableDocumentObject& { return *static_cast<PrintableDocumentObject*>(o); };
    const auto reg = [&](const char16_t* name, Property::Getter get, const TypeInfo& type) {
        cls->registerMemberProperty(symbol_t(string_t(name)), kPrintApi, std::move(get), {}, type, kNode);
    };
    const TypeInfo integer = TypeInfo::Integer(false);
    reg(u"width", [doc](IJEXObject* o) { return integerValue(doc(o).width()); }, integer);
    reg(u"height", [doc](IJEXObject* o) { return integerValue(doc(o).height()); }, integer);
    // The margins read as integers, truncated toward zero.
    reg(u"marginLeft", [doc](IJEXObject* o) { return integerValue(std::int64_t(std::trunc(doc(o).marginLeft()))); }, integer);
    reg(u"marginTop", [doc](IJEXObject* o) { return integerValue(std::int64_t(std::trunc(doc(o).marginTop()))); }, integer);
    reg(u"orientation", [doc](IJEXObject* o) { return integerValue(doc(o).orientation()); }, integer);
    reg(u"paperSize", [doc](IJEXObject* o) { return integerValue(doc(o).paperSize()); }, integer);
    reg(u"pageCount", [doc](IJEXObject* o) { return integerValue(doc(o).pageCount()); }, integer);
    reg(u"status", [doc](IJEXObject* o) { return integerValue(doc(o).status()); }, integer);
    reg(u"title", [doc](IJEXObject* o) { return textValue(doc(o).title()); }, TypeInfo::String(false));
    return cls;
}

// --- the page store ---

void PrintableDocumentObject::resizeStore() {
    if (mBinaryType == BINARY_MEMORY)
        mPages.resize(std::size_t(mPageCount));
}

void PrintableDocumentObject::setBinaryType(BinaryType type) {
    mBinaryType = type;
    resizeStore();
}

void PrintableDocumentObject::setPageCount(std::int64_t count) {
    if (count < 0)
        return;
    mPageCount = count;
    resizeStore();
}

binary_t PrintableDocumentObject::pageData(std::int64_t n) const {
    if (mBinaryType != BINARY_MEMORY || !inStore(n))
        return binary_t();
    return mPages.at(std::size_t(n - 1));
}

void PrintableDocumentObject::addPageData(std::int64_t n, const binary_t& bytes) {
    if (n > mPageCount) {
        mPageCount = n;
        resizeStore();
    }
    if (mBinaryType == BINARY_MEMORY && inStore(n))
        mPages.set(std::size_t(n - 1), bytes);
    notifyExtractPage(n);
}

void PrintableDocumentObject::insertPageData(std::int64_t n, const binary_t& bytes) {
    if (mBinaryType != BINARY_MEMORY || n <= 0 || n > std::int64_t(mPages.size()) + 1)
        return;
    mPages.insert(std::size_t(n - 1), bytes);
    ++mPageCount;
    resizeStore();
}

void PrintableDocumentObject::deletePageData(std::int64_t n) {
    if (mBinaryType != BINARY_MEMORY || !inStore(n))
        return;
    mPages.erase(std::size_t(n - 1));
    if (mPageCount - 1 >= 0) {
        --mPageCount;
        resizeStore();
    }
}

void PrintableDocumentObject::setPageData(std::int64_t n, const binary_t& bytes) {
    if (mBinaryType == BINARY_MEMORY && inStore(n))
        mPages.set(std::size_t(n - 1), bytes);
}

void PrintableDocumentObject::setPageData(std::int64_t n, binary_t&& bytes) {
    if (mBinaryType == BINARY_MEMORY && inStore(n))
        mPages.set(std::size_t(n - 1), std::move(bytes));
}

void PrintableDocumentObject::setDocumentData(const binary_t& bytes) { setDocumentData(binary_t(bytes)); }

void PrintableDocumentObject::setDocumentData(binary_t&& bytes) {
    if (mBinaryType != BINARY_MEMORY)
        return;
    if (mPages.empty())
        mPages.resize(1);
    mPages.set(0, std::move(bytes));
}

// --- the listener ---

bool PrintableDocumentObject::listenerAlive() const { return !mListenerTarget.empty() && bool(mListenerTarget.toLocal()); }

void PrintableDocumentObject::setCallback(const Reference::Local<core::Object>& target, Notify failed, Notify info,
                                          PageNotify page, Notify finished) {
    if (listenerAlive())
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    mListenerTarget.assign(target);
    mFailedFunction = std::move(failed);
    mInfoFunction = std::move(info);
    mPageFunction = std::move(page);
    mFinishedFunction = std::move(finished);
}

void PrintableDocumentObject::clearCallback(const Reference::Local<core::Object>& target) {
    if (mListenerTarget.empty() || target.empty() || mListenerTarget.handleId() != target.handleId())
        return;
    mListenerTarget.reset();
    mFailedFunction = nullptr;
    mInfoFunction = nullptr;
    mPageFunction = nullptr;
    mFinishedFunction = nullptr;
}

bool PrintableDocumentObject::isCallbackAssigned() const { return listenerAlive(); }

// --- notifications: status, native function, script event ---

void PrintableDocumentObject::sendDocumentEvent(const char16_t* name, IJEXObject::EventArguments&& arguments) {
    IJEXObject::sendEvent(LocalReference(self()), symbol_t(string_t(name)), std::move(arguments), nullptr);
}

void PrintableDocumentObject::notifyExtractInfo() {
    // A copy: the function may clear the registration while it runs.
    if (listenerAlive() && mInfoFunction)
        {
        const Notify call = mInfoFunction;
        call();
    }
    sendDocumentEvent(u"ExtractInfo", {});
}

void PrintableDocumentObject::notifyExtractPage(std::int64_t n) {
    if (listenerAlive() && mPageFunction)
        {
        const PageNotify call = mPageFunction;
        call(n);
    }
    sendDocumentEvent(u"ExtractPage", {{sym(u"page"), integerValue(n)}});
}

void PrintableDocumentObject::notifyExtractFinished() {
    mStatus = STATUS_FINISHED;
    if (listenerAlive() && mFinishedFunction)
        {
        const Notify call = mFinishedFunction;
        call();
    }
    sendDocumentEvent(u"ExtractFinished", {});
}

void PrintableDocumentObject::notifyExtractFailed(const QUrl& url, const QString& message) {
    mStatus = STATUS_FAILED;
    if (listenerAlive() && mFailedFunction)
        {
        const Notify call = mFailedFunction;
        call();
    }
    sendDocumentEvent(u"ExtractFailed",
                      {{sym(u"url"), textValue(string_t(url.toString(QUrl::RemoveUserInfo)))}, {sym(u"message"), textValue(string_t(message))}});
}

void PrintableDocumentObject::onCloning(IJEXObject& clone) const {
    Object::onCloning(clone);
    auto* target = dynamic_cast<PrintableDocumentObject*>(&clone);
    JEX_ASSERT(target != nullptr);
    target->mWidth = mWidth;
    target->mHeight = mHeight;
    target->mMarginLeft = mMarginLeft;
    target->mMarginTop = mMarginTop;
    target->mOrientation = mOrientation;
    target->mPaperSize = mPaperSize;
    target->mTitle = mTitle;
    target->mPageCount = mPageCount;
    target->mDocumentType = mDocumentType;
    target->mBinaryType = mBinaryType;
    target->mStatus = mStatus;
    target->mPages = mPages;
}

} // namespace jex::objects::printing
