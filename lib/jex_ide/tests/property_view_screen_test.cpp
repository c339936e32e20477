// The property view on an X server of the test's own, as a person sees it while editing: every
// editor sits inside its row's value cell, the row being edited is drawn selected, the reference
// editor's "..." button is light grey, and the true/false box's list opens at the box on white;
// each editor of a typed value takes a value of any length whole.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp(QStringLiteral("1024x768x24")));
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "actor_support.h"
#include "property_view_support.h"
#include "xdotool.h"

#include <QAbstractItemView>
#include <QCursor>

#include <cstdlib>

namespace jex::test {
namespace {

using objects::ide::QPropertyItemComboBox;
using objects::ide::QPropertyItemJex;
using objects::ide::QPropertyItemTextbox;

class PropertyViewOnScreen : public PropertyViewHost {
protected:
    explicit PropertyViewOnScreen(const std::vector<string_t>& moreLibraries = {}) : PropertyViewHost(moreLibraries) {}

    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        // The pointer stays off the window: a hovered row is drawn in its own colour.
        QCursor::setPos(1010, 760);
        view.move(0, 0);
        PropertyViewHost::SetUp();
    }

    // The pixels of an area whose colour lies near the given one.
    static int near(const QImage& image, const QRect& area, const QColor& colour, int tolerance = 24) {
        int hits = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                hits += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                            std::abs(c.blue() - colour.blue()) <=
                        tolerance;
            }
        return hits;
    }
    static int dark(const QImage& image, const QRect& area) {
        int hits = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                hits += qGray(image.pixel(x, y)) < 100;
        return hits;
    }
    // A cell of a row in the view's own coordinates.
    QRect cell(QFilterTreeWidgetItem* row, int column) {
        QFilterTreeWidget* tree = view.tree();
        const QRect inViewport = tree->visualRect(tree->indexFromItem(row, column));
        return QRect(tree->viewport()->mapTo(&view, inViewport.topLeft()), inViewport.size());
    }
};

TEST_F(PropertyViewOnScreen, EditingARowShowsItsEditorInTheValueCellAndOpensTheBoxList) {
    QObject::connect(&view, &View::editDialogAvailable, &view, [] { return true; });
    QFilterTreeWidgetItem* title = textRow("title", "\"Hello\"");
    QFilterTreeWidgetItem* visible =
        specRow(spec("visible", TypeInfo::Boolean()), Variant(Primitive::Boolean(true)), "true");
    QFilterTreeWidgetItem* font =
        specRow(spec("font", TypeInfo::NonNullable(qname_t::fromString(string_t(u"JEX::X::Font")))), Variant(), "f1");
    settle();

    // A key typed on the current row starts the edit there.
    view.tree()->setCurrentItem(title);
    view.tree()->setFocus();
    settle();
    type("Wide");
    auto* text = editor<QPropertyItemTextbox>(title);
    ASSERT_TRUE(text->hasFocus());
    const QImage shown = shownAsPainted(view);
    ASSERT_FALSE(shown.isNull());

    // Each editor covers its row's value cell and nothing of the name.
    for (QFilterTreeWidgetItem* row : {title, visible, font}) {
        QWidget* widget = view.tree()->itemWidget(row, View::ValueColumn);
        const QRect placed(widget->mapTo(&view, QPoint(0, 0)), widget->size());
        SCOPED_TRACE(row->text(View::NameColumn).toStdString());
        EXPECT_TRUE(cell(row, View::ValueColumn).adjusted(-1, -1, 1, 1).contains(placed));
        EXPECT_GE(placed.width(), cell(row, View::ValueColumn).width() - 2);
        EXPECT_FALSE(placed.intersects(cell(row, View::NameColumn)));
    }
    // The edited text is drawn dark on the selected row; the selection shows through the editor.
    const QRect edited = cell(title, View::ValueColumn).adjusted(2, 3, -2, -3);
    EXPECT_GT(dark(shown, QRect(edited.topLeft(), QSize(40, edited.height()))), 10);
    const QRect selectedName = cell(title, View::NameColumn).adjusted(0, 3, 0, -3);
    const QRect plainName = cell(visible, View::NameColumn).adjusted(0, 3, 0, -3);
    const QPoint free(selectedName.right() - 4, selectedName.center().y());
    const QPoint freePlain(plainName.right() - 4, plainName.center().y());
    const QColor selectedColour = shown.pixelColor(free);
    EXPECT_NE(selectedColour, shown.pixelColor(freePlain)) << "the edited row is drawn selected";
    EXPECT_GT(selectedColour.blue(), selectedColour.red());
    EXPECT_EQ(shown.pixelColor(QPoint(edited.right() - 2, edited.center().y())), selectedColour);

    // The reference editor's button is light grey (the style shades its bevel a little).
    QPushButton* button = editor<QPropertyItemJex>(font)->dialogButton();
    const QRect buttonArea(button->mapTo(&view, QPoint(2, 2)), button->size() - QSize(4, 4));
    EXPECT_GT(near(shown, buttonArea, QColor(211, 211, 211), 60), buttonArea.width() * buttonArea.height() / 2);

    // The true/false box opens its list at the box, on white, with both entries.
    auto* box = editor<QPropertyItemComboBox>(visible);
    box->showPopup();
    QWidget* popup = box->view()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    settle();
    const QRect boxOnScreen(box->mapToGlobal(QPoint(0, 0)), box->size());
    const QRect listOnScreen = popup->geometry();
    EXPECT_LE(std::abs(listOnScreen.top() - boxOnScreen.bottom()), boxOnScreen.height() + 2);
    EXPECT_LE(std::abs(listOnScreen.left() - boxOnScreen.left()), 4);
    EXPECT_GE(listOnScreen.height(), 2 * box->view()->sizeHintForRow(0));
    const QImage list = screenArea(listOnScreen);
    const QRect inner = list.rect().adjusted(3, 3, -3, -3);
    EXPECT_GT(near(list, inner, Qt::white, 6), inner.width() * inner.height() / 3);
    EXPECT_GT(dark(list, inner), 20) << "the entries' texts";
    box->hidePopup();
    settle();
}

