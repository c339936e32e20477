#pragma once

// The Qt side of a sheet: a table model that keeps no data of its own and answers every
// question by reading the sheet, and the selection model the panes install. The colour, font
// and alignment rules live in SpreadCellLook so that the painter reads them without going
// through QVariant roles.

#include <jex_ui_spread/extras/spread_cell_look.h>

#include <QAbstractTableModel>
#include <QFont>
#include <QItemSelectionModel>

#include <functional>

namespace jex {
class ActorContext;
}

namespace jex::objects::spread {

class JEXSpreadView;
class SpreadSheet;

class JEXSpreadSelectionModel : public QItemSelectionModel {
    Q_OBJECT
public:
    explicit JEXSpreadSelectionModel(QAbstractItemModel* model, QObject* parent = nullptr)
        : QItemSelectionModel(model, parent) {}

    // The selection as it stood when a mouse selection began.
    QItemSelection savedSelection;
    // While set, every cell reads as selected or not by selectedOverrideValue (an automatic
    // merge area paints with the selected state of its visible cell).
    bool selectedOverride = false;
    bool selectedOverrideValue = false;

    bool cellSelected(const QModelIndex& index) const {
        return selectedOverride ? selectedOverrideValue : isSelected(index);
    }
};

class JEXSpreadModel : public QAbstractTableModel {
    Q_OBJECT
public:
    JEXSpreadModel(SpreadSheet& sheet, const ActorContext& context, QObject* parent = nullptr);

    SpreadSheet& sheet() const { return mSheet; }
    const SpreadCellLook& look() const { return mLook; }
    SpreadCellLook& look() { return mLook; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // An edit: a combo box that may not be emptied keeps its value; the value takes the type the
    // cell's sub-type asks for and goes to `storeEdit`. False outside the sheet, and for an edit
    // when nothing stores it.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Whether the cell counts as selected: through the installed selection model while the
    // view shows the selection, false without one.
    bool cellSelected(const QModelIndex& index) const;
    void setSelectionModel(const JEXSpreadSelectionModel* selection) { mSelection = selection; }
    // The whole view showing the sheet, which may hold cells back while it scrolls.
    void setView(const JEXSpreadView* view) { mView = view; }

    // Stores an edited value (row, column, value, whether texts are read as numbers, dates and
    // booleans) the way the sheet object stores input, with its undo step and events, and
    // marks the sheet changed when the cell changed. The sheet object installs it.
    std::function<void(std::int64_t, std::int64_t, const Primitive&, bool)> storeEdit;

private:
    SpreadSheet& mSheet;
    SpreadCellLook mLook;
    const JEXSpreadSelectionModel* mSelection = nullptr;
    const JEXSpreadView* mView = nullptr;
};

} // namespace jex::objects::spread
