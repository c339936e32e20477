// The script edits: the text they write, what they leave alone, and edits that are undone
// because their result would not parse.

#include "designer_support.h"
#include "support/log_capture.h"

#include <jexrt/runtime/script_manager.h>

#include <QUrl>

#include <algorithm>

namespace jex::test {
namespace {

class ScriptEditsTest : public DesignerTest {
protected:
    ScriptEditsTest() : form(displayClass(SpecDraft(u"T::Form"))), plain(cls(SpecDraft(u"T::Plain"))) {}

    // Parses the text and gives root a child form1 (scale 2 unless told) and form1 the children.
    void load(const QString& text, std::initializer_list<const char16_t*> children = {}, double scale = 2.0) {
        ASSERT_TRUE(model.parse(text, QUrl()));
        form1 = child(root(), form, u"form1");
        static_cast<ScaledObject&>(*form1).scale = ScaleFactor(scale, scale);
        for (const char16_t* name : children)
            objects.push_back(child(form1, plain, name));
    }
    QString text() const { return model.toScript(); }

    const Class& form;
    const Class& plain;
    ScriptManager model;
    Object form1;
    std::vector<Object> objects;
};

TEST_F(ScriptEditsTest, AddWritesTheGeometryInTheParentsScale) {
    load(QStringLiteral("Form form1 {\n\tx = 0;\n}\n"));
    const QDomElement added = model.add(form1, sym(u"Button"), sym(u"b1"), QRect(10, 21, 80, 24));
    EXPECT_EQ(added.attribute(QStringLiteral("name")), QStringLiteral("b1"));
    EXPECT_EQ(text(), QStringLiteral("Form form1 {\n\tx = 0;\n\tButton b1 {\n\t\tx = 5;\n\t\ty = 11;\n\t\twidth = 40;\n"
                                     "\t\theight = 12;\n\t}\n}\n"));
}

TEST_F(ScriptEditsTest, AddWithoutSizeAndIntoAParentWithoutBlock) {
    load(QStringLiteral("Form form1;\n"), {}, 1.0);
    model.add(form1, sym(u"Label"), sym(u"l"), QRect(QPoint(7, 8), QPoint(-1, -1)));
    EXPECT_EQ(text(), QStringLiteral("Form form1 {\n\tLabel l {\n\t\tx = 7;\n\t\ty = 8;\n\t}\n}\n"));
}

TEST_F(ScriptEditsTest, ObjectsGoBeforeFunctions) {
    const QString script = QStringLiteral("Form form1 {\n\tx = 0;\n\tfunction onA() {\n\t}\n}\n");
    load(script, {}, 1.0);
    // A child takes the line break in front of the function; the function follows it.
    const QDomElement items = model.addChild(form1, sym(u"Item"), sym(u"items"), true);
    EXPECT_EQ(items.attribute(QStringLiteral("initSubsc")), QStringLiteral("0"));
    EXPECT_EQ(text(), QStringLiteral("Form form1 {\n\tx = 0;\n\t\n\tItem items[0];function onA() {\n\t}\n}\n"));
    // An added object puts the function back on a line of its own.
    ASSERT_TRUE(model.parse(script, QUrl()));
    model.add(form1, sym(u"Label"), sym(u"l"), QRect(QPoint(1, 2), QPoint(-1, -1)));
    EXPECT_EQ(text(), QStringLiteral("Form form1 {\n\tx = 0;\n\t\n\tLabel l {\n\t\tx = 1;\n\t\ty = 2;\n\t}\n\tfunction onA() {\n\t}\n}\n"));
}

// The designer reads the script again after each edit; a declaration read back leaves its ";"
// outside the object, so the next member has to follow that ";", not the name.
TEST_F(ScriptEditsTest, ChildrenAddedAfterTheScriptIsReadAgainFollowTheSemicolon) {
    load(QStringLiteral("Form form1 {\n\tx = 0;\n}\n"));
    EXPECT_FALSE(model.addChild(form1, sym(u"Button"), sym(u"btn01"), false).isNull());
    EXPECT_FALSE(model.addChild(form1, sym(u"Button"), sym(u"btn02"), false).isNull());
    ASSERT_TRUE(model.parse(text(), QUrl()));
    LogRecorder log;
    EXPECT_FALSE(model.addChild(form1, sym(u"Button"), sym(u"btn03"), false).isNull()) << text().toStdString();
    EXPECT_FALSE(log.mentions(QStringLiteral("the edit is undone")));
    const QString three = QStringLiteral("Form form1 {\n\tx = 0;\n\tButton btn01;\n\tButton btn02;\n\tButton btn03;\n}\n");
    EXPECT_EQ(text(), three);
    ASSERT_TRUE(model.parse(text(), QUrl()));
    EXPECT_EQ(text(), three);
}

// The other members that go after a declaration read back from the text: an object drawn on
// the form and a handler.
TEST_F(ScriptEditsTest, MembersAfterADeclarationReadBackFollowItsSemicolon) {
    const QString script = QStringLiteral("Form form1 {\n\tx = 0;\n\tButton b;\n}\n");
    load(script, {u"b"}, 1.0);
    model.add(form1, sym(u"Label"), sym(u"l"), QRect(QPoint(1, 2), QPoint(-1, -1)));
    EXPECT_EQ(text(), QStringLiteral("Form form1 {\n\tx = 0;\n\tButton b;\n\tLabel l {\n\t\tx = 1;\n\t\ty = 2;\n\t}\n}\n"));

    ASSERT_TRUE(model.parse(script, QUrl()));
    EXPECT_FALSE(model.addFunction(form1, string_t(u"onA"), {}).isNull());
    EXPECT_EQ(text(), QStringLiteral("Form form1 {\n\tx = 0;\n\tButton b;\n\tfunction onA() {\n\t}\n}\n"));
}

TEST_F(ScriptEditsTest, AddFunctionWritesAnEmptyHandlerOnce) {
    load(QStringLiteral("Form form1 {\n\tx = 0;\n}\n"));
    EXPECT_FALSE(model.addFunction(form1, string_t(u"onTouch"), {string_t(u"e"), string_t(u"f")}).isNull());
    EXPECT_EQ(text(), QStringLiteral("Form form1 {\n\tx = 0;\n\tfunction onTouch(e,f) {\n\t}\n}\n"));
    EXPECT_TRUE(model.addFunction(form1, string_t(u"ONTOUCH"), {}).isNull());
    EXPECT_EQ(text(), QStringLiteral("Form form1 {\n\tx = 0;\n\tfunction onTouch(e,f) {\n\t}\n}\n"));
}

TEST_F(ScriptEditsTest, SetPropertyByReferenceByValueAndRemoval) {
    load(QStringLiteral("Form form1 {\n\tx = 0;\n\tButton b;\n}\n"));
    model.setProperty(form1, sym(u"title"), QStringLiteral("t"), true);
    EXPECT_EQ(text(), QStringLiteral("Form form1 {\n\tx = 0;\n\ttitle &= t;\n\tButton b;\n}\n"));
    const QDomElement title = model.getRootElement().firstChildElement().firstChildElement().nextSiblingElement();
    EXPECT_EQ(title.attribute(QStringLiteral("refeq")), QStringLiteral("1"));
    model.setProperty(form1, sym(u"title"), QStringLiteral("\"T\""), false);
    EXPECT_EQ(text(), QStringLiteral("Form form1 {\n\tx = 0;\n\ttitle = \"T\";\n\tButton b;\n}\n"));
    EXPECT_EQ(title.attribute(QStringLiteral("refeq")), QStringLiteral("0"));
    model.setProperty(form1, sym(u"title"), QString(), false);
    EXPECT_EQ(text(), QStringLiteral("Form form1 {\n\tx = 0;\n\tButton b;\n}\n"));
    model.setProperty(form1, sym(u"width"), QString(), false);
    EXPECT_EQ(text(), QStringLiteral("Form form1 {\n\tx = 0;\n\tButton b;\n}\n"));
}

TEST_F(ScriptEditsTest, UntouchedTextKeepsItsBytesAndNewLinesAreLineFeeds) {
    const QString script = QStringLiteral("# keep  \r\nForm form1 {\r\n\tx   =  0 ;  # odd\r\n}\r\n");
    load(script);
    model.setProperty(form1, sym(u"y"), QStringLiteral("1"), false);
    // Assignments go before comments; the comment after x stays on x's line.
    EXPECT_EQ(text(), QStringLiteral("# keep  \r\nForm form1 {\r\n\tx   =  0 ;\n\ty = 1;  # odd\r\n}\r\n"));
}

TEST_F(ScriptEditsTest, AnEditThatWouldNotParseIsUndone) {
    const QString script = QStringLiteral("Form form1 {\n\tx = 0;\n}\n");
    load(script);
    LogRecorder log;
    model.setProperty(form1, sym(u"title"), QStringLiteral("(1"), false);
    EXPECT_EQ(text(), script);
    // The compiler's word, not a line of no category.
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Compiler, QStringLiteral("the edit is undone")).size(), 1u);
    EXPECT_TRUE(model.add(form1, sym(u"Button"), sym(u"b-1"), QRect(0, 0, 1, 1)).isNull());
    EXPECT_EQ(text(), script);
    // The model still works after an undone edit.
    model.setProperty(form1, sym(u"title"), QStringLiteral("1"), false);
    EXPECT_EQ(text(), QStringLiteral("Form form1 {\n\tx = 0;\n\ttitle = 1;\n}\n"));
}

