#pragma once

// The project view's commands as a person reaches them: a right click on a tree row opens the
// real context menu, and the menus, message boxes, input dialogs and file dialogs that follow
// are answered in turn by the steps of a Responder, which also records what each showed.

#include "message_box_hook.h"
#include "project_view_support.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

namespace jex::test {

// The entries of a menu: texts, "-" for a separator, a trailing ">" for a submenu.
inline std::vector<std::string> menuEntries(const QMenu& menu) {
    std::vector<std::string> entries;
    for (const QAction* action : menu.actions())
        entries.push_back(action->isSeparator() ? "-" : action->text().toStdString() + (action->menu() ? ">" : ""));
    return entries;
}

// Answers, in order, the popup menus and modal dialogs that appear. Each step waits for the
// widget of its kind to be shown and then acts on it from a fresh turn of the event loop, so a
// dialog that the step opens runs its own loop while the responder keeps answering. Whatever
// is still open after ten seconds is closed and the test fails: nothing can hang.
class Responder {
public:
    Responder() {
        mTimer.setInterval(5);
        QObject::connect(&mTimer, &QTimer::timeout, [this] { tick(); });
        mTimer.start();
    }
    ~Responder() { mTimer.stop(); }

    // Records the entries of the open menu (one list per menu shown) and picks the path of
    // texts: submenus are opened on the way.
    Responder& menu(const std::vector<QString>& path) {
        for (std::size_t i = 0; i < path.size(); ++i) {
            const QString text = path[i];
            add([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
                [this, text](QWidget& widget) {
                    auto& menu = static_cast<QMenu&>(widget);
                    shownMenus.push_back(menuEntries(menu));
                    for (QAction* action : menu.actions())
                        if (action->text() == text) {
                            menu.setActiveAction(action);
                            QTest::keyClick(&menu, action->menu() ? Qt::Key_Right : Qt::Key_Return);
                            return;
                        }
                    ADD_FAILURE() << "no entry " << text.toStdString();
                    closeAll();
                });
        }
        return *this;
    }
    // Records the entries of the open menu and closes it.
    Responder& closeMenu() {
        add([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
            [this](QWidget& widget) {
                shownMenus.push_back(menuEntries(static_cast<QMenu&>(widget)));
                static_cast<QMenu&>(widget).close();
            });
        return *this;
    }
    // Lets the test look at the open menu and close it (or pick an entry) itself.
    Responder& popup(std::function<void(QMenu&)> act) {
        add([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
            [act](QWidget& widget) { act(static_cast<QMenu&>(widget)); });
        return *this;
    }
    // Records the box as "title|text" and presses the button (none where the box lacks it).
    Responder& box(QMessageBox::StandardButton button = QMessageBox::Ok) {
        Step step;
        step.answerBox = [this, button](QMessageBox& box) {
            boxes.push_back((box.windowTitle() + QLatin1Char('|') + box.text()).toStdString());
            boxButtons.push_back(box.standardButtons());
            boxIcons.push_back(box.icon());
            return int(box.button(button) ? button : QMessageBox::NoButton);
        };
        mSteps.push_back(std::move(step));
        return *this;
    }
    // Records the input dialog as "title|label|text", types the answer and accepts (or cancels
    // for a null answer).
    Responder& input(const QString& answer) {
        add([] { return qobject_cast<QInputDialog*>(QApplication::activeModalWidget()); },
            [this, answer](QWidget& widget) {
                auto& dialog = static_cast<QInputDialog&>(widget);
                inputs.push_back(
                    (dialog.windowTitle() + QLatin1Char('|') + dialog.labelText() + QLatin1Char('|') + dialog.textValue())
                        .toStdString());
                inputHelpButtons.push_back(bool(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
                if (answer.isNull()) {
                    dialog.reject();
                    return;
                }
                dialog.setTextValue(answer);
                dialog.accept();
            });
        return *this;
    }
    // Lets the test look at the open dialog of the type and answer it itself.
    template <class Dialog>
    Responder& dialog(std::function<void(Dialog&)> act) {
        add([] { return qobject_cast<Dialog*>(QApplication::activeModalWidget()); },
            [act](QWidget& widget) { act(static_cast<Dialog&>(widget)); });
        return *this;
    }
    // Records the file dialog as "title|filters", picks the files (absolute paths, one folder)
    // and accepts it; none cancels.
    Responder& files(const QStringList& chosen) {
        return dialog<QFileDialog>([this, chosen](QFileDialog& dialog) {
            fileDialogs.push_back(
                (dialog.windowTitle() + QLatin1Char('|') + dialog.nameFilters().join(QStringLiteral(";;"))).toStdString());
            if (chosen.isEmpty()) {
                dialog.reject();
                return;
            }
            // Typed into the name field, as a person picks several files.
            QStringList quoted;
            for (const QString& file : chosen)
                quoted << QLatin1Char('"') + QFileInfo(file).fileName() + QLatin1Char('"');
            dialog.setDirectory(QFileInfo(chosen.front()).absolutePath());
            if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(quoted.join(QLatin1Char(' ')));
            static_cast<QDialog&>(dialog).accept();
        });
    }

    // Every step ran.
    bool done() const { return mNext == mSteps.size(); }

    std::vector<std::vector<std::string>> shownMenus;
    std::vector<std::string> boxes;
    std::vector<QMessageBox::StandardButtons> boxButtons;
    std::vector<QMessageBox::Icon> boxIcons;
    std::vector<std::string> inputs;
    std::vector<bool> inputHelpButtons;
    std::vector<std::string> fileDialogs;

private:
    struct Step {
        std::function<QWidget*()> find;
        std::function<void(QWidget&)> act;
        // A message box's step: boxes come through the runtime's hook as they run.
        std::function<int(QMessageBox&)> answerBox;
    };

    void add(std::function<QWidget*()> find, std::function<void(QWidget&)> act) {
        mSteps.push_back({std::move(find), std::move(act), {}});
    }

    int answerBox(QMessageBox& box) {
        if (mNext >= mSteps.size() || !mSteps[mNext].answerBox) {
            ADD_FAILURE() << "an unplanned box at step " << mNext << ": " << box.text().toStdString();
            return QMessageBox::NoButton;
        }
        return mSteps[mNext++].answerBox(box);
    }

    void tick() {
        if (mDeadline.hasExpired()) {
            if (QApplication::activePopupWidget() || QApplication::activeModalWidget()) {
                ADD_FAILURE() << "a menu or dialog was left open at step " << mNext;
                closeAll();
            }
            return;
        }
        if (mBusy || mNext >= mSteps.size() || mSteps[mNext].answerBox)
            return;
        QWidget* widget = mSteps[mNext].find();
        if (!widget || !widget->isVisible())
            return;
        // Acting from a turn of its own: the step may open a dialog whose loop must keep this
        // timer running.
        mBusy = true;
        const std::size_t at = mNext++;
        QPointer<QWidget> guarded(widget);
        QTimer::singleShot(0, [this, at, guarded] {
            mBusy = false;
            if (guarded)
                mSteps[at].act(*guarded);
        });
    }

    static void closeAll() {
        for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i)
            QApplication::activePopupWidget()->close();
        for (int i = 0; i < 8 && qobject_cast<QDialog*>(QApplication::activeModalWidget()); ++i)
            qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject();
    }

    std::deque<Step> mSteps;
    std::size_t mNext = 0;
    bool mBusy = false;
    QTimer mTimer;
    QDeadlineTimer mDeadline{10000};
    MessageBoxHook mBoxes{[this](QMessageBox& box) { return answerBox(box); }};
};

// Right-clicks the row of the item in its tree through the window, as a mouse does: the tree
// asks for its context menu there.
inline void rightClick(QFilterTreeWidget& tree, QFilterTreeWidgetItem* item) {
    tree.scrollToItem(item);
    const QPoint at = tree.visualItemRect(item).center();
    QWidget* viewport = tree.viewport();
    QWindow* window = viewport->window()->windowHandle();
    ASSERT_NE(window, nullptr) << "the tree is not shown in a window";
    const QPoint inWindow = viewport->mapTo(viewport->window(), at);
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, inWindow);
}

} // namespace jex::test