// A value of 40,027 UTF-16 units (a character outside the BMP among them) in each item editor
// that takes a typed value (the text box, the reference editor's line and a box of candidates):
// a letter typed into it as a person types (xdotool) and taken with Return, the view reports the
// whole value with the letter. Qt's default cut each at 32,767 units without a word.
TEST_F(PropertyViewOnScreen, EachEditorTakesAValueOfAnyLengthWhole) {
    if (!hasXdotool())
        GTEST_SKIP() << "no xdotool";
    const QString value = QLatin1Char('"') + QString(40000, QLatin1Char('a')) + QStringLiteral("bcdefghijklmnopqrstuvwxy") +
                          QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("z\"");
    ASSERT_EQ(value.size(), 40029);
    QObject::connect(&view, &View::editDialogAvailable, &view, [] { return true; });
    QFilterTreeWidgetItem* title = textRow("title", value);
    QFilterTreeWidgetItem* font =
        specRow(spec("font", TypeInfo::NonNullable(qname_t::fromString(string_t(u"JEX::X::Font")))), Variant(), value);
    QFilterTreeWidgetItem* caption =
        specRow(spec("caption", TypeInfo::String(), {CandidateInfo::Immediate(Primitive::String(string_t(u"\"a\"")))}),
                Variant(), value);
    settle();
    const struct {
        const char* name;
        QFilterTreeWidgetItem* row;
        QWidget* typedInto;
    } cases[] = {
        {"title", title, editor<QPropertyItemTextbox>(title)},
        {"font", font, editor<QPropertyItemJex>(font)->focusWidget()},
        {"caption", caption, editor<QPropertyItemComboBox>(caption)->lineEdit()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.typedInto, nullptr);
        view.tree()->scrollToItem(c.row);
        settle();
        reports.clear();
        ASSERT_TRUE(xdotoolClick(c.typedInto->mapToGlobal(c.typedInto->rect().center())));
        ASSERT_TRUE(pumpUntil([&] { return c.typedInto->hasFocus(); }));
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("End"),
                             QStringLiteral("Left"), QStringLiteral("x"), QStringLiteral("Return")}));
        ASSERT_TRUE(pumpUntil([&] { return !reports.empty(); }));
        ASSERT_EQ(reports.size(), 1u);
        const QString typed = value.left(value.size() - 1) + QStringLiteral("x\"");
        const QString reported = QString::fromStdString(reports[0]);
        EXPECT_EQ(reported.size(), QStringLiteral("0 %1=").arg(QLatin1String(c.name)).size() + typed.size());
        EXPECT_TRUE(reported == QStringLiteral("0 %1=").arg(QLatin1String(c.name)) + typed) << reported.right(40).toStdString();
    }
}

