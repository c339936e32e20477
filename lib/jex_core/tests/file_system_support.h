#pragma once

// Scripts on file systems over real folders of a private world: HOME is a temporary folder of
// the test program (the settings world already moves the XDG folders), and message boxes are
// answered through the runtime's box hook as the script runs them. A program that includes
// this defines its own main, with the widgets' application object the boxes need.

#include "core_script_support.h"
#include "message_box_hook.h"
#include "private_home.h"
#include "support/files.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/file_system_manager.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace jex::test {

// What a box showed.
struct SeenBox {
    QString title;
    QString text;
    QString informative;
    bool hadCheckBox = false;
};

// Answers each message box with the next planned button (ticking its check box when asked);
// a box beyond the plan is noted and escaped, so that no test waits.
class BoxAnswerer {
public:
    struct Answer {
        QMessageBox::StandardButton button;
        bool tick = false;
    };

    explicit BoxAnswerer(std::deque<Answer> plan = {}) : mPlan(std::move(plan)) {}

    std::vector<SeenBox> seen;
    int unplanned = 0;

private:
    int answer(QMessageBox& box) {
        seen.push_back({box.windowTitle(), box.text(), box.informativeText(), box.checkBox() != nullptr});
        if (mPlan.empty()) {
            ++unplanned;
            return QMessageBox::Cancel;
        }
        const Answer next = mPlan.front();
        mPlan.pop_front();
        if (next.tick && box.checkBox())
            box.checkBox()->setChecked(true);
        return next.button;
    }

    std::deque<Answer> mPlan;
    MessageBoxHook mHook{[this](QMessageBox& box) { return answer(box); }};
};

class FileSystemScript : public CoreScript {
protected:
    explicit FileSystemScript(ContextOptions options = ContextOptions::None) : CoreScript(options, ApiVersion(8)) {}

    QString publicRoot() { return context().fileSystemManager().queryPublicRootPath().q_str(); }
    QString privateRoot() {
        return context().fileSystemManager().queryPerUserDirectory(QStringLiteral("/private_root/file_")).path();
    }
    QString perUserDirectory() { return context().fileSystemManager().queryPerUserDirectory(QString()).path(); }

    void setDiskLevel(int level) {
        ASSERT_TRUE(context().property().set(ContextProperty::Level::PerActorDefault,
                                             qname_t::fromString(string_t(u"security.disk.level")),
                                             Primitive::Integer(level)));
    }

    // A script text for a path: quoted, backslashes doubled.
    static std::string quoted(const QString& path) {
        return "\"" + QString(path).replace(QLatin1Char('\\'), QStringLiteral("\\\\")).toStdString() + "\"";
    }
};

// The main of such a program: HOME moved, the widgets' application object made (the context
// world then uses it), then the tests.
inline int runWithWidgets(int argc, char** argv) {
    usePrivateHome();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace jex::test
