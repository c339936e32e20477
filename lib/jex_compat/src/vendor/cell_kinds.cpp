// The cells that act on their own instead of being typed into: check boxes that a click or the
// Space key ticks, buttons that go down and up (or stay down), combo boxes whose list opens under
// them; how each is drawn; and what the other kinds show and take.

#include "grid_window.h"

#include "cell_values.h"
#include "formula_engine.h"

#include <jex_compat/vendor/cell_alignment.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace jex::vendor {

namespace {

constexpr std::int32_t kCheckThreeState = 0x06;
constexpr std::int32_t kCheckCentred = 0x300;
constexpr std::int32_t kCheckTextLeft = 0x20;
// The width of a combo box's button at the cell's right.
constexpr int kComboButton = 16;

QStringList comboItems(const SS_CELLTYPE& type) {
    QStringList items;
    const char16_t* item = type.items;
    for (std::int32_t i = 0; item && i < type.count; ++i) {
        items << QString::fromUtf16(item);
        item += items.back().size() + 1;
    }
    return items;
}

// The list of a combo box cell: a chosen item goes to the cell, and the list's closing is
// reported whether an item was chosen or not.
class ComboList : public QListWidget {
public:
    ComboList(GridWindow& grid, std::int32_t col, std::int32_t row)
        : QListWidget(&grid), mGrid(grid), mCol(col), mRow(row) {
        setWindowFlags(Qt::Popup);
        setAttribute(Qt::WA_DeleteOnClose);
        connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { choose(this->row(item)); });
        connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { choose(this->row(item)); });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            choose(currentRow());
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            close();
            return;
        }
        QListWidget::keyPressEvent(event);
    }
    void hideEvent(QHideEvent* event) override {
        QListWidget::hideEvent(event);
        if (mClosed)
            return;
        mClosed = true;
        SS_NOTIFY record{12, {mCol, mRow, mChosen ? 1 : 0}};
        QMetaObject::invokeMethod(
            &mGrid,
            [grid = &mGrid, record]() mutable {
                grid->send(SS_MSG_COMBOCLOSEUP, 0, std::int64_t(reinterpret_cast<std::intptr_t>(&record)));
            },
            Qt::QueuedConnection);
        close();
    }

private:
    void choose(int item) {
        if (item < 0 || mChosen)
            return;
        mChosen = true;
        mGrid.chooseComboItem(mCol, mRow, item);
        close();
    }

    GridWindow& mGrid;
    std::int32_t mCol, mRow;
    bool mChosen = false, mClosed = false;
};

} // namespace

bool GridWindow::protectedCell(std::int32_t col, std::int32_t row) const {
    const Cell* c = findCell(col, row);
    return options.value(kProtect) && c && c->locked;
}

bool GridWindow::typedCell(std::int32_t col, std::int32_t row) const {
    switch (lookOf(col, row).type.type) {
    case SS_TYPE_STATICTEXT_CODE:
    case SS_TYPE_PICTURE_CODE:
    case SS_TYPE_CUSTOM_CODE:
    case SS_TYPE_BUTTON_CODE:
    case SS_TYPE_COMBOBOX:
    case SS_TYPE_CHECKBOX_CODE:
    case SS_TYPE_OWNERDRAW_CODE:
        return false;
    default:
        return true;
    }
}

QString GridWindow::shownTextOf(std::int32_t col, std::int32_t row) const {
    const Cell* c = findCell(col, row);
    return c ? shownText(lookOf(col, row).type, c->text, c->comboSel) : QString();
}

QString GridWindow::exportedText(std::int32_t col, std::int32_t row, bool unformatted, bool checkFalse) const {
    const Cell* c = findCell(col, row);
    const QString value = c ? c->text : QString();
    const SS_CELLTYPE type = lookOf(col, row).type;
    // What the sheet masks no export shows.
    if (passwordCell(type))
        return passwordMask(value);
    if (unformatted)
        return value;
    switch (type.type) {
    case SS_TYPE_CHECKBOX_CODE:
        return value == QLatin1String("1") ? QStringLiteral("True") : checkFalse ? QStringLiteral("False") : QString();
    case SS_TYPE_BUTTON_CODE:
    case SS_TYPE_PICTURE_CODE:
        return value;
    default:
        return shownTextOf(col, row);
    }
}

