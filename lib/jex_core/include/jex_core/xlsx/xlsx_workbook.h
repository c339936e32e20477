#pragma once

// A workbook in memory: its worksheets in order, the current sheet, the date system and the
// theme; read from and written to the bytes of an ".xlsx" file.

#include <jex_core/xlsx/xlsx_worksheet.h>

#include <QByteArray>
#include <QColor>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <memory>
#include <vector>

namespace jex::xlsx {

// The workbook theme: its raw part and what is read from it.
struct Theme {
    QByteArray xml;
    // The colour scheme in file order (dark 1, light 1, dark 2, light 2, accents, links).
    QList<QColor> colors;
    // The Japanese-script major and minor fonts.
    QString majorFont;
    QString minorFont;

    // The default theme of the library's resource.
    void reset();
    // Reads colours and fonts from the xml; false when it is not a readable theme.
    bool parse();
};

class Workbook {
public:
    Workbook();
    ~Workbook();

    // Bounds of what reading a file may inflate, per part and for all parts together.
    static constexpr std::size_t kDefaultPartLimit = std::size_t(256) << 20;
    static constexpr std::size_t kDefaultTotalLimit = std::size_t(1) << 30;
    static void setInflateLimits(std::size_t perPart, std::size_t total);

    // Replaces everything by the workbook in the bytes; bytes that hold none (or that pass a
    // limit, or whose parts are unreadable) leave a workbook without sheets and give false,
    // with what is wrong with them in `fault`. Chart sheets are left out.
    bool load(const QByteArray& bytes, QString* fault = nullptr);
    bool save(QIODevice& device) const;

    int sheetCount() const { return static_cast<int>(mSheets.size()); }
    Worksheet* sheet(int index) const;
    Worksheet* sheet(const QString& name) const;
    int indexOf(const QString& name) const;
    QStringList sheetNames() const;

    // The name as the workbook keeps it: / \ ? * [ ] : become blanks, a leading or trailing
    // apostrophe a blank, cut at 31 characters.
    static QString safeName(const QString& name);
    // Inserts a new worksheet (index below 0: first, beyond the end: last); null for an empty
    // name or one that a sheet has (after making it safe). A sheet added to a workbook that
    // has sheets takes the first sheet's sheet-format defaults.
    Worksheet* insertSheet(int index, const QString& name);
    Worksheet* addSheet(const QString& name) { return insertSheet(sheetCount(), name); }
    bool moveSheet(const QString& name, int index);
    // A copy of the source appended under the new name.
    bool copySheet(const QString& source, const QString& target);
    // Refuses to delete the only sheet.
    bool deleteSheet(const QString& name);
    bool renameSheet(const QString& name, const QString& newName);
    // Replaces the worksheet by a new empty one of the same name and position.
    Worksheet* replaceSheet(Worksheet* sheet);

    int currentIndex() const { return mCurrent; }
    Worksheet* currentSheet() const { return sheet(mCurrent); }
    bool selectSheet(const QString& name);

    bool date1904 = false;
    Theme theme;
    // The workbook read named ranges or formulas (definedNames), which it does not keep.
    bool heldDefinedNames = false;

private:
    bool readPackage(const QByteArray& bytes, QString& fault);
    std::vector<std::unique_ptr<Worksheet>> mSheets;
    int mCurrent = 0;
};

} // namespace jex::xlsx
