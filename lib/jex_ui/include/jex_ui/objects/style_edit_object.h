#pragma once

// The script class "JEX::Common::UI::StyleEdit": a multi-line source editor whose text is
// coloured by keyword lists and regular expressions bound to keyword styles 0 to 8, by plain
// styles 9 to 30 laid over ranges, with folding by brace-like rules, line numbers, a caret
// line, tab and white-space settings and word wrap. Script positions count UTF-16 units, or
// bytes of the local code page for a native-string editor; the component counts UTF-8 bytes.

#include <jex_ui/objects/edit_object.h>
#include <jex_ui/widgets/qjex_style_edit.h>

#include <QColor>
#include <QFont>
#include <QPointer>

#include <cstdint>
#include <vector>

namespace jex {
class QsciLexerStyleEdit;
}

namespace jex::objects::ui {

class StyleEditObject : public EditObject {
public:
    StyleEditObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~StyleEditObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QJEXStyleEdit* styleEdit() const { return mEdit.data(); }

    // The component's wrap value for the two wrap properties.
    static int componentWrapValue(bool wordWrap, std::int64_t wordWrapMode);

    Variant value() const override { return Variant(mValue); }
    // Shown in the text at the next sync or the first method that needs the text.
    void setValue(const Variant& value) override;
    bool isEditable() const override;
    void setEditable(bool editable) override;
    string_t editingText() const override;
    void setEditingText(const string_t& text) override;
    void clear() override;
    void setFgColor(const QColor& color) override;
    void setBgColor(const QBrush& brush) override;

    // --- properties; the setters change nothing for an equal value unless forced ---
    std::int64_t anchor();
    std::int64_t position();
    void setAnchor(std::int64_t pos, bool force);
    void setPosition(std::int64_t pos, bool force);
    bool autoIndent() const { return mAutoIndent; }
    void setAutoIndent(bool on, bool force);
    bool caretLine() const { return mCaretLine; }
    void setCaretLine(bool on, bool force);
    const QColor& caretLineColor() const { return mCaretLineColor; }
    void setCaretLineColor(const QColor& color, bool force);
    bool foldBrace() const { return mFoldBrace; }
    void setFoldBrace(bool on, bool force);
    bool lineNumber() const { return mLineNumber; }
    void setLineNumber(bool on, bool force);
    std::int64_t lineWidthLimit() const { return mLineWidthLimit; }
    void setLineWidthLimit(std::int64_t limit, bool force);
    std::int64_t tabSize() const { return mTabSize; }
    void setTabSize(std::int64_t size, bool force);
    bool useTabs() const { return mUseTabs; }
    void setUseTabs(bool on, bool force);
    bool viewEOL() const { return mViewEOL; }
    void setViewEOL(bool on, bool force);
    bool viewWhiteSpace() const { return mViewWhiteSpace; }
    void setViewWhiteSpace(bool on, bool force);
    bool wordWrap() const { return mWordWrap; }
    void setWordWrap(bool on, bool force);
    std::int64_t wordWrapMode() const { return mWordWrapMode; }
    void setWordWrapMode(std::int64_t mode, bool force);

    // --- script methods ---
    Variant fncAppendCR(std::vector<Variant>&& args);
    Variant fncEmptyUndoBuffer(std::vector<Variant>&& args);
    Variant fncEnsureVisible(std::vector<Variant>&& args);
    Variant fncExpandFold(std::vector<Variant>&& args);
    Variant fncGetFoldLevel(std::vector<Variant>&& args);
    Variant fncGetWrappedString(std::vector<Variant>&& args);
    Variant fncInsertString(std::vector<Variant>&& args);
    Variant fncLineFromPosition(std::vector<Variant>&& args);
    Variant fncPositionFromLine(std::vector<Variant>&& args);
    Variant fncResetStyle(std::vector<Variant>&& args);
    Variant fncSetKeywordStyle(std::vector<Variant>&& args);
    Variant fncSetStyle(std::vector<Variant>&& args);
    Variant fncStyling(std::vector<Variant>&& args);
    // The mouse pointer: while a script sets one the component no longer chooses its own.
    Variant fncSetCursor(std::vector<Variant>&& args) override;
    Variant fncResetCursor(std::vector<Variant>&& args) override;
    // With flags 0 the component takes text drops itself; otherwise drops raise script events.
    void setAcceptDrop(std::int64_t flags) override;

