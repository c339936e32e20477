// A table loaded into a row array below a document that prints rows: the document hears of
// the load's start, of every destination row before it is made (and may print a page and
// send the load back to row 0), and of its end after "LoadBreak"; the array is not grown
// ahead of the rows.

#include "spread_compat_support.h"

#include "class_support.h"

#include <jex_compat/objects/spread_row_feed.h>

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

using Lines = std::vector<std::string>;
using objects::compatible::SpreadRowObject;

// Prints a "page" of two rows: the elements printed so far go and the load starts at row 0.
class PageDocument : public objects::core::Object, public objects::compatible::SpreadRowFeed {
public:
    using objects::core::Object::Object;

    void outputSpreadRowBegin(const Reference::Local<SpreadRowObject>& row) override {
        log.push_back("begin " + std::to_string(row->getRowObjectCount()));
    }
    void outputSpreadRow(const Reference::Local<SpreadRowObject>& row, std::int64_t& index) override {
        log.push_back("row " + std::to_string(index) + " of " + std::to_string(row->getRowObjectCount()));
        if (index == 2) {
            row->getArrayHolder()->removeAllArrayItem();
            index = 0;
        }
    }
    void outputSpreadRowEnd(const Reference::Local<SpreadRowObject>& row) override {
        log.push_back("end " + std::to_string(row->getRowObjectCount()));
    }

    std::vector<std::string> log;
};

class CompatSpreadRowFeed : public CompatSpreadScript {
protected:
    void SetUp() override {
        CompatSpreadScript::SetUp();
        std::unique_ptr<Class> cls = Class::make(
            context(), mSpec,
            [](ActorContext& c, const Class& k, const symbol_t& name) {
                return Reference::Local<IJEXObject>(Reference::Local<PageDocument>::make(c, k, name));
            },
            {});
        context().classManager().registerClass(std::move(cls), false);
    }

    ClassSpec mSpec = SpecDraft(u"T::Pages").base(u"JEX::Common::Core::Object").build();
};

TEST_F(CompatSpreadRowFeed, TheDocumentHearsOfEveryRowAndMayStartAPage) {
    ASSERT_EQ(run("T::Pages doc { JEX::Common::Core::Object part { T::Row r[] {\n"
                  "  JEX::Compatible::V51::Standard::SpreadColumn a; } } }\n"
                  "var csv = new CsvDocument(); csv.parse(\"1\\n2\\n3\\n4\\n5\\n\"); doc.part.r << csv;\n"
                  "out.report(doc.part.r.length, doc.part.r[0].a.Value);\n"),
              (Lines{"\"LoadBreak\"", "1 \"5\""}));
    const auto& document = dynamic_cast<const PageDocument&>(*context().rootObject()->getChild(sym(u"doc")));
    EXPECT_EQ(document.log, (Lines{"begin 0", "row 0 of 0", "row 1 of 1", "row 2 of 2", "row 1 of 1", "row 2 of 2",
                                   "end 1"}));
}

} // namespace
} // namespace jex::test
