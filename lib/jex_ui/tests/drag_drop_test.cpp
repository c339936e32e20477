// Drops on display objects, made of synthetic drag events: which payloads and drop actions the
// accept-drop flags take, the "Dropped" events of text, files and objects, and the object
// record, which names an object only in the payload of a drag source of this process. The
// drag source's own side: its payload, and what a drag leaves of it.

#include "synthetic_drop.h"
#include "ui_script_support.h"

#include "support/log_capture.h"

#include <jex_ui/objects/dragsource_object.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUrl>

#include <cstring>

namespace jex::test {
namespace {

using objects::ui::DragSourceObject;

class DragDrop : public UiScript {
protected:
    // A Label "t" on a Form, taking drops by the flags, each reported as type, mode, data and
    // position.
    void open(const std::string& flags, const std::string& data = "\"\" + e.data") {
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 300; height = 200;\n"
                      "  Label t { x = 10; y = 10; width = 100; height = 50; acceptDrop = " +
                      flags +
                      ";\n"
                      "    function OnDropped(e) { root.out.report(e.type, e.mode, " +
                      data +
                      ", e.xPos, e.yPos, e.ctrlKey, e.lButton); } }\n"
                      "  Label x { title = \"dragged\"; } }\n"
                      "DragSource ds { }\n"),
                  std::vector<std::string>{});
        base().show();
        lines.clear();
    }
    DragSourceObject& source() {
        const Reference::Local<IJEXObject> ds = context().rootObject()->getChild(symbol_t(string_t(u"ds")));
        return *dynamic_cast<DragSourceObject*>(ds.get());
    }
    static QMimeData* text(const QString& value) {
        auto* data = new QMimeData;
        data->setText(value);
        return data;
    }
};

struct AcceptCase {
    const char* flags;
    Qt::DropActions offered;
    Qt::KeyboardModifiers mods;
    Qt::DropAction taken;
};

class DropActions : public DragDrop, public ::testing::WithParamInterface<AcceptCase> {};

TEST_P(DropActions, FlagsAndKeysChooseTheAction) {
    const AcceptCase c = GetParam();
    open(c.flags);
    const std::unique_ptr<QMimeData> data(text("hi"));
    EXPECT_EQ(syntheticDrop(widget("f.t"), *data, c.offered, c.mods), c.taken);
    if (c.taken == Qt::IgnoreAction)
        EXPECT_EQ(lines, std::vector<std::string>{});
    else
        EXPECT_EQ(lines.size(), 1u);
}

constexpr Qt::DropActions kBoth = Qt::CopyAction | Qt::MoveAction;
const AcceptCase kAcceptCases[] = {
    {"DisplayObject.DROP_STRING", kBoth, Qt::NoModifier, Qt::CopyAction},
    {"DisplayObject.DROP_STRING", Qt::MoveAction, Qt::NoModifier, Qt::IgnoreAction},
    {"DisplayObject.DROP_STRING", kBoth, Qt::ShiftModifier, Qt::IgnoreAction},
    {"DisplayObject.DROP_STRING + DisplayObject.DROP_MOVEMODE", kBoth, Qt::NoModifier, Qt::MoveAction},
    {"DisplayObject.DROP_STRING + DisplayObject.DROP_MOVEMODE", kBoth, Qt::ControlModifier, Qt::IgnoreAction},
    {"DisplayObject.DROP_STRING + DisplayObject.DROP_MOVEMODE", Qt::CopyAction, Qt::NoModifier, Qt::IgnoreAction},
    {"DisplayObject.DROP_STRING + DisplayObject.DROP_COPYMODE + DisplayObject.DROP_MOVEMODE", kBoth,
     Qt::ShiftModifier, Qt::MoveAction},
    {"DisplayObject.DROP_STRING + DisplayObject.DROP_COPYMODE + DisplayObject.DROP_MOVEMODE", kBoth,
     Qt::ControlModifier, Qt::CopyAction},
    {"DisplayObject.DROP_FILE + DisplayObject.DROP_OBJECT", kBoth, Qt::NoModifier, Qt::IgnoreAction},
};
INSTANTIATE_TEST_SUITE_P(Cases, DropActions, ::testing::ValuesIn(kAcceptCases));