// The controls as the designer shows them: each property of named constants is a box of those
// names (a print form's text field's alignments, a Label's and a Button's alignments, picture
// sizing, wrapping and style), the value 0 shown by its constant's name, and its list opens with
// every name drawn; the name chosen is what the view reports.
class EnumerationsOnScreen : public PropertyViewOnScreen {
protected:
    EnumerationsOnScreen() : PropertyViewOnScreen({string_t(u"jex_ui_extra")}) {}
};

TEST_F(EnumerationsOnScreen, EachPropertyOfNamedConstantsOffersTheirNames) {
    ASSERT_EQ(run("PrintForm pf { TextField t { x = 0; y = 0; width = 100; height = 20; } }\n"
                  "Form f { Label l { x = 0; y = 0; width = 90; height = 20; }\n"
                  "         Button b { x = 0; y = 30; width = 90; height = 20; } }\n"),
              std::vector<std::string>{});
    const QStringList horizontal{"ALIGN_STD", "ALIGN_LEFT", "ALIGN_CENTER", "ALIGN_RIGHT"};
    const QStringList vertical{"ALIGN_STD", "ALIGN_TOP", "ALIGN_MIDDLE", "ALIGN_BOTTOM"};
    const QStringList resize{"RESIZE_STD", "RESIZE_KEEPRATIO", "RESIZE_FREE"};
    const struct {
        const char* object;
        const char* property;
        QStringList names;
        const char* shown; // the current value's name
    } cases[] = {
        {"pf.t", "horizontalAlign", horizontal, "ALIGN_STD"},
        {"pf.t", "verticalAlign", vertical, "ALIGN_STD"},
        {"f.l", "horizontalAlign", horizontal, "ALIGN_STD"},
        {"f.l", "verticalAlign", vertical, "ALIGN_STD"},
        {"f.l", "resize", resize, "RESIZE_STD"},
        {"f.l", "wordWrap", {"WRAPMODE_NONE", "WRAPMODE_WORD", "WRAPMODE_ANYWHERE"}, "WRAPMODE_WORD"},
        {"f.b", "style", {"BUTTON_STD", "BUTTON_ICON"}, "BUTTON_STD"},
        {"f.b", "resize", resize, "RESIZE_STD"},
        {"f.b", "horizontalAlign", horizontal, "ALIGN_STD"},
    };
    const char* shownObject = "";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.object) + "." + c.property);
        if (std::string(shownObject) != c.object) {
            objects::ui::DisplayObject* shown = object(c.object);
            ASSERT_NE(shown, nullptr);
            view.buildPropertyRows(Reference::Local<IJEXObject>(shown->handleId()), objects::ide::PropertyStates(),
                                   Reference::Local<IJEXObject>());
            settle();
            shownObject = c.object;
        }
        QFilterTreeWidgetItem* row = view.rowOf(sym(c.property));
        ASSERT_NE(row, nullptr);
        auto* box = editor<QPropertyItemComboBox>(row);
        ASSERT_NE(box, nullptr) << "a box, not a text box";
        QStringList names;
        for (int i = 0; i < box->count(); ++i)
            names << box->itemText(i);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(box->currentText(), QLatin1String(c.shown));
        view.tree()->scrollToItem(row);
        settle();
        box->showPopup();
        QWidget* popup = box->view()->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
        settle();
        // Each name is drawn in its own entry of the list (the current one light on the
        // selection's colour): pixels that stand out from the entry's background.
        const QImage list = screenArea(popup->geometry());
        for (int i = 0; i < c.names.size(); ++i) {
            const QRect entry = box->view()->visualRect(box->model()->index(i, 0));
            const QRect inList =
                QRect(box->view()->viewport()->mapTo(popup, entry.topLeft()), entry.size()).intersected(list.rect());
            ASSERT_FALSE(inList.isEmpty()) << c.names[i].toStdString();
            const int background = qGray(list.pixel(inList.right() - 2, inList.center().y()));
            int standing = 0;
            for (int y = inList.top(); y <= inList.bottom(); ++y)
                for (int x = inList.left(); x <= inList.right(); ++x)
                    standing += std::abs(qGray(list.pixel(x, y)) - background) > 80;
            EXPECT_GT(standing, 20) << c.names[i].toStdString();
        }
        box->hidePopup();
        settle();
    }
    // Choosing a name and taking it reports it as the value.
    view.tree()->setCurrentItem(view.rowOf(sym("horizontalAlign")));
    auto* box = editor<QPropertyItemComboBox>(view.rowOf(sym("horizontalAlign")));
    box->setFocus(Qt::TabFocusReason);
    box->setCurrentIndex(2);
    key(Qt::Key_Return);
    EXPECT_EQ(reports, std::vector<std::string>{"0 horizontalAlign=ALIGN_CENTER"});
}

