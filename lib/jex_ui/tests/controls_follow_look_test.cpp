// Controls on a Form without a sheet hold the application's palette outright (the Form's content would hand
// down light text); when the look changes at run time they follow the new palette, both ways,
// and keep a text colour of their own.

#include "ui_script_support.h"

#include <QApplication>

#include <vector>

namespace jex::test {
namespace {

const char* const kForm =
    "Form f { x = 0; y = 0; width = 400; height = 300;\n"
    "  Button b { x = 10; y = 10; width = 120; height = 30; title = \"Ag\"; }\n"
    "  CheckBox c { x = 10; y = 50; width = 120; height = 30;\n"
    "    CheckItem i { x = 0; y = 0; width = 100; height = 24; title = \"Ag\"; } }\n"
    "  OptionButton o { x = 10; y = 90; width = 120; height = 30;\n"
    "    OptionItem i { x = 0; y = 0; width = 100; height = 24; title = \"Ag\"; } }\n"
    "  TextBox t { x = 10; y = 130; width = 120; height = 24; value = \"Ag\"; }\n"
    "  Label l { x = 10; y = 170; width = 120; height = 24; title = \"Ag\"; }\n"
    "}\n";

// The controls drawn without a sheet: a Button's and a TextBox's sheets name their colours.
const char* const kControls[] = {"f.c.i", "f.o.i", "f.l"};

// A look no other test uses: every role checked below differs from the standard one.
QPalette distinctLook() {
    QPalette look(QColor(0x20, 0x40, 0x80), QColor(0xe0, 0xe8, 0xd0));
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        look.setColor(group, QPalette::Text, QColor(0x90, 0x10, 0x10));
        look.setColor(group, QPalette::WindowText, QColor(0x10, 0x70, 0x10));
        look.setColor(group, QPalette::ButtonText, QColor(0x60, 0x10, 0x90));
        look.setColor(group, QPalette::Base, QColor(0xf0, 0xf0, 0x80));
    }
    return look;
}

class ControlsFollowLook : public UiScript {
protected:
    void SetUp() override { standard = QApplication::palette(); }
    void TearDown() override { QApplication::setPalette(standard); }

    // Each control's roles are those of the application's palette as it is now.
    void expectApplicationColours(const char* when) {
        const QPalette application = QApplication::palette();
        for (const char* path : kControls) {
            QWidget* at = widget(path);
            ASSERT_NE(at, nullptr) << path;
            for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Disabled}) {
                for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText,
                                                       QPalette::Button, QPalette::Base, QPalette::Window}) {
                    EXPECT_EQ(at->palette().color(group, role), application.color(group, role))
                        << path << " " << when << ": group " << group << " role " << role;
                }
            }
            QColor placeholder = application.color(QPalette::Active, QPalette::Text);
            placeholder.setAlpha(128);
            EXPECT_EQ(at->palette().color(QPalette::PlaceholderText), placeholder) << path << " " << when;
        }
    }

    QPalette standard;
};

TEST_F(ControlsFollowLook, SwitchedAndBack) {
    ASSERT_EQ(run(kForm), std::vector<std::string>{});
    base().show();
    const struct {
        const char* name;
        QPalette look;
    } kSwitches[] = {{"to a distinct look", distinctLook()}, {"back to the standard look", standard}};
    expectApplicationColours("at first");
    for (const auto& to : kSwitches) {
        QApplication::setPalette(to.look);
        expectApplicationColours(to.name);
    }
}

TEST_F(ControlsFollowLook, KeepAColourOfTheirOwn) {
    ASSERT_EQ(run(kForm), std::vector<std::string>{});
    QWidget* label = widget("f.l");
    ASSERT_NE(label, nullptr);
    QPalette own = label->palette();
    own.setColor(QPalette::Active, QPalette::WindowText, QColor(0x12, 0x34, 0x56));
    label->setPalette(own);
    QApplication::setPalette(distinctLook());
    EXPECT_EQ(label->palette().color(QPalette::Active, QPalette::WindowText), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(label->palette().color(QPalette::Active, QPalette::Text), QApplication::palette().color(QPalette::Text));
}

} // namespace
} // namespace jex::test
