// The exporters' temporary file and writer.

#include "objects/sspread_export_helpers.h"

#include <jex_compat/objects/exception_object.h>

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace jex::objects::compatible {

namespace {

[[noreturn]] void spreadFileError(const ActorContext& context, const char16_t* operation, int error) {
    ExceptionObject::throwException(context, string_t(u"EXT"), 23, string_t(operation),
                                    string_t(QString::number(error)), string_t(), string_t());
}

} // namespace

SSpreadBaseObject::TempFile::~TempFile() {
    if (!mPath.isEmpty())
        QFile::remove(mPath);
}

bool SSpreadBaseObject::TempFile::create() {
    QTemporaryFile file;
    file.setAutoRemove(false);
    if (!file.open())
        spreadFileError(mContext, u"QTemporaryFile::open", int(file.error()));
    mPath = QDir::toNativeSeparators(file.fileName());
    file.close();
    return true;
}

bool SSpreadBaseObject::TempFile::write(const QByteArray& bytes) {
    if (mPath.isEmpty())
        return false;
    QFile file(mPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        spreadFileError(mContext, u"QFile::open", int(file.error()));
    if (file.write(bytes) != bytes.size())
        spreadFileError(mContext, u"QFile::write", int(file.error()));
    file.close();
    return true;
}

bool SSpreadBaseObject::WriteTarget::bind(const Variant& value) {
    if (IJEXObject* target = value.object())
        if (Method::Accessor write = target->method(symbol_t(string_t(u"Write")), -1)) {
            mWrite = std::move(write);
            return true;
        }
    ExceptionObject::throwException(mContext, string_t(u"EXT"), 25, string_t(), string_t(), string_t(), string_t());
}

bool SSpreadBaseObject::WriteTarget::writeValue(Variant&& value) {
    if (!mWrite)
        return false;
    std::vector<Variant> args;
    args.push_back(std::move(value));
    mWrite.invoke(std::move(args), false);
    return true;
}

bool SSpreadBaseObject::WriteTarget::writeFile(const QString& path) {
    QFile file(path);
    if (!mWrite || !file.open(QIODevice::ReadOnly))
        return false;
    for (QByteArray piece = file.read(kPieceSize); !piece.isEmpty(); piece = file.read(kPieceSize))
        writeValue(Variant(Primitive::Binary(binary_t(std::move(piece)))));
    return true;
}

} // namespace jex::objects::compatible
