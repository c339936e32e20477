#pragma once

// The line edit of the compatibility date, mask and number edits: it reports focus changes
// with their reason, and hands every input-method event to a receiver first, which may refuse
// the text the input method commits while the composition goes on.

#include <jex/base.h>

#include <QLineEdit>
#include <QString>

namespace jex::objects::compatible {

class QJEXLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit QJEXLineEdit(QWidget* parent = nullptr);
    ~QJEXLineEdit() override;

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