TEST_F(DragDrop, OnlyAKindBitSwitchesDropsOn) {
    open("DisplayObject.DROP_COPYMODE");
    EXPECT_FALSE(widget("f.t")->acceptDrops());
    run("f.t.acceptDrop = DisplayObject.DROP_FILE;\n");
    EXPECT_TRUE(widget("f.t")->acceptDrops());
    // A scroll area takes its drops at its viewport.
    run("f.acceptDrop = DisplayObject.DROP_STRING;\n");
    EXPECT_TRUE(qobject_cast<QScrollArea*>(widget("f"))->viewport()->acceptDrops());
    EXPECT_EQ(run("out.report(f.t.acceptDrop);\n"), std::vector<std::string>{"1"});
    EXPECT_EQ(run("f.t.acceptDrop = 0x400;\n").size(), 1u) << "refused";
    EXPECT_EQ(object("f.t")->acceptDrop(), 1);
}

TEST_F(DragDrop, TextDropsAsStringWithModeAndPosition) {
    open("DisplayObject.DROP_STRING + DisplayObject.DROP_MOVEMODE");
    const std::unique_ptr<QMimeData> data(text("hello"));
    ASSERT_EQ(syntheticDrop(widget("f.t"), *data, kBoth), Qt::MoveAction);
    // The buttons are those of the last move, not the drop's own.
    EXPECT_EQ(lines, std::vector<std::string>{"2 512 \"hello\" 6 8 false true"});
    lines.clear();
    run("f.t.acceptDrop = DisplayObject.DROP_STRING;\n");
    ASSERT_EQ(syntheticDrop(widget("f.t"), *data, kBoth, Qt::ControlModifier), Qt::CopyAction);
    EXPECT_EQ(lines, std::vector<std::string>{"2 256 \"hello\" 6 8 true true"});
}

// A scroll area's drops arrive at its viewport; positions are in the scrolled content.
TEST_F(DragDrop, AFormsDropsCountFromItsScrolledContent) {
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 100; height = 100; acceptDrop = DisplayObject.DROP_STRING;\n"
                  "  function OnDropped(e) { root.out.report(e.xPos, e.yPos); }\n"
                  "  Label big { x = 0; y = 0; width = 50; height = 2000; } }\n"),
              std::vector<std::string>{});
    base().show();
    auto* area = qobject_cast<QScrollArea*>(widget("f"));
    area->verticalScrollBar()->setValue(100);
    const std::unique_ptr<QMimeData> data(text("x"));
    ASSERT_EQ(syntheticDrop(area->viewport(), *data, kBoth), Qt::CopyAction);
    EXPECT_EQ(lines, std::vector<std::string>{"6 108"});
}

