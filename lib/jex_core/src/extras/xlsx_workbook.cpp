#include <jex_core/xlsx/xlsx_workbook.h>

#include "xlsx_part_reader.h"
#include "xlsx_shared_strings.h"
#include "xlsx_styles.h"

#include <jex/archive/zip_package.h>

#include <QBuffer>
#include <QHash>
#include <QXmlStreamWriter>

#include <algorithm>
#include <functional>
#include <atomic>
#include <utility>

namespace jex::xlsx {

namespace {

std::atomic<std::size_t> sPartLimit{Workbook::kDefaultPartLimit};
std::atomic<std::size_t> sTotalLimit{Workbook::kDefaultTotalLimit};

const QString kRelationships = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kPackageRelationships = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");

struct Relationship {
    QString type;
    QString target;
    bool external = false;
};

// The part a relationship of `source` (a part name such as "xl/workbook.xml") points at.
QString resolve(const QString& source, const QString& target) {
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QStringList parts = source.split(QLatin1Char('/'));
    parts.removeLast();
    for (const QString& piece : target.split(QLatin1Char('/'))) {
        if (piece == QLatin1String(".."))
            parts.isEmpty() ? void() : parts.removeLast();
        else if (piece != QLatin1String("."))
            parts.push_back(piece);
    }
    return parts.join(QLatin1Char('/'));
}

QString relsOf(const QString& part) {
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// External targets (hyperlinks) are kept as they are, the others resolved to part names.
bool readRelationships(PartReader& reader, const QString& source, QHash<QString, Relationship>& out) {
    while (reader.next()) {
        if (!reader.starts(QLatin1String("Relationship")))
            continue;
        const QString target = reader.attribute(QLatin1String("Target"));
        const bool external = reader.attribute(QLatin1String("TargetMode")) == QLatin1String("External");
        out.insert(reader.attribute(QLatin1String("Id")),
                   {reader.attribute(QLatin1String("Type")), external ? target : resolve(source, target), external});
    }
    return !reader.hasError();
}

QByteArray xmlPart(const std::function<void(QXmlStreamWriter&)>& fill) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    writer.writeStartDocument(QStringLiteral("1.0"), true);
    fill(writer);
    writer.writeEndDocument();
    return bytes;
}

void relationship(QXmlStreamWriter& w, const QString& id, const QString& type, const QString& target) {
    w.writeEmptyElement(QStringLiteral("Relationship"));
    w.writeAttribute(QStringLiteral("Id"), id);
    w.writeAttribute(QStringLiteral("Type"), type);
    w.writeAttribute(QStringLiteral("Target"), target);
}

} // namespace

Workbook::Workbook() { theme.reset(); }

Workbook::~Workbook() = default;

void Workbook::setInflateLimits(std::size_t perPart, std::size_t total) {
    sPartLimit = std::min(perPart, kDefaultTotalLimit);
    sTotalLimit = std::min(total, kDefaultTotalLimit);
}

Worksheet* Workbook::sheet(int index) const {
    return index >= 0 && index < sheetCount() ? mSheets[static_cast<std::size_t>(index)].get() : nullptr;
}

Worksheet* Workbook::sheet(const QString& name) const { return sheet(indexOf(name)); }

int Workbook::indexOf(const QString& name) const {
    for (int i = 0; i < sheetCount(); ++i)
        if (mSheets[static_cast<std::size_t>(i)]->name() == name)
            return i;
    return -1;
}

QStringList Workbook::sheetNames() const {
    QStringList names;
    for (const auto& sheet : mSheets)
        names.push_back(sheet->name());
    return names;
}

QString Workbook::safeName(const QString& name) {
    QString safe = name;
    for (QChar& c : safe)
        if (QStringLiteral("/\\?*[]:").contains(c))
            c = QLatin1Char(' ');
    if (safe.startsWith(QLatin1Char('\'')))
        safe[0] = QLatin1Char(' ');
    if (safe.endsWith(QLatin1Char('\'')))
        safe[safe.size() - 1] = QLatin1Char(' ');
    return safe.left(31);
}

Worksheet* Workbook::insertSheet(int index, const QString& name) {
    const QString safe = safeName(name);
    if (safe.isEmpty() || indexOf(safe) >= 0)
        return nullptr;
    auto sheet = std::make_unique<Worksheet>(*this, safe);
    if (!mSheets.empty())
        sheet->formatDefaults() = mSheets.front()->formatDefaults();
    index = std::clamp(index, 0, sheetCount());
    Worksheet* added = sheet.get();
    mSheets.insert(mSheets.begin() + index, std::move(sheet));
    if (index <= mCurrent && sheetCount() > 1)
        ++mCurrent;
    return added;
}

bool Workbook::moveSheet(const QString& name, int index) {
    const int from = indexOf(name);
    if (from < 0)
        return false;
    index = std::clamp(index, 0, sheetCount() - 1);
    Worksheet* current = currentSheet();
    auto sheet = std::move(mSheets[static_cast<std::size_t>(from)]);
    mSheets.erase(mSheets.begin() + from);
    mSheets.insert(mSheets.begin() + index, std::move(sheet));
    mCurrent = current ? indexOf(current->name()) : 0;
    return true;
}

bool Workbook::copySheet(const QString& source, const QString& target) {
    const Worksheet* from = sheet(source);
    const QString safe = safeName(target);
    if (from == nullptr || safe.isEmpty() || indexOf(safe) >= 0)
        return false;
    auto copy = std::make_unique<Worksheet>(*from);
    copy->setName(safe);
    copy->tabSelected = false;
    mSheets.push_back(std::move(copy));
    return true;
}

bool Workbook::deleteSheet(const QString& name) {
    const int index = indexOf(name);
    if (index < 0 || sheetCount() == 1)
        return false;
    mSheets.erase(mSheets.begin() + index);
    if (index < mCurrent || mCurrent >= sheetCount())
        mCurrent = std::max(0, mCurrent - 1);
    return true;
}

bool Workbook::renameSheet(const QString& name, const QString& newName) {
    Worksheet* sheet = this->sheet(name);
    const QString safe = safeName(newName);
    if (sheet == nullptr || safe.isEmpty() || indexOf(safe) >= 0)
        return false;
    sheet->setName(safe);
    return true;
}

Worksheet* Workbook::replaceSheet(Worksheet* old) {
    const auto it = std::find_if(mSheets.begin(), mSheets.end(), [old](const auto& s) { return s.get() == old; });
    if (it == mSheets.end())
        return nullptr;
    auto fresh = std::make_unique<Worksheet>(*this, old->name());
    fresh->formatDefaults() = mSheets.front()->formatDefaults();
    *it = std::move(fresh);
    return it->get();
}

bool Workbook::selectSheet(const QString& name) {
    const int index = indexOf(name);
    if (index < 0)
        return false;
    mCurrent = index;
    return true;
}

bool Workbook::load(const QByteArray& bytes, QString* fault) {
    mSheets.clear();
    mCurrent = 0;
    date1904 = false;
    heldDefinedNames = false;
    theme.reset();
    QString wrong;
    if (readPackage(bytes, wrong))
        return true;
    // Nothing of an unreadable workbook stays.
    mSheets.clear();
    mCurrent = 0;
    date1904 = false;
    theme.reset();
    if (fault)
        *fault = wrong;
    return false;
}

bool Workbook::readPackage(const QByteArray& bytes, QString& fault) {
    archive::ZipReader zip{binary_t(bytes), sPartLimit.load(), sTotalLimit.load()};
    if (!zip.open()) {
        // A package begins with the header of its first entry.
        fault = bytes.startsWith("PK\x03\x04") ? QStringLiteral("its ZIP package is cut short or damaged")
                                               : QStringLiteral("it is no ZIP package, as a workbook file is");
        return false;
    }
    const auto readPart = [&zip, &fault](const QString& name, QByteArray& out) {
        binary_t body;
        if (!zip.read(name, body)) {
            fault = zip.contains(name) ? QStringLiteral("its part %1 is damaged or inflates past the limit").arg(name)
                                       : QStringLiteral("its part %1 is missing").arg(name);
            return false;
        }
        out = *body;
        return true;
    };
    const auto unreadable = [&fault](const QString& name, const PartReader& reader) {
        fault = reader.hasError() ? QStringLiteral("its part %1 cannot be read (line %2: %3)")
                                        .arg(name)
                                        .arg(reader.lineNumber())
                                        .arg(reader.errorString())
                                  : QStringLiteral("its part %1 cannot be read").arg(name);
        return false;
    };

    QByteArray data;
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    // The relationships are optional: without them the parts have their usual names.
    const QString packageRels = QStringLiteral("_rels/.rels");
    if (readPart(packageRels, data)) {
        QHash<QString, Relationship> rels;
        PartReader reader(data);
        if (!readRelationships(reader, QString(), rels))
            return unreadable(packageRels, reader);
        for (const Relationship& rel : rels)
            if (rel.type.endsWith(QLatin1String("/officeDocument")))
                workbookPart = rel.target;
    }
    QHash<QString, Relationship> rels;
    if (readPart(relsOf(workbookPart), data)) {
        PartReader reader(data);
        if (!readRelationships(reader, workbookPart, rels))
            return unreadable(relsOf(workbookPart), reader);
    }
    if (!readPart(workbookPart, data))
        return false;

    struct SheetEntry {
        QString name;
        QString id;
    };
    QVector<SheetEntry> entries;
    int activeTab = 0;
    {
        PartReader reader(data);
        while (reader.next()) {
            if (reader.starts(QLatin1String("workbookPr"))) {
                const QString value = reader.attribute(QLatin1String("date1904"));
                date1904 = value == QLatin1String("1") || value == QLatin1String("true");
            } else if (reader.starts(QLatin1String("workbookView"))) {
                activeTab = reader.attribute(QLatin1String("activeTab")).toInt();
            } else if (reader.starts(QLatin1String("definedName"))) {
                heldDefinedNames = true;
            } else if (reader.starts(QLatin1String("sheet"))) {
                entries.push_back({reader.attribute(QLatin1String("name")),
                                   reader.attributes().value(kRelationships, QLatin1String("id")).toString()});
            }
        }
        if (reader.hasError())
            return unreadable(workbookPart, reader);
    }

    Styles styles;
    SharedStrings strings;
    for (const Relationship& rel : rels) {
        if (rel.external)
            continue;
        const bool isStyles = rel.type.endsWith(QLatin1String("/styles"));
        const bool isStrings = rel.type.endsWith(QLatin1String("/sharedStrings"));
        const bool isTheme = rel.type.endsWith(QLatin1String("/theme"));
        if (!isStyles && !isStrings && !isTheme)
            continue;
        // The styles and the theme are optional: a workbook that names one it does not hold
        // has the default formats. The cells' texts cannot be made up.
        if (!isStrings && !zip.contains(rel.target))
            continue;
        if (!readPart(rel.target, data))
            return false;
        PartReader reader(data);
        if (isTheme) {
            theme.xml = data;
            if (!theme.parse())
                return unreadable(rel.target, reader);
        } else if (!(isStyles ? styles.readXml(reader) : strings.readXml(reader))) {
            return unreadable(rel.target, reader);
        }
    }

    for (const SheetEntry& entry : entries) {
        const Relationship rel = rels.value(entry.id);
        // Chart and dialog sheets are left out: a loaded workbook holds worksheets only.
        if (rel.external || !rel.type.endsWith(QLatin1String("/worksheet")))
            continue;
        QHash<QString, QString> links;
        bool heldComments = false;
        if (readPart(relsOf(rel.target), data)) {
            QHash<QString, Relationship> sheetRels;
            PartReader reader(data);
            if (!readRelationships(reader, rel.target, sheetRels))
                return unreadable(relsOf(rel.target), reader);
            for (auto it = sheetRels.constBegin(); it != sheetRels.constEnd(); ++it) {
                if (it->external && it->type.endsWith(QLatin1String("/hyperlink")))
                    links.insert(it.key(), it->target);
                heldComments = heldComments || it->type.endsWith(QLatin1String("/comments"));
            }
        }
        if (!readPart(rel.target, data))
            return false;
        auto sheet = std::make_unique<Worksheet>(*this, entry.name);
        sheet->heldComments = heldComments;
        PartReader reader(data);
        if (!sheet->readXml(reader, strings, styles, links))
            return unreadable(rel.target, reader);
        mSheets.push_back(std::move(sheet));
    }
    mCurrent = std::clamp(activeTab, 0, std::max(0, sheetCount() - 1));
    return true;
}

bool Workbook::save(QIODevice& device) const {
    Styles styles;
    SharedStrings strings;
    std::vector<QByteArray> sheetParts;
    for (const auto& sheet : mSheets)
        sheetParts.push_back(xmlPart([&](QXmlStreamWriter& w) { sheet->writeXml(w, strings, styles); }));
    const int count = sheetCount();
    const QString main = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.");

    const QByteArray contentTypes = xmlPart([&](QXmlStreamWriter& w) {
        w.writeStartElement(QStringLiteral("Types"));
        w.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"));
        w.writeEmptyElement(QStringLiteral("Default"));
        w.writeAttribute(QStringLiteral("Extension"), QStringLiteral("rels"));
        w.writeAttribute(QStringLiteral("ContentType"), QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
        w.writeEmptyElement(QStringLiteral("Default"));
        w.writeAttribute(QStringLiteral("Extension"), QStringLiteral("xml"));
        w.writeAttribute(QStringLiteral("ContentType"), QStringLiteral("application/xml"));
        const auto override = [&w](const QString& part, const QString& type) {
            w.writeEmptyElement(QStringLiteral("Override"));
            w.writeAttribute(QStringLiteral("PartName"), part);
            w.writeAttribute(QStringLiteral("ContentType"), type);
        };
        override(QStringLiteral("/xl/workbook.xml"), main + QStringLiteral("sheet.main+xml"));
        for (int i = 1; i <= count; ++i)
            override(QStringLiteral("/xl/worksheets/sheet%1.xml").arg(i), main + QStringLiteral("worksheet+xml"));
        override(QStringLiteral("/xl/theme/theme1.xml"), QStringLiteral("application/vnd.openxmlformats-officedocument.theme+xml"));
        override(QStringLiteral("/xl/styles.xml"), main + QStringLiteral("styles+xml"));
        if (!strings.isEmpty())
            override(QStringLiteral("/xl/sharedStrings.xml"), main + QStringLiteral("sharedStrings+xml"));
        override(QStringLiteral("/docProps/core.xml"), QStringLiteral("application/vnd.openxmlformats-package.core-properties+xml"));
        override(QStringLiteral("/docProps/app.xml"), QStringLiteral("application/vnd.openxmlformats-officedocument.extended-properties+xml"));
        w.writeEndElement();
    });
    const QByteArray rootRels = xmlPart([&](QXmlStreamWriter& w) {
        w.writeStartElement(QStringLiteral("Relationships"));
        w.writeDefaultNamespace(kPackageRelationships);
        relationship(w, QStringLiteral("rId1"), kRelationships + QStringLiteral("/officeDocument"), QStringLiteral("xl/workbook.xml"));
        relationship(w, QStringLiteral("rId2"), QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties"),
                     QStringLiteral("docProps/core.xml"));
        relationship(w, QStringLiteral("rId3"), kRelationships + QStringLiteral("/extended-properties"), QStringLiteral("docProps/app.xml"));
        w.writeEndElement();
    });
    const QByteArray app = xmlPart([&](QXmlStreamWriter& w) {
        w.writeStartElement(QStringLiteral("Properties"));
        w.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/extended-properties"));
        w.writeTextElement(QStringLiteral("Application"), QStringLiteral("Microsoft Excel"));
        w.writeEndElement();
    });
    const QByteArray core = xmlPart([&](QXmlStreamWriter& w) {
        w.writeStartElement(QStringLiteral("cp:coreProperties"));
        w.writeNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/metadata/core-properties"), QStringLiteral("cp"));
        w.writeNamespace(QStringLiteral("http://purl.org/dc/terms/"), QStringLiteral("dcterms"));
        w.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("xsi"));
        w.writeStartElement(QStringLiteral("dcterms:created"));
        w.writeAttribute(QStringLiteral("xsi:type"), QStringLiteral("dcterms:W3CDTF"));
        w.writeCharacters(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
        w.writeEndElement();
        w.writeEndElement();
    });
    const QByteArray workbook = xmlPart([&](QXmlStreamWriter& w) {
        w.writeStartElement(QStringLiteral("workbook"));
        w.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main"));
        w.writeNamespace(kRelationships, QStringLiteral("r"));
        w.writeEmptyElement(QStringLiteral("workbookPr"));
        if (date1904)
            w.writeAttribute(QStringLiteral("date1904"), QStringLiteral("1"));
        w.writeStartElement(QStringLiteral("bookViews"));
        w.writeEmptyElement(QStringLiteral("workbookView"));
        w.writeAttribute(QStringLiteral("activeTab"), QString::number(mCurrent));
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("sheets"));
        for (int i = 0; i < count; ++i) {
            w.writeEmptyElement(QStringLiteral("sheet"));
            w.writeAttribute(QStringLiteral("name"), mSheets[static_cast<std::size_t>(i)]->name());
            w.writeAttribute(QStringLiteral("sheetId"), QString::number(i + 1));
            w.writeAttribute(kRelationships, QStringLiteral("id"), QStringLiteral("rId%1").arg(i + 1));
        }
        w.writeEndElement();
        w.writeEndElement();
    });
    const QByteArray workbookRels = xmlPart([&](QXmlStreamWriter& w) {
        w.writeStartElement(QStringLiteral("Relationships"));
        w.writeDefaultNamespace(kPackageRelationships);
        for (int i = 1; i <= count; ++i)
            relationship(w, QStringLiteral("rId%1").arg(i), kRelationships + QStringLiteral("/worksheet"),
                         QStringLiteral("worksheets/sheet%1.xml").arg(i));
        relationship(w, QStringLiteral("rId%1").arg(count + 1), kRelationships + QStringLiteral("/theme"), QStringLiteral("theme/theme1.xml"));
        relationship(w, QStringLiteral("rId%1").arg(count + 2), kRelationships + QStringLiteral("/styles"), QStringLiteral("styles.xml"));
        if (!strings.isEmpty())
            relationship(w, QStringLiteral("rId%1").arg(count + 3), kRelationships + QStringLiteral("/sharedStrings"),
                         QStringLiteral("sharedStrings.xml"));
        w.writeEndElement();
    });

    archive::ZipWriter zip(device);
    bool ok = zip.add(QStringLiteral("[Content_Types].xml"), binary_t(contentTypes)) &&
              zip.add(QStringLiteral("_rels/.rels"), binary_t(rootRels)) &&
              zip.add(QStringLiteral("docProps/app.xml"), binary_t(app)) &&
              zip.add(QStringLiteral("docProps/core.xml"), binary_t(core)) &&
              zip.add(QStringLiteral("xl/workbook.xml"), binary_t(workbook)) &&
              zip.add(QStringLiteral("xl/_rels/workbook.xml.rels"), binary_t(workbookRels));
    for (int i = 0; ok && i < count; ++i) {
        ok = zip.add(QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1), binary_t(sheetParts[static_cast<std::size_t>(i)]));
        const auto& links = mSheets[static_cast<std::size_t>(i)]->hyperlinks();
        if (ok && !links.empty())
            ok = zip.add(QStringLiteral("xl/worksheets/_rels/sheet%1.xml.rels").arg(i + 1), binary_t(xmlPart([&](QXmlStreamWriter& w) {
                             w.writeStartElement(QStringLiteral("Relationships"));
                             w.writeDefaultNamespace(kPackageRelationships);
                             int id = 0;
                             for (const auto& link : links) {
                                 relationship(w, QStringLiteral("rId%1").arg(++id), kRelationships + QStringLiteral("/hyperlink"),
                                              link.second);
                                 w.writeAttribute(QStringLiteral("TargetMode"), QStringLiteral("External"));
                             }
                             w.writeEndElement();
                         })));
    }
    ok = ok && zip.add(QStringLiteral("xl/theme/theme1.xml"), binary_t(theme.xml)) &&
         zip.add(QStringLiteral("xl/styles.xml"), binary_t(xmlPart([&](QXmlStreamWriter& w) { styles.writeXml(w); })));
    if (ok && !strings.isEmpty())
        ok = zip.add(QStringLiteral("xl/sharedStrings.xml"), binary_t(xmlPart([&](QXmlStreamWriter& w) { strings.writeXml(w); })));
    return ok && zip.finish();
}

} // namespace jex::xlsx
