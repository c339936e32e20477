// The compatibility dialog base: its modality switch and its form fitted to it.

#include "compat_actor_support.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

const std::string kDialog = "import \"plugin://jex_compat/Standard/Prepare\";\n"
                            "JEX::Compatible::V51::Standard::DialogBase d { width = 200; height = 100;\n"
                            "  JEX::Common::UI::Form f { } }\n";

using CompatDialogBase = CompatWindowScript;

TEST_F(CompatDialogBase, ModalSwitchesTheWindowModality) {
    EXPECT_EQ(run(kDialog + "d.modal = false; out.report(d.modal); d.modal = true; out.report(d.modal);\n"),
              (std::vector<std::string>{"false", "true"}));
    QWidget* dialog = widget("d");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    run("d.modal = false;\n");
    EXPECT_EQ(dialog->windowModality(), Qt::NonModal);
    dialog->setWindowModality(Qt::ApplicationModal);
    EXPECT_EQ(run("out.report(d.modal);\n"), std::vector<std::string>{"false"});
}

TEST_F(CompatDialogBase, AResizeFitsTheFormToTheDialog) {
    ASSERT_EQ(run(kDialog + "d.visible = true;\n"), std::vector<std::string>{});
    QWidget* dialog = widget("d");
    ASSERT_NE(dialog, nullptr);
    sync();
    dialog->setGeometry(30, 40, 260, 150);
    QCoreApplication::processEvents();
    const QRect at = dialog->geometry();
    EXPECT_EQ(run("out.report(d.f.x, d.f.y, d.f.width, d.f.height);\n"),
              std::vector<std::string>{QStringLiteral("%1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height()).toStdString()});
}

} // namespace
} // namespace jex::test
