// The root's hard copy: a picture of the form, the window, the screen or the active dialog,
// returned as an Image or printed on one page under optional boxed header lines.

#include <jex_ui/objects/root_object.h>

#include <jex_ui/objects/image_object.h>

#include <jex_ui/exceptions/ui_errors.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/locale_manager.h>

#include <QApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QSysInfo>
#include <QWindow>

#include <memory>

namespace jex::objects::ui {

namespace {

enum HardCopyOption : std::int64_t {
    HC_VERSION = 1,
    HC_INFO = 2,
    HC_DATE = 4,
    HC_COMMENT = 8,
    HC_USER = 16,
    HC_HORIZONTAL = 256,
    HC_VERTICAL = 512,
};

QString hardCopySetting(const ActorContext& context, const char16_t* key) {
    return context.property().get(qname_t::fromString(string_t(key)), Primitive::Void()).toQString();
}

// Pictures of more than the actor's own content show other applications' windows: only a
// setting that scripts cannot write ("security.ui.screen_capture") allows them.
bool screenCaptureAllowed(const ActorContext& context) {
    return context.property()
        .get(qname_t::fromString(string_t(u"security.ui.screen_capture")), Primitive::Void())
        .toBoolean();
}

QPixmap grabHardCopy(QWidget* root, std::int64_t mode) {
    if (mode == 0)
        return root->grab(QRect(QPoint(0, 0), QSize(-1, -1)));
    QWidget* window = root->window();
    if (mode == 3) {
        if (QWidget* modal = QApplication::activeModalWidget())
            window = modal;
    }
    QScreen* screen = window->windowHandle() ? window->windowHandle()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return QPixmap();
    const QPixmap whole = screen->grabWindow(0, 0, 0, -1, -1);
    if (mode == 2)
        return whole;
    const QRect area = window->frameGeometry().intersected(screen->availableGeometry());
    return whole.copy(area.translated(-screen->geometry().topLeft()));
}

QString hardCopyUser() {
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    return user.isEmpty() ? QStringLiteral("(unknown)") : user;
}

} // namespace

QStringList RootObject::hardCopyHeader(const ActorContext& context, std::int64_t option) {
    QStringList header;
    if (option & HC_VERSION)
        header << hardCopySetting(context, u"app.info.name") + QStringLiteral(": version ") +
                      hardCopySetting(context, u"app.info.version");
    if (option & HC_INFO) {
        header << QStringLiteral("OS: ") + hardCopySetting(context, u"system.os.name") + QLatin1Char(' ') +
                      hardCopySetting(context, u"system.os.kernel_version");
        header << QStringLiteral("HOST: ") + QSysInfo::machineHostName();
    }
    if (option & HC_USER)
        header << QStringLiteral("USER: ") + hardCopyUser();
    if (option & HC_DATE)
        header << QStringLiteral("DATE: ") +
                      context.localeManager().locale().toString(QDateTime::currentDateTime(), QLocale::LongFormat);
    return header;
}

Variant RootObject::fncHardCopy(std::vector<Variant>&& args) const {
    const std::int64_t mode = args.size() > 0 ? args[0].toInteger() : 0;
    const std::int64_t option = args.size() > 1 ? args[1].toInteger() : 0;
    const QString comment = args.size() > 2 ? args[2].toQString() : QString();
    QString printerName = args.size() > 3 ? args[3].toQString() : QString();

    QWidget* root = widget();
    if (!root)
        return Variant(Primitive::Null());
    if (mode != 0 && !screenCaptureAllowed(context()))
        throw exceptions::SYS::SecurityControl_ExecuteNotPermitted();
    const QPixmap capture = grabHardCopy(root, mode);
    if (printerName.compare(QStringLiteral("@image"), Qt::CaseInsensitive) == 0)
        return Variant(ImageObject::fromQPixmap(context(), capture));

    // Never a dialog: without a printer, or with one of an unknown name, the copy fails.
    if (printerName.isEmpty())
        printerName = QPrinterInfo::defaultPrinterName();
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (printerName.isEmpty() || info.isNull())
        throw exceptions::UI::Root::General_PrinterNotFound();
    auto printer = std::make_unique<QPrinter>(info, QPrinter::ScreenResolution);
    printer->setDocName(QStringLiteral("Norvane HARD COPY"));
    if (option & HC_VERTICAL) {
        if (printer->pageLayout().orientation() != QPageLayout::Portrait && !printer->setPageOrientation(QPageLayout::Portrait))
            throw exceptions::UI::Root::General_PrinterError(44);
    } else if (option & HC_HORIZONTAL) {
        if (printer->pageLayout().orientation() != QPageLayout::Landscape &&
            !printer->setPageOrientation(QPageLayout::Landscape))
            throw exceptions::UI::Root::General_PrinterError(44);
    }

    const QStringList header = hardCopyHeader(context(), option);

    int m = 0;
    if (option != 0) {
        QFont font = QApplication::font();
        font.setPointSize(10);
        m = QFontMetrics(font, printer.get()).height() * 120 / 100;
    }
    const int rows = header.size() + ((option & HC_COMMENT) ? 3 : 0);
    const int r = m * (rows + 1);

    QPainter painter(printer.get());
    painter.setPen(Qt::black);
    const QRectF page = printer->pageRect(QPrinter::DevicePixel);
    const int w = int(page.width());
    const int h = int(page.height());
    const QPixmap scaled =
        capture.scaled(QSize(w - 1, h - 1 - r), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.drawPixmap(0, r, scaled);
    QRect box(0, 0, w - 1, m);
    QRect text = box.adjusted(m / 2, 0, -(m / 2), 0);
    for (const QString& line : header) {
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        painter.drawRect(box);
        box.translate(0, m);
        text.translate(0, m);
    }
    if (option & HC_COMMENT) {
        box.setBottom(box.bottom() + 2 * m);
        text.setBottom(text.bottom() + 2 * m);
        painter.drawText(text, Qt::AlignLeft | Qt::TextWordWrap, comment);
        painter.drawRect(box);
    }
    painter.end();
    return Variant(Primitive::Null());
}

} // namespace jex::objects::ui
