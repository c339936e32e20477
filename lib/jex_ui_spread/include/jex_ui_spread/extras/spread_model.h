#pragma once

// The Qt side of a sheet: a table model that keeps no data of its own and answers every
// question by reading the sheet, and the selection model the panes install. The colour, font
// and alignment rules live in SpreadCellLook so that the painter reads them without going
// through QVariant roles.

#include <jex_ui_spread/extras/spread_cell_look.h>

#include <QAbstractTableModel>
#include <QFont>
#include <QItemSelectionModel>

namespace jex {
class ActorContext;
}

namespace jex::objects::spread {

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
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Whether the cell counts as selected: through the installed selection model, false
    // without one.
    bool cellSelected(const QModelIndex& index) const;
    void setSelectionModel(const JEXSpreadSelectionModel* selection) { mSelection = selection; }

private:
    SpreadSheet& mSheet;
    SpreadCellLook mLook;
    const JEXSpreadSelectionModel* mSelection = nullptr;
};

} // namespace jex::objects::spread
