// The ProgressPopup: its dialog's widgets, the cancel button and its caption, the message of
// the next popup, modality, the automatic close at the maximum, Escape, centring over the
// nearest window, an open pop-up that no variable keeps, the colours of one that no parent
// holds, and the members older scripts do not see.

#include "ui_script_support.h"

#include <jex_ui/objects/progress_popup_object.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace jex::test {
namespace {

using objects::ui::ProgressPopupObject;

class ProgressPopups : public UiScript {
protected:
    explicit ProgressPopups(ApiVersion version = ApiVersion(8)) : UiScript(version) {}
    ProgressPopupObject& popup(const char* path = "p") { return dynamic_cast<ProgressPopupObject&>(*object(path)); }
    QProgressDialog& dialog(const char* path = "p") { return *popup(path).dialog(); }
    // The pop-up's dialog on the screen, wherever its object is kept.
    static QProgressDialog* shownDialog() {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QProgressDialog*>(window); d && d->isVisible())
                return d;
        return nullptr;
    }
    // The cancel button while the dialog has one.
    QPushButton* cancelButton() {
        for (QPushButton* button : dialog().findChildren<QPushButton*>())
            if (!button->isHidden())
                return button;
        return nullptr;
    }
    void TearDown() override {
        if (object("p"))
            run("p.popupClose();\n");
    }
};

TEST_F(ProgressPopups, ANewPopupIsHiddenWithNamedWidgets) {
    EXPECT_EQ(run("ProgressPopup p; out.report(p.visible, p.value, p.minimum, p.maximum, p.autoClose, p.message,"
                  " p.cancelCaption);\n"),
              std::vector<std::string>{"false 0 0 1 false \"\" \"Cancel\""});
    EXPECT_FALSE(dialog().isVisible());
    ASSERT_NE(dialog().findChild<QProgressBar*>(QStringLiteral("jex-progress-bar")), nullptr);
    ASSERT_NE(dialog().findChild<QLabel*>(QStringLiteral("jex-progress-label")), nullptr);
    run("p.popup(true);\n");
    ASSERT_NE(cancelButton(), nullptr);
    EXPECT_EQ(cancelButton()->objectName(), QStringLiteral("jex-progress-button"));
}

TEST_F(ProgressPopups, TheWindowDecorationsStayOff) {
    EXPECT_EQ(run("ProgressPopup p; p.resize = true; p.maximizeBox = true; p.minimizeBox = true; p.closeBox = true;"
                  " p.controlBox = true;\n"
                  "out.report(p.resize, p.maximizeBox, p.minimizeBox, p.closeBox, p.controlBox);\n"),
              std::vector<std::string>{"false false false false false"});
    const std::vector<std::string> refused = run("p.visible = true;\n");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].rfind("! SYS-", 0), 0u) << refused[0];
    EXPECT_FALSE(dialog().isVisible());
}

TEST_F(ProgressPopups, TheCancelCaptionIsTheTranslatedCancelUntilSet) {
    run("ProgressPopup p; p.popup();\n");
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_EQ(cancelButton(), nullptr);
    run("p.popup(true);\n");
    ASSERT_NE(cancelButton(), nullptr);
    EXPECT_EQ(cancelButton()->text(), QStringLiteral("Cancel"));
    run("p.cancelCaption = \"Stop\"; p.popup(true);\n");
    EXPECT_EQ(cancelButton()->text(), QStringLiteral("Stop"));
    run("p.cancelCaption = \"\"; p.popup(true);\n");
    EXPECT_EQ(cancelButton()->text(), QStringLiteral("Cancel"));
}

TEST_F(ProgressPopups, CancelClosesOnlyWhenThePopupAskedForTheButton) {
    run("ProgressPopup p { maximum = 10; value = 4; } p.popup(true);\n");
    ASSERT_NE(cancelButton(), nullptr);
    QTest::mouseClick(cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog().isVisible());
    // The bar keeps the script's value.
    EXPECT_EQ(run("out.report(p.visible, p.value);\n"), std::vector<std::string>{"false 4"});
    run("p.popup(false);\n");
    emit dialog().canceled();
    EXPECT_TRUE(dialog().isVisible());
}

