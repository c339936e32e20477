#pragma once

// The search view's widget: a search row (text, Search, Search and Replace, the options
// toggle, Previous/Next Item), the replace row under it, an option area (target project, managed
// files only, file types, regular expression, word unit, escapes, case) and the result tree of
// files and matches. It knows nothing of scripts: it reports requests through its signals, and
// its owner reads the controls when it runs a search or a replacement.

#include <jexrt/widgets/filter_tree_widget.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFlags>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QString>
#include <QStringListModel>
#include <QToolBar>
#include <QVector>

namespace jex::objects::ide {

class QJEXSearchView : public QScrollArea {
    Q_OBJECT

public:
    enum SearchOptionFlag {
        ManagedFilesOnly = 1,
        RegularExpression = 2,
        WordUnit = 4,
        EscapeSequence = 8,
        CaseSensitive = 16,
    };
    Q_DECLARE_FLAGS(SearchOption, SearchOptionFlag)

    struct FileInfo {
        QString filename;
        QString projectId;
        QString resourceId; // empty for a file the scripts did not list
    };

    // One match; offsets, columns and lengths count UTF-16 units. The record that ends a list
    // cut at the limit names "Too many search results" and holds -1 in every number.
    struct SearchResult {
        QString filename;
        QString projectId;
        QString resourceId;
        int position = 0;
        int line = 1;
        int column = 1;
        int length = 0;
        QString text; // the whole line the match starts on, without its line feed
    };

    // The data roles of a result item's first column.
    enum Role {
        FilenameRole = Qt::UserRole,
        ProjectIdRole,
        ResourceIdRole,
        LineRole,
        ColumnRole,
        PositionRole,
        LengthRole,
        // The text the match covered when it was found: a replacement checks it is still there.
        MatchedTextRole,
    };

    explicit QJEXSearchView(QWidget* parent = nullptr);
    ~QJEXSearchView() override;

    void addSearchText(const QString& text);
    void addReplaceText(const QString& text);
    QStringList searchHistory() const;
    QStringList replaceHistory() const;
    // Project key -> display name; rebuilds the Search Target box, "All Projects" first.
    void setProjectList(const QMap<QString, QString>& names);
    void setSearchResults(const QVector<SearchResult>& results, bool replaceMode);
    // In place of results: one row of the text (in red) that says why there are none.
    void setSearchFault(const QString& text);
    // A search shows the replace row only when it found matches to replace.
    void setReplaceRowVisible(bool visible);

    // The controls, read by the owner when it runs a search or a replacement.
    QLineEdit* searchTextBox() const { return mSearchText; }
    QLineEdit* replaceTextBox() const { return mReplaceText; }
    QPushButton* searchButton() const { return mSearchButton; }
    QPushButton* searchAndReplaceButton() const { return mSearchAndReplaceButton; }
    QPushButton* replaceButton() const { return mReplaceButton; }
    QPushButton* openOptionsButton() const { return mOpenOptions; }
    QPushButton* closeOptionsButton() const { return mCloseOptions; }
    QWidget* replaceRow() const { return mReplaceRow; }
    QWidget* optionArea() const { return mOptionArea; }
    QComboBox* targetBox() const { return mTarget; }
    QComboBox* fileTypeBox() const { return mFileType; }
    QCheckBox* managedOnlyBox() const { return mManagedOnly; }
    QCheckBox* regularExpressionBox() const { return mRegularExpression; }
    QCheckBox* wordUnitBox() const { return mWordUnit; }
    QCheckBox* escapeBox() const { return mEscape; }
    QCheckBox* caseSensitiveBox() const { return mCaseSensitive; }
    QFilterTreeWidget* resultTree() const { return mTree; }
    QAction* previousAction() const { return mPrevious; }
    QAction* nextAction() const { return mNext; }

    // The options as the five boxes set them now.
    SearchOption options() const;

signals:
    void executeSearch(bool replaceMode);
    void executeReplace();
    void browseResult(const QString& filename, const QString& projectId, const QString& resourceId, int line,
                      int column);

public slots:
    void openInputArea();
    void closeInputArea();
    void performOnItemDoubleClicked(QFilterTreeWidgetItem* item, int column);
    void performOnPrevious();
    void performOnNext();

protected:
    // The header's font changes (the pane's font): the number columns fit their headings again.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildSearchRow();
    QWidget* buildReplaceRow();
    QWidget* buildOptionArea();
    void buildResultTree();
    // The column-number column as wide as its narrow default or its heading, whichever is wider.
    void fitIndexColumn();
    static void pushHistory(QStringListModel* history, const QString& text);
    // Steps one item forward or back in pre-order and handles it like a double click.
    void step(bool forward);
    // The search row's buttons beside its text box when the pane is wide enough for one line,
    // else on a line of their own below it.
    void fitSearchRow();
    // Empties the tree for the one row of the text, which it returns.
    QFilterTreeWidgetItem* noResultRow(const QString& text);

    QPointer<QLabel> mSearchLabel;
    QPointer<QLineEdit> mSearchText;
    QPointer<QPushButton> mSearchButton;
    QPointer<QPushButton> mSearchAndReplaceButton;
    QPointer<QPushButton> mOpenOptions;
    QPointer<QPushButton> mCloseOptions;
    QPointer<QToolBar> mNavigation;
    // The search row's two lines: its text box's, and the buttons' when it is wrapped.
    QPointer<QHBoxLayout> mTextLine;
    QPointer<QHBoxLayout> mButtonLine;
    QPointer<QAction> mPrevious;
    QPointer<QAction> mNext;
    QPointer<QWidget> mReplaceRow;
    QPointer<QLineEdit> mReplaceText;
    QPointer<QPushButton> mReplaceButton;
    QPointer<QWidget> mOptionArea;
    QPointer<QComboBox> mTarget;
    QPointer<QCheckBox> mManagedOnly;
    QPointer<QComboBox> mFileType;
    QPointer<QCheckBox> mRegularExpression;
    QPointer<QCheckBox> mWordUnit;
    QPointer<QCheckBox> mEscape;
    QPointer<QCheckBox> mCaseSensitive;
    QPointer<QFilterTreeWidget> mTree;
    QPointer<QStringListModel> mSearchHistory;
    QPointer<QStringListModel> mReplaceHistory;
    QPointer<QGridLayout> mGrid;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(QJEXSearchView::SearchOption)

} // namespace jex::objects::ide
