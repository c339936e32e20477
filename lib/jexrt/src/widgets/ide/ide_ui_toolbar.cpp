// The designer tool bar of a form's document: its actions in order, the Shift state of the
// clicks that align sizes, the commands passed on to the design surface, and the availability
// and check marks that follow the selection.

#include <jexrt/widgets/ide_ui_widget.h>

#include <jexrt/widgets/design_widget.h>
#include <jexrt/widgets/toolbar_click_filters.h>

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <cstdint>

namespace jex {

namespace {

constexpr const char* kHorizontalAlign[3] = {"hAlignLeft", "hAlignCenter", "hAlignRight"};
constexpr const char* kVerticalAlign[3] = {"vAlignTop", "vAlignMiddle", "vAlignBottom"};

// A tool-bar command reaches the surface only while it exists.
template <typename... Params, typename... Args>
void toDesigner(const QPointer<DesignWidget>& surface, void (DesignWidget::*command)(Params...), Args... args) {
    if (surface)
        (surface.data()->*command)(args...);
}

} // namespace

void IdeUiWidget::buildToolBar(QToolBar* bar) {
    struct Entry {
        const char* text;
        const char* icon;
        bool checkable;
        const char* key; // a key of the selection's actions; null for the others
    };
    using Slot = void (IdeUiWidget::*)(bool);
    using Plain = void (IdeUiWidget::*)();
    const auto add = [bar](const char* text, const char* folder, const char* icon, bool checkable) {
        QAction* action =
            bar->addAction(QIcon(QStringLiteral(":/internal/rt/designer/%1/%2").arg(QLatin1String(folder), QLatin1String(icon))),
                           tr(text));
        action->setCheckable(checkable);
        return action;
    };
    const auto toggle = [this, add](const char* text, const char* icon, Slot slot, const char* key) {
        QAction* action = add(text, "toolbar", icon, true);
        connect(action, &QAction::triggered, this, slot);
        if (key) {
            action->setEnabled(false);
            mActions.insert(QLatin1String(key), action);
        }
        return action;
    };
    const auto command = [this, add](const char* text, const char* icon, Plain slot, const char* key) {
        QAction* action = add(text, "toolbar", icon, false);
        connect(action, &QAction::triggered, this, slot);
        if (key) {
            action->setEnabled(false);
            mActions.insert(QLatin1String(key), action);
        }
        return action;
    };

    mDesignAction = add(QT_TR_NOOP("Edit"), "designview", "design.png", true);
    mDesignAction->setChecked(true);
    connect(mDesignAction, &QAction::triggered, this, &IdeUiWidget::design);
    bar->addSeparator();
    mEditLockAction = toggle(QT_TR_NOOP("Move Lock"), "edit_lock.png", &IdeUiWidget::editLock, nullptr);
    bar->addSeparator();
    toggle(QT_TR_NOOP("Bold"), "font_bold.png", &IdeUiWidget::fontBold, "fontBold");
    toggle(QT_TR_NOOP("Italic"), "font_italic.png", &IdeUiWidget::fontItalic, "fontItalic");
    toggle(QT_TR_NOOP("Underline"), "font_underline.png", &IdeUiWidget::fontUnderline, "fontUnderline");
    bar->addSeparator();
    toggle(QT_TR_NOOP("Left"), "align_left.png", &IdeUiWidget::titleAlignLeft, "hAlignLeft");
    toggle(QT_TR_NOOP("Center"), "align_center.png", &IdeUiWidget::titleAlignCenter, "hAlignCenter");
    toggle(QT_TR_NOOP("Right"), "align_right.png", &IdeUiWidget::titleAlignRight, "hAlignRight");
    toggle(QT_TR_NOOP("Top"), "align_top.png", &IdeUiWidget::titleAlignTop, "vAlignTop");
    toggle(QT_TR_NOOP("Vertical Center"), "align_middle.png", &IdeUiWidget::titleAlignMiddle, "vAlignMiddle");
    toggle(QT_TR_NOOP("Bottom"), "align_bottom.png", &IdeUiWidget::titleAlignBottom, "vAlignBottom");
    bar->addSeparator();
    mSnapGridAction = toggle(QT_TR_NOOP("Snap to Grid"), "layout_snap.png", &IdeUiWidget::layoutSnapGrid, nullptr);
    mShowGridAction = toggle(QT_TR_NOOP("Show Grid"), "layout_grid.png", &IdeUiWidget::layoutShowGrid, nullptr);
    command(QT_TR_NOOP("Grid Setting"), "layout_setting.png", &IdeUiWidget::layoutGridSize, nullptr);
    mSnapObjectAction = toggle(QT_TR_NOOP("Show Guide and Snap to Object"), "layout_snap_object.png",
                               &IdeUiWidget::layoutSnapObject, nullptr);
    bar->addSeparator();
    command(QT_TR_NOOP("Align Left"), "layout_left.png", &IdeUiWidget::layoutLeft, "layout1Left");
    command(QT_TR_NOOP("Align Center"), "layout_center.png", &IdeUiWidget::layoutCenter, "layout1Center");
    command(QT_TR_NOOP("Align Right"), "layout_right.png", &IdeUiWidget::layoutRight, "layout1Right");
    command(QT_TR_NOOP("Align Top"), "layout_top.png", &IdeUiWidget::layoutTop, "layout1Top");
    command(QT_TR_NOOP("Align Vertical Center"), "layout_middle.png", &IdeUiWidget::layoutMiddle, "layout1Middle");
    command(QT_TR_NOOP("Align Bottom"), "layout_bottom.png", &IdeUiWidget::layoutBottom, "layout1Bottom");
    bar->addSeparator();
    command(QT_TR_NOOP("Align Widths"), "layout_width.png", &IdeUiWidget::layoutWidth, "layout2Width");
    command(QT_TR_NOOP("Align Heights"), "layout_height.png", &IdeUiWidget::layoutHeight, "layout2Height");
    command(QT_TR_NOOP("Align Horizontal Position"), "layout_hpos.png", &IdeUiWidget::layoutHPosition, "layout2HPos");
    command(QT_TR_NOOP("Align Vertical Position"), "layout_vpos.png", &IdeUiWidget::layoutVPosition, "layout2VPos");
    bar->addSeparator();
    command(QT_TR_NOOP("Align Horizontal Spacing"), "layout_hspacing.png", &IdeUiWidget::layoutHSpacing,
            "layout3HSpacing");
    command(QT_TR_NOOP("Align Vertical Spacing"), "layout_vspacing.png", &IdeUiWidget::layoutVSpacing,
            "layout3VSpacing");
}

void IdeUiWidget::watchAlignSizeClicks(QWidget* page, QToolBar* bar) {
    // Align Widths and Align Heights take the smallest size when Shift alone was held.
    auto* checker = new ModifierCheckerOnMouseRelease(page);
    connect(checker, &ModifierCheckerOnMouseRelease::lButtonRelease, this,
            [this](QPoint, Qt::KeyboardModifiers mods) {
                mAdjustToMin = mods.testFlag(Qt::ShiftModifier) && !(mods & (Qt::ControlModifier | Qt::AltModifier));
            });
    for (const char* key : {"layout2Width", "layout2Height"})
        if (QWidget* button = bar->widgetForAction(mActions.value(QLatin1String(key))))
            button->installEventFilter(checker);
    // The overflow button's menu holds the actions that do not fit: watched once it exists.
    auto* extension = new ToolBarExtensionEventFilter(page);
    for (QToolButton* more : bar->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"),
                                                              Qt::FindDirectChildrenOnly)) {
        more->installEventFilter(extension);
        connect(extension, &ToolBarExtensionEventFilter::lButtonPressed, more, [more, checker] {
            if (QMenu* menu = more->findChild<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
                menu->installEventFilter(checker);
        });
    }
}


// --- tool-bar commands -----------------------------------------------------------------------

void IdeUiWidget::editLock(bool checked) {
    toDesigner(mDesignWidget, &DesignWidget::setEditLock, checked);
}
void IdeUiWidget::fontBold(bool checked) {
    toDesigner(mDesignWidget, &DesignWidget::fontSelectedBold, checked);
}
void IdeUiWidget::fontItalic(bool checked) {
    toDesigner(mDesignWidget, &DesignWidget::fontSelectedItalic, checked);
}
void IdeUiWidget::fontUnderline(bool checked) {
    toDesigner(mDesignWidget, &DesignWidget::fontSelectedUnderline, checked);
}

void IdeUiWidget::uncheckOthers(const char* const (&group)[3], int kept) {
    for (int i = 0; i < 3; ++i) {
        QAction* action = i == kept ? nullptr : mActions.value(QLatin1String(group[i]));
        if (!action)
            continue;
        const QSignalBlocker blocker(action);
        action->setChecked(false);
    }
}

void IdeUiWidget::titleAlignLeft(bool checked) {
    uncheckOthers(kHorizontalAlign, 0);
    toDesigner(mDesignWidget, &DesignWidget::titleAlignSelectedLeft, checked);
}
void IdeUiWidget::titleAlignCenter(bool checked) {
    uncheckOthers(kHorizontalAlign, 1);
    toDesigner(mDesignWidget, &DesignWidget::titleAlignSelectedCenter, checked);
}
void IdeUiWidget::titleAlignRight(bool checked) {
    uncheckOthers(kHorizontalAlign, 2);
    toDesigner(mDesignWidget, &DesignWidget::titleAlignSelectedRight, checked);
}
void IdeUiWidget::titleAlignTop(bool checked) {
    uncheckOthers(kVerticalAlign, 0);
    toDesigner(mDesignWidget, &DesignWidget::titleAlignSelectedTop, checked);
}
void IdeUiWidget::titleAlignMiddle(bool checked) {
    uncheckOthers(kVerticalAlign, 1);
    toDesigner(mDesignWidget, &DesignWidget::titleAlignSelectedMiddle, checked);
}
void IdeUiWidget::titleAlignBottom(bool checked) {
    uncheckOthers(kVerticalAlign, 2);
    toDesigner(mDesignWidget, &DesignWidget::titleAlignSelectedBottom, checked);
}

void IdeUiWidget::layoutSnapGrid(bool checked) {
    toDesigner(mDesignWidget, &DesignWidget::setSnapGrid, checked);
}
void IdeUiWidget::layoutShowGrid(bool checked) {
    toDesigner(mDesignWidget, &DesignWidget::setShowGrid, checked);
}
void IdeUiWidget::layoutSnapObject(bool checked) {
    toDesigner(mDesignWidget, &DesignWidget::setSnapObject, checked);
}
void IdeUiWidget::layoutLeft() {
    toDesigner(mDesignWidget, &DesignWidget::layoutSelectedLeft);
}
void IdeUiWidget::layoutCenter() {
    toDesigner(mDesignWidget, &DesignWidget::layoutSelectedCenter);
}
void IdeUiWidget::layoutRight() {
    toDesigner(mDesignWidget, &DesignWidget::layoutSelectedRight);
}
void IdeUiWidget::layoutTop() {
    toDesigner(mDesignWidget, &DesignWidget::layoutSelectedTop);
}
void IdeUiWidget::layoutMiddle() {
    toDesigner(mDesignWidget, &DesignWidget::layoutSelectedMiddle);
}
void IdeUiWidget::layoutBottom() {
    toDesigner(mDesignWidget, &DesignWidget::layoutSelectedBottom);
}
void IdeUiWidget::layoutWidth() {
    toDesigner(mDesignWidget, &DesignWidget::layoutSelectedWidth, mAdjustToMin);
}
void IdeUiWidget::layoutHeight() {
    toDesigner(mDesignWidget, &DesignWidget::layoutSelectedHeight, mAdjustToMin);
}
void IdeUiWidget::layoutHPosition() {
    toDesigner(mDesignWidget, &DesignWidget::layoutSelectedHPosition);
}
void IdeUiWidget::layoutVPosition() {
    toDesigner(mDesignWidget, &DesignWidget::layoutSelectedVPosition);
}
void IdeUiWidget::layoutHSpacing() {
    toDesigner(mDesignWidget, &DesignWidget::layoutSelectedHSpacing);
}
void IdeUiWidget::layoutVSpacing() {
    toDesigner(mDesignWidget, &DesignWidget::layoutSelectedVSpacing);
}

// --- the selection's actions ------------------------------------------------------------------

void IdeUiWidget::updateCheckedAndEnabled() {
    if (mActions.isEmpty() || !mDesignWidget)
        return;
    DesignWidget::SelectionInfo info;
    // Without a selection there is nothing to summarise.
    const std::int64_t count =
        mDesignWidget->getSelectedTrackerItems().isEmpty() ? 0 : mDesignWidget->getSelectedObjectsInfo(info);
    const auto value = [&info](const char16_t* key) {
        const auto found = info.find(string_t(key));
        return found == info.end() ? string_t() : found->second;
    };
    const auto set = [this](const char* key, bool enabled, bool checked) {
        QAction* action = mActions.value(QLatin1String(key));
        if (!action)
            return;
        if (action->isCheckable()) {
            const QSignalBlocker blocker(action);
            action->setChecked(checked);
        }
        action->setEnabled(enabled);
    };
    if (count == 0) {
        for (const QPointer<QAction>& action : mActions)
            if (action) {
                const QSignalBlocker blocker(action.data());
                if (action->isCheckable())
                    action->setChecked(false);
                action->setEnabled(false);
            }
        return;
    }
    const bool font = value(u"font") != string_t(u"disable");
    set("fontBold", font, font && value(u"fontbold") == string_t(u"on"));
    set("fontItalic", font, font && value(u"fontitalic") == string_t(u"on"));
    set("fontUnderline", font, font && value(u"fontunderline") == string_t(u"on"));

    const auto alignGroup = [&](const char* const (&keys)[3], const char16_t* infoKey, const char16_t* const (&values)[3]) {
        const string_t v = value(infoKey);
        const bool enabled = v != string_t(u"disable");
        for (int i = 0; i < 3; ++i)
            set(keys[i], enabled, enabled && v == string_t(values[i]));
    };
    static const char16_t* const horizontal[3] = {u"left", u"center", u"right"};
    static const char16_t* const vertical[3] = {u"top", u"middle", u"bottom"};
    alignGroup(kHorizontalAlign, u"halign", horizontal);
    alignGroup(kVerticalAlign, u"valign", vertical);

    const bool x = value(u"x") == string_t(u"enable");
    const bool y = value(u"y") == string_t(u"enable");
    const bool width = value(u"width") == string_t(u"enable");
    const bool height = value(u"height") == string_t(u"enable");
    for (const char* key : {"layout1Left", "layout1Center", "layout1Right"})
        set(key, x, false);
    for (const char* key : {"layout1Top", "layout1Middle", "layout1Bottom"})
        set(key, y, false);
    set("layout2Width", count >= 2 && width, false);
    set("layout2Height", count >= 2 && height, false);
    set("layout2HPos", count >= 2 && x, false);
    set("layout2VPos", count >= 2 && y, false);
    set("layout3HSpacing", count >= 3 && x, false);
    set("layout3VSpacing", count >= 3 && y, false);
}


} // namespace jex
