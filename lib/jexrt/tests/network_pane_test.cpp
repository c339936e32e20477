// The "Network Logs" pane: the rows it joins from the debugged process's request, update and
// response reports, the details of the current row, the ways a body is shown, and what its
// "Pause" button asks of the process.

#include "tool_pane_support.h"
#include "widgets_app_support.h"

#include <jexrt/widgets/copyable_tree_widget.h>
#include <jexrt/widgets/network_pane.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QMenu>
#include <QTimer>
#include <QComboBox>
#include <QImage>
#include <QTextCodec>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTabWidget>
#include <QTextTable>
#include <QTreeWidget>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

QString base64(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toBase64());
}

QJsonObject request(const QString& id, int verb, const QString& url, double time, const QJsonObject& headers = {},
                    const QByteArray& body = {}) {
    return {{QStringLiteral("id"), id},           {QStringLiteral("verb"), verb},
            {QStringLiteral("url"), url},         {QStringLiteral("time"), time},
            {QStringLiteral("headers"), headers}, {QStringLiteral("body"), base64(body)}};
}

QJsonObject update(const QString& id, double time, const QJsonObject& headers = {}, const QByteArray& body = {}) {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("time"), time},
            {QStringLiteral("headers"), headers},
            {QStringLiteral("body"), base64(body)}};
}

QJsonObject response(const QString& id, int status, double time, const QJsonObject& headers = {},
                     const QByteArray& body = {}) {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("status"), status},
            {QStringLiteral("time"), time},
            {QStringLiteral("headers"), headers},
            {QStringLiteral("body"), base64(body)}};
}

// The text of every cell of the first table of the document, row by row.
QList<QStringList> tableCells(QTextDocument* document) {
    QList<QStringList> rows;
    for (QTextFrame* frame : document->rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        for (int r = 0; r < table->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                QTextCursor cursor = cell.firstCursorPosition();
                cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                cells << cursor.selectedText();
            }
            rows << cells;
        }
        break;
    }
    return rows;
}

class NetworkPaneTest : public ToolPaneTest {
protected:
    NetworkPaneTest() {
        const QTabWidget* tabs = pane.findChild<QTabWidget*>();
        requestHeaders = tabs->widget(0)->findChild<QTreeWidget*>();
        responseHeaders = tabs->widget(1)->findChild<QTreeWidget*>();
        requestBody = tabs->widget(0)->findChild<QTextEdit*>();
        responseBody = tabs->widget(1)->findChild<QTextEdit*>();
    }

    static QStringList texts(const QFilterTreeWidgetItem* row) {
        QStringList columns;
        for (int column = 0; column < 7; ++column)
            columns << row->text(column);
        return columns;
    }
    static QStringList headerRows(const QTreeWidget* view) {
        QStringList rows;
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            rows << view->topLevelItem(i)->text(0) + QLatin1Char('=') + view->topLevelItem(i)->text(1);
        return rows;
    }
    void select(int index) { list->setCurrentItem(list->topLevelItem(index)); }
    void setHexadecimal(bool on) {
        for (QAction* a : pane.findChildren<QAction*>()) {
            if (a->text() == QLatin1String("Display in hexadecimal"))
                a->setChecked(on);
        }
    }
    // The response body shown for a body of that content type.
    QString shownAs(const QString& contentType, const QByteArray& body) {
        toolAction(pane, QStringLiteral("Clear"))->trigger();
        feed("requestLog", request(QStringLiteral("b"), 1, QStringLiteral("http://h/b"), 1));
        feed("responseLog", response(QStringLiteral("b"), 200, 2, {{QStringLiteral("Content-Type"), contentType}}, body));
        select(0);
        return responseBody->toPlainText();
    }

    NetworkPane pane{ContextWorld::app(), QStringLiteral("Network Logs")};
    QCopyableTreeWidget* list = pane.findChild<QCopyableTreeWidget*>();
    QTreeWidget* requestHeaders = nullptr;
    QTreeWidget* responseHeaders = nullptr;
    QTextEdit* requestBody = nullptr;
    QTextEdit* responseBody = nullptr;
};

TEST(NetworkPaneDurations, MillisecondsUpToOneSecondThenSecondsWithTwoDecimals) {
    const std::pair<quint64, const char*> cases[] = {
        {0, "0ms"}, {999, "999ms"}, {1000, "1000ms"}, {1001, "1.00s"}, {1005, "1.00s"}, {61500, "61.50s"}};
    for (const auto& [milliseconds, text] : cases)
        EXPECT_EQ(NetworkPane::durationText(milliseconds), QLatin1String(text)) << milliseconds;
}