QString GridWindow::dataValue(std::int32_t col, std::int32_t row, const QString& text) const {
    // Only the kinds that show their values otherwise read a shown text back; a script's text
    // is never cut to the length or the case a user's typing is, nor held to the kind's range.
    const SS_CELLTYPE type = lookOf(col, row).type;
    if (!isNumericCellType(type.type) && type.type != SS_TYPE_DATE_CODE && type.type != SS_TYPE_TIME_CODE)
        return text;
    QString value;
    return valueOfText(type, text, value, twoDigitYearMax, false) ? value : text;
}

void GridWindow::actOnCell(std::int32_t col, std::int32_t row, bool press, bool key) {
    const SS_CELLTYPE type = lookOf(col, row).type;
    if (type.type != SS_TYPE_CHECKBOX_CODE && type.type != SS_TYPE_BUTTON_CODE && type.type != SS_TYPE_COMBOBOX)
        return;
    if (protectedCell(col, row)) {
        if (press)
            notify(SS_MSG_EDITERROR_LOCKED, {col, row});
        return;
    }
    // Where the user does not edit, only a push button, which changes no value, acts.
    const bool pushButton = type.type == SS_TYPE_BUTTON_CODE && type.button.buttonType != 1;
    if (!userEdits() && !pushButton)
        return;
    const auto command = [this](std::uint32_t code) { send(SS_WM_COMMAND, std::uint64_t(code) << 16, 0); };
    const auto changeTo = [&](const QString& value) {
        cell(col, row).text = value;
        update();
        if (options.value(SS_BOOL_AUTOCALC) && mayHoldFormulas())
            recalculateSheet(*this);
        notify(SS_MSG_CHANGE, {col, row});
    };
    const QString value = findCell(col, row) ? findCell(col, row)->text : QString();
    if (type.type == SS_TYPE_CHECKBOX_CODE) {
        if (!press)
            return;
        // Unticked, ticked and, for three states, grayed, in turn.
        const bool three = (type.style & 0x0F) == kCheckThreeState;
        const QString next = value == QLatin1String("1") ? (three ? QStringLiteral("2") : QStringLiteral("0"))
                             : value == QLatin1String("2") ? QStringLiteral("0")
                                                           : QStringLiteral("1");
        changeTo(next);
        command(next == QLatin1String("0") ? SS_CMD_BUTTONUP : SS_CMD_BUTTONDOWN);
        return;
    }
    if (type.type == SS_TYPE_COMBOBOX) {
        // The list opens from the cell's button, or from the keyboard.
        const SS_RECT r = cellRect(col, row);
        if (press && (key || mDragPoint.x() >= r.right - kComboButton))
            openComboList(col, row);
        return;
    }
    // A two-state button stays down until it is pushed again; a push button is down while held.
    if (type.button.buttonType == 1) {
        if (!press)
            return;
        const bool down = value != QLatin1String("1");
        changeTo(down ? QStringLiteral("1") : QStringLiteral("0"));
        command(down ? SS_CMD_BUTTONDOWN : SS_CMD_BUTTONUP);
        return;
    }
    if (press) {
        mPressedCol = col;
        mPressedRow = row;
        update();
        command(SS_CMD_BUTTONDOWN);
        if (!key)
            return;
    }
    mPressedCol = mPressedRow = 0;
    update();
    command(SS_CMD_BUTTONUP);
}