TEST_F(ScriptEditsTest, CommentsNamesAndSubscripts) {
    load(QStringLiteral("Form form1 {\n\tButton b {\n\t\tx = 1;\n\t}\n}\n"), {u"b"});
    const Object& b = objects[0];
    model.setProperty(b, sym(u"<comment>"), QStringLiteral("hello"), false);
    EXPECT_EQ(text(), QStringLiteral("Form form1 {\n\t# hello\n\tButton b {\n\t\tx = 1;\n\t}\n}\n"));
    model.setProperty(b, sym(u"<comment>"), QStringLiteral("two\nlines"), false);
    EXPECT_EQ(text(), QStringLiteral("Form form1 {\n\t/* two\n\tlines */\n\tButton b {\n\t\tx = 1;\n\t}\n}\n"));
    std::set<symbol_t> differing;
    ScriptManager::PropertyMap values;
    model.getScriptCommonPropertyMap({b}, values, differing);
    EXPECT_EQ(values[sym(u"<comment>")].second.q_str(), QStringLiteral("two\nlines"));
    model.setProperty(b, sym(u"<comment>"), QString(), false);
    EXPECT_EQ(text(), QStringLiteral("Form form1 {\n\tButton b {\n\t\tx = 1;\n\t}\n}\n"));
    model.setProperty(b, sym(u"<initSubsc>"), QStringLiteral("3"), false);
    EXPECT_EQ(text(), QStringLiteral("Form form1 {\n\tButton b[3] {\n\t\tx = 1;\n\t}\n}\n"));
    model.setProperty(b, sym(u"<name>"), QStringLiteral("c"), false);
    EXPECT_EQ(text(), QStringLiteral("Form form1 {\n\tButton c[3] {\n\t\tx = 1;\n\t}\n}\n"));
}