TEST_F(NetworkPaneTest, ARequestItsUpdateAndItsResponseMakeOneRow) {
    ASSERT_NE(list, nullptr);
    ASSERT_NE(responseBody, nullptr);
    const QTabWidget* tabs = pane.findChild<QTabWidget*>();
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Request"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Response"));
    feed("requestLog", request(QStringLiteral("7"), 2, QStringLiteral("http://Host/A"), 10000,
                               {{QStringLiteral("Accept"), QStringLiteral("text/plain")}}, "first"));
    feed("requestLog", request(QStringLiteral("8"), 9, QStringLiteral("http://host/b"), 10000));
    feed("requestLog", request(QStringLiteral("9"), 1, QStringLiteral("http://host/c"), 10000));
    EXPECT_EQ(texts(list->topLevelItem(0)),
              (QStringList{QStringLiteral("1"), QStringLiteral("POST"), QStringLiteral("http://Host/A"), QString(), QString(),
                           QString(), QString()}));
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("UNKNOWN")) << "a verb the table lacks";

    feed("updateRequestLog", update(QStringLiteral("7"), 11000,
                                    {{QStringLiteral("Authorization"), QStringLiteral("***")},
                                     {QStringLiteral("Accept"), QStringLiteral("text/plain")}},
                                    "sent"));
    feed("responseLog", response(QStringLiteral("7"), 304, 72500, {{QStringLiteral("ETag"), QStringLiteral("x")}}, "kept"));
    feed("updateRequestLog", update(QStringLiteral("8"), 10001));
    feed("responseLog", response(QStringLiteral("8"), 204, 10002));
    feed("responseLog", response(QStringLiteral("9"), 404, 10500));
    feed("responseLog", response(QStringLiteral("unknown"), 500, 1));

    EXPECT_EQ(texts(list->topLevelItem(0)),
              (QStringList{QStringLiteral("1"), QStringLiteral("POST"), QStringLiteral("http://Host/A"), QStringLiteral("304"),
                           QStringLiteral("1000ms"), QStringLiteral("61.50s"), QStringLiteral("62.50s")}));
    EXPECT_EQ(texts(list->topLevelItem(2)),
              (QStringList{QStringLiteral("3"), QStringLiteral("GET"), QStringLiteral("http://host/c"), QStringLiteral("404"),
                           QString(), QString(), QStringLiteral("500ms")}))
        << "no update, no response time";
    const QBrush red(QColor(0xff, 0, 0));
    EXPECT_EQ(list->topLevelItem(0)->foreground(3), red);
    EXPECT_EQ(list->topLevelItem(2)->foreground(3), red);
    EXPECT_EQ(list->topLevelItem(1)->foreground(3).style(), Qt::NoBrush) << "204 keeps the default colour";

    select(0);
    EXPECT_EQ(headerRows(requestHeaders),
              (QStringList{QStringLiteral("Accept=text/plain"), QStringLiteral("Authorization=***")}))
        << "the update's headers, redacted as they came, in name order";
    EXPECT_EQ(requestBody->toPlainText(), QStringLiteral("sent"));
    EXPECT_EQ(headerRows(responseHeaders), QStringList{QStringLiteral("ETag=x")});
    EXPECT_EQ(responseBody->toPlainText(), QStringLiteral("kept"));

    toolAction(pane, QStringLiteral("Clear"))->trigger();
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_TRUE(responseBody->toPlainText().isEmpty());
    feed("responseLog", response(QStringLiteral("7"), 200, 1));
    feed("requestLog", request(QStringLiteral("10"), 1, QStringLiteral("http://host/d"), 1));
    EXPECT_EQ(list->topLevelItemCount(), 1) << "a response of a cleared request is dropped";
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("1")) << "numbering starts again";
}

TEST_F(NetworkPaneTest, SortingIsNumericOrWithoutCaseAndTheSearchFiltersUrls) {
    feed("requestLog", request(QStringLiteral("1"), 1, QStringLiteral("http://h/B"), 0));
    feed("requestLog", request(QStringLiteral("2"), 1, QStringLiteral("http://h/a"), 0));
    feed("requestLog", request(QStringLiteral("3"), 1, QStringLiteral("http://h/c"), 0));
    feed("responseLog", response(QStringLiteral("1"), 200, 20000));
    feed("responseLog", response(QStringLiteral("2"), 200, 3000));
    feed("responseLog", response(QStringLiteral("3"), 200, 900));
    const auto shown = [this] {
        QStringList urls;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            urls << list->model()->index(row, 2).data().toString().right(1);
        return urls.join(QString());
    };
    list->header()->setSortIndicator(2, Qt::AscendingOrder);
    EXPECT_EQ(shown(), QStringLiteral("aBc"));
    list->header()->setSortIndicator(6, Qt::AscendingOrder);
    EXPECT_EQ(shown(), QStringLiteral("caB")) << "900ms < 3.00s < 20.00s";
    list->header()->setSortIndicator(0, Qt::DescendingOrder);
    EXPECT_EQ(shown(), QStringLiteral("caB"));
    pane.findChild<QComboBox*>()->setEditText(QStringLiteral("H/B"));
    EXPECT_EQ(shown(), QStringLiteral("B"));
    EXPECT_TRUE(settleClearButtons(pane));
}

