// What the debug interface shows of an actor's objects: rows of the object tree, paths from the
// top, objects found by path names with subscripts, property lists, and values typed in the IDE.

#include "class_support.h"
#include "debug_receiver_support.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/class_feature.h>
#include <jexrt/runtime/debug_interface.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/shell.h>

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace jex::test {
namespace {

QString handleOf(const Reference::Local<IJEXObject>& object) {
    return QString::number(object->handleId().id());
}

class DebuggerObjects : public ClassModelTest {
protected:
    DebuggerObjects()
        : mNode(define(SpecDraft(u"T::Node")
                           .property(u"flag", TypeInfo::Boolean())
                           .property(u"_hidden")
                           .meta(u"ide.debugger.showContent", sym(u"flag")))),
          mScripted(define(SpecDraft(u"S::Mine").base(u"T::Node").with(ClassFeature::ScriptDefined))) {
        context().appContext().setDebugReceiver(&mIde);
        mA = object(mNode);
        mB = child(mA, u"b", mScripted);
        mC = child(mB, u"c", mNode);
    }
    ~DebuggerObjects() override { context().appContext().setDebugReceiver(nullptr); }

    Reference::Local<IJEXObject> child(const Reference::Local<IJEXObject>& parent, const char16_t* name,
                                       const Class& cls) {
        Reference::Local<IJEXObject> made = object(cls);
        parent->appendChild(made, sym(name), Handle::Id());
        return made;
    }

    DebugInterface& debug() { return context().debugInterface(); }

    const Class& mNode;
    const Class& mScripted;
    Reference::Local<IJEXObject> mA, mB, mC;
    RecordingDebugReceiver mIde;
};

TEST_F(DebuggerObjects, ARowNamesTheObjectAndTheLibraryClassAScriptClassDerivesFrom) {
    const QJsonObject list = debug().getChildObjects(mA);
    ASSERT_EQ(list.keys(), QStringList{handleOf(mB)});
    const QJsonObject row = list.value(handleOf(mB)).toObject();
    EXPECT_EQ(row.value(QStringLiteral("name")).toString(), mB->makeDetailName(false).q_str());
    EXPECT_EQ(row.value(QStringLiteral("type")).toString(), QStringLiteral("S::Mine"));
    EXPECT_EQ(row.value(QStringLiteral("builtinType")).toString(), QStringLiteral("T::Node"));
    EXPECT_EQ(row.value(QStringLiteral("value")).toString(), mB->toHRString().q_str());
    EXPECT_EQ(row.value(QStringLiteral("hasChildren")), QJsonValue(true));
    EXPECT_EQ(row.value(QStringLiteral("showContent")), QJsonValue(true)) << "from the library class";
    EXPECT_EQ(row.value(QStringLiteral("line")), QJsonValue(0)) << "no place recorded";
    EXPECT_EQ(row.value(QStringLiteral("resourceId")), QJsonValue(QString()));
    EXPECT_EQ(debug().getChildObjects(mC), QJsonObject());
    EXPECT_EQ(debug().getChildObjects(Reference::Local<IJEXObject>()), QJsonObject());
    EXPECT_EQ(debug().getChildObjects(mB).value(handleOf(mC)).toObject().value(QStringLiteral("hasChildren")),
              QJsonValue(false));
}

TEST_F(DebuggerObjects, PathsRunFromTheTopAndNamesFindDescendants) {
    EXPECT_EQ(DebugInterface::objectToArray(mC), (QJsonArray{handleOf(mA), handleOf(mB), handleOf(mC)}));
    EXPECT_EQ(DebugInterface::objectToArray(Reference::Local<IJEXObject>()), QJsonArray());
    auto found = [this](const QStringList& names) {
        const Reference::Local<IJEXObject> object = DebugInterface::findDescendantObjectByPathName(mA, names);
        return object ? handleOf(object) : QString();
    };
    EXPECT_EQ(found({QStringLiteral("B"), QStringLiteral("c")}), handleOf(mC));
    EXPECT_EQ(found({QStringLiteral("b")}), handleOf(mB));
    EXPECT_FALSE(DebugInterface::findDescendantObjectByPathName(mA, {QStringLiteral("x"), QStringLiteral("c")}));
    EXPECT_FALSE(DebugInterface::findDescendantObjectByPathName(mA, {QStringLiteral("b"), QStringLiteral("x")}));
    EXPECT_EQ(found({QStringLiteral("b[2]"), QStringLiteral("c")}), handleOf(mC))
        << "a container without [] stays the step's object";
}

TEST_F(DebuggerObjects, SubscriptsAreParsedAsTyped) {
    struct Case {
        const char* text;
        bool subscripted;
        const char16_t* name;
        const char* index; // as shownValue gives it; "" for void
    };
    const Case cases[] = {
        {"items[2]", true, u"items", "2"},
        {"map['k']", true, u"map", "\"k\""},
        {R"(m["a\"b"])", true, u"m", R"("a\"b")"},
        {"a[]", true, u"a", ""},
        {"a[x]", true, u"a", "0"},
        {"[1]", false, u"[1]", ""},
        {"a[1]b", false, u"a[1]b", ""},
        {"plain", false, u"plain", ""},
    };
    for (const Case& c : cases) {
        const DebugInterface::Subscript parsed = DebugInterface::parseSubscript(QString::fromUtf8(c.text));
        EXPECT_EQ(parsed.subscripted, c.subscripted) << c.text;
        EXPECT_EQ(parsed.name, sym(c.name)) << c.text;
        EXPECT_EQ(parsed.index.isVoid() ? std::string() : shownValue(parsed.index), c.index) << c.text;
    }
}

TEST_F(DebuggerObjects, PropertiesComeBeforeChildrenAndHiddenOnesAreLeftOut) {
    mB->property(sym(u"flag"), -1).set(Variant(Primitive::Boolean(true)), false);
    const QJsonArray rows = debug().getProperties(mB);
    ASSERT_EQ(rows.size(), 2) << QJsonDocument(rows).toJson().toStdString();
    const QJsonObject flag = rows[0].toObject();
    EXPECT_EQ(flag.value(QStringLiteral("property")), QJsonValue(true));
    EXPECT_EQ(flag.value(QStringLiteral("name")).toString(), QStringLiteral("flag"));
    EXPECT_EQ(flag.value(QStringLiteral("type")).toString(), TypeInfo::Boolean().toString().q_str());
    EXPECT_EQ(flag.value(QStringLiteral("value")).toString(), QStringLiteral("true"));
    EXPECT_EQ(flag.value(QStringLiteral("writable")), QJsonValue(true));
    EXPECT_FALSE(flag.contains(QStringLiteral("reference"))) << "a primitive";
    const QJsonObject c = rows[1].toObject();
    EXPECT_EQ(c.value(QStringLiteral("property")), QJsonValue(false));
    EXPECT_EQ(c.value(QStringLiteral("reference")).toString(), handleOf(mC));
    EXPECT_EQ(c.value(QStringLiteral("type")).toString(), QStringLiteral("T::Node"));
    EXPECT_EQ(c.value(QStringLiteral("showContent")), QJsonValue(true));
    EXPECT_FALSE(c.contains(QStringLiteral("element")));
}

TEST_F(DebuggerObjects, ListsAnswerOnlyWhilePausedOrAbortedAndValuesChangeOnlyWhilePaused) {
    const string_t b(handleOf(mB));
    mB->property(sym(u"flag"), -1).set(Variant(Primitive::Boolean(true)), false);
    debug().requestObjectList(b, string_t(u"n1"));
    debug().requestProperties(b, 7, string_t(u"n2"));
    debug().setProperty(b, string_t(u"flag"), string_t(u"0"));
    EXPECT_EQ(mIde.count("objectList") + mIde.count("objectProperties"), 0) << "a running actor answers nothing";
    EXPECT_TRUE(mB->property(sym(u"flag"), -1).get().getBoolean()) << "nor changes";
    {
        const ActorStatusNotifier aborted(context(), ContextStatus::Aborted);
        debug().requestObjectList(b, string_t(u"n1"));
        EXPECT_EQ(mIde.last("objectList").value(QStringLiteral("nodeId")).toString(), QStringLiteral("n1"));
        EXPECT_EQ(mIde.last("objectList").value(QStringLiteral("objects")).toObject().keys(), QStringList{handleOf(mC)});
        debug().setProperty(b, string_t(u"flag"), string_t(u"0"));
        EXPECT_TRUE(mB->property(sym(u"flag"), -1).get().getBoolean()) << "an aborted actor is not changed";
    }
    const ActorStatusNotifier paused(context(), ContextStatus::Paused);
    debug().requestProperties(b, 7, string_t(u"n2"));
    const QJsonObject answer = mIde.last("objectProperties");
    EXPECT_EQ(answer.value(QStringLiteral("widgetId")), QJsonValue(7));
    EXPECT_EQ(answer.value(QStringLiteral("nodeId")).toString(), QStringLiteral("n2"));
    EXPECT_EQ(answer.value(QStringLiteral("properties")).toArray().size(), 2);
    debug().requestObjectList(string_t(u"not a handle"), string_t(u"n3"));
    EXPECT_EQ(mIde.last("objectList").value(QStringLiteral("objects")).toObject(), QJsonObject());

    struct Case {
        const char16_t* typed;
        bool isFalse;
    };
    for (const Case& c : {Case{u"0", true}, Case{u"fALse", true}, Case{u"true", false}}) {
        mB->property(sym(u"flag"), -1).set(Variant(Primitive::Boolean(true)), false);
        debug().setProperty(b, string_t(u"Flag"), string_t(c.typed));
        const Variant now = mB->property(sym(u"flag"), -1).get();
        EXPECT_EQ(now.isBoolean() && !now.getBoolean(), c.isFalse) << QString::fromUtf16(c.typed).toStdString();
    }
    debug().setProperty(b, string_t(u"missing"), string_t(u"0"));
    debug().setProperty(b, string_t(u"x[1]"), string_t(u"0"));
}

TEST_F(DebuggerObjects, WatchesFollowPathsFromGlobalInstancesToObjectsAndProperties) {
    context().objectManager().registerPermanentReference(PermanentReferenceType::GlobalObject, qn(u"G"), mA);
    mB->property(sym(u"flag"), -1).set(Variant(Primitive::Boolean(true)), false);
    auto entry = [](const char* expression, const char* node) {
        return QJsonArray{QString::fromUtf8(expression), QString::fromUtf8(node)};
    };
    const QJsonArray entries{entry("G.b", "n1"),      entry("G.b.flag", "n2"), entry("G.b[1].c", "n3"),
                             entry("G.x", "n4"),      entry("G.b.x.c", "n5"),  QJsonValue(5),
                             entry("T::Node.b", "n7")};
    debug().requestWatchInfo(string_t(u"1"), entries);
    EXPECT_EQ(mIde.count("watchInfo"), 0) << "a running actor answers nothing";

    const ActorStatusNotifier paused(context(), ContextStatus::Paused);
    debug().requestWatchInfo(string_t(u"1"), entries);
    const QJsonArray rows = mIde.last("watchInfo").value(QStringLiteral("listData")).toArray();
    ASSERT_EQ(rows.size(), entries.size());
    const QJsonObject b = rows[0].toObject();
    EXPECT_EQ(b, (QJsonObject{{QStringLiteral("exists"), true},
                              {QStringLiteral("symbol"), QStringLiteral("G.b")},
                              {QStringLiteral("value"), mB->toHRString().q_str()},
                              {QStringLiteral("type"), QStringLiteral("S::Mine")},
                              {QStringLiteral("reference"), handleOf(mB)},
                              {QStringLiteral("showContent"), true},
                              {QStringLiteral("nodeId"), QStringLiteral("n1")}}));
    const QJsonObject flag = rows[1].toObject();
    EXPECT_EQ(flag.value(QStringLiteral("value")).toString(), QStringLiteral("true"));
    EXPECT_EQ(flag.value(QStringLiteral("owner")).toString(), handleOf(mB));
    EXPECT_FALSE(flag.contains(QStringLiteral("reference")));
    EXPECT_EQ(rows[2].toObject().value(QStringLiteral("reference")).toString(), handleOf(mC));
    for (int i : {3, 4, 5, 6})
        EXPECT_EQ(rows[i].toObject().value(QStringLiteral("exists")), QJsonValue(false)) << i;
    EXPECT_EQ(rows[5].toObject().value(QStringLiteral("symbol")), QJsonValue(QString())) << "not an entry";
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].toObject().value(QStringLiteral("nodeId")).toString(),
                  entries[i].toArray().at(1).toString())
            << i;
    }
    debug().requestWatchInfo(string_t(u"1"), QJsonArray());
    EXPECT_EQ(mIde.last("watchInfo").value(QStringLiteral("listData")), QJsonValue(QJsonArray()));
    context().objectManager().unregisterPermanentReference(PermanentReferenceType::GlobalObject, qn(u"G"));
}

} // namespace
} // namespace jex::test
