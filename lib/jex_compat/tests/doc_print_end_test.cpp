// Where a print document's run goes at its end, on a machine with no print server at all: the
// run sent to a printer, with none named or one named that is not there, shows in the preview.

#include "compat_actor_support.h"
#include "standard_controls_support.h"

#include <printwell/qsvg_page_view.h>

#include <QApplication>
#include <QFile>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace jex::test {
namespace {

// No print server: libcups takes CUPS_SERVER once, at the program's first question to the print
// system, which comes after this; the socket named is there for no server.
class NoPrintServer : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(mDir.isValid());
        qputenv("CUPS_SERVER", QFile::encodeName(mDir.filePath(QStringLiteral("none.sock"))));
    }

private:
    QTemporaryDir mDir;
};
const auto* const kNoPrintServer = ::testing::AddGlobalTestEnvironment(new NoPrintServer);

const std::string kDoc = "import \"plugin://jex_compat/Standard/Prepare\";\n" + standardControls() +
                         "namespace T { class D extends JEX::Compatible::V51::Standard::Doc { } }\n";

class DocPrintEnd : public CompatWindowScript {
protected:
    DocPrintEnd() : CompatWindowScript(ContextOptions::CompatMode) {}

    // The preview of the next window to show, once it holds `pages` pages; null when none came.
    QSvgPageView* previewShown(const std::set<QWidget*>& before, int pages) {
        QSvgPageView* view = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->isVisible() && !before.count(w))
                        if (auto* v = w->findChild<QSvgPageView*>(); v && v->getNumSvgs() == pages)
                            view = v;
                return view != nullptr;
            },
            10000);
        return shown ? view : nullptr;
    }
    static std::set<QWidget*> windows() {
        const QWidgetList all = QApplication::topLevelWidgets();
        return std::set<QWidget*>(all.begin(), all.end());
    }
};

// With no printer named, and with one named that is not there, Delete shows the run in the
// preview, page and text, and the document is gone; nothing is refused.
TEST_F(DocPrintEnd, ARunForAPrinterShowsInThePreviewWithoutAPrintServer) {
    ASSERT_TRUE(QPrinterInfo::availablePrinters().isEmpty());
    ASSERT_EQ(run(kDoc), std::vector<std::string>{});
    for (const char* printer : {"", "NoSuchQueue"}) {
        SCOPED_TRACE(printer);
        const std::set<QWidget*> before = windows();
        EXPECT_EQ(run(std::string("T::D d { JEX::Compatible::V51::Standard::Label l { x = 20; y = 20; width = 300; height = 40; } }\n"
                                  "d.l.Value = \"Previewed\"; d.Printer = \"") +
                      printer + "\"; d.ShowPage(); d.Delete();\n"),
                  std::vector<std::string>{});
        EXPECT_FALSE(context().rootObject()->getChild(symbol_t(string_t(u"d")))) << "Delete unlinks it";
        QSvgPageView* preview = previewShown(before, 1);
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(preview->getSvg(0).contains(QLatin1String("Previewed")));
        preview->window()->close();
    }
}

} // namespace
} // namespace jex::test
