#pragma once

// The value editors of the property view's rows. Each sits in its row's value cell from the
// moment the row is built (there is no separate edit mode), shows the value text and tells the
// view of a changed text (`dataChanged`), an abandoned edit (`cancelled`) and its taking the
// focus (`focusIn`). Escape always returns to the text last set or committed.

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <vector>

class QEvent;
class QFilterTreeWidgetItem;
class QFocusEvent;
class QFont;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace jex {
class ActorContext;
class CandidateInfo;
class Class;
class PropertySpec;
class Variant;
} // namespace jex

namespace jex::objects::ide {

class QJEXPropertyView;

class IPropertyItem {
public:
    virtual ~IPropertyItem();

    // The text the editor shows.
    virtual QString text() const = 0;
    // Shows a value text as the unchanged current value.
    virtual void setText(const QString& text) = 0;
    // Whether the text is a literal (true) or an expression (false).
    virtual void setLiteral(bool literal);
    // Gives the editing widget the keyboard focus.
    virtual void setEditFocus();
    // The widget that takes the keyboard focus when editing.
    virtual QWidget* focusWidget() const;
    virtual void setEditFont(const QFont& font) = 0;

    bool isChanged() const { return mChanged; }

protected:
    // The user changed the text since it was last set or committed.
    bool mChanged = false;
    // The box refused its last focus-in (the focus a wheel turn gives).
    bool mFocusIgnored = false;
    QString mLastText;
};

// The true/false box and the candidates box: an editable combo box that turning the wheel over
// never changes, and that a double click steps to its next entry.
class QPropertyItemComboBox : public QComboBox, public IPropertyItem {
    Q_OBJECT

public:
    explicit QPropertyItemComboBox(QWidget* parent = nullptr);

    QString text() const override;
    void setText(const QString& text) override;
    void setEditFocus() override;
    QWidget* focusWidget() const override;
    void setEditFont(const QFont& font) override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void hidePopup() override;

signals:
    void dataChanged(const QString& value);
    void cancelled();
    void focusIn();
    void focusIgnore();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void commit();
    // Makes the next entry current (the first after the last); false with fewer than two
    // entries or none current.
    bool stepToNext();

    // The box's list has just closed: an entry chosen there (by the pointer or by Return)
    // arrives next, in the same turn of the event loop, and is taken as a typed value is.
    bool mListClosing = false;
};

// The line edit inside a reference editor without candidates.
class QPropertyItemJexLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit QPropertyItemJexLineEdit(QWidget* parent = nullptr);

signals:
    void focusIn();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// The reference editor: a line edit (or a candidates box) with a "..." button that asks for the
// property's edit dialog.
class QPropertyItemJex : public QWidget, public IPropertyItem {
    Q_OBJECT

public:
    // With a box, the box is the editing widget and the editor takes it as its child.
    explicit QPropertyItemJex(QWidget* parent = nullptr, QPropertyItemComboBox* box = nullptr);

    QString text() const override;
    void setText(const QString& text) override;
    void setLiteral(bool literal) override;
    void setEditFocus() override;
    QWidget* focusWidget() const override;
    void setEditFont(const QFont& font) override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    QPushButton* dialogButton() const { return mDialogButton; }

signals:
    void dataChanged(const QString& value);
    void cancelled();
    // Answered inside the emit: the new value text, or empty when nothing was chosen.
    QString editDialog();
    void focusIn();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    QPointer<QPropertyItemJexLineEdit> mLineEdit;
    QPointer<QPropertyItemComboBox> mBox;
    QPointer<QPushButton> mDialogButton;
};

// The text box of every property that gets no other editor.
class QPropertyItemTextbox : public QLineEdit, public IPropertyItem {
    Q_OBJECT

public:
    explicit QPropertyItemTextbox(QWidget* parent = nullptr);

    QString text() const override;
    void setText(const QString& text) override;
    void setEditFocus() override;
    QWidget* focusWidget() const override;
    void setEditFont(const QFont& font) override;

signals:
    void dataChanged(const QString& value);
    void cancelled();
    void focusIn();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// The editor factories: each returns a new editor without a parent (the view places it in the
// row, which then owns it) whose signals reach the view's reactions for that row.

// The true/false box for a primitive boolean property, else the candidates box when the
// property declares candidates, else none.
QPropertyItemComboBox* makeChoiceBox(ActorContext& context, const Class* owner, const PropertySpec& spec,
                                     const Variant& value, bool refExpr, const QString& valueText,
                                     QJEXPropertyView* view, QFilterTreeWidgetItem* row);
QPropertyItemComboBox* makeBooleanBox(ActorContext& context, bool value, bool refExpr, const QString& valueText,
                                      QJEXPropertyView* view, QFilterTreeWidgetItem* row);
// None when no candidate yields an entry.
QPropertyItemComboBox* makeCandidatesBox(ActorContext& context, const Class* owner,
                                         const std::vector<CandidateInfo>& candidates, bool refExpr,
                                         const QString& valueText, QJEXPropertyView* view, QFilterTreeWidgetItem* row);
QPropertyItemJex* makeReferenceEditor(ActorContext& context, const Class* owner, const PropertySpec& spec,
                                      const Variant& value, bool refExpr, const QString& valueText,
                                      QJEXPropertyView* view, QFilterTreeWidgetItem* row);
QPropertyItemTextbox* makeTextbox(ActorContext& context, bool refExpr, const QString& valueText, QJEXPropertyView* view,
                                  QFilterTreeWidgetItem* row);

} // namespace jex::objects::ide
