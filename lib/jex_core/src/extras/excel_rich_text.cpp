// Rich text of cells as HTML: the one-line HTML form of a cell's runs, and runs built from
// HTML the way a Qt text document reads it.

#include <jex_core/extras/excel_document.h>
#include <jex_core/extras/excel_sheet.h>
#include <jex_core/xlsx/xlsx_workbook.h>

#include <QDomDocument>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace jex::objects::core {

using P = xlsx::Format::Property;

QString ExcelSheet::cellRichStringHtml(int row, int column) const {
    const xlsx::Cell* cell = mWorksheet->cellAt(row, column);
    if (cell == nullptr || !cell->isString())
        return QString();
    const QList<QColor>& theme = mWorksheet->workbook().theme.colors;
    QDomDocument document;
    QDomElement html = document.createElement(QStringLiteral("html"));
    document.appendChild(html);
    QDomElement body = document.createElement(QStringLiteral("body"));
    body.setAttribute(QStringLiteral("style"),
                      QStringLiteral(" font-family:'MS UI Gothic'; font-size:10pt; font-weight:400; font-style:normal;"));
    html.appendChild(body);
    for (const xlsx::RichRun& run : cell->rich.runs()) {
        const ExcelFormat font(run.font);
        QString style = QStringLiteral("font-size:%1pt;").arg(font.fontSize());
        style += QStringLiteral("font-weight:") + (font.fontBold() ? QStringLiteral("bold") : QStringLiteral("normal")) + QLatin1Char(';');
        style += QStringLiteral("font-style:") + (font.fontItalic() ? QStringLiteral("italic") : QStringLiteral("normal")) + QLatin1Char(';');
        style += QStringLiteral("font-family:") + font.fontName() + QLatin1Char(';');
        const ExcelThemeColor color = font.fontColor();
        QColor shown;
        if (color.getColorType() == ColorTypeRgb)
            shown = color.getColor();
        else if (color.getColorType() == ColorTypeIndexed)
            shown = ExcelThemeColor::indexedColor(color.getIndex());
        else if (color.getColorType() == ColorTypeTheme && color.getIndex() >= 0 && color.getIndex() < theme.size())
            shown = theme[static_cast<int>(color.getIndex())];
        if (shown.isValid())
            style += QStringLiteral("color:") + shown.name() + QLatin1Char(';');
        QDomElement span = document.createElement(QStringLiteral("span"));
        span.setAttribute(QStringLiteral("style"), style);
        span.appendChild(document.createTextNode(run.text));
        body.appendChild(span);
    }
    return document.toString(-1);
}

void ExcelSheet::setCellRichStringHtml(int row, int column, const string_t& html, const ExcelFormat& format) {
    QTextDocument document;
    document.setHtml(html.q_str());
    xlsx::RichString rich;
    const QTextBlock block = document.firstBlock();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const QTextCharFormat character = fragment.charFormat();
        ExcelFormat font;
        const QFont qfont = character.font();
        if (!qfont.family().isEmpty())
            font.setFontName(qfont.family());
        if (qfont.pointSize() > 0)
            font.setFontSize(qfont.pointSize());
        if (qfont.bold())
            font.setFontBold(true);
        if (qfont.italic())
            font.setFontItalic(true);
        if (qfont.strikeOut())
            font.setFontStrikeOut(true);
        if (qfont.underline())
            font.setFontUnderline(FontUnderlineSingle);
        if (character.hasProperty(QTextFormat::ForegroundBrush))
            font.setFontColor(ExcelThemeColor(character.foreground().color()));
        rich.addRun(fragment.text(), font.toQxlsxFormat());
    }
    mWorksheet->writeRichString(row, column, rich, format.toQxlsxFormat());
}

} // namespace jex::objects::core
