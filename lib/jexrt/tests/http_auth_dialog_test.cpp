// The credentials question as a person sees and answers it, on an X server of the test's own:
// its wording for servers and proxies, the fields, and the asking loop that shows the dialog
// again after an empty answer.

#include <jexrt/widgets/http_auth_dialog.h>

#include "xvfb_app_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);

class HttpAuth : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
    }
};

QString description(const HttpAuthDialog& dialog) { return dialog.findChildren<QLabel*>().front()->text(); }

QLineEdit* field(const HttpAuthDialog& dialog, int index) { return dialog.findChildren<QLineEdit*>().at(index); }

QPushButton* button(const HttpAuthDialog& dialog, const QString& text) {
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

TEST_F(HttpAuth, NamesTheSiteOrTheProxyInTitleAndDescription) {
    HttpAuthDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("HTTP認証"));
    EXPECT_EQ(description(dialog), QStringLiteral("サイト '' への認証情報を入力してください"));
    dialog.setSite(QStringLiteral("http://127.0.0.1:8080"));
    dialog.setProxyAuth(true);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("プロキシ認証"));
    EXPECT_EQ(description(dialog), QStringLiteral("プロキシ 'http://127.0.0.1:8080' への認証情報を入力してください"));
    dialog.setSite(QStringLiteral("proxy.local:3128"));
    EXPECT_EQ(dialog.site(), QStringLiteral("proxy.local:3128"));
    dialog.setProxyAuth(false);
    EXPECT_FALSE(dialog.isProxyAuth());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("HTTP認証"));
    EXPECT_EQ(description(dialog), QStringLiteral("サイト 'proxy.local:3128' への認証情報を入力してください"));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
}

// Runs `steps` one by one on the open dialog, each once the dialog shows (again).
void answerEachShowing(std::vector<std::function<void(HttpAuthDialog&)>> steps) {
    auto* poll = new QTimer;
    auto remaining = std::make_shared<std::vector<std::function<void(HttpAuthDialog&)>>>(std::move(steps));
    QObject::connect(poll, &QTimer::timeout, [poll, remaining] {
        auto* dialog = qobject_cast<HttpAuthDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (remaining->empty()) {
            poll->deleteLater();
            return;
        }
        const auto step = remaining->front();
        remaining->erase(remaining->begin());
        step(*dialog);
        if (remaining->empty())
            poll->deleteLater();
    });
    poll->start(5);
}

TEST_F(HttpAuth, AnEmptyAnswerAsksAgainAndTypedTextsAreTheAnswer) {
    int shown = 0;
    answerEachShowing({
        [&](HttpAuthDialog& d) {
            ++shown;
            EXPECT_EQ(d.user(), QStringLiteral("preset"));
            EXPECT_EQ(d.focusWidget(), field(d, 0)) << "the user name takes the focus";
            EXPECT_EQ(field(d, 0)->nextInFocusChain(), field(d, 1));
            field(d, 0)->clear();
            QTest::mouseClick(button(d, QStringLiteral("OK")), Qt::LeftButton);
        },
        [&](HttpAuthDialog& d) {
            ++shown;
            QTest::keyClicks(field(d, 0), QStringLiteral(" alice "));
            QTest::keyClicks(field(d, 1), QStringLiteral("s3cret"));
            QTest::mouseClick(button(d, QStringLiteral("OK")), Qt::LeftButton);
        },
    });
    QString user = QStringLiteral("preset");
    QString password = QStringLiteral("old");
    EXPECT_TRUE(askHttpCredentials(QStringLiteral("http://h:1"), false, user, password));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(user, QStringLiteral(" alice ")) << "blanks are kept";
    EXPECT_EQ(password, QStringLiteral("s3cret"));
}

TEST_F(HttpAuth, CancelOrTheCloseButtonGiveNoAnswer) {
    const std::function<void(HttpAuthDialog&)> endings[] = {
        [](HttpAuthDialog& d) { QTest::mouseClick(button(d, QStringLiteral("キャンセル")), Qt::LeftButton); },
        [](HttpAuthDialog& d) { d.close(); },
    };
    for (const auto& ending : endings) {
        answerEachShowing({[ending](HttpAuthDialog& d) {
            d.setUser(QStringLiteral("bob"));
            ending(d);
        }});
        QString user;
        QString password = QStringLiteral("stale");
        EXPECT_FALSE(askHttpCredentials(QStringLiteral("p:8"), true, user, password));
        EXPECT_TRUE(user.isEmpty());
        EXPECT_TRUE(password.isEmpty());
    }
}

// The password field's pixels hold the same dots whatever the characters, and differ from the
// same text shown plainly.
TEST_F(HttpAuth, ThePasswordFieldNeverShowsItsCharacters) {
    HttpAuthDialog dialog;
    dialog.move(40, 40);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit* password = field(dialog, 1);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    const auto shot = [&](QLineEdit* edit, const QString& text) {
        edit->setText(text);
        edit->deselect();
        edit->clearFocus();
        edit->repaint();
        QApplication::processEvents();
        return screenArea(QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()));
    };
    const QImage abc = shot(password, QStringLiteral("abc"));
    EXPECT_EQ(shot(password, QStringLiteral("xyz")), abc);
    QLineEdit* user = field(dialog, 0);
    ASSERT_EQ(user->size(), password->size());
    EXPECT_NE(shot(user, QStringLiteral("abc")), abc);
    // The parts stand from top to bottom: description, user name, password, the two buttons.
    const QLabel* label = dialog.findChildren<QLabel*>().front();
    EXPECT_LT(label->geometry().bottom(), user->geometry().top());
    EXPECT_LT(user->geometry().bottom(), password->geometry().top());
    EXPECT_LT(password->geometry().bottom(), button(dialog, QStringLiteral("OK"))->geometry().top());
    EXPECT_LT(button(dialog, QStringLiteral("OK"))->geometry().right(),
              button(dialog, QStringLiteral("キャンセル"))->geometry().left());
}

} // namespace
} // namespace jex::test