TEST_F(ScriptEditsTest, ACommaDeclarationSplitsIntoSingleOnes) {
    load(QStringLiteral("Form form1 {\n\tButton a, b, c;\n\tLabel l;\n}\n"), {u"a", u"b", u"c"});
    model.setProperty(objects[1], sym(u"x"), QStringLiteral("1"), false);
    EXPECT_EQ(text(), QStringLiteral("Form form1 {\n\tButton a;\n\tButton b {\n\t\tx = 1;\n\t}\n\tButton c;\n\tLabel l;\n}\n"));
}

TEST_F(ScriptEditsTest, AValueInitialisedObjectBecomesABlock) {
    load(QStringLiteral("Form form1 {\n\tLabel l = 5;\n}\n"), {u"l"});
    model.setProperty(objects[0], sym(u"x"), QStringLiteral("1"), false);
    EXPECT_EQ(text(), QStringLiteral("Form form1 {\n\tLabel l {\n\t\tvalue = 5;\n\t\tx = 1;\n\t}\n}\n"));
}

// The listings before and after are debug detail: a delete is ordinary work and warns of nothing.
TEST_F(ScriptEditsTest, DeletingRemovesTheLinesAndLogsTheListings) {
    load(QStringLiteral("Form form1 {\n\tButton a;\n\tButton b {\n\t\tx = 1;\n\t}\n\tLabel c;\n}\n"), {u"a", u"b", u"c"});
    LogRecorder log;
    EXPECT_TRUE(model.deleteElements({objects[1], objects[0]}));
    EXPECT_EQ(text(), QStringLiteral("Form form1 {\n\tLabel c;\n}\n"));
    EXPECT_EQ(log.find(LogLevel::Debug, LogType::Other, QStringLiteral("Before delete: ")).size(), 1u);
    EXPECT_EQ(log.find(LogLevel::Debug, LogType::Other, QStringLiteral("After delete: ")).size(), 1u);
    EXPECT_TRUE(log.find(LogLevel::Warning, LogType::Other, QString()).empty());
}

