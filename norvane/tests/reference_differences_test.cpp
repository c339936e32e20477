// How the reference tells a class of the previous generation from the current class of its
// name: which members only it has, which it declares in its own form (names ignore case), which
// only the current one has, and the text that says what behaves differently; and the tables a
// class text carries (a format's characters, say).

#include "differences.h"
#include "text_tables.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <string>
#include <vector>

namespace {

using namespace norvane::reference;

QJsonArray named(std::initializer_list<const char*> names) {
    QJsonArray members;
    for (const char* name : names)
        members.append(QJsonObject{{QStringLiteral("name"), QLatin1String(name)}});
    return members;
}

QJsonObject cls(const char* base, QJsonArray properties, QJsonArray methods = {}, QStringList mixins = {},
                const char* kind = "class") {
    return QJsonObject{{QStringLiteral("base"), QLatin1String(base)},
                       {QStringLiteral("kind"), QLatin1String(kind)},
                       {QStringLiteral("properties"), properties},
                       {QStringLiteral("methods"), methods},
                       {QStringLiteral("mixins"), QJsonArray::fromStringList(mixins)}};
}

// The current UI classes and the previous generation's beside them, as the libraries and the
// compatibility archive declare them.
QJsonObject fixture() {
    return QJsonObject{
        {"JEX::Common::UI::DisplayObject", cls("", named({"x", "bgColor", "__internal"}), named({"setTimer"}))},
        {"JEX::Common::UI::Button", cls("JEX::Common::UI::DisplayObject", named({"style"}))},
        {"JEX::Common::UI::EditObject", cls("JEX::Common::UI::DisplayObject", named({"readOnly"}))},
        {"JEX::Common::UI::DateEdit", cls("JEX::Common::UI::EditObject", named({"format", "maximum"}))},
        {"JEX::Common::UI::Slider", cls("JEX::Common::UI::DisplayObject", named({"value"}))},
        {"JEX::Experimental::UI::Slider", cls("JEX::Common::UI::DisplayObject", named({"value"}))},
        {"JEX::Compatible::V51::System::ObjectBase", cls("", named({}), named({"hasMethod"}), {}, "mixin")},
        {"JEX::Compatible::V51::Standard::DisplayObject",
         cls("", named({"BgColor", "fontSize"}), named({}), {"JEX::Compatible::V51::System::ObjectBase"}, "mixin")},
        {"JEX::Compatible::V51::Standard::FocusObject",
         cls("", named({"autoTabFocus"}), named({}), {"JEX::Compatible::V51::Standard::DisplayObject"}, "mixin")},
        {"JEX::Compatible::V51::Standard::Button",
         cls("JEX::Common::UI::Button", named({}), named({}), {"JEX::Compatible::V51::Standard::FocusObject"})},
        {"JEX::Compatible::V51::Extension3::DateEdit",
         cls("JEX::Common::UI::EditObject", named({"format", "editText"}))},
        {"JEX::Compatible::V51::Extension4::Slider", cls("JEX::Common::UI::DisplayObject", named({"value"}))},
        {"JEX::Compatible::V51::Extension4::MaskEdit", cls("JEX::Common::UI::EditObject", named({"mask"}))},
    };
}

// The fixture with each compatibility class's current class named.
QJsonObject marked() {
    QJsonObject classes = fixture();
    markCurrentClasses(classes);
    return classes;
}

// "kind name: change (declared by)" for each row.
std::vector<std::string> rows(const QJsonObject& classes, const char* name) {
    std::vector<std::string> out;
    const QJsonObject differences = compareWithCurrent(classes, QLatin1String(name));
    for (const QJsonValue& v : differences.value(QStringLiteral("members")).toArray()) {
        const QJsonObject m = v.toObject();
        out.push_back((m.value("kind").toString() + ' ' + m.value("name").toString() + ": " +
                       m.value("change").toString() + " (" + m.value("class").toString().section("::", -1) + ')')
                          .toStdString());
    }
    return out;
}

QString relation(const QJsonObject& classes, const char* name) {
    return compareWithCurrent(classes, QLatin1String(name)).value(QStringLiteral("relation")).toString();
}

TEST(ReferenceDifferences, AClassThatExtendsTheCurrentOneListsWhatItsMixinsAddAndDeclareAnew) {
    const QJsonObject classes = marked();
    EXPECT_EQ(relation(classes, "JEX::Compatible::V51::Standard::Button"), QStringLiteral("extends"));
    // BgColor takes the place of bgColor: names ignore the case of their letters.
    EXPECT_EQ(rows(classes, "JEX::Compatible::V51::Standard::Button"),
              (std::vector<std::string>{"property autoTabFocus: added (FocusObject)",
                                        "property BgColor: again (DisplayObject)",
                                        "property fontSize: added (DisplayObject)",
                                        "method hasMethod: added (ObjectBase)"}));
}

TEST(ReferenceDifferences, AClassInTheCurrentOnesPlaceListsBothSidesAboveTheirCommonBase) {
    const QJsonObject classes = marked();
    EXPECT_EQ(relation(classes, "JEX::Compatible::V51::Extension3::DateEdit"), QStringLiteral("replaces"));
    // Nothing of EditObject, which both extend.
    EXPECT_EQ(rows(classes, "JEX::Compatible::V51::Extension3::DateEdit"),
              (std::vector<std::string>{"property editText: added (DateEdit)", "property format: again (DateEdit)",
                                        "property maximum: missing (DateEdit)"}));
}

TEST(ReferenceDifferences, AMixinComesOnTopOfTheCurrentClassAndTakesNothingAway) {
    const QJsonObject classes = marked();
    EXPECT_EQ(relation(classes, "JEX::Compatible::V51::Standard::DisplayObject"), QStringLiteral("mixin"));
    EXPECT_EQ(rows(classes, "JEX::Compatible::V51::Standard::DisplayObject"),
              (std::vector<std::string>{"property BgColor: again (DisplayObject)",
                                        "property fontSize: added (DisplayObject)",
                                        "method hasMethod: added (ObjectBase)"}));
}

TEST(ReferenceDifferences, OnlyAClassWithOneCurrentClassOfItsNameHasOne) {
    const QJsonObject classes = marked();
    const struct {
        const char* cls;
        const char* current;
    } cases[] = {
        {"JEX::Compatible::V51::Standard::Button", "JEX::Common::UI::Button"}, // the one it extends
        {"JEX::Compatible::V51::Extension3::DateEdit", "JEX::Common::UI::DateEdit"}, // the only one
        {"JEX::Compatible::V51::Extension4::MaskEdit", ""}, // none
        {"JEX::Compatible::V51::Extension4::Slider", ""},   // two, and it extends neither
        {"JEX::Common::UI::Button", ""},                    // a current class itself
    };
    for (const auto& c : cases) {
        EXPECT_EQ(classes.value(QLatin1String(c.cls)).toObject().value(QStringLiteral("current")).toString(),
                  QLatin1String(c.current))
            << c.cls;
        if (!*c.current) {
            EXPECT_TRUE(compareWithCurrent(classes, QLatin1String(c.cls)).isEmpty()) << c.cls;
            EXPECT_TRUE(differencesSection(classes, QLatin1String(c.cls), [](const QString&) { return QString(); })
                            .isEmpty())
                << c.cls;
        }
    }
}

TEST(ReferenceDifferences, EachClassWithACurrentOneNeedsItsTextAndNoOtherMayHaveOne) {
    const QJsonObject classes = marked();
    const struct {
        const char* cls;
        const char* text; // null: the class text has none
        const char* problem; // empty: none
    } cases[] = {
        {"JEX::Compatible::V51::Standard::Button", "Its colours are numbers.", ""},
        {"JEX::Compatible::V51::Standard::Button", nullptr,
         "JEX::Compatible::V51::Standard::Button: no text says how it differs from JEX::Common::UI::Button"},
        {"JEX::Compatible::V51::Extension4::MaskEdit", "It masks.",
         "JEX::Compatible::V51::Extension4::MaskEdit: describes differences, but there is no current class of its name"},
        {"JEX::Compatible::V51::Extension4::MaskEdit", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + (c.text ? " with a text" : " without a text"));
        QJsonObject texts{{QStringLiteral("description"), QStringLiteral("A class.")}};
        if (c.text)
            texts.insert(QStringLiteral("differences"), QLatin1String(c.text));
        QJsonObject described = classes;
        QJsonObject declaration = classes.value(QLatin1String(c.cls)).toObject();
        QStringList problems;
        describeDifferences(QLatin1String(c.cls), texts, declaration, problems);
        EXPECT_EQ(problems, *c.problem ? QStringList{QLatin1String(c.problem)} : QStringList());
        described.insert(QLatin1String(c.cls), declaration);
        if (c.text && !*c.problem) {
            const QString section = differencesSection(described, QLatin1String(c.cls), [](const QString& name) {
                return QStringLiteral("[%1]").arg(name.section(QStringLiteral("::"), -1));
            });
            EXPECT_TRUE(section.startsWith(QStringLiteral("### Differences from the current Button\n\nIt extends the "
                                                          "current class, [Button] (`JEX::Common::UI::Button`)")))
                << section.toStdString();
            EXPECT_TRUE(section.contains(QStringLiteral("Its colours are numbers.\n\n| Member | Kind | Declared by |")))
                << section.toStdString();
            EXPECT_TRUE(section.contains(QStringLiteral("| `BgColor` | property | [DisplayObject] | declared here in "
                                                        "its own form |\n")))
                << section.toStdString();
        }
    }
}

QJsonObject tableText(const char* json) {
    return QJsonDocument::fromJson(QByteArray("{\"description\": \"A box.\", \"tables\": ") + json + "}").object();
}

TEST(ReferenceTables, AClassTextsTableIsItsOwnSectionOfThePage) {
    QJsonObject declaration;
    QStringList problems;
    describeTables(QStringLiteral("Box"),
                   tableText(R"([{"title": "Mask characters", "text": "Each stands for one place.",
                                  "columns": ["Character", "Accepts"], "rows": [["`9`", "a digit"], ["`|`", "a bar"]]}])"),
                   declaration, problems);
    EXPECT_EQ(problems, QStringList());
    EXPECT_EQ(tablesSection(declaration).toStdString(),
              "### Mask characters\n\nEach stands for one place.\n\n| Character | Accepts |\n|---|---|\n"
              "| `9` | a digit |\n| `\\|` | a bar |\n\n");
}

TEST(ReferenceTables, ATableWithoutTitleOrColumnsOrWithARowOfAnotherWidthIsRefused) {
    const struct {
        const char* tables;
        const char* problem;
    } cases[] = {
        {R"([{"columns": ["A"], "rows": [["1"]]}])", "Box: a table needs a title and its columns"},
        {R"([{"title": "T", "rows": [["1"]]}])", "Box: a table needs a title and its columns"},
        {R"([{"title": "T", "columns": ["A", "B"], "rows": [["1", "2"], ["3"]]}])",
         "Box: a row of the table \"T\" does not have 2 cells"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tables);
        QJsonObject declaration;
        QStringList problems;
        describeTables(QStringLiteral("Box"), tableText(c.tables), declaration, problems);
        EXPECT_EQ(problems, QStringList{QLatin1String(c.problem)});
    }
}

} // namespace
