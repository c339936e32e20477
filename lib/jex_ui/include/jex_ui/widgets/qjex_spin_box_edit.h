#pragma once

// The inner edit of the number and date editors: its paste and input-method commits go to
// its editor first, which may select what they are to replace; and the caret style both
// editors give it.

#include <jex_ui/widgets/qjex_text_box.h>

#include <QLineEdit>

#include <functional>

namespace jex::objects::ui {

class QJEXSpinBoxEdit : public QLineEdit {
    Q_OBJECT

public:
    QJEXSpinBoxEdit();
    // The edit lets go of its caret style before the style, its child, goes with it.
    ~QJEXSpinBoxEdit() override;

    // The edit's caret style, a child of the edit freed with it.
    QCaretStyle* caretStyle() const { return mCaretStyle; }
    // Overwriting: selects as many characters from the cursor as the text brings when the text
    // put over them is accepted (true), else selects nothing (false). A selection is kept.
    bool selectForOverwrite(const QString& inserted, const std::function<bool(const QString&)>& accepts);

signals:
    void onPaste();
    bool inputMethod(const QString& commit);

protected slots:
    // Reached also by name, from the standard context menu's Paste.
    void paste();

protected:
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    QCaretStyle* mCaretStyle;
};

} // namespace jex::objects::ui