TEST_F(NetworkPaneTest, BodiesShowByTheirContentTypeAndCharset) {
    QTextCodec* shiftJis = QTextCodec::codecForName("Shift_JIS");
    ASSERT_NE(shiftJis, nullptr);
    const QString japanese = QString::fromUtf8("日本語");
    EXPECT_EQ(shownAs(QStringLiteral("text/plain; charset=Shift_JIS"), shiftJis->fromUnicode(japanese)), japanese);
    EXPECT_EQ(shownAs(QStringLiteral("text/plain; format=flowed; charset=Shift_JIS"), japanese.toUtf8()), japanese)
        << "only the second part names the charset; UTF-8 otherwise";
    EXPECT_EQ(shownAs(QStringLiteral("text/plain; charset=no-such-codec"), japanese.toUtf8()), japanese);
    EXPECT_EQ(shownAs(QStringLiteral("text/html"), "<b>caf\xe9</b>"), QString::fromUtf8("<b>café</b>"))
        << "HTML is shown as its source, Latin-1 when it declares nothing";
    EXPECT_EQ(shownAs(QStringLiteral("text/plain"), "<b>bold</b>"), QStringLiteral("bold")) << "rich text is rendered";
    EXPECT_EQ(shownAs(QStringLiteral("Image/png"), "<b>x</b>"), QStringLiteral("x")) << "no image in another case";

    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    image.save(&buffer, "PNG");
    shownAs(QStringLiteral("image/png"), png);
    const QImage shown =
        responseBody->document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("image"))).value<QImage>();
    EXPECT_EQ(shown.size(), QSize(3, 2));
    EXPECT_EQ(responseBody->toPlainText(), QString(QChar::ObjectReplacementCharacter));
}

TEST_F(NetworkPaneTest, InHexadecimalABodyIsATableOfItsFirst4096Bytes) {
    const auto rowsFor = [this](int size) {
        QByteArray body(size, '\0');
        for (int i = 0; i < size; ++i)
            body[i] = char(i);
        shownAs(QStringLiteral("text/plain"), body);
        return tableCells(responseBody->document());
    };
    setHexadecimal(true);
    const QList<QStringList> seventeen = rowsFor(17);
    ASSERT_EQ(seventeen.size(), 3);
    EXPECT_EQ(seventeen[0].mid(0, 3), (QStringList{QStringLiteral("Address"), QStringLiteral("00"), QStringLiteral("01")}));
    EXPECT_EQ(seventeen[0][16], QStringLiteral("0F"));
    EXPECT_EQ(seventeen[1][0], QStringLiteral("0000"));
    EXPECT_EQ(seventeen[1][16], QStringLiteral("0F"));
    EXPECT_EQ(seventeen[2].mid(0, 3), (QStringList{QStringLiteral("0010"), QStringLiteral("10"), QString()}));

    const QList<QStringList> full = rowsFor(4096);
    ASSERT_EQ(full.size(), 257);
    EXPECT_EQ(full[256][0], QStringLiteral("0FF0"));
    const QList<QStringList> more = rowsFor(4097);
    ASSERT_EQ(more.size(), 258);
    EXPECT_EQ(more[257][0], QStringLiteral("..."));

    EXPECT_TRUE(tableCells(requestBody->document()).isEmpty()) << "an empty body is no table";
    setHexadecimal(false);
    EXPECT_TRUE(tableCells(responseBody->document()).isEmpty()) << "unchecking shows the text again";
}

TEST_F(NetworkPaneTest, ABodyViewsMenuOffersTheHexadecimalDisplay) {
    QStringList entries;
    QTimer::singleShot(0, [&entries] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* a : menu->actions())
                entries << a->text();
            menu->close();
        }
    });
    emit responseBody->customContextMenuRequested(QPoint(5, 5));
    ASSERT_FALSE(entries.isEmpty()) << "no menu";
    EXPECT_EQ(entries.last(), QStringLiteral("Display in hexadecimal"));
    EXPECT_TRUE(entries.at(entries.size() - 2).isEmpty()) << "after a separator";
    EXPECT_GT(entries.size(), 2) << "below the view's own entries";
}

TEST_F(NetworkPaneTest, PauseStartsUncheckedAndIsSentAgainOnEveryStartAndLogin) {
    QAction* pause = toolAction(pane, QStringLiteral("Pause"));
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(pause->isChecked());
    feed("loginSucceeded");
    feed("actorStarted");
    EXPECT_EQ(requests(), (QStringList{QStringLiteral("enableNetworkLog on"), QStringLiteral("enableNetworkLog on")}));
    pause->setChecked(true);
    EXPECT_EQ(requests(), QStringList{QStringLiteral("enableNetworkLog off")});
}

} // namespace
} // namespace jex::test