    // --- positions: script positions against component (UTF-8 byte) positions of a text ---
    std::int64_t bytePositionToCharPosition(std::int64_t bytePos, const QString& text) const;
    std::int64_t charPositionToBytePosition(std::int64_t charPos, const QString& text) const;

protected:
    void onInstancing() override;
    void onCloning(IJEXObject& clone) const override;
    void onSyncing(bool& heavy) override;
    void updateFont() override;
    bool performOnContextMenu(const QPoint& pos, Qt::KeyboardModifiers mods, int reason) override;
    bool performOnKeyPress(std::int64_t key, Qt::KeyboardModifiers mods) override;
    bool performOnRButtonPress(const QPoint& pos, Qt::KeyboardModifiers mods) override;
    bool performOnDragEnter(const QMimeData* data, Qt::DropAction action) override;
    void performOnDropped(const QMimeData* data, Qt::DropAction action, Qt::KeyboardModifiers mods,
                          Qt::MouseButtons buttons, const QPoint& pos) override;
    bool decideImpl() override;
    void updateValue(bool force) override;

private:
    struct Style {
        bool used = false;
        QString keywords;
        QString modeText;
        QString expression;
        QColor foreground;
        QColor background;
        QFont font;
        bool hasFont = false;
        bool hotspot = false;
    };

    QsciLexerStyleEdit* lexer() const;
    Primitive textToValue(const QString& text) const;
    QString componentText() const;
    bool isNative() const;
    void applyFromPropValue();
    void applyFromPropValueIfNeeded() {
        if (mValuePending)
            applyFromPropValue();
    }
    void updateToPropAnchor(const QString* text);
    void updateToPropPosition(const QString* text);
    void updateToPropAnchorIfNeeded(const QString* text) {
        if (mAnchorStale)
            updateToPropAnchor(text);
    }
    void updateToPropPositionIfNeeded(const QString* text) {
        if (mPositionStale)
            updateToPropPosition(text);
    }
    bool updateAll(bool touch);
    bool updateToPropValue(const QString& text, bool touch);
    void lineAndColumn(long componentPos, int& line, int& column) const;
    void onCursorPositionChanged(int line, int index);
    void onSelectionChanged();
    void onContextMenuEvent(QContextMenuEvent* e);
    // "HotspotClicked" or "HotspotDoubleClicked" for a click at a component position.
    void signalHotSpotClicked(const char16_t* event, int componentPos);

    void updateStyle(int start, bool force);
    void redrawStyle();
    void initControlChar();
    void updateLineNumberWidth();
    void applyFromPropWordWrap();
    // Colours of a style argument: a transparent one stands for the object's own colour, then
    // the standard colour.
    QColor textColor(const QColor& color) const;
    QColor paperColor(const QColor& color) const;
    Style& styleEntry(int number);

    bool mValuePending = true;
    bool mAnchorStale = false;
    bool mPositionStale = false;
    int mLineNumberWidth = 0;
    int mAnchorLine = 0;
    int mAnchorColumn = 0;
    int mPositionLine = 0;
    int mPositionColumn = 0;
    QPointer<QJEXStyleEdit> mEdit;
    Primitive mValue;
    std::int64_t mAnchor = 0;
    bool mAutoIndent = false;
    bool mCaretLine = false;
    QColor mCaretLineColor;
    bool mFoldBrace = false;
    bool mLineNumber = false;
    std::int64_t mLineWidthLimit = 0;
    std::int64_t mPosition = 0;
    std::int64_t mTabSize = 4;
    bool mUseTabs = true;
    bool mViewEOL = false;
    bool mViewWhiteSpace = false;
    bool mWordWrap = true;
    std::int64_t mWordWrapMode = 1;
    std::vector<Style> mStyles;

    JEX_CORE_CLASS_GLUE(StyleEditObject)
};

} // namespace jex::objects::ui