void GridWindow::openComboList(std::int32_t col, std::int32_t row) {
    const SS_CELLTYPE type = lookOf(col, row).type;
    const QStringList items = comboItems(type);
    if ((mComboList && mComboList->isVisible()) || items.isEmpty() || protectedCell(col, row) || !userEdits())
        return;
    notify(SS_MSG_COMBODROPDOWN, {col, row});
    auto* list = new ComboList(*this, col, row);
    list->addItems(items);
    const Cell* c = findCell(col, row);
    list->setCurrentRow(c && c->comboSel >= 0 && c->comboSel < items.size() ? c->comboSel : 0);
    const SS_RECT r = cellRect(col, row);
    const int shown = std::clamp(int(type.combo.maxDrop > 0 ? type.combo.maxDrop : 6), 1, int(items.size()));
    const int width = type.combo.width > 0 ? type.combo.width : r.right - r.left;
    list->resize(std::max(width, 40), list->sizeHintForRow(0) * shown + 2 * list->frameWidth());
    list->move(mapToGlobal(QPoint(r.left, r.bottom)));
    mComboList = list;
    list->show();
    list->setFocus();
}

void GridWindow::chooseComboItem(std::int32_t col, std::int32_t row, std::int32_t item) {
    const QStringList items = comboItems(lookOf(col, row).type);
    if (item < 0 || item >= items.size())
        return;
    Cell& c = cell(col, row);
    const bool changed = c.comboSel != item;
    c.comboSel = item;
    c.text = items[item];
    update();
    if (!changed)
        return;
    notify(SS_MSG_COMBOSELCHANGE, {col, row});
    if (options.value(SS_BOOL_AUTOCALC) && mayHoldFormulas())
        recalculateSheet(*this);
    notify(SS_MSG_CHANGE, {col, row});
}

namespace {

// The picture in the area: stretched to it, or fitted keeping its shape, or at its own size,
// in the middle or at the top left.
void drawPicture(QPainter& p, const QImage& picture, const QRect& area, bool stretch, bool keepScale, bool centre) {
    if (picture.isNull() || area.isEmpty())
        return;
    QSize size = picture.size();
    if (stretch)
        size = keepScale ? picture.size().scaled(area.size(), Qt::KeepAspectRatio) : area.size();
    const QPoint at = centre || stretch ? area.topLeft() + QPoint((area.width() - size.width()) / 2,
                                                                  (area.height() - size.height()) / 2)
                                        : area.topLeft();
    p.save();
    p.setClipRect(area);
    p.drawImage(QRect(at, size), picture);
    p.restore();
}

} // namespace

