#pragma once

// The "LogLevel Settings" dialog: the General level of the log and, for each listed
// category, whether it follows the General level or has a level of its own. It reads the
// levels when built and sets them on "Apply".

#include <jex/logging/log.h>

#include <QDialog>

#include <unordered_map>

class QCheckBox;
class QLabel;
class QSlider;

namespace jex {

class LogLevelSelectorDialog final : public QDialog {
    Q_OBJECT

public:
    explicit LogLevelSelectorDialog(QWidget* parent = nullptr);

    struct LevelRow {
        QLabel* name = nullptr;
        QCheckBox* own = nullptr;
        QSlider* level = nullptr;
    };
    // The row of a listed category; null for one without a row.
    const LevelRow* row(LogType type) const;

private:
    // Lines the rows up after a change of the category's box or slider: categories without
    // a level of their own follow General, and a moved slider gives its category one.
    void updateLevelRows(LogType changed, bool fromCheckBox);
    void apply();

    bool mUpdating = false;
    std::unordered_map<int, LevelRow> mRows;
};

} // namespace jex
