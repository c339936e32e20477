// The summary of the selection that the document's tool bar shows: which moves, resizes,
// alignments and font styles the selected objects allow, and their common values.

#include <jexrt/widgets/design_widget.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/design_utils.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/variant.h>

namespace jex {

namespace {

const string_t kDisable(u"disable");
const string_t kEnable(u"enable");
const string_t kMix(u"mix");

struct AlignmentRules {
    const char16_t* key;
    const char16_t* allow;
    const char16_t* property;
    const char16_t* words[4];
    const char16_t* values[4];
};

const AlignmentRules kHorizontal{u"halign",
                                 u"ide.horizontalAlign.allow",
                                 u"ide.horizontalAlign.property",
                                 {u"std", u"left", u"center", u"right"},
                                 {u"ide.horizontalAlign.std.value", u"ide.horizontalAlign.left.value",
                                  u"ide.horizontalAlign.center.value", u"ide.horizontalAlign.right.value"}};
const AlignmentRules kVertical{u"valign",
                               u"ide.verticalAlign.allow",
                               u"ide.verticalAlign.property",
                               {u"std", u"top", u"middle", u"bottom"},
                               {u"ide.verticalAlign.std.value", u"ide.verticalAlign.top.value",
                                u"ide.verticalAlign.middle.value", u"ide.verticalAlign.bottom.value"}};

bool holds(const DesignWidget::SelectionInfo& info, const string_t& key, const string_t& value) {
    const auto found = info.find(key);
    return found != info.end() && found->second == value;
}

// The first object stores its word; a later one that differs makes the key "mix".
void merge(DesignWidget::SelectionInfo& info, const string_t& key, const string_t& word, bool first) {
    if (first)
        info[key] = word;
    else if (!holds(info, key, word))
        info[key] = kMix;
}

void summariseAlignment(DesignWidget::SelectionInfo& info, const Reference::Local<IJEXObject>& object,
                        const AlignmentRules& rules, bool first) {
    const string_t key(rules.key);
    if (holds(info, key, kDisable))
        return;
    const Class& cls = object->cls();
    if (!DesignUtils::readRule<bool>(cls, rules.allow, false)) {
        info[key] = kDisable;
        return;
    }
    const string_t property = DesignUtils::readRule<string_t>(cls, rules.property, string_t());
    string_t word(rules.words[0]);
    if (!property.empty()) {
        const Property::Accessor accessor = object->property(symbol_t(property), -1);
        const long long value = accessor ? accessor.get().toInteger() : 0;
        for (int i = 0; i < 4; ++i) {
            const long long mapped = DesignUtils::readRule<long long>(cls, rules.values[i], -1);
            if (mapped != -1 && mapped == value) {
                word = string_t(rules.words[i]);
                break;
            }
        }
    }
    merge(info, key, word, first);
}

void summariseFont(DesignWidget::SelectionInfo& info, const Reference::Local<IJEXObject>& object, bool first) {
    const string_t font(u"font");
    if (holds(info, font, kDisable))
        return;
    const Class& cls = object->cls();
    if (!DesignUtils::readRule<bool>(cls, u"ide.font.allow", false)) {
        info[font] = kDisable;
        return;
    }
    const char16_t* const styles[] = {u"bold", u"italic", u"underline"};
    string_t words[3] = {string_t(u"off"), string_t(u"off"), string_t(u"off")};
    const string_t property = DesignUtils::readRule<string_t>(cls, u"ide.font.property", string_t());
    if (!property.empty()) {
        const Property::Accessor accessor = object->property(symbol_t(property), -1);
        if (!accessor || accessor.spec().isNoLongerEffective()) {
            info[font] = kDisable;
            return;
        }
        const Variant value = accessor.get();
        const Reference::Local<IJEXObject> fontObject = value.isReference() ? value.getReference() : Reference::Local<IJEXObject>();
        for (int i = 0; i < 3 && fontObject; ++i)
            if (fontObject->property(symbol_t(string_t(styles[i])), -1).get().toBoolean())
                words[i] = string_t(u"on");
    }
    if (first)
        info[font] = kEnable;
    for (int i = 0; i < 3; ++i)
        merge(info, string_t(u"font") + string_t(styles[i]), words[i], first);
}

// Moving ("x", "y") or resizing ("width", "height"), as the class and the properties allow.
void summariseGeometry(DesignWidget::SelectionInfo& info, const Reference::Local<IJEXObject>& object,
                       const char16_t* rule, bool ruleDefault, const char16_t* first, const char16_t* second,
                       bool isFirst) {
    if (!DesignUtils::readRule<bool>(object->cls(), rule, ruleDefault)) {
        info[string_t(first)] = kDisable;
        info[string_t(second)] = kDisable;
        return;
    }
    for (const char16_t* name : {first, second}) {
        const string_t key(name);
        if (holds(info, key, kDisable))
            continue;
        const Property::Accessor accessor = object->property(symbol_t(key), -1);
        if (!accessor || accessor.spec().isNoLongerEffective())
            info[key] = kDisable;
        else if (isFirst)
            info[key] = kEnable;
    }
}

} // namespace

std::int64_t DesignWidget::getSelectedObjectsInfo(SelectionInfo& info) const {
    info.clear();
    if (!mFormTracker || mFormTracker->isSelected())
        return 0;
    const QList<Object> objects = getSelectedObjects();
    const Object parent = objects.isEmpty() ? Object() : objects.front()->getParent();
    if (!parent) {
        for (const char16_t* key : {u"x", u"y", u"width", u"height"})
            info[string_t(key)] = kDisable;
    } else {
        if (!DesignUtils::readRule<bool>(parent->cls(), u"ide.child.move.allow", true))
            info[string_t(u"x")] = info[string_t(u"y")] = kDisable;
        if (!DesignUtils::readRule<bool>(parent->cls(), u"ide.child.resize.allow", true))
            info[string_t(u"width")] = info[string_t(u"height")] = kDisable;
    }
    std::int64_t count = 0;
    for (const Object& object : objects) {
        const bool first = count == 0;
        summariseAlignment(info, object, kHorizontal, first);
        summariseAlignment(info, object, kVertical, first);
        summariseFont(info, object, first);
        summariseGeometry(info, object, u"ide.move.allow", false, u"x", u"y", first);
        summariseGeometry(info, object, u"ide.resize.allow", true, u"width", u"height", first);
        ++count;
    }
    return count;
}

} // namespace jex