// A pop-up made with `new` that no variable keeps stays while it is open, modal or not: the
// collector takes it only once Cancel, the window manager's close, or its deletion, has closed it.
TEST_F(ProgressPopups, AnOpenPopupThatNoVariableKeepsStaysUntilClosed) {
    for (const bool byCancel : {true, false}) {
        for (const char* modal : {"false", "true"}) {
            SCOPED_TRACE(std::string(byCancel ? "Cancel, modal " : "closed, modal ") + modal);
            const std::string count =
                "Application._gc(true);\n"
                "out.report(Application._getObjectCount(\"JEX::Common::UI::ProgressPopup\"));\n";
            run(std::string("function open() { var q = new ProgressPopup(); q.popup(true, false, ") + modal +
                "); }\nopen();\n");
            EXPECT_EQ(run(count), std::vector<std::string>{"1"});
            const QPointer<QProgressDialog> shown = shownDialog();
            ASSERT_NE(shown, nullptr) << "the pop-up is not open";
            QPushButton* cancel = shown->findChild<QPushButton*>(QStringLiteral("jex-progress-button"));
            ASSERT_NE(cancel, nullptr);
            if (byCancel)
                QTest::mouseClick(cancel, Qt::LeftButton);
            else
                shown->close();
            EXPECT_TRUE(!shown || !shown->isVisible());
            EXPECT_EQ(run(count), std::vector<std::string>{"0"});
        }
    }
    // Deleted while open, with no parent to leave, it closes and goes.
    EXPECT_EQ(run("var q = new ProgressPopup(); q.popup(true, false, false); out.report(q.visible);\n"
                  "q.delete(); out.report(q.visible);\n"),
              (std::vector<std::string>{"true", "false"}));
    EXPECT_EQ(run("Application._gc(true);\n"
                  "out.report(Application._getObjectCount(\"JEX::Common::UI::ProgressPopup\"));\n"),
              std::vector<std::string>{"0"});
}

// The colours show on a pop-up made with `new` that no parent holds as on a declared one: the
// bar's filled part in barColor, the window in bgColor.
TEST_F(ProgressPopups, TheColoursShowWithOrWithoutAParent) {
    for (const char* made : {"ProgressPopup q;", "var q = new ProgressPopup();"}) {
        SCOPED_TRACE(made);
        run(std::string(made) +
            " q.barStyle = ProgressPopup.BARSTYLE_PLAINCOLOR; q.barColor = 0xFFFF0000; q.bgColor = 0xFF0000FF;"
            " q.maximum = 100; q.value = 50; q.popup(false, false, false);\n");
        QProgressDialog* shown = shownDialog();
        ASSERT_NE(shown, nullptr) << "the pop-up is not open";
        auto* bar = shown->findChild<QProgressBar*>(QStringLiteral("jex-progress-bar"));
        ASSERT_NE(bar, nullptr);
        const QImage filled = bar->grab().toImage();
        EXPECT_EQ(QColor(filled.pixel(filled.width() / 4, filled.height() / 2)).name().toStdString(), "#ff0000");
        EXPECT_EQ(QColor(shown->grab().toImage().pixel(2, 2)).name().toStdString(), "#0000ff");
        run("q.popupClose();\n");
    }
}

TEST_F(ProgressPopups, AMessageShowsFromTheNextPopup) {
    run("ProgressPopup p; p.popup(false, true); p.message = \"Loading\";\n");
    auto* label = dialog().findChild<QLabel*>(QStringLiteral("jex-progress-label"));
    EXPECT_EQ(label->text(), QString());
    run("p.popup(false, true);\n");
    EXPECT_EQ(label->text(), QStringLiteral("Loading"));
    run("p.popup(false, false);\n");
    EXPECT_EQ(label->text(), QString());
}

