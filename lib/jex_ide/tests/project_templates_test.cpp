// New files of the project tree: each kind's starting text byte for byte, the name a resource
// is handed on under, the arguments and design settings that a new file item below its
// project item yields, and the event parameters made of them.

#include "ui_script_support.h"

#include "project/project_templates.h"

#include <jex_ide/widgets/project_item.h>

#include <jex_core/objects/array_object.h>

#include <jexrt/widgets/filter_tree_widget.h>

#include <gtest/gtest.h>

#include <QSize>

#include <memory>

namespace jex::objects::ide {

void PrintTo(const NewFileRequest& r, std::ostream* os) { *os << r.name.toStdString(); }

namespace {

struct Template {
    int type;
    const char* name;
    const char* text;
};

class NewFileTemplates : public ::testing::TestWithParam<Template> {};

TEST_P(NewFileTemplates, AreTheKindsTextsByteForByte) {
    EXPECT_EQ(newFileText(GetParam().type, QString::fromLatin1(GetParam().name)).toStdString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NewFileTemplates,
    ::testing::Values(
        Template{ItemType::Form, "Main",
                 "Form Main {\n"
                 "\tx = 0;\n"
                 "\ty = 0;\n"
                 "\twidth = 800;\n"
                 "\theight = 600;\n"
                 "\n"
                 "\tif (!Application.DESIGNTIME) {\n"
                 "\t\t# Please write initialization code here.\n"
                 "\t}\n"
                 "}\n"},
        Template{ItemType::Dialog, "Ask",
                 "Dialog Ask {\n"
                 "\tForm dialogForm {\n"
                 "\t\tx = 0;\n"
                 "\t\ty = 0;\n"
                 "\t\twidth = 800;\n"
                 "\t\theight = 600;\n"
                 "\t}\n"
                 "\n"
                 "\tif (!Application.DESIGNTIME) {\n"
                 "\t\t# Please write initialization code here.\n"
                 "\t}\n"
                 "}\n"},
        Template{ItemType::PrintForm, "Invoice",
                 "PrintForm Invoice {\n"
                 "\tx = 0;\n"
                 "\ty = 0;\n"
                 "\twidth = 700;\n"
                 "\theight = 990;\n"
                 "\n"
                 "\tif (!Application.DESIGNTIME) {\n"
                 "\t\t# Please write initialization code here.\n"
                 "\n"
                 "\t\t# Uncomment the next line to preview.\n"
                 "\t\t# PrintPreview.previewDirect(printDocument());\n"
                 "\t}\n"
                 "}\n"},
        Template{ItemType::Class, "Tools.jex", "namespace Tools {\n}\n"},
        // Too short to carry the extension: nothing is left of it, and nothing fails.
        Template{ItemType::Class, "ab", "namespace  {\n}\n"},
        Template{ItemType::Resource, "strings.xml",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resource>\n\n</resource>\n"},
        Template{ItemType::JexFile, "main.jex", ""}, Template{ItemType::File, "notes.txt", ""},
        Template{ItemType::Image, "logo.png", ""}));

// A project "shop" whose information record names its target product, one file item below a
// category folder.
class NewFileItem : public ::testing::Test {
protected:
    NewFileItem() {
        project->setText(0, QStringLiteral("shop"));
        project->setData(0, ItemRole::Type, ItemType::Project);
        project->setData(0, ItemRole::Path, QStringLiteral("/work/shop/shop.qdp"));
        project->setData(0, ItemRole::ProjectInfo,
                         QVariantHash{{QStringLiteral("targetProduct"), QStringLiteral("Norvane KQ")},
                                      {QStringLiteral("name"), QStringLiteral("shop")}});
    }
    QFilterTreeWidgetItem& file(int type, const char* name) {
        auto* item = new QFilterTreeWidgetItem(folder);
        item->setData(0, ItemRole::Type, type);
        item->setData(0, ItemRole::Id, QStringLiteral("{6f1c2a3b-0000-4000-8000-00000000000a}"));
        item->setData(0, ItemRole::Name, QString::fromLatin1(name));
        return *item;
    }
    std::unique_ptr<QFilterTreeWidgetItem> owner = std::make_unique<QFilterTreeWidgetItem>();
    QFilterTreeWidgetItem* project = owner.get();
    QFilterTreeWidgetItem* folder = new QFilterTreeWidgetItem(project, ItemType::FormFolder);
};

TEST_F(NewFileItem, AFormCarriesItsProjectAndTheDefaultDesignSettings) {
    QFilterTreeWidgetItem& form = file(ItemType::Form, "Main");
    // Whatever the item held before is replaced.
    form.setData(0, ItemRole::ProjectInfo,
                 QVariantHash{{QStringLiteral("showGrid"), false}, {QStringLiteral("other"), 1}});
    const QStringList references{QStringLiteral("http://a.invalid/lib.vesk"), QStringLiteral("file:///b.vesk")};
    const NewFileRequest request = prepareNewFile(form, references);
    EXPECT_EQ(request.id, symbol_t(string_t(u"{6f1c2a3b-0000-4000-8000-00000000000a}")));
    EXPECT_EQ(request.type, ItemType::Form);
    EXPECT_EQ(request.projectId, QStringLiteral("/work/shop/shop.qdp"));
    EXPECT_EQ(request.projectName, QStringLiteral("shop"));
    EXPECT_EQ(request.name, QStringLiteral("Main"));
    EXPECT_EQ(request.script, newFileText(ItemType::Form, QStringLiteral("Main")));
    EXPECT_EQ(request.script.count(QLatin1Char('\n')), 10);
    EXPECT_EQ(request.references, references);
    EXPECT_EQ(request.targetProduct, QStringLiteral("Norvane KQ"));
    const QVariantHash settings = form.data(0, ItemRole::ProjectInfo).toHash();
    EXPECT_EQ(settings, (QVariantHash{{QStringLiteral("showGrid"), true},
                                      {QStringLiteral("snapGrid"), true},
                                      {QStringLiteral("snapObject"), true},
                                      {QStringLiteral("gridSize"), QSize(8, 8)},
                                      {QStringLiteral("editLock"), false}}));
}

struct OtherFile {
    int type;
    const char* name;
    const char* handedName;
    bool designSettings;
    int lines;
};

class OtherFiles : public NewFileItem, public ::testing::WithParamInterface<OtherFile> {};

TEST_P(OtherFiles, AreHandedOnUnderTheirNameWithTheirTemplate) {
    QFilterTreeWidgetItem& item = file(GetParam().type, GetParam().name);
    item.setData(0, ItemRole::ProjectInfo, QVariantHash{{QStringLiteral("kept"), 1}});
    const NewFileRequest request = prepareNewFile(item, {});
    EXPECT_EQ(request.name, QString::fromLatin1(GetParam().handedName));
    EXPECT_EQ(request.script.count(QLatin1Char('\n')), GetParam().lines);
    EXPECT_TRUE(request.references.isEmpty());
    EXPECT_EQ(item.data(0, ItemRole::ProjectInfo).toHash().contains(QStringLiteral("kept")), !GetParam().designSettings);
}

INSTANTIATE_TEST_SUITE_P(Kinds, OtherFiles,
                         ::testing::Values(OtherFile{ItemType::PrintForm, "Invoice", "Invoice", true, 13},
                                           OtherFile{ItemType::Dialog, "Ask", "Ask", true, 12},
                                           OtherFile{ItemType::Resource, "texts.xml", "resource.xml", false, 4},
                                           OtherFile{ItemType::Class, "Tools.jex", "Tools.jex", false, 2},
                                           OtherFile{ItemType::JexFile, "main.jex", "main.jex", false, 0},
                                           OtherFile{ItemType::File, "notes.txt", "notes.txt", false, 0}));

TEST_F(NewFileItem, AProjectWithoutATargetProductHandsOnAnEmptyOne) {
    project->setData(0, ItemRole::ProjectInfo, QVariantHash{{QStringLiteral("name"), QStringLiteral("shop")}});
    EXPECT_EQ(prepareNewFile(file(ItemType::JexFile, "main.jex"), {}).targetProduct, QString());
    // A project item without any record is read the same way.
    project->setData(0, ItemRole::ProjectInfo, QVariant());
    EXPECT_EQ(prepareNewFile(file(ItemType::JexFile, "main.jex"), {}).targetProduct, QString());
}

class NewFileEvent : public test::UiScript {};

TEST_F(NewFileEvent, CarriesTheReferencesAsAnArrayOfStringsInOrder) {
    NewFileRequest request;
    request.id = symbol_t(string_t(u"{id}"));
    request.type = ItemType::Form;
    request.projectId = QStringLiteral("/p/shop.qdp");
    request.projectName = QStringLiteral("shop");
    request.name = QStringLiteral("Main");
    request.script = QStringLiteral("Form Main {\n}\n");
    request.targetProduct = QStringLiteral("Norvane KQ");
    for (const QStringList& references : {QStringList(), QStringList{QStringLiteral("a.vesk"), QStringLiteral("b.vesk")}}) {
        request.references = references;
        IJEXObject::EventArguments arguments = newFileEventArguments(context(), request);
        ASSERT_EQ(arguments.size(), 8u);
        const auto text = [&arguments](const char16_t* key) {
            return arguments.at(symbol_t(string_t(key))).toQString();
        };
        EXPECT_EQ(text(u"id"), QStringLiteral("{id}"));
        EXPECT_EQ(arguments.at(symbol_t(string_t(u"type"))).toInteger(), ItemType::Form);
        EXPECT_EQ(text(u"projectId"), QStringLiteral("/p/shop.qdp"));
        EXPECT_EQ(text(u"projectName"), QStringLiteral("shop"));
        EXPECT_EQ(text(u"name"), QStringLiteral("Main"));
        EXPECT_EQ(text(u"script"), QStringLiteral("Form Main {\n}\n"));
        EXPECT_EQ(text(u"targetProduct"), QStringLiteral("Norvane KQ"));
        auto* array = dynamic_cast<core::ArrayObject*>(arguments.at(symbol_t(string_t(u"references"))).object());
        ASSERT_NE(array, nullptr);
        QStringList read;
        array->forEach([&read](Variant&&, Variant&& value) { read << value.toQString(); });
        EXPECT_EQ(read, references);
    }
}

} // namespace
} // namespace jex::objects::ide
