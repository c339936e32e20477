// The main window hands the configured editor colours and fonts to every open edit document
// again when the settings have changed (the font shows in the style sheet of its tool tips);
// other tabs are left alone.

#include "context_support.h"
#include "widgets_app_support.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/widgets/code_editor/code_editor.h>
#include <jexrt/widgets/edit_pane.h>
#include <jexrt/widgets/ide_edit_widget.h>
#include <jexrt/widgets/main_window.h>

#include <jex/types/host_locator.h>
#include <jex/types/primitive.h>

#include <gtest/gtest.h>

#include <QSettings>

#include <memory>
#include <vector>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

TEST(MainWindowEditors, EveryEditDocumentTakesTheConfiguredColoursAndFontsAgain) {
    std::unique_ptr<MainWindow> window(MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Ide));
    std::vector<IdeEditWidget*> documents;
    for (const char16_t* id : {u"doc1", u"doc2"}) {
        auto* document = new IdeEditWidget(ContextWorld::app(), nullptr);
        document->initialize();
        document->newFile(symbol_t(string_t(id)), QString(), QStringLiteral("project"), QStringLiteral("notes"),
                          QStringLiteral("text"));
        window->addTab(document, QString(), QIcon(), -1);
        documents.push_back(document);
    }
    window->addTab(QStringLiteral("not a document"), QIcon());
    for (IdeEditWidget* document : documents) {
        ASSERT_NE(document->editPane()->editorView()->tabWidth(), 7);
        ASSERT_FALSE(document->editPane()->styleSheet().contains(QLatin1String("21pt")));
    }
    {
        primitiveMetaType(); // the stored values are primitives
        const std::unique_ptr<QSettings> store =
            AppContext::makeProfileStore(HostLocator(QUrl(QStringLiteral("assets:"))), QStringLiteral("QuillonKQ"));
        ASSERT_TRUE(store);
        store->setValue(QStringLiteral("editor.etc.tab_columns"), QVariant::fromValue(Primitive::Integer(7)));
        store->setValue(QStringLiteral("view_pane_font.edit_pane.size"), QVariant::fromValue(Primitive::Number(21)));
    }
    window->updateEditorColorConfig();
    for (IdeEditWidget* document : documents) {
        EXPECT_EQ(document->editPane()->editorView()->tabWidth(), 7);
        EXPECT_FALSE(document->editPane()->styleSheet().contains(QLatin1String("21pt"))) << "colours only";
    }
    window->updateEditorFontConfig();
    for (IdeEditWidget* document : documents)
        EXPECT_TRUE(document->editPane()->styleSheet().contains(QLatin1String("21pt")))
            << document->editPane()->styleSheet().toStdString();
}

} // namespace
} // namespace jex::test
