// jexsheetload: one sheet file read into a sheet by a process of its own, so that a timer of the
// whole process sees the load's time and memory (bench/run_sheet_load runs the two files in turn).
//
//   jexsheetload write DIR [ROWS [COLUMNS]]
//                                   writes DIR/sheet.xml, the sheet XML document of ROWS rows
//                                   (default 1,000,000) of COLUMNS cells (default three: an
//                                   integer, a number and a text, and so on in turn), and
//                                   DIR/sheet.txt, the same cells as delimited text (tabs and
//                                   line feeds), as the sheet saves them
//   jexsheetload xml FILE           reads the document into a sheet, as Spread.load does
//   jexsheetload text FILE          reads the text into a sheet, as Spread.loadText does
//
// A load prints its seconds (from the file's bytes in memory to the loaded sheet), the cells it
// made, and the process's resident peak in MiB; the exit status is 0 when the sheet holds the
// cells the writer made.

#include "../bench_actor.h"
#include "../resident_memory.h"

#include <jex_ui_spread/extras/spread_delimited_text.h>
#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_undo.h>

#include <jexrt/widgets/base_widget.h>

#include <jex/types/strings.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using namespace jex;
using namespace jex::objects::spread;

int usage() {
    std::fprintf(stderr, "usage: jexsheetload write DIR [ROWS [COLUMNS]] | xml FILE | text FILE\n");
    return 2;
}

struct World {
    std::unique_ptr<BaseWidget> base = std::make_unique<BaseWidget>();
    bench::BenchWorld world{false, {string_t(u"jex_core"), string_t(u"jex_ui"), string_t(u"jex_ui_spread")},
                            base.get()};
};

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

int write(const QString& folder, std::int64_t rows, std::int64_t columns) {
    SpreadSheet sheet;
    sheet.setMaxRows(rows);
    sheet.setMaxColumns(columns);
    for (std::int64_t r = 0; r < rows; ++r) {
        for (std::int64_t c = 0; c < columns; ++c) {
            SpreadCell* cell = sheet.cell(r, c);
            switch (c % 3) {
            case 0: cell->setValue(Primitive::Integer(r + 1)); break;
            case 1: cell->setValue(Primitive::Number(double(r) * 0.37)); break;
            default: cell->setValue(Primitive::String(string_t(QStringLiteral("name %1").arg(r % 1000)))); break;
            }
        }
    }
    QByteArray document;
    sheet.saveXml(SpreadRange(), document);
    if (!writeFile(QDir(folder).filePath(QStringLiteral("sheet.xml")), document))
        return 1;
    document.clear();
    QByteArray text;
    World world;
    sheet.saveText(
        world.world.context(), SpreadRange(1, 1, rows, columns), [&text](const QString& line) { text += line.toUtf8(); },
        TextDelimiters(), true, false, false, false);
    return writeFile(QDir(folder).filePath(QStringLiteral("sheet.txt")), text) ? 0 : 1;
}

int load(bool xml, const QString& path) {
    QByteArray bytes;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        bytes = file.readAll();
    }
    World world;
    SpreadSheet sheet;
    QElapsedTimer timer;
    timer.start();
    bool loaded = false;
    if (xml) {
        loaded = sheet.loadXml(*world.world.context().rootObject(), SpreadRange(), bytes);
    } else {
        const string_t text = strings::from_utf8(bytes);
        loaded = sheet.loadText(SpreadRange(), text, TextDelimiters(), false, false, false, true, false,
                                UNDOPUSH_CLEAR, 8)
                     .loaded;
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::int64_t cells = 0;
    sheet.eachMadeCell([&cells](const SpreadIndex&) { ++cells; });
    std::printf("%s load %.3f s, %lld cells, peak %.1f MiB\n", xml ? "xml" : "text", seconds,
                static_cast<long long>(cells), double(bench::readResidentMemory().peakKb) / 1024.0);
    return loaded && cells == sheet.maxRows() * sheet.maxColumns() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "write") == 0) {
        const std::int64_t rows = argc >= 4 ? std::atoll(argv[3]) : 1000000;
        const std::int64_t columns = argc >= 5 ? std::atoll(argv[4]) : 3;
        return rows > 0 && rows <= SpreadSheet::MAX_ROWS && columns > 0 && columns <= SpreadSheet::MAX_COLUMNS
                   ? write(QString::fromLocal8Bit(argv[2]), rows, columns)
                   : usage();
    }
    if (argc == 3 && (std::strcmp(argv[1], "xml") == 0 || std::strcmp(argv[1], "text") == 0))
        return load(std::strcmp(argv[1], "xml") == 0, QString::fromLocal8Bit(argv[2]));
    return usage();
}
