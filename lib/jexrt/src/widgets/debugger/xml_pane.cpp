#include <jexrt/widgets/xml_pane.h>

#include "../designer_message.h"

#include <jexrt/widgets/code_editor/code_editor.h>
#include <jexrt/widgets/ide_xml_widget.h>

#include <jex/logging/log.h>

#include <QDomDocument>

#include <utility>

namespace jex {

using designer_message::operator""_key;

XmlPane::XmlPane(IdeEditWidget* owner, QWidget* parent) : EditPane(owner, parent) {}

XmlPane::~XmlPane() = default;

void XmlPane::setXmlText(const QString& xml) {
    mXml.setXml(xml);
    editorView()->setPlainText(xml);
}

void XmlPane::takeXmlFromEditor() {
    mXml.setXml(editorView()->toPlainText());
}

bool XmlPane::setInterContextMessage(const std::unordered_map<symbol_t, std::any>& message) {
    const auto command = message.find(u"command"_key);
    if (command == message.end() || std::any_cast<const string_t&>(command->second) != string_t(u"requestDesigner"))
        return false;
    const auto name = message.find(u"requestName"_key);
    const auto parameters = message.find(u"paramRequest"_key);
    if (name == message.end() || parameters == message.end())
        return false;
    return respondToRequest(std::any_cast<const string_t&>(name->second),
                            std::any_cast<const std::unordered_map<symbol_t, std::any>&>(parameters->second));
}

bool XmlPane::respondToRequest(const string_t& name, std::unordered_map<symbol_t, std::any>) {
    Log::w(LogType::Other, [&name](QTextStream& s) { s << "XmlPane::respondToRequest(): requestName=" << name.q_str(); });
    if (name != string_t(u"getXmlDocument"))
        return false;
    // A deep copy: later edits of the pane must not reach a document already sent.
    std::unordered_map<symbol_t, std::any> response{
        {u"xmlDocument"_key, mXml.getDocument().cloneNode(true).toDocument()},
        {u"command"_key, string_t(u"responseDesignWidget")},
        {u"requestName"_key, name},
    };
    sendDownStreamMessage(std::move(response));
    return true;
}

void XmlPane::sendDownStreamMessage(std::unordered_map<symbol_t, std::any>&& message) {
    auto* document = qobject_cast<IdeXmlWidget*>(owner());
    if (!document)
        return;
    const string_t command = std::any_cast<string_t>(message[u"command"_key]);
    document->sendDownStreamMessage(command, std::move(message));
}

} // namespace jex
