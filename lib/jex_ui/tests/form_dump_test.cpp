// The core dump of a window of many controls: writing it makes no object (a Label's font,
// colours, border and margin are values that their getters make anew at each read, and the
// dump leaves them out), and it is bounded: past the object section's budget the objects are
// left out, so that a window of any size is dumped in a bounded time and file.

#include "dump_reader.h"
#include "support/log_capture.h"
#include "ui_script_support.h"

#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/reference_manager.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace jex::test {
namespace {

using FormDump = UiScript;

TEST_F(FormDump, AFormOfManyLabelsIsDumpedWithinItsBoundAndMakesNoObject) {
    constexpr int kLabels = 5000;
    run("Form f { width = 400; height = 300; }\n"
        "for (var i = 0; i < " + std::to_string(kLabels) + "; i++) f.append(new Label(), \"l\" + i);\n");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ReferenceManager& refs = context().referenceManager();
    refs.fullGC(false);
    const std::uint64_t handles = refs.getHandleCount();
    const LogRecorder log;
    context().coreDump(nullptr, string_t(dir.path()));
    EXPECT_EQ(refs.getHandleCount(), handles) << "the dump made objects";

    QFile file(dir.filePath(AppInfo::appName().shortId.q_str() + QStringLiteral(".core")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Bytes stream = streamOf(file.readAll());
    ChunkReader reader(stream);
    const std::vector<Chunk> chunks = reader.chunks();
    EXPECT_TRUE(reader.rest().empty()) << "no aborted marker";
    std::size_t objects = 0;
    std::size_t leftOutValues = 0;
    for (const Chunk& chunk : chunks) {
        if (chunk.kind == ObjectDumpFXSection::kKind)
            ++objects;
        if (chunk.kind == VariantDumpFXSection::kKind &&
            chunk.field(2).text() == QStringLiteral("(not read: reading it makes an object)"))
            ++leftOutValues;
    }
    EXPECT_GT(objects, 100u) << "the first objects are dumped";
    EXPECT_LT(objects, std::size_t(kLabels)) << "the later ones are left out";
    EXPECT_GT(leftOutValues, objects) << "the fonts and colours of each Label";
    // The budget, the class section and the one object that crossed the budget.
    EXPECT_LT(stream.size(), ReferenceManager::kDumpObjectBytes + (std::size_t(2) << 20));
    EXPECT_FALSE(log.texts().filter(QStringLiteral("objects left out")).isEmpty());
    // What the dump did not build (the Font class, here first used by the dump) is built at
    // its next use.
    EXPECT_EQ(run("var g = new Label(); out.report(g.font.className, g.fgColor.className);"),
              std::vector<std::string>{"\"JEX::Common::UI::Font\" \"JEX::Common::UI::Color\""});
}

} // namespace
} // namespace jex::test
