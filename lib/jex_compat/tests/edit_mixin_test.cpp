// The edit mixin on a single-line edit: the boolean border over a border kind, the colour
// number that also colours the read-only background, binary values handed on as native
// strings, the alignment a new edit gets, and the hook that gives dropped files their old form.

#include "compat_actor_support.h"
#include "synthetic_drop.h"

#include <jex_compat/globals.h>

#include <jex_ui/objects/display_object.h>

#include <QColor>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

using objects::ui::DisplayObject;

// "Kept" stores what the mixin hands down as the host's value; a text box shows its caret.
const std::string kFields = kExtension4Groups + kCompatFileClass +
    "namespace T {\n"
    "  class Kept extends JEX::Common::UI::TextBox {\n"
    "    property value { get { return v; } set(x) { v = x; } var v = null; }\n"
    "  }\n"
    "  class Field extends JEX::Common::UI::TextBox mixin JEX::Compatible::V51::Standard::EditObject {\n"
    "    function OnDropped(e) { root.out.report(e.reason, e.data.source.pathName); }\n"
    "  }\n"
    "  class KeptField extends T::Kept mixin JEX::Compatible::V51::Standard::EditObject { }\n"
    "}\n"
    "Form f { x = 0; y = 0; width = 300; height = 100;\n"
    "  T::Field a { x = 10; y = 10; width = 100; height = 24; acceptDrop = JEX::Common::UI::DisplayObject.DROP_FILE; }\n"
    "  T::KeptField k { x = 10; y = 50; width = 100; height = 24; }\n"
    "  TextBox plain { x = 150; y = 10; width = 100; height = 24; }\n"
    "}\n";

class CompatEditMixin : public CompatWindowScript {
protected:
    void SetUp() override { ASSERT_EQ(run(kFields), std::vector<std::string>{}); }

    std::int64_t drawnKind(const char* path) {
        return DisplayObject::borderInfoToBorderType(context(), object(path)->border());
    }
    Variant hidden(const char* path, const char16_t* name) { return object(path)->property(symbol_t(string_t(name)), -1).get(); }
};

TEST_F(CompatEditMixin, ANewEditShowsItsBorderAndAlignsToOneWithoutTouchingTheHost) {
    EXPECT_EQ(run("out.report(f.a.border, f.a.verticalAlign, f.a.imeZoomRatio, f.a.imeCodeInput, f.a.showCaret);\n"),
              std::vector<std::string>{"true 1 0 false true"});
    EXPECT_EQ(hidden("f.a", u"<borderType>").toInteger(), 4);
    EXPECT_EQ(drawnKind("f.a"), drawnKind("f.plain"));
}

// The library's own edits carry the mixin too: made in a form or on their own, each aligns to 1.
TEST_F(CompatEditMixin, EveryEditOfTheLibraryAlignsToOneWhenMade) {
    run("import \"plugin://jex_compat/Extension3/Prepare\";\n");
    for (const char* cls : {"Extension3::NumberEdit", "Extension3::DateEdit", "Extension4::MaskEdit"}) {
        const std::string name = std::string("JEX::Compatible::V51::") + cls;
        EXPECT_EQ(run("Form g { " + name + " e { } }\nvar n = new " + name + "();\n"
                      "out.report(g.e.verticalAlign, n.verticalAlign);\ng.delete();\n"),
                  std::vector<std::string>{"1 1"})
            << cls;
    }
}

// The host's border follows whichever of the two was written last.
TEST_F(CompatEditMixin, TheBorderIsTheKindWhileShownAndNoneOtherwise) {
    run("f.a.border = false;\n");
    EXPECT_EQ(drawnKind("f.a"), -1);
    object("f.a")->property(sym(u"<borderType>"), -1).set(Variant(Primitive::Integer(2)), false);
    EXPECT_EQ(drawnKind("f.a"), -1);
    run("f.a.border = true;\n");
    EXPECT_EQ(drawnKind("f.a"), 2);
    EXPECT_EQ(run("out.report(f.a.border);\n"), std::vector<std::string>{"true"});
}

TEST_F(CompatEditMixin, TheColourNumberAlsoColoursTheReadOnlyBackground) {
    const QString id = hidden("f.a", u"_styleSheetId").toQString();
    const struct {
        std::int64_t number;
        QString colour;
    } cases[] = {{0, QStringLiteral("#f0f0f0")},
                 {6, QColor::fromRgb(QRgb(objects::compatible::colorTableValue(context(), 6))).name()}};
    for (const auto& c : cases) {
        EXPECT_EQ(run("f.a.bgColor = " + std::to_string(c.number) + "; out.report(f.a.bgColor);\n"),
                  std::vector<std::string>{std::to_string(c.number)});
        EXPECT_EQ(hidden("f.a", u"_optionalStyle").toQString(),
                  QLatin1Char('#') + id + QStringLiteral(":read-only { background-color: ") + c.colour +
                      QStringLiteral("; }"));
    }
    EXPECT_EQ(run("f.a.bgColor = 117;\n"),
              std::vector<std::string>{"! SYS-22:5 PropertyAccess_OutOfRange(T::Field, bgColor)"});
}

TEST_F(CompatEditMixin, BinaryValuesReachTheHostAsNativeStrings) {
    const QByteArray bytes("a\x82\xa0z", 4);
    object("f.k")->property(sym(u"value"), -1).set(Variant(Primitive::Binary(binary_t(bytes))), false);
    const Variant kept = hidden("f.k", u"value");
    ASSERT_TRUE(kept.isNativeString()) << int(kept.toPrimitive().type());
    EXPECT_EQ(kept.toNativeString(), bytes.toStdString());
    run("f.k.value = 12;\n");
    EXPECT_TRUE(hidden("f.k", u"value").isInteger());
}

// Without the hook the display mixin would stop the dropped event before any handler.
TEST_F(CompatEditMixin, DroppedFilesReachTheHandlerOneNumberedEventEach) {
    QTemporaryDir dir;
    QList<QUrl> urls;
    std::vector<std::string> expected;
    for (const char* name : {"a.txt", "b.txt"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        urls.push_back(QUrl::fromLocalFile(file.fileName()));
        expected.push_back("50 \"" + file.fileName().toStdString() + "\"");
    }
    base().show();
    QMimeData two;
    two.setUrls(urls);
    ASSERT_EQ(syntheticDrop(widget("f.a"), two, Qt::CopyAction), Qt::CopyAction);
    EXPECT_EQ(lines, expected);
}

} // namespace
} // namespace jex::test