bool GridWindow::paintKind(QPainter& p, std::int32_t col, std::int32_t row, const SS_RECT& r, const Look& look) {
    const std::int32_t kind = look.type.type;
    if (kind == SS_TYPE_PICTURE_CODE) {
        // The picture a cell of the kind was given (its handle's flag set).
        const auto* picture = static_cast<const QImage*>(look.type.text.picture);
        if (picture && (look.type.style & 0x800))
            drawPicture(p, *picture, QRect(r.left + 1, r.top + 1, r.right - r.left - 2, r.bottom - r.top - 2),
                        look.type.style & 0x02, look.type.style & 0x04, (look.type.style & 0x220000) == 0x220000);
        return true;
    }
    if (kind != SS_TYPE_CHECKBOX_CODE && kind != SS_TYPE_BUTTON_CODE && kind != SS_TYPE_COMBOBOX)
        return false;
    const Cell* c = findCell(col, row);
    const QString value = c ? c->text : QString();
    const QRect area(r.left + 1, r.top + 1, r.right - r.left - 2, r.bottom - r.top - 2);
    QStyle* s = style();
    p.save();
    p.setFont(mLooks.font(look.ownFont ? look.font : sheetFont));
    if (kind == SS_TYPE_CHECKBOX_CODE) {
        QStyleOptionButton box;
        box.initFrom(this);
        box.state = QStyle::State_Enabled | (value == QLatin1String("1") ? QStyle::State_On
                                             : value == QLatin1String("2") ? QStyle::State_NoChange
                                                                           : QStyle::State_Off);
        const int size = std::min({s->pixelMetric(QStyle::PM_IndicatorWidth), area.width(), area.height()});
        const QString text = shownText(look.type, value, -1);
        const bool centred = (look.type.style & kCheckCentred) || text.isEmpty();
        const bool textLeft = look.type.style & kCheckTextLeft;
        const int x = centred ? area.left() + (area.width() - size) / 2 : textLeft ? area.right() - size - 1 : area.left() + 1;
        box.rect = QRect(x, area.top() + (area.height() - size) / 2, size, size);
        s->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &p, this);
        if (!text.isEmpty() && !centred) {
            p.setPen(mLooks.pen(shownColor(look.fore, row, 1), 0));
            const QRect label = textLeft ? QRect(area.left() + 2, area.top(), x - area.left() - 4, area.height())
                                         : QRect(x + size + 3, area.top(), area.right() - x - size - 3, area.height());
            p.drawText(label, Qt::AlignVCenter | (textLeft ? Qt::AlignRight : Qt::AlignLeft), text);
        }
    } else if (kind == SS_TYPE_BUTTON_CODE) {
        QStyleOptionButton button;
        button.initFrom(this);
        const bool down = (mPressedCol == col && mPressedRow == row) ||
                          (look.type.button.buttonType == 1 && value == QLatin1String("1"));
        button.state = QStyle::State_Enabled | QStyle::State_Raised | (down ? QStyle::State_Sunken | QStyle::State_On : QStyle::State_None);
        button.rect = area;
        // The picture (the pressed one while down) beside the text, where its alignment puts it:
        // below, above, left or right of it.
        const SS_TYPE_BUTTON& b = look.type.button;
        const auto* picture = static_cast<const QImage*>(down && b.pictureDown && b.pictureDownType == 6 ? b.pictureDown
                                                         : b.pictureType == 6 ? b.picture
                                                                              : nullptr);
        button.text = picture ? QString() : shownText(look.type, value, -1);
        // The button's own colours: face, shadow, highlight and text.
        const SS_COLORREF* colors = look.type.button.colors;
        for (const auto& [role, index] : {std::pair{QPalette::Button, 0}, std::pair{QPalette::Dark, 2},
                                          std::pair{QPalette::Shadow, 2}, std::pair{QPalette::Light, 3},
                                          std::pair{QPalette::ButtonText, 4}})
            button.palette.setColor(role, colorOf(colors[index], button.palette.color(role)));
        s->drawControl(QStyle::CE_PushButton, &button, &p, this);
        if (picture) {
            const QString text = shownText(look.type, value, -1);
            const QRect inside = area.adjusted(3, 3, -3, -3);
            const std::int32_t st = look.type.style;
            const int pictureSide = st & 0x02 ? 1 : st & 0x08 ? 2 : st & 0x10 ? 3 : 0;
            const int textExtent = text.isEmpty() ? 0 : pictureSide <= 1 ? p.fontMetrics().height()
                                                                         : p.fontMetrics().horizontalAdvance(text) + 4;
            QRect pictureArea = inside, textArea = inside;
            switch (pictureSide) {
            case 1: pictureArea.setBottom(inside.bottom() - textExtent); textArea.setTop(pictureArea.bottom() + 1); break;
            case 2: pictureArea.setRight(inside.right() - textExtent); textArea.setLeft(pictureArea.right() + 1); break;
            case 3: pictureArea.setLeft(inside.left() + textExtent); textArea.setRight(pictureArea.left() - 1); break;
            default: pictureArea.setTop(inside.top() + textExtent); textArea.setBottom(pictureArea.top() - 1); break;
            }
            drawPicture(p, *picture, pictureArea, false, false, true);
            if (!text.isEmpty()) {
                p.setPen(colorOf(b.colors[4], Qt::black));
                p.drawText(textArea, Qt::AlignCenter, text);
            }
        }
    } else {
        QStyleOptionComboBox combo;
        combo.initFrom(this);
        combo.state = QStyle::State_Enabled;
        combo.rect = area;
        combo.editable = false;
        combo.currentText = shownText(look.type, value, c ? c->comboSel : -1);
        s->drawComplexControl(QStyle::CC_ComboBox, &combo, &p, this);
        s->drawControl(QStyle::CE_ComboBoxLabel, &combo, &p, this);
    }
    p.restore();
    return true;
}

} // namespace jex::vendor
