#pragma once

// The script class "JEX::IDE::SearchView": the IDE pane that searches the files of the open
// projects and replaces checked matches. The scripts give it their projects ("updateProjectList")
// and files ("updateFileList") in the shapes the project view hands out; it asks them for the
// text of open documents ("RequestFileData"), hands replaced texts of those back
// ("UpdateFileData") and asks them to show a match ("browseResult"). Files on disk are read
// with their detected encoding and written back in their own form.

#include <jex_ide/widgets/qjex_search_view.h>

#include <jex_ui/objects/display_object.h>

#include <jex_core/class_glue.h>

#include <jexrt/runtime/text_file_form.h>
#include <jexrt/widgets/code_editor/regex_replacement.h>

#include <QMap>
#include <QPointer>
#include <QRegExp>
#include <QStringList>

#include <optional>

namespace jex::objects::ide {

class SearchViewObject : public ui::DisplayObject {
public:
    using SearchOption = QJEXSearchView::SearchOption;
    using FileInfo = QJEXSearchView::FileInfo;
    using SearchResult = QJEXSearchView::SearchResult;

    // A search keeps this many records; one more match adds the closing marker instead.
    static constexpr int kResultLimit = 1000;

    SearchViewObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~SearchViewObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QWidget* widget() const override { return mView.data(); }
    QJEXSearchView* view() const { return mView.data(); }
    const string_t& count() const { return mCount; }

    // The search text with \a \f \n \r \t \v, \xHH..., \OOO... and \<other> read; a
    // trailing backslash is kept.
    static QString decodeEscapeSequences(const QString& text);
    // Whether a file's suffix is among the list ("name*" entries match by prefix); an empty
    // list takes every suffix.
    static bool matchesFileType(const QString& suffix, const QStringList& fileTypes);
    // Appends every file below the folder, folder by folder in name order ignoring case.
    static void collectFiles(const QString& folder, QStringList& files);
    static QRegExp getRegExp(const QString& searchText, SearchOption options);
    // Brings the running record's line, column and line text up to the match at the offset;
    // false when the text ends before it.
    static bool buildSearchResult(const QString& text, int offset, SearchResult& record);

private:
    // A file's text and the form it was read in, which it is written back in; or the text of an
    // open document, which the scripts supplied (`internal`). A lossy decode (bytes the codec
    // could not read) must never be written back; an unreadable file has no text.
    struct FileText {
        QString text;
        TextFileForm form;
        bool lossy = false;
        bool internal = false;
        bool readable = false;
    };

    Variant fncUpdateProjectList(std::vector<Variant>&& args);
    Variant fncUpdateFileList(std::vector<Variant>&& args);
    Variant fncUpdateFontConfig(std::vector<Variant>&& args);
    void updateFontConfig();

    void browseResult(const QString& filename, const QString& projectId, const QString& resourceId, int line,
                      int column);
    void executeSearch(bool replaceMode);
    void executeReplace();
    QVector<FileInfo> searchFileList(const QString& projectId, const QString& fileTypes, bool managedOnly) const;
    void searchFile(const QRegExp& expression, const FileInfo& file, QVector<SearchResult>& results,
                    SearchOption options);
    FileText getFileData(const QString& filename, const QString& resourceId);
    void setCount(const QString& text);

    // What the match at the position of the text is replaced by: the replace text, or for a
    // pattern's match the replace text with the groups it names; none when the text no longer
    // holds that match there.
    std::optional<QString> replacementAt(const QString& text, int position, int length, const QString& replaceText,
                                         const RegexReplacement& groups) const;

    QPointer<QJEXSearchView> mView;
    // The expression of the last search, whose matches the replacement replaces, and whether it
    // is the user's pattern.
    QRegExp mSearched;
    bool mSearchedPattern = false;
    QMap<QString, QString> mProjectNames;
    QMap<QString, QMap<QString, QString>> mFileLists;
    string_t mCount;

    JEX_CORE_CLASS_GLUE(SearchViewObject)
};

} // namespace jex::objects::ide
