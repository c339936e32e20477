// The HTML view's class waits in an actor for its first use: importing its group does not open
// the library's web part; the class's first use does.

#include "compat_actor_support.h"

#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/plugin_loader.h>

#include <QFileInfo>

#include <algorithm>

namespace jex::test {
namespace {

// As the launcher prepares it before any application object exists.
const bool kWebSharedContexts = (QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true), true);

constexpr const char16_t* kHtmlView = u"JEX::Compatible::V51::Extension5::HtmlView";

bool partOpened() {
    const std::vector<QString> files = plugin::Loader::openedFiles();
    return std::any_of(files.begin(), files.end(), [](const QString& file) {
        return QFileInfo(file).fileName() == QLatin1String("libjex_compat_web.so");
    });
}

using CompatWebPart = CompatWindowScript;

TEST_F(CompatWebPart, TheHtmlViewsFirstUseOpensThePart) {
    ASSERT_EQ(run("namespace JEX::Compatible::V51::System { mixin class GenericEventHookDropped { } }\n"
                  "import \"plugin://jex_compat/Standard/Prepare\";\n"
                  "import \"plugin://jex_compat/Extension5/Prepare\";\n"),
              std::vector<std::string>{});
    EXPECT_TRUE(context().classManager().isDeferred(qn(kHtmlView)));
    EXPECT_FALSE(partOpened());
    EXPECT_NE(context().classManager().find(qn(kHtmlView)), nullptr);
    EXPECT_FALSE(context().classManager().isDeferred(qn(kHtmlView)));
    EXPECT_TRUE(partOpened());
}

} // namespace
} // namespace jex::test
