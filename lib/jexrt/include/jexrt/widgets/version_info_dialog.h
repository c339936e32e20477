#pragma once

// The product's banner, its version line and the licence terms of the product and of the
// components it uses, one tab each, as the runtime's resources list them.

#include <QDialog>

class QLabel;
class QTabWidget;

class VersionInfoDialog : public QDialog {
    Q_OBJECT

public:
    explicit VersionInfoDialog(QWidget* parent = nullptr);

    // "<name with edition> v<version> (API:<n> Rev.<build>)", marked for builds that are no
    // product release.
    static QString versionLine();

private:
    void addLicenseTabs();

    QLabel* mVersion;
    QTabWidget* mLicenseTerms;
};
