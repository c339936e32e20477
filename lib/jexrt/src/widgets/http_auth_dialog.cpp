#include <jexrt/widgets/http_auth_dialog.h>

#include <jexrt/runtime/interactive_screen.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jex {

HttpAuthDialog::HttpAuthDialog(QWidget* parent) : QDialog(parent) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    mDescription = new QLabel(this);
    mDescription->setWordWrap(true);
    layout->addWidget(mDescription);

    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // Created in focus order: user name, password, OK, cancel.
    mUser = new QLineEdit(this);
    mPassword = new QLineEdit(this);
    mPassword->setEchoMode(QLineEdit::Password);
    grid->addWidget(new QLabel(QStringLiteral("ユーザ名"), this), 0, 0);
    grid->addWidget(mUser, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("パスワード名"), this), 1, 0);
    grid->addWidget(mPassword, 1, 1);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    mUser->setFocus();
    updateDescription();
}

HttpAuthDialog::~HttpAuthDialog() = default;

void HttpAuthDialog::setSite(const QString& site) {
    mSite = site;
    updateDescription();
}

void HttpAuthDialog::setProxyAuth(bool proxy) {
    mProxy = proxy;
    updateDescription();
}

void HttpAuthDialog::setUser(const QString& user) { mUser->setText(user); }

QString HttpAuthDialog::user() const { return mUser->text(); }

void HttpAuthDialog::setPassword(const QString& password) { mPassword->setText(password); }

QString HttpAuthDialog::password() const { return mPassword->text(); }

void HttpAuthDialog::updateDescription() {
    setWindowTitle(mProxy ? QStringLiteral("プロキシ認証") : QStringLiteral("HTTP認証"));
    const QString start = mProxy ? QStringLiteral("プロキシ") : QStringLiteral("サイト");
    mDescription->setText(start + QStringLiteral(" '") + mSite + QStringLiteral("' への認証情報を入力してください"));
}

bool askHttpCredentials(const QString& site, bool proxy, QString& user, QString& password) {
    const QString preset = user;
    user.clear();
    password.clear();
    if (!canShowModalDialog())
        return false;
    HttpAuthDialog dialog;
    dialog.setSite(site);
    dialog.setProxyAuth(proxy);
    dialog.setUser(preset);
    // OK with both fields empty asks again.
    while (dialog.exec() == QDialog::Accepted) {
        if (!dialog.user().isEmpty() || !dialog.password().isEmpty()) {
            user = dialog.user();
            password = dialog.password();
            return true;
        }
    }
    return false;
}

} // namespace jex
