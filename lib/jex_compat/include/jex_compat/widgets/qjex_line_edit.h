#pragma once

// The line edit of the compatibility date, mask and number edits: it reports focus changes
// with their reason, and hands every input-method event to a receiver first, which may refuse
// the text the input method commits while the composition goes on.

#include <jex/base.h>

#include <QLineEdit>
#include <QString>

#include <cstdint>

namespace jex::objects::compatible {

class QJEXLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit QJEXLineEdit(QWidget* parent = nullptr);
    ~QJEXLineEdit() override;

    // A script's view of the selection in characters: its start (the caret without one) or,
    // with `lengthMode`, its length.
    std::int64_t scriptSelection(bool lengthMode) const;
    // A script's selection: (0, -1) selects all, a start of -1 deselects.
    void setScriptSelection(std::int64_t start, std::int64_t length);

signals:
    void focusIn(int_t reason);
    void focusOut(int_t reason);
    // True refuses the commit text.
    bool inputMethod(QString, QString);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
};

} // namespace jex::objects::compatible