// An entry picked from a box's list, by the pointer or by the keys (Alt+Down, then Down, Return),
// is reported as a typed value is, once, for each box the rows get: the true/false box, a box of
// candidates and the box inside a reference editor; a list closed with Escape reports nothing.
// Before, the list's taking the keys ended the edit with nothing changed and gave the tree the
// focus, so the pick that followed was never reported.
TEST_F(PropertyViewOnScreen, AnEntryPickedFromTheListIsReportedAsATypedValue) {
    if (!hasXdotool())
        GTEST_SKIP() << "no xdotool";
    QObject::connect(&view, &View::editDialogAvailable, &view, [] { return true; });
    const std::vector<CandidateInfo> names{CandidateInfo::DollarConstant(sym("STD")),
                                           CandidateInfo::DollarConstant(sym("LEFT")),
                                           CandidateInfo::DollarConstant(sym("RIGHT"))};
    QFilterTreeWidgetItem* visible =
        specRow(spec("visible", TypeInfo::Boolean()), Variant(Primitive::Boolean(true)), "true");
    QFilterTreeWidgetItem* align = specRow(spec("align", TypeInfo::Integer(), names), Variant(), "STD");
    QFilterTreeWidgetItem* colour = specRow(
        spec("colour", TypeInfo::NonNullable(qname_t::fromString(string_t(u"JEX::X::Color"))), names), Variant(), "STD");
    settle();
    const auto boxOf = [this](QFilterTreeWidgetItem* row) -> QPropertyItemComboBox* {
        if (auto* reference = editor<QPropertyItemJex>(row))
            return dynamic_cast<QPropertyItemComboBox*>(reference->focusWidget());
        return editor<QPropertyItemComboBox>(row);
    };
    ASSERT_NE(editor<QPropertyItemJex>(colour), nullptr) << "the reference editor holds the box";
    const auto openList = [](QPropertyItemComboBox* box) {
        // The drop-down arrow at the box's right end.
        if (!xdotoolClick(box->mapToGlobal(QPoint(box->width() - 6, box->height() / 2))))
            return false;
        return pumpUntil([box] { return box->view()->isVisible(); }) &&
               QTest::qWaitForWindowExposed(box->view()->window());
    };
    const struct {
        const char* name;
        QFilterTreeWidgetItem* row;
        const char* byPointer; // the second entry
        const char* byKeys;    // the entry below it
    } cases[] = {
        {"visible", visible, "false", "true"},
        {"align", align, "LEFT", "RIGHT"},
        {"colour", colour, "LEFT", "RIGHT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPropertyItemComboBox* box = boxOf(c.row);
        ASSERT_NE(box, nullptr);
        reports.clear();
        ASSERT_TRUE(openList(box));
        const QRect second = box->view()->visualRect(box->model()->index(1, 0));
        ASSERT_TRUE(xdotoolClick(box->view()->viewport()->mapToGlobal(second.center())));
        ASSERT_TRUE(pumpUntil([&] { return !reports.empty(); }));
        EXPECT_EQ(reports, std::vector<std::string>{std::string("0 ") + c.name + "=" + c.byPointer});

        // The keys alone: a click into the box's text, Alt+Down opens the list, and there Down
        // (for the true/false box Up, back to "true") and Return.
        reports.clear();
        ASSERT_TRUE(xdotoolClick(box->mapToGlobal(QPoint(8, box->height() / 2))));
        ASSERT_TRUE(pumpUntil([box] { return box->hasFocus(); }));
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("alt+Down")}));
        ASSERT_TRUE(pumpUntil([box] { return box->view()->isVisible(); }));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box->view()->window()));
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40"),
                             QLatin1String(std::string(c.name) == "visible" ? "Up" : "Down"), QStringLiteral("Return")}));
        ASSERT_TRUE(pumpUntil([&] { return !reports.empty(); }));
        EXPECT_EQ(reports, std::vector<std::string>{std::string("0 ") + c.name + "=" + c.byKeys});

        // Closed with Escape, the list changes nothing and reports nothing; the box keeps the keys.
        reports.clear();
        ASSERT_TRUE(openList(box));
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40"),
                             QStringLiteral("Down"), QStringLiteral("Escape")}));
        ASSERT_TRUE(pumpUntil([box] { return !box->view()->isVisible() && box->hasFocus(); }));
        settle();
        EXPECT_EQ(box->currentText(), QLatin1String(c.byKeys));
        EXPECT_TRUE(reports.empty());
    }
}

} // namespace
} // namespace jex::test
