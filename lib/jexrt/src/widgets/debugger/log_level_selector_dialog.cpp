#include <jexrt/widgets/log_level_selector_dialog.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <utility>

namespace jex {

namespace {

const std::pair<const char*, LogType> kRows[] = {
    {"全体", LogType::General}, {"App", LogType::App},         {"Runtime", LogType::Runtime},
    {"ClsLib", LogType::ClsLib}, {"Compiler", LogType::Compiler}, {"Ref", LogType::Ref},
    {"Event", LogType::Event},   {"DbgLog", LogType::DbgLog},   {"Assertion", LogType::Assertion},
    {"Other", LogType::Other},
};

const char* levelName(int level) {
    static const char* const names[] = {"Verbose", "Debug", "Info", "Warning", "Error", "Fatal", "Silent"};
    return level >= 1 && level <= 7 ? names[level - 1] : nullptr;
}

} // namespace

LogLevelSelectorDialog::LogLevelSelectorDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("LogLevel Settings"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    layout->addLayout(grid);
    grid->addWidget(new QLabel(tr("LogType"), this), 0, 0, Qt::AlignCenter);
    grid->addWidget(new QLabel(tr("LogLevel"), this), 0, 2, Qt::AlignCenter);
    int gridRow = 1;
    for (const auto& [text, type] : kRows) {
        LevelRow row;
        grid->addWidget(new QLabel(QString::fromUtf8(text), this), gridRow, 0, Qt::AlignLeft | Qt::AlignVCenter);
        row.own = new QCheckBox(this);
        row.own->setChecked(type == LogType::General || Log::isLogLevelSet(type));
        row.own->setEnabled(type != LogType::General);
        grid->addWidget(row.own, gridRow, 1);
        row.level = new QSlider(Qt::Horizontal, this);
        row.level->setMinimumWidth(150);
        row.level->setTickPosition(QSlider::TicksBelow);
        row.level->setSingleStep(1);
        row.level->setPageStep(1);
        row.level->setInvertedAppearance(true);
        row.level->setRange(1, 7);
        row.level->setValue(int(type == LogType::General ? Log::getLogLevel() : Log::getLogLevel(type)));
        grid->addWidget(row.level, gridRow, 2);
        row.name = new QLabel(this);
        row.name->setMinimumWidth(50);
        grid->addWidget(row.name, gridRow, 3);
        mRows.emplace(int(type), row);
        ++gridRow;
    }
    auto* buttons = new QHBoxLayout();
    layout->addLayout(buttons);
    auto* applyButton = new QPushButton(tr("Apply"), this);
    auto* cancelButton = new QPushButton(tr("Cancel"), this);
    buttons->addWidget(applyButton);
    buttons->addWidget(cancelButton);
    connect(applyButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::accepted, this, [this] { apply(); });
    for (const auto& [type, row] : mRows) {
        const LogType category = LogType(type);
        connect(row.own, &QCheckBox::toggled, this, [this, category] { updateLevelRows(category, true); });
        connect(row.level, &QSlider::valueChanged, this, [this, category] { updateLevelRows(category, false); });
    }
    updateLevelRows(LogType::General, true);
}

const LogLevelSelectorDialog::LevelRow* LogLevelSelectorDialog::row(LogType type) const {
    const auto found = mRows.find(int(type));
    return found == mRows.end() ? nullptr : &found->second;
}

void LogLevelSelectorDialog::updateLevelRows(LogType changed, bool fromCheckBox) {
    if (mUpdating)
        return;
    mUpdating = true;
    const int general = mRows.at(int(LogType::General)).level->value();
    for (auto& [type, row] : mRows) {
        if (!row.own->isChecked()) {
            if (LogType(type) == changed && !fromCheckBox)
                row.own->setChecked(true);
            if (LogType(type) != LogType::General)
                row.level->setValue(general);
        }
        if (const char* name = levelName(row.level->value()))
            row.name->setText(QLatin1String(name));
    }
    mUpdating = false;
}

void LogLevelSelectorDialog::apply() {
    Log::setLogLevel(LogLevel(mRows.at(int(LogType::General)).level->value()));
    for (const auto& [type, row] : mRows) {
        if (LogType(type) != LogType::General && row.own->isChecked())
            Log::setLogLevel(LogType(type), LogLevel(row.level->value()));
    }
}

} // namespace jex
