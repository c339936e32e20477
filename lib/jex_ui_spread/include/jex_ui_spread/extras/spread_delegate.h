#pragma once

// The cell painter of the sheet view's panes: background, then the content of the cell's type
// (text in the cell's font, colour, alignment and rotation, rich text, labels with pictures or
// mnemonic text, combo boxes, check boxes and buttons), numbers that do not fit shown as "#",
// text running on into empty cells beside it, the selection overlay, the active-cell frame and
// the comment marker. It reads the sheet through the model's SpreadCellLook, never through
// QVariant roles, and leaves the grid pixels of a cell to the pane, telling it where
// overflowing text crosses a grid line. It also keeps track of the editor it opened.

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

#include <cstdint>
#include <functional>

class QTextDocument;

namespace jex::objects::spread {

class JEXSpreadModel;
class JEXSpreadViewBase;
class SpreadCell;
class SpreadStyle;

class JEXSpreadDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr QRgb cSelectionOverlay = 0x39000000; // black at alpha 57
    // The text and the corner mark of a formula that was refused.
    static constexpr QRgb cRefusedColour = 0xFFC00000;
    static constexpr QRgb cButtonFace = 0xffe1e1e1;       // 225, 225, 225

    explicit JEXSpreadDelegate(JEXSpreadModel& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The editor open on a cell, null when none.
    QWidget* openEditor() const { return mEditor; }
    QModelIndex editingIndex() const { return mEditingIndex; }
    // The widget holding the open editor's text (a combo box's or spin box's line edit), null
    // when the editor has none.
    QWidget* textWidget() const { return mTextWidget; }
    // The text widget's selection and text, for the script; with no text widget the empty text
    // or 0, and the setters change nothing (spread_delegate_editor_text.cpp).
    int editorSelectionStart() const;
    QString editorSelectedText() const;
    QString editorText() const;
    void setEditorSelection(int start, int length);
    void setEditorSelectedText(const QString& text);
    void setEditorText(const QString& text);
    // The view closed the editor.
    void forgetEditor() {
        mEditor = nullptr;
        mTextWidget = nullptr;
        mEditingIndex = QPersistentModelIndex();
    }

    // Asked before an editor opens on (row, column) with how the edit started (0 a key, 1 the
    // mouse, 2 the script); false refuses the edit. Without it every edit may start.
    std::function<bool(int, int, int)> beforeEditMode;
    // How the next edit starts, set by the view before it asks for an editor.
    int userAction = 0;

signals:
    void jexEditErrorLocked(int row, int column);
    void directEnterEditMode(int row, int column);
    void jexEnterEditMode(int row, int column);
    void jexEditChanged(int row, int column);
    void jexListOpen(int row, int column);
    void jexListClose(int row, int column);

public:

    // A label's text with "&" before a character underlining it and "&&" showing one "&", as
    // HTML.
    static QString mnemonicHtml(const QString& text);

    // A document of the cell's rich text (or multi-line text) laid out `width` wide, as
    // painted and as measured for fitting lines to their content.
    void prepareTextDocument(QTextDocument& document, const QFont& font, int width, const QString& text, bool html,
                             const SpreadStyle& style, int alignment, bool multiLine) const;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // The editor the cell's style asks for, null for Qt's default one.
    QWidget* createCellEditor(QWidget* parent, const QStyleOptionViewItem& option, std::int64_t row,
                              std::int64_t column) const;
    // The editor's change signal reaches jexEditChanged; it also fixes the text widget.
    void connectEditor(QWidget* editor, int row, int column) const;
    // Enter, Escape and the arrows end or steer the edit; true when the key was taken.
    bool editorKey(QWidget* editor, QKeyEvent* key);
    void endEdit(QWidget* editor);

    // The cell less the grid pixels the sheet shows.
    QRect contentRect(const QRect& cell) const;
    // The text of (row, column) laid out in `target`, drawn within `clip`.
    void paintText(QPainter* painter, const QStyleOptionViewItem& option, const QRect& clip, const QRect& target,
                   std::int64_t row, std::int64_t column, bool selected) const;
    // The column whose text overflows into the empty cell from the left (or the right);
    // negative for none.
    std::int64_t overflowSource(const JEXSpreadViewBase& view, std::int64_t row, std::int64_t column,
                                bool fromLeft) const;
    void paintOverflow(QPainter* painter, const QStyleOptionViewItem& option, const JEXSpreadViewBase& view,
                       std::int64_t row, std::int64_t column, bool fromLeft, bool selected) const;
    // A refused formula's text, with the mark of its refusal; why is its tool tip.
    void paintRefusedFormula(QPainter* painter, const QStyleOptionViewItem& option, const QRect& content,
                             std::int64_t row, std::int64_t column, const SpreadCell& cell) const;
    void paintLabel(QPainter* painter, const QStyleOptionViewItem& option, const QRect& content, std::int64_t row,
                    std::int64_t column, bool selected) const;
    void paintComboBox(QPainter* painter, const QStyleOptionViewItem& option, const QRect& content,
                       std::int64_t row, std::int64_t column, bool selected) const;
    void paintCheckBox(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                       const QRect& content) const;
    void paintButton(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                     const QRect& content, bool selected) const;
    // A picture of the sheet's image table drawn in the rect by the style's alignment,
    // cropping, stretching and scale; false when the id names no usable image.
    bool paintPicture(QPainter* painter, const QRect& rect, const SpreadStyle& style, std::int64_t id) const;
    // A picture and the style's text side by side, the pair aligned in `rect`.
    void paintPictureAndText(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                             const QPixmap& pixmap, const SpreadStyle& style, int alignment, int gap) const;
    // The document drawn rotated by the style into the rect, aligned there.
    void drawTextDocument(QPainter* painter, const QRect& clip, const QRect& rect, const SpreadStyle& style,
                          int alignment, const QColor& colour, QTextDocument& document) const;

    JEXSpreadModel& mModel;
    mutable QPointer<QWidget> mEditor;
    mutable QPersistentModelIndex mEditingIndex;
    mutable QPointer<QWidget> mTextWidget;
};

} // namespace jex::objects::spread
