// Cell-type records kept and carried: the library's copies of their texts, and a record's bytes.

#include "cell_type_records.h"

#include <QSet>
#include <QString>

#include <cstring>

namespace jex::vendor {

namespace {

// The text a record of the kind names besides its items, as a field of the record.
const char16_t** textField(SS_CELLTYPE& type) {
    switch (type.type) {
    case SS_TYPE_BUTTON_CODE: return &type.button.text;
    case SS_TYPE_CHECKBOX_CODE: return &type.check.text;
    case SS_TYPE_PIC_CODE:
    case SS_TYPE_PICTURE_CODE: return &type.text.text;
    default: return nullptr;
    }
}

// The record without what only this process can read: its texts' addresses and its pictures.
SS_CELLTYPE portable(const SS_CELLTYPE& type) {
    SS_CELLTYPE out = type;
    out.items = nullptr;
    if (const char16_t** text = textField(out))
        *text = nullptr;
    switch (out.type) {
    case SS_TYPE_BUTTON_CODE:
        out.button.picture = out.button.pictureDown = nullptr;
        out.button.pictureType = out.button.pictureDownType = 0;
        break;
    case SS_TYPE_CHECKBOX_CODE:
        for (int i = 0; i < 6; ++i) {
            out.check.pictures[i] = nullptr;
            out.check.pictureTypes[i] = 0;
        }
        break;
    case SS_TYPE_PICTURE_CODE:
        out.text.picture = nullptr;
        // Without its picture the cell shows none.
        out.style &= ~0x800;
        break;
    default:
        break;
    }
    return out;
}

QString textOf(const char16_t* text) {
    return text ? QString::fromUtf16(text) : QString();
}

} // namespace

const char16_t* keptText(const char16_t* text) {
    if (!text)
        return nullptr;
    static QSet<QString> texts;
    const auto it = texts.insert(QString::fromUtf16(text));
    return reinterpret_cast<const char16_t*>(it->utf16());
}

const char16_t* keptItems(const QStringList& items) {
    static QSet<QString> packedItems;
    const QString packed = items.join(QChar(u'\0')) + QChar(u'\0');
    return reinterpret_cast<const char16_t*>(packedItems.insert(packed)->utf16());
}

void writeCellType(QDataStream& out, const SS_CELLTYPE& type) {
    const SS_CELLTYPE bytes = portable(type);
    out.writeRawData(reinterpret_cast<const char*>(&bytes), int(sizeof(bytes)));
    QStringList items;
    const char16_t* item = type.items;
    for (std::int32_t i = 0; item && i < type.count; ++i) {
        items << QString::fromUtf16(item);
        item += items.last().size() + 1;
    }
    SS_CELLTYPE named = type;
    const char16_t** text = textField(named);
    out << items << (text && *text) << textOf(text ? *text : nullptr);
}

bool readCellType(QDataStream& in, SS_CELLTYPE& type) {
    SS_CELLTYPE read{};
    if (in.readRawData(reinterpret_cast<char*>(&read), int(sizeof(read))) != int(sizeof(read)))
        return false;
    QStringList items;
    bool hasText = false;
    QString text;
    in >> items >> hasText >> text;
    if (in.status() != QDataStream::Ok || (read.type == SS_TYPE_COMBOBOX && read.count != items.size()))
        return false;
    read = portable(read);
    read.count = read.type == SS_TYPE_COMBOBOX ? std::int32_t(items.size()) : read.count;
    if (!items.isEmpty())
        read.items = keptItems(items);
    if (const char16_t** field = textField(read); field && hasText)
        *field = keptText(reinterpret_cast<const char16_t*>(text.utf16()));
    type = read;
    return true;
}

} // namespace jex::vendor
