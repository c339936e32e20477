#include <printwell/print_stream_decoder.h>

#include "print_stream_fixture.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QStringList>
#include <QTextCodec>
#include <QtEndian>

#include "test_application.h"

#include <gtest/gtest.h>

namespace {

// The signals of one decoding, as text, in the order they came.
struct SignalLog
{
    explicit SignalLog(PrintStreamDecoder& d)
    {
        QObject::connect(&d, &PrintStreamDecoder::infoStored, [this] { events << "info"; });
        QObject::connect(&d, &PrintStreamDecoder::finished, [this] { events << "finished"; });
        QObject::connect(&d, &PrintStreamDecoder::pageStored, [this, &d](int no, const SvgPage* page) {
            events << QStringLiteral("page %1 %2 %3")
                          .arg(no)
                          .arg(page == d.getPage(no - 1) ? "same" : "other")
                          .arg(QStringList(page->images().keys()).join(','));
        });
    }
    QStringList events;
};

class DecoderTest : public ::testing::Test
{
protected:
    void SetUp() override { testApplication(); }
};

TEST_F(DecoderTest, DecodesPaperInformationPagesAndImagesAcrossPages)
{
    const QByteArray stream = printStream("pages");
    ASSERT_FALSE(stream.isEmpty());
    PrintStreamDecoder d;
    SignalLog log(d);
    EXPECT_TRUE(d.load(stream));
    EXPECT_EQ(log.events, QStringList({"info", "page 1 same 00000001.png,00000002.jpg",
                                       "page 2 same 00000003.png", "page 3 same ", "finished"}));
    EXPECT_TRUE(d.isFinished());
    EXPECT_TRUE(d.isValid());
    const PrintStreamDecoder::PaperInfo info = d.paperInfo();
    EXPECT_TRUE(info.valid);
    EXPECT_DOUBLE_EQ(info.version, 3.0);
    EXPECT_EQ(info.title, "Report");
    EXPECT_EQ(info.dataType, "svg");
    EXPECT_EQ(info.key, "K-1");
    EXPECT_EQ(info.paperSize, 9);
    EXPECT_EQ(info.paperWidth, 2100);
    EXPECT_EQ(info.paperHeight, 2970);
    EXPECT_EQ(info.orientation, 1);
    EXPECT_DOUBLE_EQ(info.originX, 1.5);
    EXPECT_DOUBLE_EQ(info.originY, -2);

    const SvgPage* page2 = d.getPage(1);
    ASSERT_NE(page2, nullptr);
    EXPECT_EQ(page2->type(), SvgPage::Svg);
    EXPECT_EQ(page2->images().value("00000003.png").data, QByteArray("\x89PNG\r\n\x1a\nfake-png-3"));
    EXPECT_EQ(page2->images().value("00000003.png").mimeType, "image/png");
    EXPECT_EQ(d.getPage(0)->images().value("00000002.jpg").mimeType, "image/jpeg");
    EXPECT_EQ(d.getPage(2)->type(), SvgPage::Emf);
    EXPECT_EQ(d.getPage(-1), nullptr);
    EXPECT_EQ(d.getPage(3), nullptr);

    // The raw stream of page 2: its image chunk (after the skipped type-0 chunk) and its page
    // chunk, byte for byte; the pages' raw streams and the paper information make the stream.
    const QByteArray skipped = QByteArray::fromHex("000000000700000007000000000000000000000000000000") + "skipped";
    const int infoSize = 24 + qFromLittleEndian<qint32>(stream.constData() + 8);
    const QByteArray rebuilt = stream.left(infoSize) + d.getPage(0)->stream() + skipped
        + d.getPage(1)->stream() + d.getPage(2)->stream() + QByteArray(24, '\0');
    EXPECT_TRUE(stream.startsWith(rebuilt));

    // Nothing more is read once finished.
    EXPECT_TRUE(d.load(QByteArray(24, 'x')));
    EXPECT_EQ(log.events.size(), 5);
}

TEST_F(DecoderTest, OneByteAtATimeGivesTheSameSignalsInTheSameOrder)
{
    const QByteArray stream = printStream("pages");
    PrintStreamDecoder whole, bytewise;
    SignalLog wholeLog(whole), bytewiseLog(bytewise);
    ASSERT_TRUE(whole.load(stream));
    for (char c : stream)
        ASSERT_TRUE(bytewise.load(QByteArray(1, c)));
    EXPECT_EQ(bytewiseLog.events, wholeLog.events);
    ASSERT_EQ(bytewise.pageCount(), whole.pageCount());
    for (int i = 0; i < whole.pageCount(); ++i) {
        EXPECT_EQ(bytewise.getPage(i)->data(), whole.getPage(i)->data());
        EXPECT_EQ(bytewise.getPage(i)->stream(), whole.getPage(i)->stream());
    }
}

TEST_F(DecoderTest, InitStartsAnotherStreamWithImageNamesFromOne)
{
    const QByteArray stream = printStream("pages");
    PrintStreamDecoder d;
    ASSERT_TRUE(d.load(stream));
    const SvgPage copy = *d.getPage(0);
    d.init();
    EXPECT_FALSE(d.isFinished());
    EXPECT_EQ(d.pageCount(), 0);
    EXPECT_FALSE(d.paperInfo().valid);
    EXPECT_EQ(copy.images().keys(), QStringList({"00000001.png", "00000002.jpg"}));
    ASSERT_TRUE(d.load(stream));
    EXPECT_EQ(d.getPage(0)->images().keys(), copy.images().keys());
    EXPECT_TRUE(d.load(QByteArray()));
}

TEST_F(DecoderTest, VersionBelowThreeIsReadAsShiftJis)
{
    PrintStreamDecoder d;
    ASSERT_TRUE(d.load(printStream("shift_jis")));
    EXPECT_DOUBLE_EQ(d.paperInfo().version, 2.0);
    EXPECT_EQ(d.paperInfo().title, QString::fromUtf8("\xe8\xab\x8b\xe6\xb1\x82\xe6\x9b\xb8"));
    EXPECT_TRUE(d.isValid());

    PrintStreamDecoder utf8;
    ASSERT_TRUE(utf8.load(printStream("utf8_below_3")));
    const QString asShiftJis = QTextCodec::codecForName("Shift-JIS")->toUnicode("\xc3\xa9");
    EXPECT_EQ(utf8.paperInfo().title, asShiftJis);
    EXPECT_NE(utf8.paperInfo().title, QString::fromUtf8("\xc3\xa9"));
}

TEST_F(DecoderTest, UpperCaseDataTypeDropsThePages)
{
    PrintStreamDecoder d;
    SignalLog log(d);
    ASSERT_TRUE(d.load(printStream("upper_case_type")));
    EXPECT_EQ(log.events, QStringList({"info", "finished"}));
    EXPECT_FALSE(d.paperInfo().valid);
    EXPECT_EQ(d.paperInfo().dataType, "SVG");
    EXPECT_FALSE(d.isValid());
}

// Broken or hostile streams fail: the pages decoded before the fault stand, and the decoder
// refuses further input until init.
TEST_F(DecoderTest, RefusesBrokenStreams)
{
    struct Case
    {
        const char* name;
        int pagesBefore;
        const char* error;
    };
    const Case cases[] = {
        {"type_8", 1, "the print stream holds a chunk of the unknown type 8"},
        {"negative_size", 0, "a chunk of the print stream states a size outside 0 to 268435456 bytes"},
        // A stored size beyond the cap fails at once, without waiting.
        {"huge_size", 0, "a chunk of the print stream states a size outside 0 to 268435456 bytes"},
        {"short_inflate", 0, "a chunk of the print stream does not inflate to its stated size"},
        {"bad_zlib", 0, "a chunk of the print stream does not inflate to its stated size"},
        // Refused before the third image is inflated.
        {"inflates_too_far", 0, "the print stream decodes to more than 512 MB"},
        // A compression code other than stored and zlib.
        {"unknown_compression", 0, "a chunk of the print stream has the unknown compression 7"},
        // Bytes that are none: said so at their first chunk, however few have come.
        {"html_page", 0, "it is an HTML page, not a print stream"},
        {"short_html", 0, "it is an HTML page, not a print stream"},
        {"plain_text", 0, "it is not a print stream: it does not begin with a chunk of one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintStreamDecoder d;
        SignalLog log(d);
        EXPECT_FALSE(d.load(printStream(c.name)));
        EXPECT_TRUE(d.isFailed());
        EXPECT_EQ(d.errorString(), QString::fromLatin1(c.error));
        EXPECT_FALSE(d.isFinished());
        EXPECT_EQ(d.pageCount(), c.pagesBefore);
        EXPECT_FALSE(log.events.contains("finished"));
        EXPECT_FALSE(d.load(QByteArray(24, '\0')));
        d.init();
        EXPECT_TRUE(d.errorString().isEmpty());
        EXPECT_TRUE(d.load(printStream("pages")));
        EXPECT_TRUE(d.isFinished());
    }
}

// A page nested deeper than its readers walk costs only itself, as a page that is no
// well-formed XML does: it is stored as it came and the stream goes on; one as deep as allowed
// is read and flattened.
TEST_F(DecoderTest, APageNestedTooDeepCostsOnlyItself)
{
    PrintStreamDecoder d;
    SignalLog log(d);
    ASSERT_TRUE(d.load(printStream("too_deep")));
    EXPECT_EQ(log.events, QStringList({"info", "page 1 same ", "page 2 same ", "page 3 same ", "finished"}));
    EXPECT_FALSE(d.isFailed());
    EXPECT_EQ(d.getPage(1)->flatData(), d.getPage(1)->data());
    EXPECT_TRUE(d.getPage(2)->flatData().contains("<svg"));

    PrintStreamDecoder deepest;
    ASSERT_TRUE(deepest.load(printStream("deepest")));
    ASSERT_EQ(deepest.pageCount(), 1);
    EXPECT_EQ(deepest.getPage(0)->flatData().count("<g"), 255);
}

// The first bytes tell bytes that are no print stream before any more have come.
TEST_F(DecoderTest, BytesThatAreNoPrintStreamAreSaidToBeNoneAtOnce)
{
    PrintStreamDecoder d;
    EXPECT_FALSE(d.load("<!DOCTYPE html>"));
    EXPECT_EQ(d.errorString(), "it is an HTML page, not a print stream");
    // A stream's first bytes in any pieces are the start of a chunk.
    d.init();
    const QByteArray stream = printStream("pages");
    for (int i = 0; i < 24; ++i)
        ASSERT_TRUE(d.load(stream.mid(i, 1))) << i;
    EXPECT_TRUE(d.load(stream.mid(24)));
    EXPECT_TRUE(d.isFinished());
}

TEST_F(DecoderTest, AStreamThatStopsArrivingFails)
{
    PrintStreamDecoder d;
    d.setStallTimeout(30);
    QSignalSpy stalled(&d, &PrintStreamDecoder::stalled);
    ASSERT_TRUE(d.load(printStream("no_end")));
    EXPECT_EQ(d.pageCount(), 1);
    ASSERT_TRUE(stalled.wait(5000));
    EXPECT_TRUE(d.isFailed());
    EXPECT_EQ(d.errorString(), QStringLiteral("no piece of the print stream arrived for 30 ms"));
    EXPECT_FALSE(d.load(QByteArray(24, '\0')));
    EXPECT_FALSE(d.isFinished());

    // A finished stream never stalls.
    PrintStreamDecoder done;
    done.setStallTimeout(1);
    QSignalSpy doneStalled(&done, &PrintStreamDecoder::stalled);
    ASSERT_TRUE(done.load(printStream("pages")));
    QCoreApplication::processEvents();
    EXPECT_FALSE(doneStalled.wait(50));
    EXPECT_FALSE(done.isFailed());
}

TEST_F(DecoderTest, ReceiverMayRestartTheDecoderInsideASignal)
{
    PrintStreamDecoder d;
    QObject::connect(&d, &PrintStreamDecoder::pageStored, &d, [&d](int no) {
        if (no == 1)
            d.init();
    });
    EXPECT_TRUE(d.load(printStream("pages")));
    EXPECT_EQ(d.pageCount(), 0);
    EXPECT_FALSE(d.isFinished());
}

TEST_F(DecoderTest, BytesFedFromInsideASignalAreDecodedInOrder)
{
    const QByteArray stream = printStream("pages");
    PrintStreamDecoder whole;
    SignalLog wholeLog(whole);
    ASSERT_TRUE(whole.load(stream));

    // The first piece ends inside the first page; its signal feeds the rest.
    const int split = stream.indexOf("<svg") + 10;
    PrintStreamDecoder d;
    SignalLog log(d);
    bool fed = false;
    QObject::connect(&d, &PrintStreamDecoder::infoStored, &d, [&] {
        if (!fed) {
            fed = true;
            EXPECT_TRUE(d.load(stream.mid(split)));
        }
    });
    ASSERT_TRUE(d.load(stream.left(split)));
    EXPECT_EQ(log.events, wholeLog.events);
    EXPECT_TRUE(d.isFinished());
}

} // namespace
