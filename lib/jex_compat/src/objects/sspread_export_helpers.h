#pragma once

// The spreadsheet control's exporters write through a temporary file of their own and hand what
// it holds to the script's writer: the file goes when its holder does, and the writer is any
// object with a "Write" method.

#include <jex_compat/objects/sspread_base_object.h>

#include <jexrt/runtime/method.h>

#include <QByteArray>
#include <QString>

namespace jex::objects::compatible {

// A text (or path) as the library takes it: NUL-terminated UTF-16.
inline const char16_t* spreadText(const QString& text) {
    return reinterpret_cast<const char16_t*>(text.utf16());
}

// A text the library takes as optional: null when empty, so that its default applies.
struct SpreadOptionalText {
    explicit SpreadOptionalText(const Variant& value) : text(value.toString().q_str()) {}
    const char16_t* get() const { return text.isEmpty() ? nullptr : spreadText(text); }
    QString text;
};

class SSpreadBaseObject::TempFile {
public:
    explicit TempFile(const ActorContext& context) : mContext(context) {}
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // Makes the file, kept when closed; one that cannot be made raises the file error.
    bool create();
    // Replaces its contents; false before create, the file error when it cannot be opened.
    bool write(const QByteArray& bytes);
    const QString& path() const { return mPath; }

private:
    QString mPath;
    const ActorContext& mContext;
};

class SSpreadBaseObject::WriteTarget {
public:
    explicit WriteTarget(const ActorContext& context) : mContext(context) {}

    // Binds the "Write" method of the object the value refers to; anything else raises the
    // writer error.
    bool bind(const Variant& value);
    // One call of the bound method; false when none is bound.
    bool writeValue(Variant&& value);
    // The file's bytes in pieces of at most 1 MiB, one call each; false when none is bound or
    // the file cannot be read.
    bool writeFile(const QString& path);

    static constexpr qint64 kPieceSize = 1048576;

private:
    const ActorContext& mContext;
    Method::Accessor mWrite;
};

} // namespace jex::objects::compatible
