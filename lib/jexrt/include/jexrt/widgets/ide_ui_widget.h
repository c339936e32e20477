#pragma once

// The IDE's document for a form: a script document shown in two tabs, "Design" with the live
// form of the design-time actor under the design surface and its tool bar, and "Script" with
// the script pane. The form is rebuilt from the text when the Design tab is shown, on save and
// whenever design mode is switched on; the surface writes its own edits into the text. The
// tool bar follows the selection and the design settings, every setting change is reported
// to the IDE's core, and each save leaves a picture of the form in the project's image cache.
// GUI thread only.

#include <jexrt/runtime/reference.h>
#include <jexrt/widgets/design_widget_host.h>
#include <jexrt/widgets/ide_script_widget.h>

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QVariant>

class QAction;
class QScrollArea;
class QTabWidget;
class QToolBar;

namespace jex {

class DesignWidget;
class IJEXObject;
class ScriptManager;

class IdeUiWidget : public IdeScriptWidget, public DesignWidgetHost {
    Q_OBJECT

public:
    IdeUiWidget(AppContext& context, QWidget* parent);
    ~IdeUiWidget() override;

    // The picture of a document's form: under the project folder's ".image_cache", along the
    // document's path inside the project, named after the file plus ".png". Empty without a
    // project or a path, and for a document outside the project folder.
    static QString imageCacheFile(const QString& projectFile, const QString& documentPath);

    DesignWidget* designWidget() const;
    QTabWidget* tabs() const;
    // The 21 actions that follow the selection, by key ("fontBold" ... "layout3VSpacing").
    const QMap<QString, QPointer<QAction>>& selectionActions() const { return mActions; }
    QAction* designAction() const;
    QAction* editLockAction() const;
    QAction* snapGridAction() const;
    QAction* showGridAction() const;
    QAction* snapObjectAction() const;
    bool adjustToMin() const noexcept { return mAdjustToMin; }

    void initialize() override;
    bool save(bool force) override;
    // A rebuild that replaces the design-time actor takes the surface's trackers with it.
    bool rebuild(bool force) override;
    bool print(QPrinter* printer) const override;
    QString getHelpText() const override;
    bool onGotCurrent() override;
    void setEditingData(const QByteArray& data) override;
    void setFileInfo(const symbol_t& id, const QString& projectId, const QString& projectName,
                     const QString& name) override;
    void goToSpecificLine(int line, int column) override;
    // The surface first, then the script document.
    bool onUpStreamMessageReceived(const std::unordered_map<symbol_t, std::any>& message) override;
    void markDebugLine(int line) override;
    virtual void setObjectNaming(const QHash<QString, QVariant>& naming, int start, int digits);

    bool isDesignTabCurrent() const;
    // Shows the surface over the form while `on` and a script has been built; hides it otherwise.
    void applyDesignMode(bool on);
    void setFocusToCurrentTab();
    // Writes the picture of the form's first widget; failures leave the cache as it was.
    void updateImageCache();

    // What the design surface asks of its document.
    QObject* designHostObject() override;
    RootWidget* designRootWidget() const override;
    QString designFilePath() const override;
    bool isDesignAttached() const override;
    QString designScriptText() const override;
    QString designBuiltScript() const override;
    ICodeEditor* designCodeEditor() const override;
    void captureDesignEditorText() override;
    void setDesignScriptText(const QString& text) override;
    void sendDesignDownStreamMessage(Message&& message) override;
    // The switches' check marks follow the surface; unless initializing, "saveDesignConfig" goes.
    void syncDesignConfig(bool initializing) override;
    void updateDesignToolBar() override;

public slots:
    void design(bool checked);
    void editLock(bool checked);
    void fontBold(bool checked);
    void fontItalic(bool checked);
    void fontUnderline(bool checked);
    void titleAlignLeft(bool checked);
    void titleAlignCenter(bool checked);
    void titleAlignRight(bool checked);
    void titleAlignTop(bool checked);
    void titleAlignMiddle(bool checked);
    void titleAlignBottom(bool checked);
    void layoutSnapGrid(bool checked);
    void layoutShowGrid(bool checked);
    // The "Grid Setting" dialog.
    void layoutGridSize();
    void layoutSnapObject(bool checked);
    void layoutLeft();
    void layoutCenter();
    void layoutRight();
    void layoutTop();
    void layoutMiddle();
    void layoutBottom();
    void layoutWidth();
    void layoutHeight();
    void layoutHPosition();
    void layoutVPosition();
    void layoutHSpacing();
    void layoutVSpacing();
    // Enables and checks the selection's actions from the surface's summary of the selection.
    void updateCheckedAndEnabled();

protected slots:
    // Shows the Script tab, then rereads the file.
    void reloadFromFile() override;

private slots:
    void tabChanged(int index);
    void designItemDoubleClicked(jex::Reference::Local<jex::IJEXObject> ref);
    void browseOnScript(jex::int_t pos, bool switchToScript);
    void compileFailed();
    void onRequestAdjustSize(QSize size);

private:
    void buildToolBar(QToolBar* bar);
    void watchAlignSizeClicks(QWidget* page, QToolBar* bar);
    // Leaves `checked` on the triggering action and unchecks the other two of its group.
    void uncheckOthers(const char* const (&group)[3], int kept);
    void showScriptTab();
    // The project, its tree and the tab take the name the saved script gives its form; the
    // project may refuse it and give the document its name back.
    void followSavedName();

    QPointer<QTabWidget> mTabs;
    QPointer<QScrollArea> mScrollArea;
    QPointer<DesignWidget> mDesignWidget;
    QPointer<QAction> mDesignAction;
    QPointer<QAction> mEditLockAction;
    QPointer<QAction> mSnapGridAction;
    QPointer<QAction> mShowGridAction;
    QPointer<QAction> mSnapObjectAction;
    QMap<QString, QPointer<QAction>> mActions;
    bool mAdjustToMin = false;
};

} // namespace jex
