// The columns of a print region on paper: a column that fits the region's width with its
// borders is printed, the last one stretched to the right edge; a column that does not stands
// beyond the first horizontal piece, which is all a region prints, and the print run says so in
// one warning that names every column left out, each time the form prints.

#include "support/log_capture.h"
#include "print_run_support.h"
#include "ui_script_support.h"

#include <jex_ui_extra/objects/print_form_document_object.h>
#include <jex_ui_extra/objects/print_form_object.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

using objects::printing::PrintFormDocumentObject;
using objects::printing::PrintFormObject;

struct Columns {
    const char* name;
    int first;                          // the widths of the record's two fields, in a region of 680
    int second;
    std::vector<const char*> printed;   // the values on the page
    const char* warned;                 // what the warning says of the columns left out; null for none
};

void PrintTo(const Columns& c, std::ostream* out) { *out << c.name; }

class RegionColumns : public UiScript, public ::testing::WithParamInterface<Columns> {
protected:
    RegionColumns() : UiScript(ApiVersion(8), {string_t(u"jex_ui_extra")}) {}

    // The page the form prints into the document, as its SVG text.
    QString printed() {
        const Reference::Local<IJEXObject> root = context().rootObject();
        const auto form = root->getChild(symbol_t(string_t(u"pf"))).cast<PrintFormObject>();
        const auto document = root->getChild(symbol_t(string_t(u"d"))).cast<PrintFormDocumentObject>();
        EXPECT_TRUE(form && document);
        if (!form || !document)
            return QString();
        PrintRun::into(*form, document);
        return QString::fromUtf8(QByteArray(document->pageData(1)));
    }
};

TEST_P(RegionColumns, WhatFitsIsPrintedAndWhatDoesNotIsNamed) {
    const Columns& c = GetParam();
    ASSERT_EQ(run("PrintForm pf { width = 800; height = 400;\n"
                  "  PrintRegion r { x = 10; y = 10; width = 680; height = 100;\n"
                  "    PrintRecord row { height = 24;\n"
                  "      TextField name { width = " + std::to_string(c.first) + "; value = \"NAMES\"; }\n"
                  "      TextField price { width = " + std::to_string(c.second) + "; value = \"PRICES\"; } } } }\n"
                  "PrintFormDocument d;\n"),
              std::vector<std::string>{});
    LogRecorder log;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const QString page = printed();
        ASSERT_FALSE(page.isEmpty());
        for (const char* value : {"NAMES", "PRICES"}) {
            const bool expected = std::find_if(c.printed.begin(), c.printed.end(), [&](const char* v) {
                                      return std::string(v) == value;
                                  }) != c.printed.end();
            EXPECT_EQ(page.contains(QLatin1String(value)), expected) << value;
        }
        const std::vector<QString> warnings = log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("PrintRegion"));
        if (!c.warned) {
            EXPECT_TRUE(warnings.empty()) << warnings.front().toStdString();
            continue;
        }
        // One warning a print run.
        ASSERT_EQ(warnings.size(), std::size_t(run + 1));
        EXPECT_TRUE(warnings.back().contains(QString::fromUtf8(c.warned))) << warnings.back().toStdString();
        EXPECT_TRUE(warnings.back().contains(QStringLiteral("680"))) << warnings.back().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Widths, RegionColumns,
    ::testing::Values(
        // 1 + 470 + 1 + 200 + 1 is no more than 680: both print, the second stretched.
        Columns{"FitWithBorders", 470, 200, {"NAMES", "PRICES"}, nullptr},
        // 1 + 477 + 1 + 200 + 1 is exactly 680.
        Columns{"FillTheWidthWithBorders", 477, 200, {"NAMES", "PRICES"}, nullptr},
        // 480 + 200 fill the width, and the three borders are more than it holds.
        Columns{"FillTheWidthWithoutBorders", 480, 200, {"NAMES"}, "PrintRegion r: column 2 (price) does not fit"},
        // A first column wider than the region takes every column with it.
        Columns{"FirstTooWide", 700, 100, {}, "PrintRegion r: columns 1 (name), 2 (price) do not fit"}),
    [](const ::testing::TestParamInfo<Columns>& info) { return std::string(info.param.name); });

} // namespace
} // namespace jex::test
