#include <jexrt/widgets/version_info_dialog.h>

#include <jexrt/runtime/app_info.h>

#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextStream>

namespace {

const QString kResources = QStringLiteral("://internal/rt/version_info/");

} // namespace

VersionInfoDialog::VersionInfoDialog(QWidget* parent)
    : QDialog(parent), mVersion(new QLabel(this)), mLicenseTerms(new QTabWidget(this)) {
    setObjectName(QStringLiteral("VersionInfoDialog"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Norvane KQ"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QPalette white = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        white.setBrush(group, QPalette::Base, Qt::white);
        white.setBrush(group, QPalette::Window, Qt::white);
    }
    setPalette(white);
    setSizeGripEnabled(false);

    // Placed below the visible area: the window's close button or Escape ends the dialog.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    buttons->setGeometry(10, 600, 461, 32);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* banner = new QLabel(this);
    banner->setObjectName(QStringLiteral("label"));
    banner->setGeometry(0, 0, 400, 200);
    banner->setPixmap(QPixmap(kResources + QStringLiteral("banner.png")));

    mVersion->setObjectName(QStringLiteral("txtVersion"));
    mVersion->setGeometry(10, 210, 381, 20);
    QPalette blue = mVersion->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        blue.setBrush(group, QPalette::WindowText, QColor(0, 85, 255));
        blue.setBrush(group, QPalette::Text, QColor(0, 85, 255));
    }
    blue.setBrush(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    blue.setBrush(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
    mVersion->setPalette(blue);
    mVersion->setText(versionLine());

    mLicenseTerms->setObjectName(QStringLiteral("tabLicenseTerms"));
    mLicenseTerms->setGeometry(0, 240, 401, 161);
    addLicenseTabs();
    setFixedSize(400, 401);
}

QString VersionInfoDialog::versionLine() {
    using jex::AppInfo;
    return AppInfo::appName().longName.q_str() + QStringLiteral(" v") + AppInfo::appVersion().q_str() +
           QStringLiteral(" (API:") + QString::number(static_cast<std::uint8_t>(AppInfo::maxApiVersion())) +
           QStringLiteral(" Rev.") + QString::number(AppInfo::privateBuild()) +
           (AppInfo::isProductReleaseBuild() ? QString() : QStringLiteral(" - InternalDebugBuild")) +
           QLatin1Char(')');
}

void VersionInfoDialog::addLicenseTabs() {
    QFile list(kResources + QStringLiteral("licenses.txt"));
    if (!list.open(QIODevice::ReadOnly))
        return;
    QTextStream lines(&list);
    while (!lines.atEnd()) {
        const QStringList parts = lines.readLine().split(QLatin1Char('\t'));
        if (parts.size() != 3)
            continue;
        QFile license(kResources + QStringLiteral("license_") + parts[2] + QStringLiteral(".txt"));
        const QString text = license.open(QIODevice::ReadOnly) ? QString::fromUtf8(license.readAll()) : QString();
        auto* browser = new QTextBrowser(mLicenseTerms);
        browser->setText(parts[0] + QStringLiteral("\n  ") + parts[1] + QStringLiteral("\n\n") + text);
        mLicenseTerms->addTab(browser, parts[0]);
    }
    mLicenseTerms->setCurrentIndex(mLicenseTerms->count() > 0 ? 0 : -1);
}
