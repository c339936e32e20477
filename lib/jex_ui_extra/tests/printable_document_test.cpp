// The printable document's page store and its one native listener, driven as the producers
// drive it, and the events it sends to scripts.

#include "ui_script_support.h"

#include <jex_ui_extra/objects/print_form_document_object.h>

namespace jex::test {
namespace {

using objects::printing::PrintableDocumentObject;
using objects::printing::PrintFormDocumentObject;

// The producers' protected members, reached as a producer reaches them.
struct Producer : PrintableDocumentObject {
    static void add(PrintableDocumentObject& d, std::int64_t n, const char* bytes) {
        (d.*(&Producer::addPageData))(n, binary_t(QByteArray(bytes)));
    }
    static void count(PrintableDocumentObject& d, std::int64_t n) { (d.*(&Producer::setPageCount))(n); }
    static void binary(PrintableDocumentObject& d, objects::printing::constants::BinaryType t) {
        (d.*(&Producer::setBinaryType))(t);
    }
    static void insert(PrintableDocumentObject& d, std::int64_t n, const char* bytes) {
        (d.*(&Producer::insertPageData))(n, binary_t(QByteArray(bytes)));
    }
    static void remove(PrintableDocumentObject& d, std::int64_t n) { (d.*(&Producer::deletePageData))(n); }
    static void finished(PrintableDocumentObject& d) { (d.*(&Producer::notifyExtractFinished))(); }
};

class PrintableDocuments : public UiScript {
protected:
    PrintableDocuments() : UiScript(ApiVersion(8), {string_t(u"jex_ui_extra")}) {
        run("PrintFormDocument d { function OnExtractPage(e) { root.out.report(\"ExtractPage\", e.page); }\n"
            "  function OnExtractFinished(e) { root.out.report(\"ExtractFinished\"); } }\n"
            "PrintFormDocument other;\n");
        lines.clear();
    }
    Reference::Local<PrintFormDocumentObject> doc(const char* name) {
        return context().rootObject()->getChild(symbol_t(string_t(QString::fromLatin1(name)))).cast<PrintFormDocumentObject>();
    }
    static std::string text(const binary_t& bytes) { return QByteArray(bytes).toStdString(); }
};

TEST_F(PrintableDocuments, APageFarAheadGrowsTheStoreWithEmptyPages) {
    const auto d = doc("d");
    Producer::add(*d, 5, "x");
    EXPECT_EQ(d->pageCount(), 5);
    EXPECT_EQ(text(d->pageData(3)), "");
    EXPECT_EQ(text(d->pageData(5)), "x");
    Producer::add(*d, 3, "y");
    EXPECT_EQ(d->pageCount(), 5);
    EXPECT_EQ(text(d->pageData(3)), "y");
    EXPECT_EQ(lines, (std::vector<std::string>{"\"ExtractPage\" 5", "\"ExtractPage\" 3"}));
}

TEST_F(PrintableDocuments, InsertsAndDeletesMoveTheLaterPages) {
    const auto d = doc("d");
    Producer::add(*d, 1, "a");
    Producer::add(*d, 2, "c");
    Producer::insert(*d, 2, "b");
    Producer::insert(*d, 5, "z");
    EXPECT_EQ(d->pageCount(), 3);
    EXPECT_EQ(text(d->pageData(2)), "b");
    Producer::remove(*d, 1);
    EXPECT_EQ(d->pageCount(), 2);
    EXPECT_EQ(text(d->pageData(1)), "b");
    Producer::count(*d, -1);
    EXPECT_EQ(d->pageCount(), 2);
    Producer::count(*d, 1);
    EXPECT_EQ(text(d->pageData(2)), "");
}

TEST_F(PrintableDocuments, WithoutTheMemoryStoreOnlyTheCountChanges) {
    const auto d = doc("d");
    Producer::binary(*d, objects::printing::constants::BINARY_NONE);
    Producer::add(*d, 2, "x");
    EXPECT_EQ(d->pageCount(), 2);
    EXPECT_EQ(text(d->pageData(2)), "");
    EXPECT_EQ(lines, (std::vector<std::string>{"\"ExtractPage\" 2"}));
}

// The native function runs first, then the script's handler; one live listener at a time.
TEST_F(PrintableDocuments, OneListenerHearsBeforeTheScripts) {
    const auto d = doc("d");
    const Reference::Local<objects::core::Object> target = doc("other").cast<objects::core::Object>();
    std::vector<std::string> heard;
    d->setCallback(target, [] {}, [] {}, [&](std::int64_t n) { heard.push_back("page " + std::to_string(n)); },
                   [&] { heard.push_back("finished"); });
    EXPECT_TRUE(d->isCallbackAssigned());
    EXPECT_THROW(d->setCallback(target, {}, {}, {}, {}), jex_exception);
    Producer::add(*d, 1, "a");
    Producer::finished(*d);
    EXPECT_EQ(heard, (std::vector<std::string>{"page 1", "finished"}));
    EXPECT_EQ(lines, (std::vector<std::string>{"\"ExtractPage\" 1", "\"ExtractFinished\""}));
    EXPECT_EQ(d->status(), objects::printing::constants::STATUS_FINISHED);
    d->clearCallback(d.cast<objects::core::Object>());
    EXPECT_TRUE(d->isCallbackAssigned());
    d->clearCallback(target);
    EXPECT_FALSE(d->isCallbackAssigned());
    d->setCallback(target, {}, {}, {}, {});
}

TEST_F(PrintableDocuments, ScriptsReadTheMarginsAsIntegersAndACloneKeepsThePages) {
    const auto d = doc("d");
    Producer::add(*d, 1, "a");
    EXPECT_EQ(run("out.report(d.pageCount, d.status, d.marginLeft, d.paperSize);\n"),
              (std::vector<std::string>{"1 0 0 0"}));
    const Reference::Local<PrintFormDocumentObject> copy = d->clone().cast<PrintFormDocumentObject>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->pageCount(), 1);
    EXPECT_EQ(text(copy->pageData(1)), "a");
    EXPECT_FALSE(copy->isCallbackAssigned());
}

} // namespace
} // namespace jex::test
