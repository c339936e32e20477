// The style classes as the runtime loads them: a cell-type class asked for before its base
// passes the runtime's refusal on, and a console actor gets none of them.

#include "ui_script_support.h"

#include <jex_ui_spread/objects/spread_style_check_box_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/plugin_loader.h>

extern "C" void jexClassLibraryEntryPoint(jex::plugin::RecordList& records);

namespace jex::test {
namespace {

class SpreadStyleLoading : public UiScript {};

TEST_F(SpreadStyleLoading, ACellTypeBeforeItsBaseIsRefused) {
    plugin::RecordList records;
    jexClassLibraryEntryPoint(records);
    plugin::SpecList specs;
    records.front().second.specsProvider(specs);
    bool refused = false;
    try {
        records.front().second.classLoader(context(), objects::spread::SpreadStyleCheckBoxObject::spec().name());
    } catch (const jex_exception& e) {
        refused = exceptions::SYS::is_ClassDefinition_BaseClassNotFound(e);
    }
    EXPECT_TRUE(refused);
}

TEST_F(SpreadStyleLoading, AConsoleActorGetsNoStyleClass) {
    plugin::RecordList records;
    jexClassLibraryEntryPoint(records);
    plugin::SpecList specs;
    records.front().second.specsProvider(specs);
    ASSERT_EQ(specs.size(), 14u);
    for (const plugin::SpecEntry& entry : specs)
        EXPECT_EQ(entry.second, ContextMode::Window) << entry.first->name().str().toStdString();
}

} // namespace
} // namespace jex::test