TEST_F(ScriptEditsTest, ClassesAndNamespaces) {
    load(QStringLiteral("Form form1;\nnamespace n {\n\tclass A { }\n}\n"));
    EXPECT_TRUE(model.addNamespace(symbol_t(), sym(u"p")));
    EXPECT_TRUE(model.addClass(sym(u"n"), sym(u"B"), sym(u"A")));
    EXPECT_TRUE(model.addClass(sym(u"n"), sym(u"a"), symbol_t()));
    EXPECT_FALSE(model.addClass(sym(u"missing"), sym(u"B"), symbol_t()));
    EXPECT_EQ(text(), QStringLiteral("Form form1;\nnamespace n {\n\tclass A { }\n\tclass B extends A {\n\t}\n}\n"
                                     "package p {\n}\n"));
}

TEST_F(ScriptEditsTest, PasteRenamesAndMovesTheCopies) {
    load(QStringLiteral("Form form1 {\n\tx = 0;\n\tButton b {\n\t\tx = 4;\n\t}\n}\n"), {u"b"});
    QDomDocument buffer;
    QDomElement container = buffer.createElement(QStringLiteral("objects"));
    buffer.appendChild(container);
    container.appendChild(buffer.importNode(model.findObjectNode(objects[0], false), true));
    QMap<symbol_t, PasteObjectInfo> infos;
    infos[sym(u"B")] = PasteObjectInfo{qn(u"T::Button"), sym(u"b2"), QRect(4, 0, 10, 10), {}};
    EXPECT_TRUE(model.paste(buffer, form1, 6, 0, infos));
    EXPECT_EQ(text(), QStringLiteral("Form form1 {\n\tx = 0;\n\tButton b {\n\t\tx = 4;\n\t}\n\t\n\tButton b2 {\n\t\tx = 5;\n\t}\n}\n"));
}

// A declaration read back from the script leaves its ";" (and a comma declaration its class
// and commas) outside the element of each object; the copy of one such object pastes as a
// declaration of its own, whether the paste moves it (a block with its place) or not.
TEST_F(ScriptEditsTest, ACopyOfADeclarationReadBackPastesAsADeclarationOfItsOwn) {
    const QString plainDeclaration = QStringLiteral("Form form1 {\n\tx = 0;\n\tButton b;\n}\n");
    const QString commaDeclaration = QStringLiteral("Form form1 {\n\tButton a, b, c;\n}\n");
    const struct {
        QString script;
        const char16_t* copied;
        int dx;
        QString pasted;
    } cases[] = {
        {plainDeclaration, u"b", 0, QStringLiteral("Form form1 {\n\tx = 0;\n\tButton b;\n\t\n\tButton b2;\n}\n")},
        {plainDeclaration, u"b", 6, QStringLiteral("Form form1 {\n\tx = 0;\n\tButton b;\n\t\n\tButton b2 {\n\t\tx = 5;\n\t}\n}\n")},
        {commaDeclaration, u"a", 0, QStringLiteral("Form form1 {\n\tButton a, b, c;\n\t\n\tButton b2;\n}\n")},
        {commaDeclaration, u"b", 0, QStringLiteral("Form form1 {\n\tButton a, b, c;\n\t\n\tButton b2;\n}\n")},
        {commaDeclaration, u"c", 6, QStringLiteral("Form form1 {\n\tButton a, b, c;\n\t\n\tButton b2 {\n\t\tx = 5;\n\t}\n}\n")},
    };
    for (const auto& c : cases) {
        objects.clear();
        load(c.script, {u"a", u"b", u"c"});
        const Object copied = *std::find_if(objects.begin(), objects.end(), [&c](const Object& o) {
            return o->makePathName(false) == string_t(u"root.form1.") + string_t(c.copied);
        });
        QDomDocument buffer;
        QDomElement container = buffer.createElement(QStringLiteral("copybuffer"));
        buffer.appendChild(container);
        container.appendChild(buffer.importNode(model.copyObjectNode(copied), true));
        QMap<symbol_t, PasteObjectInfo> infos;
        infos[sym(c.copied)] = PasteObjectInfo{qn(u"T::Button"), sym(u"b2"), QRect(4, 0, 10, 10), {}};
        LogRecorder log;
        EXPECT_TRUE(model.paste(buffer, form1, c.dx, 0, infos));
        EXPECT_FALSE(log.mentions(QStringLiteral("the edit is undone"))) << QString::fromUtf16(c.copied).toStdString();
        EXPECT_EQ(text(), c.pasted) << QString::fromUtf16(c.copied).toStdString() << " moved by " << c.dx;
        ASSERT_TRUE(model.parse(text(), QUrl()));
        EXPECT_EQ(text(), c.pasted) << "reads back unchanged";
    }
}

} // namespace
} // namespace jex::test
