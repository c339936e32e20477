// The new-file templates and the event arguments of a new file.

#include "project/project_templates.h"

#include <jex_ide/widgets/project_item.h>

#include <jex_core/declaration_text.h>
#include <jex_core/objects/array_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/widgets/filter_tree_widget.h>

#include <QCoreApplication>
#include <QSize>

namespace jex::objects::ide {

namespace {

// The comments of the templates are translated as the project view's own texts.
QString templateComment(const char* text) {
    return QCoreApplication::translate("jex::objects::ide::QJEXProjectView", text);
}

QString templateInitComment(const QString& indent) {
    return indent + QStringLiteral("# ") + templateComment("Please write initialization code here.") +
           QLatin1Char('\n');
}

QString formTemplate(const QString& name) {
    return QStringLiteral("Form ") + name + QStringLiteral(" {\n") +
           QStringLiteral("\tx = 0;\n\ty = 0;\n\twidth = 800;\n\theight = 600;\n\n\tif (!Application.DESIGNTIME) {\n") +
           templateInitComment(QStringLiteral("\t\t")) + QStringLiteral("\t}\n}\n");
}

QString dialogTemplate(const QString& name) {
    return QStringLiteral("Dialog ") + name + QStringLiteral(" {\n") +
           QStringLiteral("\tForm dialogForm {\n\t\tx = 0;\n\t\ty = 0;\n\t\twidth = 800;\n\t\theight = 600;\n\t}\n\n"
                          "\tif (!Application.DESIGNTIME) {\n") +
           templateInitComment(QStringLiteral("\t\t")) + QStringLiteral("\t}\n}\n");
}

QString printFormTemplate(const QString& name) {
    return QStringLiteral("PrintForm ") + name + QStringLiteral(" {\n") +
           QStringLiteral("\tx = 0;\n\ty = 0;\n\twidth = 700;\n\theight = 990;\n\n\tif (!Application.DESIGNTIME) {\n") +
           templateInitComment(QStringLiteral("\t\t")) + QStringLiteral("\n\t\t# ") +
           templateComment("Uncomment the next line to preview.") +
           QStringLiteral("\n\t\t# PrintPreview.previewDirect(printDocument());\n\t}\n}\n");
}

QString classTemplate(const QString& name) {
    // The name ends in ".jex"; a shorter name leaves nothing rather than failing.
    return QStringLiteral("namespace ") + name.left(qMax(0, name.size() - 4)) + QStringLiteral(" {\n}\n");
}

QFilterTreeWidgetItem& templateProjectItem(QFilterTreeWidgetItem& item) {
    QFilterTreeWidgetItem* top = &item;
    while (top->parent())
        top = top->parent();
    return *top;
}

} // namespace

bool isDesignType(int type) {
    return type == ItemType::Form || type == ItemType::Dialog || type == ItemType::PrintForm;
}

QString newFileText(int type, const QString& name) {
    switch (type) {
    case ItemType::Form:
        return formTemplate(name);
    case ItemType::Dialog:
        return dialogTemplate(name);
    case ItemType::PrintForm:
        return printFormTemplate(name);
    case ItemType::Class:
        return classTemplate(name);
    case ItemType::Resource:
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resource>\n\n</resource>\n");
    default:
        return QString();
    }
}

QString newFileName(int type, const QString& name) {
    return type == ItemType::Resource ? QStringLiteral("resource.xml") : name;
}

QVariantHash newDesignSettings() {
    return {{QStringLiteral("showGrid"), true},
            {QStringLiteral("snapGrid"), true},
            {QStringLiteral("snapObject"), true},
            {QStringLiteral("gridSize"), QSize(8, 8)},
            {QStringLiteral("editLock"), false}};
}

NewFileRequest prepareNewFile(QFilterTreeWidgetItem& fileItem, const QStringList& references) {
    const QFilterTreeWidgetItem& project = templateProjectItem(fileItem);
    NewFileRequest request;
    request.id = symbol_t(string_t(fileItem.data(0, ItemRole::Id).toString()));
    request.type = fileItem.data(0, ItemRole::Type).toInt();
    request.projectId = project.data(0, ItemRole::Path).toString();
    request.projectName = project.text(0);
    request.references = references;
    request.targetProduct =
        project.data(0, ItemRole::ProjectInfo).toHash().value(QStringLiteral("targetProduct")).toString();
    if (isDesignType(request.type))
        fileItem.setData(0, ItemRole::ProjectInfo, newDesignSettings());
    const QString name = fileItem.data(0, ItemRole::Name).toString();
    request.script = newFileText(request.type, name);
    request.name = newFileName(request.type, name);
    return request;
}

IJEXObject::EventArguments newFileEventArguments(ActorContext& context, const NewFileRequest& request) {
    using core::sym;
    const Reference::Local<IJEXObject> made = context.makeArrayObject();
    auto& references = static_cast<core::ArrayObject&>(*made);
    references.reserveArrayElements(std::uint64_t(request.references.size()));
    for (int i = 0; i < request.references.size(); ++i)
        references.setArrayElement(i, Primitive::String(string_t(request.references[i])));
    const auto text = [](const QString& value) { return Variant(Primitive::String(string_t(value))); };
    return {{sym(u"id"), Variant(Primitive::String(request.id.str()))},
            {sym(u"type"), Variant(Primitive::Integer(request.type))},
            {sym(u"projectId"), text(request.projectId)},
            {sym(u"projectName"), text(request.projectName)},
            {sym(u"name"), text(request.name)},
            {sym(u"script"), text(request.script)},
            {sym(u"references"), Variant(made)},
            {sym(u"targetProduct"), text(request.targetProduct)}};
}

} // namespace jex::objects::ide
