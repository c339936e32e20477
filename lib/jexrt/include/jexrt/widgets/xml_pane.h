#pragma once

// The edit pane of an XML resource: the text and its parsed document, and the one designer
// request it answers, a copy of that document for the design-time actor that asks. GUI
// thread only.

#include <jexrt/runtime/xml_manager.h>
#include <jexrt/widgets/edit_pane.h>

#include <jex/types/string.h>

#include <any>
#include <unordered_map>

namespace jex {

class XmlPane : public EditPane {
    Q_OBJECT

public:
    XmlPane(IdeEditWidget* owner, QWidget* parent);
    ~XmlPane() override;

    XmlManager& xmlManager() noexcept { return mXml; }
    // Stores the text and shows it.
    void setXmlText(const QString& xml);
    // Stores the editor's text.
    void takeXmlFromEditor();
    // "requestDesigner" with a request name and parameters; true when answered. A value of
    // another type than expected throws std::bad_any_cast.
    bool setInterContextMessage(const std::unordered_map<symbol_t, std::any>& message);
    bool respondToRequest(const string_t& name, std::unordered_map<symbol_t, std::any> parameters);
    // To the IDE core on behalf of the owning XML document's design-time actor; dropped
    // without that actor.
    void sendDownStreamMessage(std::unordered_map<symbol_t, std::any>&& message);

private:
    XmlManager mXml;
};

} // namespace jex
