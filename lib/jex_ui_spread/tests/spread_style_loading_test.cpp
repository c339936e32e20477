// The style classes as the runtime loads them: a cell-type class asked for before its base is
// never built, and a console actor gets none of them.

#include "ui_script_support.h"

#include <jex_ui_spread/objects/spread_style_check_box_object.h>

#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/plugin_loader.h>

extern "C" void jexClassLibraryEntryPoint(jex::plugin::RecordList& records);

namespace jex::test {
namespace {

class SpreadStyleLoading : public UiScript {};

// The library's classes are built at their first use: a cell type offered without its base
// waits, and its first use finds no base and builds nothing.
TEST_F(SpreadStyleLoading, ACellTypeBeforeItsBaseIsRefused) {
    plugin::RecordList records;
    jexClassLibraryEntryPoint(records);
    plugin::SpecList specs;
    records.front().second.specsProvider(specs);
    const qname_t& name = objects::spread::SpreadStyleCheckBoxObject::spec().name();
    records.front().second.classLoader(context(), name);
    EXPECT_TRUE(context().classManager().isDeferred(name));
    EXPECT_EQ(context().classManager().find(name), nullptr);
    EXPECT_FALSE(context().classManager().isDeferred(name));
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
