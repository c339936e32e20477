#pragma once

// A range's XML body read into the sheet group by group, each record as it comes: a group
// begins (what its records land on is reset), takes its default record and then its rows,
// columns or cells one element at a time, and ends. A whole tree and a stream of elements are
// read by the same steps; the stream holds one record in memory at a time.

#include <jex_ui_spread/extras/spread_sheet.h>

#include "extras/spread_xml_stream.h"

#include <optional>

namespace jex::objects::spread {

class SpreadSheet::RangeXmlLoad {
public:
    enum class Group { Rows, Columns, Cells };
    // The group an element of the body's container names.
    static std::optional<Group> groupNamed(QStringView name);

    // `destination` is where the source range lands (getPasteRange).
    RangeXmlLoad(SpreadSheet& sheet, const IJEXObject& owner, const SpreadRange& source, const SpreadRange& destination,
                 bool unclipped, std::int64_t modify, const RowColumnCellIndices& skip);

    // The source repeated `rowRepeat` times down and `columnRepeat` times across from the
    // destination, which is the first tile: each record lands once in every tile, clipped to it,
    // and what the body lands on is all the tiles. Before the first group.
    void tile(std::int64_t rowRepeat, std::int64_t columnRepeat);

    // Line records are read only when everything is (MODIFY_ALL).
    bool reads(Group group) const { return group == Group::Cells || mModify == constants::MODIFY_ALL; }
    // Resets what the group's records land on; its records start from a fresh record.
    void begin(Group group);
    // The group's default record, which every record then starts from.
    void defaults(const SpreadXmlElement& element);
    // One row, column or cell element of the group begun.
    void record(const SpreadXmlElement& element);
    void end();
    // A whole document's cells must lie within the size it declares (the sheet's size once it
    // began): the first setting a cell lies past ("maxRows" or "maxColumns") is kept, empty
    // while none does.
    void checkDocumentSize() { mCheckSize = true; }
    const QString& sizeBreached() const { return mSizeBreached; }
    // After the last group: what depended on the old content is emptied. The destination.
    SpreadRange finish();

    // The group whose start the stream stands at, record by record, each read into `records`
    // (emptied for each). A "default" element is taken only with `defaultsInStream` (the
    // stream's first pass) and only before the first record: false, and nothing more read, for
    // one after a record (the body then has to be read in two passes). False on the stream's
    // error as well.
    bool stream(Group group, SpreadXmlStream& stream, SpreadXmlTree& records, bool defaultsInStream);

private:
    void lineRecord(const SpreadXmlElement& element);
    void cellRecord(const SpreadXmlElement& element);
    // One cell record placed at `at` (1-based) from its position `pos` in the source.
    void placeCell(const SpreadXmlElement& element, const SpreadIndex& pos, const SpreadIndex& at);
    // One line record placed on the 1-based line `k`.
    void placeLine(const SpreadXmlElement& element, std::int64_t k);

    SpreadSheet& mSheet;
    const IJEXObject& mOwner;
    const SpreadRange mSource;
    const SpreadRange mDestination;
    // What the body lands on: the destination, or all its tiles.
    SpreadRange mArea;
    std::int64_t mRowRepeat = 1;
    std::int64_t mColumnRepeat = 1;
    const bool mUnclipped;
    const std::int64_t mModify;
    const RowColumnCellIndices& mSkip;
    Group mGroup = Group::Cells;
    SpreadLine mLine;
    SpreadCell mCell;
    bool mHadRecord = false;
    bool mCheckSize = false;
    QString mSizeBreached;
};

} // namespace jex::objects::spread
