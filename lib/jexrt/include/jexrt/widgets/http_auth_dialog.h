#pragma once

// The modal question for a user name and a password when a web server or a proxy answers a
// request with an authentication challenge.

#include <QDialog>
#include <QPointer>
#include <QString>

class QLabel;
class QLineEdit;

namespace jex {

class HttpAuthDialog : public QDialog {
    Q_OBJECT

public:
    explicit HttpAuthDialog(QWidget* parent = nullptr);
    ~HttpAuthDialog() override;

    // The site asking: a server's host locator, or a proxy's "host:port".
    void setSite(const QString& site);
    QString site() const { return mSite; }
    void setProxyAuth(bool proxy);
    bool isProxyAuth() const { return mProxy; }

    void setUser(const QString& user);
    QString user() const;
    void setPassword(const QString& password);
    QString password() const;

protected:
    void updateDescription();

private:
    bool mProxy = false;
    QString mSite;
    QPointer<QLabel> mDescription;
    QPointer<QLineEdit> mUser;
    QPointer<QLineEdit> mPassword;
};

// Asks the user on the GUI thread until the answer holds a user name or a password, or the
// user cancels (false, both texts empty). `user` presets the user-name field. Off screen,
// where nobody could answer, false at once.
bool askHttpCredentials(const QString& site, bool proxy, QString& user, QString& password);

} // namespace jex
