#include <jexrt/runtime/style_manager.h>

#include <jexrt/runtime/app_context.h>

#include <QApplication>
#include <QDataStream>
#include <QFile>
#include <QPalette>
#include <QStyle>
#include <QTextStream>

namespace jex {

namespace {

struct Look {
    const char16_t* key;
    std::size_t keyLength;
    const char16_t* style;
    std::size_t styleLength;
    const char* palette;    // resource, or null: the palette stays
    const char* styleSheet; // resource, or null: the style sheet stays
};

constexpr const char* kCommonPalette = ":/internal/rt/images/common.pal";
constexpr const char* kCommonSheet = ":/internal/rt/images/common.qss";
constexpr const char* kWindowsSheet = ":/internal/rt/images/default.qss";

const Look kLooks[] = {
    {u"default", 7, u"fusion", 6, kCommonPalette, kCommonSheet},
    {u"common", 6, u"fusion", 6, kCommonPalette, kCommonSheet},
    {u"classic", 7, u"windows", 7, nullptr, nullptr},
    {u"windows", 7, u"windowsvista", 12, nullptr, kWindowsSheet},
};

void applyPalette(QApplication& app, const char* resource) {
    QFile file(QString::fromLatin1(resource));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QDataStream stream(&file);
    QPalette palette;
    stream >> palette;
    app.setPalette(palette);
}

void applyStyleSheet(QApplication& app, const char* resource) {
    QFile file(QString::fromLatin1(resource));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QTextStream stream(&file);
    stream.setCodec("UTF-8"); // the byte-order mark is dropped
    app.setStyleSheet(stream.readAll());
}

} // namespace

void StyleManager::setStyle(const symbol_t& key) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    for (const Look& look : kLooks) {
        if (key != symbol_t::fromStringLiteral(look.key, look.keyLength))
            continue;
        mStyleKey = symbol_t::fromStringLiteral(look.style, look.styleLength);
        // Styles of other platforms fall back to fusion; the key keeps the name asked for,
        // which widgets match their own drawing to.
        if (!QApplication::setStyle(mStyleKey.str().q_str()))
            QApplication::setStyle(QStringLiteral("fusion"));
        if (look.palette)
            applyPalette(*app, look.palette);
        if (look.styleSheet)
            applyStyleSheet(*app, look.styleSheet);
        return;
    }
}

} // namespace jex
