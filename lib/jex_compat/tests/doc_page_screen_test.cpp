// A page of the compatible print document as a person sees it, on an X server of the test's
// own: the page that the document's page reader hands out, shown as a picture, is the page the
// print form drew, a character outside the BMP and Japanese text among it.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "standard_controls_support.h"

#include <jex_compat/objects/doc_object.h>

#include <jex_ui/objects/display_object.h>

#include <QFile>
#include <QTest>
#include <QTemporaryDir>

namespace jex::test {
namespace {

class CompatDocPageOnScreen : public CompatWindowScript {
protected:
    CompatDocPageOnScreen() : CompatWindowScript(ContextOptions::CompatMode) {}

    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
    }
    QWidget& widgetOf(const char* path) {
        return *dynamic_cast<objects::ui::DisplayObject&>(*object(path)).widget();
    }
};

// Two pictures side by side: the page read through the reader, and the print form's own page
// written out as it stored it. The screen shows the same pixels for both, ink among them.
TEST_F(CompatDocPageOnScreen, ThePageReadersPageShowsAsThePrintFormDrewIt) {
    ASSERT_EQ(run("import \"plugin://jex_compat/Standard/Prepare\";\n" + standardControls() +
                  archiveScript("runtime_file.jex") + "JEX::Compatible::V51::Standard::Doc p {\n"
                  "  JEX::Compatible::V51::Standard::Label l { x = 20; y = 20; width = 300; height = 60; }\n"
                  "}\n"
                  "p.l.Value = \"\U0001F600 \u8ACB\u6C42\"; p.ShowPage();\n"
                  "JEX::Common::UI::Form f { x = 0; y = 0; width = 800; height = 300;\n"
                  "  JEX::Common::UI::Label read { x = 0; y = 0; width = 390; height = 300; }\n"
                  "  JEX::Common::UI::Label drawn { x = 400; y = 0; width = 390; height = 300; }\n"
                  "}\n"),
              std::vector<std::string>{});
    auto& doc = dynamic_cast<objects::compatible::DocObject&>(*object("p"));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile own(folder.filePath(QStringLiteral("page.svg")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write(doc.document()->pageData(1));
    own.close();
    ASSERT_EQ(run("f.read.image = new JEX::Common::UI::Image(p.GetPageReader(1));\n"
                  "f.drawn.image = new JEX::Common::UI::Image(\"" + own.fileName().toStdString() + "\");\n"),
              std::vector<std::string>{});
    base().setGeometry(0, 0, 800, 300);
    base().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
    const QImage read = shownAsPainted(widgetOf("f.read")), drawn = shownAsPainted(widgetOf("f.drawn"));
    ASSERT_FALSE(read.isNull());
    ASSERT_FALSE(drawn.isNull());
    ASSERT_EQ(read, drawn);
    // The label's text, where the form put it.
    int ink = 0;
    for (int y = 20; y < 80; ++y)
        for (int x = 20; x < 320; ++x)
            ink += qGray(read.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(ink, 100);
}

} // namespace
} // namespace jex::test
