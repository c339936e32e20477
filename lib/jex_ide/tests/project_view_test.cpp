// The project view made by a script: its declaration, the shape and data of the trees of a
// project built through the view's own item functions, ordering, the search filter, the id
// index, the events with their arguments and answers, moving items inside the category tree,
// the dragged data and the preview.

#include "project_view_support.h"

#include <jex/types/host_locator.h>
#include <jex/types/primitive.h>

#include <jex_ide/objects/project_view_object.h>
#include <jex_ide/widgets/qjex_label_widget.h>
#include <jex_ide/widgets/qjex_project_tree_widget.h>
#include <jex_ide/widgets/qjex_project_view.h>

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/view_pane_font_config_utils.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QToolButton>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSettings>
#include <QStackedLayout>
#include <QToolBar>
#include <QUrl>
#include <QTemporaryDir>

namespace jex::test {
namespace {

// --- the declaration ---

TEST(ProjectViewDeclaration, AHiddenDisplayObjectWithItsMembersAndEventsInOrder) {
    const ClassSpec& spec = ProjectViewObject::spec();
    EXPECT_EQ(spec.name(), qname_t::fromString(string_t(u"JEX::IDE::ProjectView")));
    EXPECT_EQ(spec.super(), qname_t::fromString(string_t(u"JEX::Common::UI::DisplayObject")));
    EXPECT_EQ(spec.apiInfo(), ApiInfo::hidden(1));
    EXPECT_EQ(spec.features(), ClassFeature::Cloneable);
    const char* const members[] = {"<init>", "newProject", "openProject", "getDesignConfig", "changeFilePath",
                                   "setDesignName", "getCurrentItem", "getProjectInfo", "setProjectInfo",
                                   "getFileData", "saveDesignConfig", "setCurrentItem", "fileExists", "copyFile",
                                   "openFile", "getFileList", "saveObjectNaming", "loadObjectNaming",
                                   "updateFontConfig", "getReferences", "setReferences", "makeArchive"};
    const std::vector<MethodSpec>& methods = spec.methods(false);
    ASSERT_EQ(methods.size(), std::size(members));
    for (std::size_t i = 0; i < methods.size(); ++i)
        EXPECT_EQ(QString(methods[i].name().str()).toStdString(), members[i]);
    const char* const events[] = {"RequestOpenFile", "RequestNewFile", "SelectItem", "DesignConfigChanged",
                                  "RequestFileData", "ProjectStructureChanged", "RequestSaveAll", "ReleaseFile",
                                  "ReleaseProject", "AddProject"};
    ASSERT_EQ(spec.events().size(), std::size(events));
    for (std::size_t i = 0; i < spec.events().size(); ++i) {
        EXPECT_EQ(QString(spec.events()[i].name().str()).toStdString(), events[i]);
        EXPECT_EQ(spec.events()[i].model(), EventModel::Send);
    }
    ASSERT_EQ(spec.enums().size(), 1u);
    EXPECT_EQ(spec.enums().front().constants().size(), 10u);
}

TEST_F(ProjectViewTest, ScriptsSeeTheItemTypesAndAnEmptyView) {
    EXPECT_EQ(run("out.report(JEX::IDE::ProjectView.TYPE_PROJECT, JEX::IDE::ProjectView.TYPE_DIALOG,"
                  " JEX::IDE::ProjectView.TYPE_FORM, JEX::IDE::ProjectView.TYPE_PRINTFORM,"
                  " JEX::IDE::ProjectView.TYPE_FILE, JEX::IDE::ProjectView.TYPE_JEX, JEX::IDE::ProjectView.TYPE_CLASS,"
                  " JEX::IDE::ProjectView.TYPE_IMAGE, JEX::IDE::ProjectView.TYPE_ARCHIVE,"
                  " JEX::IDE::ProjectView.TYPE_RESOURCE);\n"
                  "var empty = new JEX::IDE::ProjectView([]);\n"
                  "var current = empty.getCurrentItem();\n"
                  "out.report(current.id == \"\", current.type == 0);\n"),
              (std::vector<std::string>{"0 131072 65536 589824 524288 262144 196608 327680 393216 458752", "true true"}));
    EXPECT_EQ(view->categoryTree()->topLevelItemCount(), 0);
    EXPECT_EQ(pv->widget(), view);
    EXPECT_EQ(view->pages()->currentIndex(), 0);
    // The tool bar: the two exclusive views, then the new-file menu and "Add to Project".
    EXPECT_TRUE(view->categoryViewAction()->isChecked());
    EXPECT_FALSE(view->fileViewAction()->isChecked());
    EXPECT_EQ(view->newFileButton()->menu()->actions().size(), 6);
    EXPECT_EQ(view->addFileAction()->text(), QStringLiteral("Add to Project"));
    for (const QIcon& icon : {view->categoryViewAction()->icon(), view->fileViewAction()->icon(),
                              view->newFileButton()->icon(), view->addFileAction()->icon()})
        EXPECT_FALSE(icon.pixmap(16).isNull());
}

// --- tree shape and item data ---

TEST_F(ProjectViewTest, AProjectHasNineCategoryFoldersAndFileEntriesWithIds) {
    buildShop();
    ASSERT_EQ(view->categoryTree()->topLevelItemCount(), 1);
    EXPECT_EQ(project->text(0), QStringLiteral("shop"));
    EXPECT_EQ(project->data(0, ItemRole::Path).toString(), path(QStringLiteral("shop.qdp")));
    QStringList folders;
    for (int i = 0; i < project->childCount(); ++i)
        folders << project->child(i)->text(0);
    EXPECT_EQ(folders, (QStringList{"Form", "Dialog", "PrintForm", "Class", "JEX File", "Image", "Resource",
                                    "JEX Archive", "Others"}));
    // A design shows its name and its path relative to the project; any other file its path.
    EXPECT_EQ(mainForm->text(0), QStringLiteral("Main"));
    EXPECT_EQ(mainForm->text(1), QStringLiteral("forms/Main.jex"));
    EXPECT_EQ(mainForm->toolTip(0), QStringLiteral("forms/Main.jex"));
    EXPECT_EQ(util->text(0), QStringLiteral("lib/util.jex"));
    EXPECT_EQ(unsaved->text(0), QStringLiteral("jexfile1.jex"));
    EXPECT_EQ(mainForm->flags(), Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren);
    EXPECT_EQ(project->flags(), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    const QString formId = mainForm->data(0, ItemRole::Id).toString();
    EXPECT_EQ(formId.size(), 38);
    EXPECT_TRUE(formId.startsWith(QLatin1Char('{')) && formId.endsWith(QLatin1Char('}')));
    EXPECT_EQ(view->idCount(), 7u);
    EXPECT_EQ(view->itemById(symbol_t(string_t(formId))), mainForm);
    EXPECT_TRUE(project->data(0, ItemRole::Id).toString().isEmpty());
    EXPECT_EQ(view->collectItems(project, QJEXProjectView::kAllFiles).size(), 7);
    EXPECT_EQ(view->collectItems(project, QJEXProjectView::kCategoryFolders).size(), 9);
    EXPECT_EQ(view->collectItems(project, QJEXProjectView::kAllFolders).size(), 11);
    EXPECT_EQ(QJEXProjectView::categoryFolderOf(util), category(project, ItemType::JexFolder));
    EXPECT_EQ(view->referenceUrls(project), QStringList{QStringLiteral("jex:b")});

    // The file tree mirrors the folder: folders first, the designer project file left out.
    ASSERT_EQ(view->fileTree()->topLevelItemCount(), 1);
    QFilterTreeWidgetItem* root = view->fileTree()->topLevelItem(0);
    QStringList names;
    for (int i = 0; i < root->childCount(); ++i)
        names << root->child(i)->text(0);
    EXPECT_EQ(names, (QStringList{"dialogs", "forms", "lib", "logo.png", "main.jex", "notes.txt"}));
    EXPECT_EQ(root->child(0)->text(3), QStringLiteral("File Folder"));
    EXPECT_EQ(fileTreeItem(QStringLiteral("main.jex"))->text(1), QStringLiteral("1KB"));
    EXPECT_EQ(fileTreeItem(QStringLiteral("main.jex"))->textAlignment(1), 0x86);
    EXPECT_EQ(fileTreeItem(QStringLiteral("main.jex"))->data(0, ItemRole::ProjectInfo).toLongLong(), 5);
}

TEST_F(ProjectViewTest, ACloneHasAViewOfItsOwnWithoutProjects) {
    buildShop();
    const Reference::Local<IJEXObject> copy = pv->clone();
    auto* clone = dynamic_cast<ProjectViewObject*>(copy.get());
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone->view(), nullptr);
    EXPECT_NE(clone->view(), view);
    EXPECT_EQ(clone->view()->categoryTree()->topLevelItemCount(), 0);
    EXPECT_EQ(clone->view()->idCount(), 0u);
    EXPECT_EQ(clone->frame().size(), QSize(420, 560));
}

// --- ordering ---

struct SizeCase {
    const char* name;
    int bytes;
};

TEST_F(ProjectViewTest, TheFileTreeOrdersSizesByBytesAndFoldersBeforeFilesWhenAscending) {
    const SizeCase files[] = {{"big.txt", 1000}, {"small.txt", 10}, {"empty.txt", 0}, {"huge.txt", 2'500'000},
                              {"same", 3}, {"upper.QDP", 1}};
    for (const SizeCase& c : files)
        write(QString::fromLatin1(c.name), QByteArray(c.bytes, 'x'));
    QDir(dir.path()).mkpath(QStringLiteral("same_dir/same"));
    write(QStringLiteral("p.qdp"), "");
    view->addProjectItem(QStringLiteral("p"), path(QStringLiteral("p.qdp")));
    view->refreshFileView(QStringLiteral("p"), path(QStringLiteral("p.qdp")));
    QFilterTreeWidgetItem* root = view->fileTree()->topLevelItem(0);
    const auto order = [root] {
        QStringList names;
        for (int i = 0; i < root->childCount(); ++i)
            names << root->child(i)->text(0) + QLatin1Char(':') + root->child(i)->text(1);
        return names.join(QLatin1Char(' ')).toStdString();
    };
    EXPECT_EQ(order(), "same_dir: big.txt:1KB empty.txt:1KB huge.txt:2,441KB same:1KB small.txt:1KB upper.QDP:1KB");
    view->fileTree()->header()->setSortIndicator(1, Qt::AscendingOrder);
    EXPECT_EQ(order(), "same_dir: empty.txt:1KB upper.QDP:1KB same:1KB small.txt:1KB big.txt:1KB huge.txt:2,441KB");
    view->fileTree()->header()->setSortIndicator(0, Qt::DescendingOrder);
    EXPECT_EQ(order(), "upper.QDP:1KB small.txt:1KB same:1KB huge.txt:2,441KB empty.txt:1KB big.txt:1KB same_dir:");
}

TEST_F(ProjectViewTest, AHeaderClickSortsInsideCategoriesButNeverTheCategoriesThemselves) {
    buildShop();
    view->categoryTree()->header()->setSortIndicator(0, Qt::DescendingOrder);
    QStringList folders;
    for (int i = 0; i < project->childCount(); ++i)
        folders << project->child(i)->text(0);
    EXPECT_EQ(folders.front(), QStringLiteral("Form"));
    EXPECT_EQ(folders.back(), QStringLiteral("Others"));
    QFilterTreeWidgetItem* forms = category(project, ItemType::FormFolder);
    EXPECT_EQ(forms->child(0), otherForm);
    EXPECT_EQ(forms->child(1), mainForm);
    EXPECT_EQ(forms->child(2), formFolder);
    // A renamed entry takes its place among its siblings by the current order.
    mainForm->setData(0, ItemRole::Name, QStringLiteral("Zeta"));
    view->updateItemText(mainForm);
    EXPECT_EQ(forms->child(0), mainForm);
}

// --- the search boxes ---

TEST_F(ProjectViewTest, TheSearchBoxFiltersLiterallyAndKeepsTheAncestors) {
    buildShop();
    file(category(project, ItemType::FileFolder), ItemType::File, QStringLiteral("a*b.txt"), QStringLiteral("a*b.txt"));
    QFilterTreeWidgetItem* axb =
        file(category(project, ItemType::FileFolder), ItemType::File, QStringLiteral("axb.txt"), QStringLiteral("axb.txt"));
    view->categorySearch()->setEditText(QStringLiteral("a*b"));
    QJEXTreeWidget* tree = view->categoryTree();
    EXPECT_FALSE(tree->indexFromItem(axb).isValid());
    EXPECT_FALSE(tree->indexFromItem(mainForm).isValid());
    EXPECT_TRUE(tree->indexFromItem(category(project, ItemType::FileFolder)).isValid());
    EXPECT_TRUE(tree->indexFromItem(project).isValid());
    view->categorySearch()->setEditText(QStringLiteral("MAIN"));
    EXPECT_TRUE(tree->indexFromItem(mainForm).isValid());
    EXPECT_TRUE(tree->indexFromItem(mainScript).isValid());
    EXPECT_FALSE(tree->indexFromItem(util).isValid());
    EXPECT_EQ(view->categorySearch()->lineEdit()->placeholderText(), QStringLiteral("Search"));
}

// --- the id index ---

TEST_F(ProjectViewTest, IdsLiveAsLongAsTheirEntries) {
    buildShop();
    const symbol_t utilId(string_t(util->data(0, ItemRole::Id).toString()));
    const symbol_t formId(string_t(mainForm->data(0, ItemRole::Id).toString()));
    view->removeItem(libFolder);
    EXPECT_EQ(view->itemById(utilId), nullptr);
    EXPECT_EQ(view->itemById(formId), mainForm);
    EXPECT_EQ(view->idCount(), 6u);
    view->removeItem(project);
    EXPECT_EQ(view->itemById(formId), nullptr);
    EXPECT_EQ(view->idCount(), 0u);
    EXPECT_EQ(view->categoryTree()->topLevelItemCount(), 0);
    EXPECT_EQ(view->fileTree()->topLevelItemCount(), 0);
}

// --- events ---

TEST_F(ProjectViewTest, SelectingRaisesSelectItemWithTheEntrysData) {
    buildShop();
    const std::string projectId = quoted(path(QStringLiteral("shop.qdp")));
    take();
    view->categoryTree()->setCurrentItem(mainForm);
    view->categoryTree()->setCurrentItem(project);
    view->categoryTree()->setCurrentItem(category(project, ItemType::DialogFolder));
    view->categoryTree()->clearSelection();
    EXPECT_EQ(take(), (std::vector<std::string>{
                          "\"SelectItem\" " + id(mainForm) + " 65536 " + quoted(path("forms/Main.jex")) + " " + projectId,
                          "\"SelectItem\" \"\" 0 " + projectId + " " + projectId,
                          "\"SelectItem\" \"\" 2 \"\" " + projectId}));
}

TEST_F(ProjectViewTest, DoubleClicksRaiseOpenFileNewFileOrOpenCommonFile) {
    buildShop();
    take();
    emit view->categoryTree()->itemDoubleClicked(mainScript, 1);
    emit view->categoryTree()->itemDoubleClicked(unsaved, 0);     // never saved: handed out new
    emit view->categoryTree()->itemDoubleClicked(libFolder, 0);   // folders do not open
    emit view->fileTree()->itemDoubleClicked(fileTreeItem(QStringLiteral("forms/Main.jex")), 0);
    emit view->fileTree()->itemDoubleClicked(fileTreeItem(QStringLiteral("notes.txt")), 0);
    emit view->fileTree()->itemDoubleClicked(fileTreeItem(QStringLiteral("forms")), 0);
    const std::string projectId = quoted(path(QStringLiteral("shop.qdp")));
    EXPECT_EQ(take(), (std::vector<std::string>{
                          "\"RequestOpenFile\" " + id(mainScript) + " 262144 " + projectId + " " +
                              quoted(path("main.jex")) + " \"shop\" \"main.jex\" 1 \"jex:b\" \"desk\"",
                          "\"RequestNewFile\" " + id(unsaved) + " 262144 " + projectId +
                              " \"shop\" \"jexfile1.jex\" \"\" 1 \"jex:b\" \"desk\"",
                          "\"RequestOpenFile\" " + id(mainForm) + " 65536 " + projectId + " " +
                              quoted(path("forms/Main.jex")) + " \"shop\" \"Main\" 1 \"jex:b\" \"desk\"",
                          "\"RequestOpenCommonFile\" " + quoted(path("notes.txt"))}));
}

TEST_F(ProjectViewTest, TheSaveAllSlotRaisesRequestSaveAll) {
    take();
    ASSERT_TRUE(QMetaObject::invokeMethod(view, "performOnSaveAll"));
    EXPECT_EQ(take(), std::vector<std::string>{"\"RequestSaveAll\""});
}

struct ReleaseCase {
    const char* answer;
    bool released;
};

class ProjectViewRelease : public ProjectViewTest, public ::testing::WithParamInterface<ReleaseCase> {
protected:
    std::string releaseAnswer() const override { return GetParam().answer; }
};

TEST_P(ProjectViewRelease, OnlyATrueAnswerLetsAFileGo) {
    buildShop();
    const symbol_t formId(string_t(mainForm->data(0, ItemRole::Id).toString()));
    EXPECT_EQ(emit view->releaseFileItem(formId), GetParam().released);
    EXPECT_EQ(take(), std::vector<std::string>{"\"ReleaseFile\" " + id(mainForm)});
    // Nobody handles the release of a project: it stays.
    EXPECT_FALSE(emit view->releaseProjectItem(path(QStringLiteral("shop.qdp"))));
}

INSTANTIATE_TEST_SUITE_P(Answers, ProjectViewRelease,
                         ::testing::Values(ReleaseCase{"true", true}, ReleaseCase{"false", false},
                                           ReleaseCase{"null", false}, ReleaseCase{"1", true},
                                           ReleaseCase{"0", false}));

TEST_F(ProjectViewTest, AFinishingActorRaisesNothingAndReleasesNothing) {
    buildShop();
    take();
    static_cast<TestActor&>(context().actor()).setFinishing();
    emit view->categoryTree()->itemDoubleClicked(mainScript, 0);
    view->categoryTree()->setCurrentItem(mainForm);
    EXPECT_FALSE(emit view->releaseFileItem(symbol_t(string_t(mainForm->data(0, ItemRole::Id).toString()))));
    EXPECT_EQ(take(), std::vector<std::string>{});
}

// --- moving inside the category tree ---

TEST_F(ProjectViewTest, ASelectedItemMayDropOnlyOnAnotherFolderOfItsCategory) {
    buildShop();
    QJEXTreeWidget* tree = view->categoryTree();
    tree->setCurrentItem(util);
    const auto dropEnabled = [](QFilterTreeWidgetItem* item) { return bool(item->flags() & Qt::ItemIsDropEnabled); };
    EXPECT_TRUE(dropEnabled(category(project, ItemType::JexFolder)));
    EXPECT_FALSE(dropEnabled(libFolder));   // its own folder
    EXPECT_FALSE(dropEnabled(formFolder));  // another category
    EXPECT_FALSE(dropEnabled(category(project, ItemType::FormFolder)));
    EXPECT_FALSE(dropEnabled(tree->invisibleRootItem()));
    tree->setCurrentItem(otherForm);
    EXPECT_FALSE(dropEnabled(category(project, ItemType::FormFolder)));
    EXPECT_TRUE(dropEnabled(formFolder));
    EXPECT_FALSE(dropEnabled(category(project, ItemType::JexFolder)));
    EXPECT_FALSE(dropEnabled(category(project, ItemType::DialogFolder)));
}

struct DropCase {
    const char* name;
    int target;  // 0 the user folder "Extra", 1 the Dialog folder, 2 the form's own folder
    int offset;  // from the target row's centre, in rows' heights / 2 (1 = on its bottom edge)
    bool moved;
};

class ProjectViewDrop : public ProjectViewTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(ProjectViewDrop, DropsMoveTheSameItemOnlyOntoAnItemThatTakesIt) {
    buildShop();
    QJEXTreeWidget* tree = view->categoryTree();
    tree->setCurrentItem(otherForm);
    QFilterTreeWidgetItem* const targets[] = {formFolder, category(project, ItemType::DialogFolder),
                                              category(project, ItemType::FormFolder)};
    QFilterTreeWidgetItem* target = targets[GetParam().target];
    const symbol_t formId(string_t(otherForm->data(0, ItemRole::Id).toString()));
    std::unique_ptr<QMimeData> data(tree->mimeData({otherForm}));
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hasFormat(QStringLiteral("application/x-qabstractitemmodeldatalist")));
    EXPECT_EQ(data->text(), QStringLiteral("forms/Other.jex"));
    const QRect row = tree->visualItemRect(target);
    ASSERT_TRUE(row.isValid());
    const QPoint at(row.center().x(), row.center().y() + GetParam().offset * (row.height() / 2));
    QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    tree->dropEvent(&drop);
    EXPECT_EQ(drop.isAccepted(), GetParam().moved);
    EXPECT_EQ(otherForm->parent() == formFolder, GetParam().moved);
    EXPECT_EQ(view->itemById(formId), otherForm);
    if (GetParam().moved) {
        EXPECT_EQ(tree->currentItem(), otherForm);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, ProjectViewDrop,
                         ::testing::Values(DropCase{"OnAUserFolder", 0, 0, true},
                                           DropCase{"BetweenRows", 0, 1, false},
                                           DropCase{"OnAnotherCategory", 1, 0, false},
                                           DropCase{"OnItsOwnFolder", 2, 0, false}),
                         [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

TEST_F(ProjectViewTest, TheFileTreeDragsThePathRelativeToItsProject) {
    buildShop();
    QFilterTreeWidgetItem* item = fileTreeItem(QStringLiteral("lib/util.jex"));
    view->fileTree()->setCurrentItem(item);
    std::unique_ptr<QMimeData> data(view->fileTree()->mimeData({item}));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->text(), QStringLiteral("lib/util.jex"));
}

// --- the preview ---

TEST_F(ProjectViewTest, ThePreviewShowsADesignsCachedPictureOrTheImageItself) {
    buildShop();
    const auto shown = [this] { return view->previewLabel()->fullPixmap().size(); };
    view->categoryTree()->setCurrentItem(mainForm);
    EXPECT_EQ(shown(), QSize(100, 200));
    view->categoryTree()->setCurrentItem(otherForm);  // no picture cached
    EXPECT_TRUE(view->previewLabel()->fullPixmap().isNull());
    view->categoryTree()->setCurrentItem(logo);
    EXPECT_EQ(shown(), QSize(200, 100));
    view->categoryTree()->setCurrentItem(project);
    EXPECT_TRUE(view->previewLabel()->fullPixmap().isNull());
    // The file tree previews what the category tree carries under the same path.
    view->fileViewAction()->trigger();
    EXPECT_EQ(view->pages()->currentIndex(), 1);
    view->fileTree()->setCurrentItem(fileTreeItem(QStringLiteral("forms/Main.jex")));
    EXPECT_EQ(shown(), QSize(100, 200));
    view->fileTree()->setCurrentItem(fileTreeItem(QStringLiteral("notes.txt")));
    EXPECT_TRUE(view->previewLabel()->fullPixmap().isNull());
}

struct LabelCase {
    QSize label;
    QSize shown;
};

class PreviewLabel : public ::testing::TestWithParam<LabelCase> {};

// A 200x100 picture shown in the label, scaled to fit with its aspect kept, again on a resize.
TEST_P(PreviewLabel, ScalesThePictureIntoItsSizeOnEveryResize) {
    QTemporaryDir dir;
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(dir.filePath(QStringLiteral("p.png"))));
    objects::ide::QJEXLabelWidget label;
    label.resize(50, 50);
    label.loadPicture(dir.filePath(QStringLiteral("p.png")));
    EXPECT_EQ(label.pixmap(Qt::ReturnByValue).size(), QSize(50, 25));
    label.resize(GetParam().label);
    QResizeEvent resize(GetParam().label, QSize(50, 50));
    QCoreApplication::sendEvent(&label, &resize);
    EXPECT_EQ(label.pixmap(Qt::ReturnByValue).size(), GetParam().shown);
    EXPECT_EQ(label.fullPixmap().size(), QSize(200, 100));
    label.loadPicture(dir.filePath(QStringLiteral("missing.png")));
    EXPECT_TRUE(label.fullPixmap().isNull());
}

INSTANTIATE_TEST_SUITE_P(Sizes, PreviewLabel,
                         ::testing::Values(LabelCase{QSize(400, 100), QSize(200, 100)},
                                           LabelCase{QSize(100, 400), QSize(100, 50)},
                                           LabelCase{QSize(1000, 1000), QSize(1000, 500)}));

TEST_F(ProjectViewTest, KeysAreToldAfterTheTreesOwnHandling) {
    buildShop();
    QJEXTreeWidget* tree = view->categoryTree();
    tree->setCurrentItem(mainForm);
    std::vector<std::pair<int, QFilterTreeWidgetItem*>> told;
    QObject::connect(tree, &QJEXTreeWidget::keyPressed, tree, [&told, tree](int key) { told.emplace_back(key, tree->currentItem()); });
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(tree, &down);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.front().first, int(Qt::Key_Down));
    EXPECT_EQ(told.front().second, otherForm);  // the tree moved first
}

TEST_F(ProjectViewTest, UpdateFontConfigGivesEveryChildThePanesStoredFont) {
    primitiveMetaType();
    auto store = AppContext::makeProfileStore(HostLocator(QUrl(QStringLiteral("assets:"))), QStringLiteral("QuillonKQ"));
    store->setValue(QStringLiteral("view_pane_font.project_view.size"), QVariant::fromValue(Primitive::Number(19)));
    store->setValue(QStringLiteral("view_pane_font.project_view.bold"), QVariant::fromValue(Primitive::True()));
    store->sync();
    ASSERT_EQ(run("pv.updateFontConfig();\n"), std::vector<std::string>{});
    store->remove(QStringLiteral("view_pane_font.project_view.size"));
    store->remove(QStringLiteral("view_pane_font.project_view.bold"));
    for (QWidget* child : std::initializer_list<QWidget*>{view->categoryTree(), view->fileTree(), view->categorySearch(),
                                                          view->previewLabel(), view->toolBar()}) {
        EXPECT_EQ(child->font().pointSizeF(), 19.0) << child->metaObject()->className();
        EXPECT_TRUE(child->font().bold()) << child->metaObject()->className();
    }
    QFont stored;
    stored.setPointSizeF(19);
    stored.setBold(true);
    EXPECT_EQ(view->categorySearch()->minimumHeight(), QFontMetrics(stored).height() + 4);
    EXPECT_EQ(view->fileSearch()->minimumHeight(), QFontMetrics(stored).height() + 4);
}

} // namespace
} // namespace jex::test