// Dropped files arrive as File objects opened for reading: several as one array in URL
// order, one file as the File itself.
class DroppedFiles : public DragDrop {
protected:
    void SetUp() override {
        for (const QString& path : {a, b}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
    }
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.txt"));
    const QString b = dir.filePath(QStringLiteral("b.txt"));
};

TEST_F(DroppedFiles, SeveralAsOneArrayInUrlOrder) {
    open("DisplayObject.DROP_FILE", "e.data.length, e.data[0].pathName, e.data[1].pathName");
    QMimeData two;
    two.setUrls({QUrl::fromLocalFile(b), QUrl::fromLocalFile(a)});
    ASSERT_EQ(syntheticDrop(widget("f.t"), two, kBoth), Qt::CopyAction);
    EXPECT_EQ(lines, std::vector<std::string>{"1 256 2 \"" + b.toStdString() + "\" \"" + a.toStdString() +
                                              "\" 6 8 false true"});
}

TEST_F(DroppedFiles, OneAsTheFileItself) {
    open("DisplayObject.DROP_FILE", "e.data.pathName");
    QMimeData one;
    one.setUrls({QUrl::fromLocalFile(a)});
    ASSERT_EQ(syntheticDrop(widget("f.t"), one, kBoth), Qt::CopyAction);
    EXPECT_EQ(lines, std::vector<std::string>{"1 256 \"" + a.toStdString() + "\" 6 8 false true"});
}

// Text, then the object, each its own event.
TEST_F(DragDrop, ADragSourcesTextAndObjectDropAsTwoEvents) {
    open("DisplayObject.DROP_STRING + DisplayObject.DROP_OBJECT",
         "(e.type == 4 ? e.data.title : \"\" + e.data)");
    run("ds.setString(\"words\"); ds.setObject(f.x);\n");
    ASSERT_EQ(syntheticDrop(widget("f.t"), source().payload(), kBoth), Qt::CopyAction);
    EXPECT_EQ(lines, (std::vector<std::string>{"2 256 \"words\" 6 8 false true",
                                               "4 256 \"dragged\" 6 8 false true"}));
}

TEST_F(DragDrop, TheObjectRecordIsTheHandleInTwentyFourBytes) {
    open("DisplayObject.DROP_OBJECT");
    run("ds.setObject(f.x);\n");
    const QByteArray record = source().payload().data(QStringLiteral("application/x-jex-object"));
    ASSERT_EQ(record.size(), 24);
    const Handle::Id id = object("f.x")->handleId();
    std::uint64_t fields[3];
    std::memcpy(fields, record.constData(), 24);
    EXPECT_EQ(fields[0], id.id());
    EXPECT_EQ(fields[1], id.tag().id());
    EXPECT_EQ(fields[2], std::uint64_t(reinterpret_cast<std::uintptr_t>(id.tag().tag())));
}

// Data from outside the process may carry our format with any bytes, also a copy of a real
// record: it never names an object. The event still comes, with null data.
TEST_F(DragDrop, ARecordFromOutsideThisProcessIsRefused) {
    open("DisplayObject.DROP_OBJECT", "(e.data == null)");
    run("ds.setObject(f.x);\n");
    const QByteArray real = source().payload().data(QStringLiteral("application/x-jex-object"));
    LogRecorder log;
    for (const QByteArray& bytes : {real, real.left(23), QByteArray(24, '\x7f')}) {
        QMimeData forged;
        forged.setData(QStringLiteral("application/x-jex-object"), bytes);
        ASSERT_EQ(syntheticDrop(widget("f.t"), forged, kBoth), Qt::CopyAction);
    }
    EXPECT_EQ(lines, std::vector<std::string>(3, "4 256 true 6 8 false true"));
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Ref, QStringLiteral("outside")).size(), 2u);
}

// What a drag leaves: an empty payload, the dragged object released, the image kept.
TEST_F(DragDrop, ADragEmptiesThePayloadAndKeepsTheImage) {
    open("DisplayObject.DROP_OBJECT");
    run("ds.setString(\"a\"); ds.addFile(\"/tmp/one\"); ds.setObject(f.x); ds.setImage(new Image(), 3, 4);\n");
    EXPECT_EQ(source().payload().urls(), QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/one"))});
    EXPECT_EQ(source().hotSpot(), QPoint(3, 4));
    const std::uint64_t held = context().referenceManager().getStrongReferencedCount(object("f.x")->handleId());
    run("ds.doDragDrop(DragSource.DROP_MOVEMODE);\n");
    EXPECT_TRUE(source().payload().formats().isEmpty());
    EXPECT_EQ(context().referenceManager().getStrongReferencedCount(object("f.x")->handleId()), held - 1);
    EXPECT_EQ(source().hotSpot(), QPoint(3, 4));
}

TEST_F(DragDrop, AddFileMapsARelativePathAndRefusesAnythingButAFileSystem) {
    open("DisplayObject.DROP_FILE");
    run("ds.addFile(\"rel.txt\");\n");
    ASSERT_EQ(source().payload().urls().size(), 1);
    const QString mapped = source().payload().urls().front().toLocalFile();
    EXPECT_TRUE(mapped.endsWith(QStringLiteral("/rel.txt"))) << mapped.toStdString();
    EXPECT_FALSE(QDir::isRelativePath(mapped));
    const std::vector<std::string> refused = run("ds.addFile(\"b.txt\", f.x);\n");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].find("MethodAccess_InvalidArgs"), std::string::npos) << refused[0];
    EXPECT_EQ(source().payload().urls().size(), 1);
    // A path the file system refuses (the disk would read it only up to its NUL) adds nothing.
    EXPECT_EQ(run("ds.addFile(\"rel.txt\" + String.fromCharCode(0) + \"x\");\n"),
              std::vector<std::string>{"! JEX::Common::Core::FileSystem-1:2 General_IncorrectPath"});
    EXPECT_EQ(source().payload().urls().size(), 1);
}

} // namespace
} // namespace jex::test
