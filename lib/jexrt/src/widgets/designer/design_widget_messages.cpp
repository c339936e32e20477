// The IDE core's commands to the design surface (up-stream designer messages) and the answers
// to its requests. A command is matched exactly, letter case included; a needed key that is
// missing leaves the command unhandled, and a value of another type fails with
// std::bad_any_cast after whatever the command already did.

#include <jexrt/widgets/design_widget.h>

#include "../designer_message.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/design_utils.h>

#include <cstdint>
#include <map>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

namespace jex {

using designer_message::operator""_key;

namespace {



// The value under the key, or null when the key is absent; another type throws.
template <typename T>
const T* messageValue(const DesignWidget::Message& message, const symbol_t& key) {
    const auto found = message.find(key);
    return found == message.end() ? nullptr : &std::any_cast<const T&>(found->second);
}

template <typename Range>
std::unordered_set<symbol_t> designerSymbolSet(const Range& names) {
    return std::unordered_set<symbol_t>(names.begin(), names.end());
}

} // namespace

bool DesignWidget::setInterContextMessage(const Message& message) {
    const string_t* command = messageValue<string_t>(message, u"command"_key);
    if (!command)
        return false;
    const auto is = [command](const char16_t* name) { return *command == string_t(name); };
    const auto flag = [&message](const symbol_t& key, bool otherwise) {
        const bool* value = messageValue<bool>(message, key);
        return value ? *value : otherwise;
    };

    if (is(u"setAddClass")) {
        const string_t* className = messageValue<string_t>(message, u"className"_key);
        if (!className)
            return false;
        setClassNameToAdd(*className);
        setDesignerState(DesignerState::AddObject);
        return true;
    }
    if (is(u"setDesignerState")) {
        const std::int64_t* state = messageValue<std::int64_t>(message, u"state"_key);
        if (!state)
            return false;
        setDesignerState(DesignerState(*state));
        return true;
    }
    if (is(u"setPropertyValue")) {
        const std::vector<Object> objects = getObjectsFromParam(message);
        const bool* byReference = messageValue<bool>(message, u"refExpr"_key);
        const string_t* name = messageValue<string_t>(message, u"propertyName"_key);
        const string_t* value = messageValue<string_t>(message, u"strValue"_key);
        if (objects.empty() || !byReference || !name || !value)
            return false;
        setPropertyValue(QList<Object>(objects.begin(), objects.end()), *byReference, *name, *value);
        if (flag(u"needCallback"_key, false)) {
            sendDownStreamMessage({{u"command"_key, string_t(u"updateObjectProperties")},
                                   {u"propertyNames"_key, std::unordered_set<symbol_t>{symbol_t(*name)}}});
        }
        if (symbol_t(*name) == u"font"_key && host())
            host()->updateDesignToolBar();
        return true;
    }
    if (is(u"addFunction")) {
        const Object object = getObjectFromParam(message);
        const string_t* name = messageValue<string_t>(message, u"functionName"_key);
        const auto* arguments = messageValue<std::vector<string_t>>(message, u"argumentNames"_key);
        if (!object || !name || !arguments)
            return false;
        addFunction(object, *name, *arguments);
        return true;
    }
    if (is(u"selectObject")) {
        if (const Object object = getObjectFromParam(message))
            selectObject(object);
        return true;
    }
    if (is(u"browseObjectOnScript")) {
        const Object object = getObjectFromParam(message);
        if (!object)
            return false;
        emit itemDoubleClicked(object);
        return true;
    }
    if (is(u"browsePropertyOnScript") || is(u"browseFunctionOnScript")) {
        const bool property = is(u"browsePropertyOnScript");
        const Object object = getObjectFromParam(message);
        const string_t* name = messageValue<string_t>(message, property ? u"propertyName"_key : u"functionName"_key);
        if (!object || !name)
            return false;
        const std::int64_t position =
            property ? getPositionProperty(object, symbol_t(*name)) : getPositionFunction(object, symbol_t(*name));
        if (position > 0)
            emit browseOnScript(position, flag(u"switchToScript"_key, true));
        return true;
    }
    if (is(u"setDesignConfig")) {
        const bool* showGrid = messageValue<bool>(message, u"showGrid"_key);
        const bool* snapGrid = messageValue<bool>(message, u"snapGrid"_key);
        const bool* snapObject = messageValue<bool>(message, u"snapObject"_key);
        const QSize* grid = messageValue<QSize>(message, u"gridSize"_key);
        const bool* editLock = messageValue<bool>(message, u"editLock"_key);
        if (!showGrid || !snapGrid || !snapObject || !grid || !editLock)
            return false;
        // Set directly: the setters would each report the change back to the core.
        mShowGrid = *showGrid;
        mSnapGrid = *snapGrid;
        mSnapObject = *snapObject;
        mGrid = *grid;
        updateShowGrid();
        mEditLock = *editLock;
        setEditLockTrackerItems(mEditLock, nullptr, 0);
        viewport()->update();
        const bool initializing = std::any_cast<bool>(message.count(u"initialize"_key) ? message.at(u"initialize"_key)
                                                                                       : std::any());
        if (host())
            host()->syncDesignConfig(initializing);
        return true;
    }
    if (is(u"cutObject") || is(u"copyObject") || is(u"deleteObject")) {
        const Object object = getObjectFromParam(message);
        std::vector<Object> objects;
        if (object)
            objects.push_back(object);
        if (is(u"cutObject"))
            cutObject(std::move(objects));
        else if (is(u"copyObject"))
            copyObject(std::move(objects));
        else
            deleteObject(std::move(objects));
        return true;
    }
    if (is(u"pasteToObject")) {
        // The paste takes what the clipboard holds now, as a paste by key does.
        if (getCopyBufferFromClipboard(mPasteRect, mCopyObjects, mPasteDocument))
            onItemPasted(mGrid.width(), mGrid.height(), false, {}, getObjectFromParam(message));
        return true;
    }
    if (is(u"inlineEditObject")) {
        if (QGraphicsTrackerItem* tracker = getTrackerItemFromParam(message)) {
            if (!tracker->isSelected()) {
                deselectAll();
                tracker->setSelected(true);
                updateSelectedPathNames();
            }
            inlineEdit();
        }
        return true;
    }
    if (is(u"requestDesigner")) {
        const string_t* request = messageValue<string_t>(message, u"requestName"_key);
        const Message* parameters = messageValue<Message>(message, u"paramRequest"_key);
        return request && parameters && respondToRequest(*request, *parameters);
    }
    if (is(u"reselect")) {
        onItemSelectionChanged();
        return true;
    }
    if (is(u"insertChildrenTo")) {
        const Object parent = getObjectFromParam(message);
        const string_t* className = messageValue<string_t>(message, u"className"_key);
        const std::int64_t* count = messageValue<std::int64_t>(message, u"count"_key);
        if (!parent || !className || !count)
            return false;
        onItemAdded(parent, *className, int(*count));
        return true;
    }
    if (is(u"setup")) {
        setup(nullptr, false);
        return true;
    }
    return false;
}

bool DesignWidget::respondToRequest(const string_t& requestName, const Message& parameters) {
    Message answer{{u"command"_key, string_t(u"responseDesignWidget")}, {u"requestName"_key, requestName}};
    if (requestName == string_t(u"getPropertyMapOnScript")) {
        const std::vector<Object> objects = getObjectsFromParam(parameters);
        ScriptManager::PropertyMap common;
        std::set<symbol_t> differing;
        std::set<symbol_t> events;
        mScriptManager.getScriptCommonPropertyMap(objects, common, differing);
        mScriptManager.getScriptCommonEvents(objects, events);
        answer.emplace(u"commonPropertyMapOnScript"_key,
                       std::unordered_map<symbol_t, std::pair<bool, string_t>>(common.begin(), common.end()));
        answer.emplace(u"differentValueProperty"_key, designerSymbolSet(differing));
        answer.emplace(u"commonEventsOnScript"_key, designerSymbolSet(events));
    } else if (requestName == string_t(u"getObjectAvailability")) {
        const Object object = getObjectFromParam(parameters);
        const std::vector<Object> objects = object ? std::vector<Object>{object} : std::vector<Object>();
        answer.emplace(u"pasteAvailable"_key, object && isPasteAvailable(object));
        answer.emplace(u"copyAvailable"_key, isCopyAvailable(objects));
        answer.emplace(u"deleteAvailable"_key, isDeleteAvailable(objects));
        answer.emplace(u"inlineEditAvailable"_key, object && isInlineEditAvailable(object));
    } else {
        return false;
    }
    sendDownStreamMessage(std::move(answer));
    return true;
}

} // namespace jex
