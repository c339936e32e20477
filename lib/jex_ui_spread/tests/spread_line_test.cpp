// Rows, columns and headers: their defaults and their XML elements.

#include "spread_test_support.h"

#include <jex_ui_spread/extras/spread_header.h>
#include <jex_ui_spread/extras/spread_line.h>

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace jex::test {
namespace {

using objects::spread::SpreadHeader;
using objects::spread::SpreadLine;

QString saved(const SpreadLine& line, bool changedOnly, bool* wrote = nullptr) {
    return writtenXml([&](QXmlStreamWriter& writer) {
        const bool any = line.saveToXmlNode(writer, QStringLiteral("row"), {}, changedOnly);
        if (wrote)
            *wrote = any;
    });
}

TEST(SpreadLine, ADefaultLineWritesNothingChanged) {
    bool wrote = true;
    EXPECT_EQ(saved(SpreadLine(), true, &wrote), QStringLiteral("<row/>"));
    EXPECT_FALSE(wrote);
    SpreadLine font;
    font.setTitleFontAssigned(true);
    const QString xml = saved(font, true, &wrote);
    EXPECT_TRUE(wrote);
    EXPECT_TRUE(xml.contains(QStringLiteral("<titleFont>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<titleFontAssigned>true</titleFontAssigned>")));
}

TEST(SpreadLine, WithoutTheFlagEveryChildIsWrittenInOrder) {
    const QString xml = saved(SpreadLine(), false);
    const QStringList order = {"autoMerge", "tag", "id", "size", "lock", "defaultLock", "resizable", "sortable",
                               "visible", "title", "titleFont", "titleFontAssigned", "titleFgColor", "displayStyle"};
    int at = 0;
    for (const QString& name : order) {
        const int found = xml.indexOf(QRegularExpression(QStringLiteral("<%1[ />]").arg(name)), at);
        ASSERT_GE(found, at) << name.toStdString() << " in " << xml.toStdString();
        at = found;
    }
    EXPECT_TRUE(xml.contains(QStringLiteral("<size>-1</size>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<titleFgColor>#00000000</titleFgColor>")));
    EXPECT_FALSE(xml.contains(QStringLiteral("<style")));
}

TEST(SpreadLine, LoadingAppliesOnlyWhatReads) {
    struct Case {
        const char* text;
        bool visible;
    };
    for (const Case& c : {Case{"0", false}, Case{"FALSE", false}, Case{"maybe", true}, Case{"1", true}}) {
        SpreadLine line(30, false);
        line.loadFromXmlNode(parsedXml(QStringLiteral("<row><visible>%1</visible></row>").arg(c.text)));
        EXPECT_EQ(line.visible(), c.visible) << c.text;
        EXPECT_EQ(line.size(), 30);
    }
    SpreadLine line;
    line.loadFromXmlNode(parsedXml(QStringLiteral("<row><style><cellType>1</cellType></style>"
                                                  "<displayStyle>259</displayStyle></row>")));
    EXPECT_FALSE(line.style());
    EXPECT_EQ(line.displayStyle(), 3);
}

TEST(SpreadHeader, SavedAndLoadedKeepsItsSettingsAndRuns) {
    SpreadHeader header(2);
    header.setBgColor(QColor(1, 2, 3));
    header.setVisible(false);
    header.setWidth(40);
    header.setHeight(22);
    header.setVerticalAlignment(3);
    const QString xml = writtenXml([&](QXmlStreamWriter& w) { header.saveToXmlNode(w, QStringLiteral("h")); });
    SpreadHeader loaded;
    loaded.merges().updateMaxSize(10);
    ASSERT_TRUE(loaded.merges().insert(2, 4));
    loaded.loadFromXmlNode(parsedXml(xml));
    EXPECT_EQ(loaded.autoText(), 2);
    EXPECT_EQ(loaded.bgColor(), QColor(1, 2, 3));
    EXPECT_EQ(loaded.fgColor(), QColor(0, 0, 0, 0));
    EXPECT_FALSE(loaded.visible());
    EXPECT_EQ(loaded.width(), 40);
    EXPECT_EQ(loaded.height(), 22);
    EXPECT_EQ(loaded.verticalAlignment(), 3);
    EXPECT_EQ(loaded.merges().getMergeCount(3), 3);
}

} // namespace
} // namespace jex::test
