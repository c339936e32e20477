// The worksheet part: writing a worksheet as SpreadsheetML and reading one back.

#include <jex_core/xlsx/xlsx_number_text.h>
#include <jex_core/xlsx/xlsx_workbook.h>
#include <jex_core/xlsx/xlsx_worksheet.h>

#include "xlsx_part_reader.h"
#include "xlsx_shared_strings.h"
#include "xlsx_styles.h"
#include "xlsx_values.h"

#include <QHash>
#include <QXmlStreamWriter>

#include <algorithm>
#include <tuple>

namespace jex::xlsx {

namespace {

const QString kOne = QStringLiteral("1");

void writeCell(QXmlStreamWriter& w, int row, int column, const Cell& cell, SharedStrings& strings, Styles& styles) {
    w.writeStartElement(QStringLiteral("c"));
    w.writeAttribute(QStringLiteral("r"), cellReference(row, column));
    const int style = styles.xfIndex(cell.format);
    if (style)
        w.writeAttribute(QStringLiteral("s"), QString::number(style));
    if (cell.hasFormula()) {
        const bool text = cell.value.userType() == QMetaType::QString;
        if (text)
            w.writeAttribute(QStringLiteral("t"), QStringLiteral("str"));
        else if (cell.type == CellType::Boolean)
            w.writeAttribute(QStringLiteral("t"), QStringLiteral("b"));
        else if (cell.type == CellType::Error)
            w.writeAttribute(QStringLiteral("t"), QStringLiteral("e"));
        w.writeStartElement(QStringLiteral("f"));
        // A shared formula is written out in every cell it covers.
        if (cell.formula.type == Formula::Array) {
            w.writeAttribute(QStringLiteral("t"), QStringLiteral("array"));
            w.writeAttribute(QStringLiteral("ref"), cell.formula.ref);
        }
        w.writeCharacters(cell.formula.text);
        w.writeEndElement();
        if (cell.value.isValid())
            w.writeTextElement(QStringLiteral("v"), text || cell.type == CellType::Error
                                                        ? cell.value.toString()
                                                        : cell.type == CellType::Boolean
                                                              ? QString::number(cell.value.toBool() ? 1 : 0)
                                                              : numberText(cell.value.toDouble()));
    } else if (cell.isString()) {
        w.writeAttribute(QStringLiteral("t"), QStringLiteral("s"));
        w.writeTextElement(QStringLiteral("v"), QString::number(strings.add(cell.rich)));
    } else if (cell.type == CellType::Boolean) {
        w.writeAttribute(QStringLiteral("t"), QStringLiteral("b"));
        w.writeTextElement(QStringLiteral("v"), cell.value.toBool() ? kOne : QStringLiteral("0"));
    } else if (cell.type == CellType::Error) {
        w.writeAttribute(QStringLiteral("t"), QStringLiteral("e"));
        w.writeTextElement(QStringLiteral("v"), cell.value.toString());
    } else if (cell.value.isValid()) {
        w.writeTextElement(QStringLiteral("v"), numberText(cell.value.toDouble()));
    }
    w.writeEndElement();
}

void startRow(QXmlStreamWriter& w, int row, const LineRecord* record, Styles& styles) {
    w.writeStartElement(QStringLiteral("row"));
    w.writeAttribute(QStringLiteral("r"), QString::number(row));
    if (record == nullptr)
        return;
    if (!record->format.isEmpty()) {
        w.writeAttribute(QStringLiteral("s"), QString::number(styles.xfIndex(record->format)));
        w.writeAttribute(QStringLiteral("customFormat"), kOne);
    }
    if (record->size > 0) {
        w.writeAttribute(QStringLiteral("ht"), numberText(record->size));
        w.writeAttribute(QStringLiteral("customHeight"), kOne);
    }
    if (record->hidden)
        w.writeAttribute(QStringLiteral("hidden"), kOne);
}

bool sameColumn(const LineRecord& a, const LineRecord& b) {
    return a.size == b.size && a.hidden == b.hidden && a.format.formatKey() == b.format.formatKey();
}

void writeBreaks(QXmlStreamWriter& w, const char* element, const QList<int>& breaks, int max) {
    if (breaks.isEmpty())
        return;
    w.writeStartElement(QLatin1String(element));
    w.writeAttribute(QStringLiteral("count"), QString::number(breaks.size()));
    w.writeAttribute(QStringLiteral("manualBreakCount"), QString::number(breaks.size()));
    for (int id : breaks) {
        w.writeEmptyElement(QStringLiteral("brk"));
        w.writeAttribute(QStringLiteral("id"), QString::number(id));
        w.writeAttribute(QStringLiteral("max"), QString::number(max));
        w.writeAttribute(QStringLiteral("man"), kOne);
    }
    w.writeEndElement();
}

bool flag(const PartReader& reader, const char* name, bool unset) {
    const QString value = reader.attribute(QLatin1String(name));
    if (value.isEmpty())
        return unset;
    return value == QLatin1String("1") || value == QLatin1String("true");
}

} // namespace

void Worksheet::writeXml(QXmlStreamWriter& w, SharedStrings& strings, Styles& styles) const {
    w.writeStartElement(QStringLiteral("worksheet"));
    w.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main"));
    w.writeNamespace(QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships"),
                     QStringLiteral("r"));
    w.writeEmptyElement(QStringLiteral("dimension"));
    const int first = firstRow();
    w.writeAttribute(QStringLiteral("ref"), mCells.empty() ? QStringLiteral("A1")
                                                           : cellReference(first, firstColumn()) + QLatin1Char(':') +
                                                                 cellReference(lastRow(), lastColumn()));
    w.writeStartElement(QStringLiteral("sheetViews"));
    w.writeEmptyElement(QStringLiteral("sheetView"));
    if (tabSelected)
        w.writeAttribute(QStringLiteral("tabSelected"), kOne);
    if (!gridLinesVisible)
        w.writeAttribute(QStringLiteral("showGridLines"), QStringLiteral("0"));
    if (!rowColumnHeadersVisible)
        w.writeAttribute(QStringLiteral("showRowColHeaders"), QStringLiteral("0"));
    w.writeAttribute(QStringLiteral("workbookViewId"), QStringLiteral("0"));
    w.writeEndElement();

    w.writeEmptyElement(QStringLiteral("sheetFormatPr"));
    w.writeAttribute(QStringLiteral("baseColWidth"), numberText(mDefaults.baseColumnWidth));
    w.writeAttribute(QStringLiteral("defaultColWidth"), numberText(mDefaults.defaultColumnWidth));
    w.writeAttribute(QStringLiteral("defaultRowHeight"), numberText(mDefaults.defaultRowHeight));
    if (mDefaults.customHeight)
        w.writeAttribute(QStringLiteral("customHeight"), kOne);
    if (mDefaults.zeroHeight)
        w.writeAttribute(QStringLiteral("zeroHeight"), kOne);
    if (mDefaults.outlineLevelRow)
        w.writeAttribute(QStringLiteral("outlineLevelRow"), QString::number(mDefaults.outlineLevelRow));
    if (mDefaults.outlineLevelColumn)
        w.writeAttribute(QStringLiteral("outlineLevelCol"), QString::number(mDefaults.outlineLevelColumn));

    if (!mColumns.empty()) {
        w.writeStartElement(QStringLiteral("cols"));
        for (auto it = mColumns.begin(); it != mColumns.end();) {
            // Neighbouring equal columns share one record.
            auto end = std::next(it);
            int last = it->first;
            while (end != mColumns.end() && end->first == last + 1 && sameColumn(end->second, it->second))
                last = (end++)->first;
            const LineRecord& record = it->second;
            w.writeEmptyElement(QStringLiteral("col"));
            w.writeAttribute(QStringLiteral("min"), QString::number(it->first));
            w.writeAttribute(QStringLiteral("max"), QString::number(last));
            w.writeAttribute(QStringLiteral("width"),
                             numberText(record.size > 0 ? record.size : mDefaults.defaultColumnWidth));
            if (record.size > 0)
                w.writeAttribute(QStringLiteral("customWidth"), kOne);
            if (record.hidden)
                w.writeAttribute(QStringLiteral("hidden"), kOne);
            if (!record.format.isEmpty())
                w.writeAttribute(QStringLiteral("style"), QString::number(styles.xfIndex(record.format)));
            it = end;
        }
        w.writeEndElement();
    }

    w.writeStartElement(QStringLiteral("sheetData"));
    auto records = mRows.begin();
    const auto flushRecordsBefore = [&](int row) {
        for (; records != mRows.end() && records->first < row; ++records) {
            startRow(w, records->first, &records->second, styles);
            w.writeEndElement();
        }
    };
    int openRow = 0;
    for (const auto& item : mCells) {
        const int row = static_cast<int>(item.first >> 14);
        if (row != openRow) {
            if (openRow)
                w.writeEndElement();
            flushRecordsBefore(row);
            const LineRecord* record = nullptr;
            if (records != mRows.end() && records->first == row)
                record = &(records++)->second;
            startRow(w, row, record, styles);
            openRow = row;
        }
        writeCell(w, row, static_cast<int>(item.first & 0x3FFF) + 1, item.second, strings, styles);
    }
    if (openRow)
        w.writeEndElement();
    flushRecordsBefore(kMaxRows + 1);
    w.writeEndElement();

    if (isProtected) {
        w.writeEmptyElement(QStringLiteral("sheetProtection"));
        w.writeAttribute(QStringLiteral("sheet"), kOne);
    }
    if (!mMerges.isEmpty()) {
        w.writeStartElement(QStringLiteral("mergeCells"));
        w.writeAttribute(QStringLiteral("count"), QString::number(mMerges.size()));
        for (const CellRange& range : mMerges) {
            w.writeEmptyElement(QStringLiteral("mergeCell"));
            w.writeAttribute(QStringLiteral("ref"), cellReference(range.firstRow, range.firstColumn) + QLatin1Char(':') +
                                                         cellReference(range.lastRow, range.lastColumn));
        }
        w.writeEndElement();
    }
    if (!mHyperlinks.empty()) {
        w.writeStartElement(QStringLiteral("hyperlinks"));
        int id = 0;
        for (const auto& link : mHyperlinks) {
            w.writeEmptyElement(QStringLiteral("hyperlink"));
            w.writeAttribute(QStringLiteral("ref"), cellReference(static_cast<int>(link.first >> 14),
                                                                  static_cast<int>(link.first & 0x3FFF) + 1));
            w.writeAttribute(QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships"),
                             QStringLiteral("id"), QStringLiteral("rId%1").arg(++id));
        }
        w.writeEndElement();
    }
    w.writeEmptyElement(QStringLiteral("pageMargins"));
    w.writeAttribute(QStringLiteral("left"), numberText(print.marginLeft));
    w.writeAttribute(QStringLiteral("right"), numberText(print.marginRight));
    w.writeAttribute(QStringLiteral("top"), numberText(print.marginTop));
    w.writeAttribute(QStringLiteral("bottom"), numberText(print.marginBottom));
    w.writeAttribute(QStringLiteral("header"), numberText(print.marginHeader));
    w.writeAttribute(QStringLiteral("footer"), numberText(print.marginFooter));
    w.writeEmptyElement(QStringLiteral("pageSetup"));
    w.writeAttribute(QStringLiteral("paperSize"), QString::number(print.paperSize));
    if (!print.paperWidth.isEmpty())
        w.writeAttribute(QStringLiteral("paperWidth"), print.paperWidth);
    if (!print.paperHeight.isEmpty())
        w.writeAttribute(QStringLiteral("paperHeight"), print.paperHeight);
    w.writeAttribute(QStringLiteral("scale"), QString::number(print.scale));
    static const char* const orientations[] = {"default", "portrait", "landscape"};
    w.writeAttribute(QStringLiteral("orientation"),
                     QLatin1String(orientations[print.orientation >= 0 && print.orientation <= 2 ? print.orientation : 0]));
    if (print.blackAndWhite)
        w.writeAttribute(QStringLiteral("blackAndWhite"), kOne);
    writeBreaks(w, "rowBreaks", print.rowBreaks, kMaxColumns - 1);
    writeBreaks(w, "colBreaks", print.columnBreaks, kMaxRows - 1);
    w.writeEndElement();
}

bool Worksheet::readXml(PartReader& reader, const SharedStrings& strings, const Styles& styles,
                        const QHash<QString, QString>& links) {
    // The first cell of each shared formula: its text and position, by group number.
    QHash<QString, std::tuple<QString, int, int>> shared;
    int row = 0;
    int column = 0;
    const bool date1904 = mWorkbook.date1904;
    while (reader.next()) {
        if (!reader.isStartElement())
            continue;
        const QStringRef name = reader.name();
        if (name == QLatin1String("c")) {
            const QString ref = reader.attribute(QLatin1String("r"));
            int r = row, c = column + 1;
            if (!ref.isEmpty() && !parseCellReference(ref, r, c)) {
                reader.raiseError(QStringLiteral("the cell reference \"%1\" names no cell of a sheet").arg(ref));
                return false;
            }
            column = c;
            Cell cell;
            cell.format = styles.cellFormat(reader.attribute(QLatin1String("s")).toInt());
            const QString type = reader.attribute(QLatin1String("t"));
            QString value;
            bool hasValue = false;
            while (reader.next() && !reader.ends(QLatin1String("c"))) {
                if (reader.starts(QLatin1String("v"))) {
                    value = reader.text();
                    hasValue = true;
                } else if (reader.starts(QLatin1String("f"))) {
                    const QString kind = reader.attribute(QLatin1String("t"));
                    const QString group = reader.attribute(QLatin1String("si"));
                    cell.formula.ref = reader.attribute(QLatin1String("ref"));
                    cell.formula.text = reader.text();
                    cell.formula.type = kind == QLatin1String("shared")      ? Formula::Shared
                                        : kind == QLatin1String("array")     ? Formula::Array
                                        : kind == QLatin1String("dataTable") ? Formula::DataTable
                                                                             : Formula::Normal;
                    if (cell.formula.type == Formula::Shared) {
                        if (!cell.formula.text.isEmpty()) {
                            shared.insert(group, {cell.formula.text, r, c});
                        } else {
                            const auto master = shared.constFind(group);
                            if (master == shared.constEnd())
                                cell.formula.type = Formula::None;
                            else
                                cell.formula.text = translateFormula(std::get<0>(*master), r - std::get<1>(*master),
                                                                     c - std::get<2>(*master));
                        }
                    }
                } else if (reader.starts(QLatin1String("is"))) {
                    if (!SharedStrings::readRichString(reader, cell.rich))
                        return false;
                }
            }
            if (reader.hasError())
                return false;
            if (type == QLatin1String("s")) {
                const RichString* text = strings.at(value.toInt());
                cell.type = CellType::SharedString;
                if (text != nullptr)
                    cell.rich = *text;
                cell.value = cell.rich.toPlainString();
            } else if (type == QLatin1String("inlineStr")) {
                cell.type = CellType::InlineString;
                cell.value = cell.rich.toPlainString();
            } else if (type == QLatin1String("str")) {
                cell.type = CellType::String;
                cell.rich = RichString(value);
                cell.value = value;
            } else if (type == QLatin1String("b")) {
                cell.type = CellType::Boolean;
                cell.value = value.trimmed() == QLatin1String("1") || value.trimmed() == QLatin1String("true");
            } else if (type == QLatin1String("e")) {
                cell.type = CellType::Error;
                cell.value = value;
            } else if (type == QLatin1String("d")) {
                const QDateTime dateTime = QDateTime::fromString(value, Qt::ISODateWithMs);
                if (dateTime.isValid())
                    cell.value = toSerial(dateTime, date1904);
            } else if (hasValue && !value.isEmpty()) {
                cell.value = value.toDouble();
            }
            setCellAt(r, c, std::move(cell));
        } else if (name == QLatin1String("row")) {
            const QString number = reader.attribute(QLatin1String("r"));
            row = number.isEmpty() ? row + 1 : number.toInt();
            column = 0;
            if (row < 1 || row > kMaxRows) {
                reader.raiseError(QStringLiteral("row %1 lies outside a sheet's rows 1 to %2")
                                      .arg(number.isEmpty() ? QString::number(row) : number)
                                      .arg(kMaxRows));
                return false;
            }
            LineRecord record;
            if (flag(reader, "customHeight", false))
                record.size = reader.attribute(QLatin1String("ht")).toDouble();
            record.hidden = flag(reader, "hidden", false);
            if (flag(reader, "customFormat", false))
                record.format = styles.cellFormat(reader.attribute(QLatin1String("s")).toInt());
            if (record.size > 0 || record.hidden || !record.format.isEmpty())
                mRows[row] = record;
        } else if (name == QLatin1String("col")) {
            const int min = std::max(1, reader.attribute(QLatin1String("min")).toInt());
            const int max = std::min(kMaxColumns, reader.attribute(QLatin1String("max")).toInt());
            LineRecord record;
            if (flag(reader, "customWidth", false) || !reader.attribute(QLatin1String("width")).isEmpty())
                record.size = reader.attribute(QLatin1String("width")).toDouble();
            record.hidden = flag(reader, "hidden", false);
            record.format = styles.cellFormat(reader.attribute(QLatin1String("style")).toInt());
            for (int k = min; k <= max; ++k)
                mColumns[k] = record;
        } else if (name == QLatin1String("sheetFormatPr")) {
            const QXmlStreamAttributes a = reader.attributes();
            if (a.hasAttribute(QLatin1String("baseColWidth")))
                mDefaults.baseColumnWidth = a.value(QLatin1String("baseColWidth")).toDouble();
            if (a.hasAttribute(QLatin1String("defaultColWidth")))
                mDefaults.defaultColumnWidth = a.value(QLatin1String("defaultColWidth")).toDouble();
            if (a.hasAttribute(QLatin1String("defaultRowHeight")))
                mDefaults.defaultRowHeight = a.value(QLatin1String("defaultRowHeight")).toDouble();
            mDefaults.customHeight = flag(reader, "customHeight", false);
            mDefaults.zeroHeight = flag(reader, "zeroHeight", false);
            mDefaults.outlineLevelRow = a.value(QLatin1String("outlineLevelRow")).toInt();
            mDefaults.outlineLevelColumn = a.value(QLatin1String("outlineLevelCol")).toInt();
        } else if (name == QLatin1String("sheetView")) {
            tabSelected = flag(reader, "tabSelected", false);
            gridLinesVisible = flag(reader, "showGridLines", true);
            rowColumnHeadersVisible = flag(reader, "showRowColHeaders", true);
        } else if (name == QLatin1String("sheetProtection")) {
            isProtected = flag(reader, "sheet", false);
        } else if (name == QLatin1String("hyperlink")) {
            int r = 0, c = 0;
            const QString target =
                links.value(reader.attributes()
                                .value(QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships"),
                                       QLatin1String("id"))
                                .toString());
            if (!target.isEmpty() && parseCellReference(reader.attribute(QLatin1String("ref")).section(QLatin1Char(':'), 0, 0), r, c))
                mHyperlinks[key(r, c)] = target;
        } else if (name == QLatin1String("mergeCell")) {
            CellRange range;
            if (parseRange(reader.attribute(QLatin1String("ref")), range))
                mMerges.push_back(range);
        } else if (name == QLatin1String("pageMargins")) {
            print.marginLeft = reader.attribute(QLatin1String("left")).toDouble();
            print.marginRight = reader.attribute(QLatin1String("right")).toDouble();
            print.marginTop = reader.attribute(QLatin1String("top")).toDouble();
            print.marginBottom = reader.attribute(QLatin1String("bottom")).toDouble();
            print.marginHeader = reader.attribute(QLatin1String("header")).toDouble();
            print.marginFooter = reader.attribute(QLatin1String("footer")).toDouble();
        } else if (name == QLatin1String("pageSetup")) {
            const QXmlStreamAttributes a = reader.attributes();
            if (a.hasAttribute(QLatin1String("paperSize")))
                print.paperSize = a.value(QLatin1String("paperSize")).toInt();
            if (a.hasAttribute(QLatin1String("scale")))
                print.scale = a.value(QLatin1String("scale")).toLongLong();
            const QStringRef orientation = a.value(QLatin1String("orientation"));
            print.orientation = orientation == QLatin1String("portrait") ? 1 : orientation == QLatin1String("landscape") ? 2 : 0;
            print.blackAndWhite = flag(reader, "blackAndWhite", false);
            print.paperWidth = a.value(QLatin1String("paperWidth")).toString();
            print.paperHeight = a.value(QLatin1String("paperHeight")).toString();
        } else if (name == QLatin1String("rowBreaks") || name == QLatin1String("colBreaks")) {
            QList<int>& breaks = name == QLatin1String("rowBreaks") ? print.rowBreaks : print.columnBreaks;
            const QString end = name.toString();
            while (reader.next() && !(reader.isEndElement() && reader.name() == end))
                if (reader.starts(QLatin1String("brk")))
                    breaks.push_back(reader.attribute(QLatin1String("id")).toInt());
        }
    }
    return !reader.hasError();
}

} // namespace jex::xlsx
