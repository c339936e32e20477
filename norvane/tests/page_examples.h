#pragma once

// The examples of a Markdown page for tests that run them: each ```jex block followed, after
// blank lines only, by the ```output block of what it prints.

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

struct PageExample {
    int line = 0;    // where the script's block starts on the page
    QString heading; // the page's last "## " heading above it
    QString script;
    QStringList output;
};

inline std::vector<PageExample> pageExamples(const QString& path) {
    QFile page(path);
    if (!page.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString text = QString::fromUtf8(page.readAll());
    static const QRegularExpression pair(
        QStringLiteral("^```jex\\n(.*?)^```\\n\\s*^```output\\n(.*?)^```$"),
        QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression heading(QStringLiteral("^## (.*)$"), QRegularExpression::MultilineOption);
    std::vector<PageExample> found;
    for (auto it = pair.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QStringList output = m.captured(2).split(QLatin1Char('\n'));
        if (!output.isEmpty() && output.last().isEmpty())
            output.removeLast();
        PageExample example{text.left(m.capturedStart()).count(QLatin1Char('\n')) + 1, QString(), m.captured(1), output};
        const QString above = text.left(m.capturedStart());
        QRegularExpressionMatch last;
        for (auto h = heading.globalMatch(above); h.hasNext();)
            last = h.next();
        example.heading = last.captured(1);
        found.push_back(example);
    }
    return found;
}

// A warning, an error or a fatal entry of the launcher's log, as the terminal shows it.
inline const QRegularExpression& logComplaint() {
    static const QRegularExpression complaint(QStringLiteral("^[0-9:.']+ [WEF] "), QRegularExpression::MultilineOption);
    return complaint;
}