TEST_F(ProgressPopups, ThePopupIsModalUnlessTheThirdArgumentSaysNo) {
    run("ProgressPopup p; p.popup();\n");
    EXPECT_TRUE(dialog().isModal());
    run("p.popupClose(); p.popup(false, false, false);\n");
    EXPECT_FALSE(dialog().isModal());
    EXPECT_TRUE(dialog().isVisible());
}

TEST_F(ProgressPopups, AutoCloseClosesAtTheMaximum) {
    run("ProgressPopup p { maximum = 10; } p.popup(); p.value = 10;\n");
    EXPECT_TRUE(dialog().isVisible());
    run("p.value = 3; p.autoClose = true; p.value = 9;\n");
    EXPECT_TRUE(dialog().isVisible());
    run("p.value = 10;\n");
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(run("out.report(p.visible);\n"), std::vector<std::string>{"false"});
}

TEST_F(ProgressPopups, EscapeChangesNothing) {
    run("ProgressPopup p; p.popup(true);\n");
    QTest::keyClick(&dialog(), Qt::Key_Escape);
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_EQ(run("out.report(p.visible);\n"), std::vector<std::string>{"true"});
}

TEST_F(ProgressPopups, ClosingAHiddenPopupStopsAutoStepping) {
    run("ProgressPopup p { maximum = 100; } p.autoStep(60); p.popupClose();\n");
    EXPECT_FALSE(popup().isAutoStepping());
    EXPECT_FALSE(dialog().isVisible());
}

TEST_F(ProgressPopups, ThePopupIsCentredOverTheNearestWindowUnlessPlaced) {
    base().setGeometry(100, 100, 640, 480);
    base().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
    run("Form f { x = 0; y = 0; width = 300; height = 200; ProgressPopup p; } f.p.popup();\n");
    const QPoint centre = base().window()->frameGeometry().center();
    const QRect shown = QRect(popup("f.p").frame());
    EXPECT_LE((shown.center() - centre).manhattanLength(), 2) << shown.x() << "," << shown.y();
    run("f.p.popupClose(); f.p.x = 7; f.p.popup();\n");
    EXPECT_EQ(popup("f.p").frame().left(), 7);
    EXPECT_LE(std::abs(popup("f.p").frame().center().y() - centre.y()), 2);
    run("f.p.popupClose();\n");
}

TEST_F(ProgressPopups, TheBarBorderReadsVoidOnceReset) {
    EXPECT_EQ(run("ProgressPopup p; out.report(p.barBorder == null); p.barBorder = 3;"
                  " out.report(p.barBorder == null); p.barBorder = 0x10000; out.report(p.barBorder == null);\n"),
              (std::vector<std::string>{"true", "false", "true"}));
}

// Before API 7 the popup has two arguments and no bar border.
class OlderProgressPopups : public ProgressPopups {
protected:
    OlderProgressPopups() : ProgressPopups(ApiVersion(6)) {}
};

// Each script that fails ends its engine: one per test.
TEST_F(OlderProgressPopups, RefuseThreeArguments) {
    const std::vector<std::string> three = run("ProgressPopup p; p.popup(false, false, false);\n");
    ASSERT_EQ(three.size(), 1u);
    EXPECT_EQ(three[0].rfind("! SYS-", 0), 0u) << three[0];
}

TEST_F(OlderProgressPopups, HaveNoBarBorder) {
    const std::vector<std::string> border = run("ProgressPopup p; p.barBorder = 3; out.report(p.barBorder);\n");
    ASSERT_EQ(border.size(), 1u);
    EXPECT_EQ(border[0].rfind("! SYS-", 0), 0u) << border[0];
}

TEST_F(OlderProgressPopups, PopUpWithTwoArguments) {
    EXPECT_EQ(run("ProgressPopup p; p.popup(false, true); out.report(p.visible);\n"), std::vector<std::string>{"true"});
}

} // namespace
} // namespace jex::test
