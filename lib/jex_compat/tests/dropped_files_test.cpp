// Files dropped on a visible object reach old scripts one "Dropped" event each, numbered 50,
// each file handed over wrapped in the compatibility scripts' File class; the display mixin
// stops a dropped event that has not been through that.

#include "compat_actor_support.h"
#include "synthetic_drop.h"

#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

// "held" keeps the first dropped event as the visible base raised it; the compatibility
// scripts' File class wraps a core file.
const std::string kPanel =
    "import \"plugin://jex_compat/Standard/Prepare\";\n" + kCompatFileClass +
    "namespace T {\n"
    "  class Panel extends JEX::Common::UI::Label mixin JEX::Compatible::V51::Standard::DisplayObject {\n"
    "    property held { get { return h; } set(v) { h = v; } var h = null; }\n"
    "    function onEvent(e) { if (held == null && e.eventName == \"Dropped\") { held = e; return true; } return false; }\n"
    "    function OnDropped(e) { root.out.report(e.reason, e.data.className, e.data.source.pathName, e.xPos); }\n"
    "  }\n"
    "  class Plain extends JEX::Common::UI::Label mixin JEX::Compatible::V51::Standard::DisplayObject {\n"
    "    function OnDropped(e) { root.out.report(\"plain\"); }\n"
    "  }\n"
    "}\n"
    "T::Panel p { x = 0; y = 0; width = 100; height = 30; acceptDrop = JEX::Common::UI::DisplayObject.DROP_FILE; }\n"
    "T::Plain q { x = 0; y = 40; width = 100; height = 30; acceptDrop = JEX::Common::UI::DisplayObject.DROP_FILE; }\n";

class CompatDroppedFiles : public CompatWindowScript {
protected:
    void SetUp() override {
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            urls.push_back(QUrl::fromLocalFile(file.fileName()));
        }
        ASSERT_EQ(run(kPanel), std::vector<std::string>{});
        base().show();
    }

    // Runs the mixin's dropped-event processing on the event the panel held.
    bool processHeld() {
        const Reference::Local<IJEXObject> p = context().rootObject()->getChild(sym(u"p"));
        std::vector<Variant> args;
        args.push_back(p->property(sym(u"held"), -1).get());
        return p->method(sym(u"<processEventDropped>"), -1).invoke(std::move(args), false).toBoolean();
    }

    QTemporaryDir dir;
    QList<QUrl> urls;
};

TEST_F(CompatDroppedFiles, ThreeFilesBecomeThreeNumberedEventsOfWrappedFiles) {
    QMimeData three;
    three.setUrls(urls);
    ASSERT_EQ(syntheticDrop(widget("p"), three, Qt::CopyAction), Qt::CopyAction);
    lines.clear();
    EXPECT_TRUE(processHeld());
    std::vector<std::string> expected;
    for (const QUrl& url : urls)
        expected.push_back("50 \"JEX::Compatible::V51::Runtime::File\" \"" + url.toLocalFile().toStdString() + "\" 6");
    EXPECT_EQ(lines, expected);
}

TEST_F(CompatDroppedFiles, OneFileIsWrappedInPlaceAndNumbered) {
    QMimeData one;
    one.setUrls({urls.front()});
    ASSERT_EQ(syntheticDrop(widget("p"), one, Qt::CopyAction), Qt::CopyAction);
    EXPECT_FALSE(processHeld());
    EXPECT_EQ(run("out.report(p.held.reason, p.held.data.className);\n"),
              std::vector<std::string>{"50 \"JEX::Compatible::V51::Runtime::File\""});
}

// Without an "onEvent" of its own above the mixin, the raw dropped event stops at the mixin.
TEST_F(CompatDroppedFiles, TheMixinStopsADroppedEventNotYetProcessed) {
    QMimeData one;
    one.setUrls({urls.front()});
    ASSERT_EQ(syntheticDrop(widget("q"), one, Qt::CopyAction), Qt::CopyAction);
    EXPECT_TRUE(lines.empty());
}

} // namespace
} // namespace jex::test
