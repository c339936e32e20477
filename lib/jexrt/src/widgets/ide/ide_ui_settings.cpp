// A form document's design settings and its picture: the switches' check marks and the
// "saveDesignConfig" report, the "Grid Setting" dialog, and the image cache inside the project.

#include <jexrt/widgets/ide_ui_widget.h>

#include "../designer_message.h"

#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/design_widget.h>
#include <jexrt/widgets/root_widget.h>

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QPixmap>
#include <QSpinBox>

#include <cstdint>

namespace jex {

using designer_message::operator""_key;

QString IdeUiWidget::imageCacheFile(const QString& projectFile, const QString& documentPath) {
    if (projectFile.isEmpty() || documentPath.isEmpty())
        return QString();
    const QDir project(QFileInfo(projectFile).absolutePath());
    const QFileInfo document(documentPath);
    const QString folder = QDir::cleanPath(project.relativeFilePath(document.absolutePath()));
    // A document beside or above the project would climb out of the cache with "../".
    if (folder == QLatin1String("..") || folder.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(folder))
        return QString();
    QString path = project.absolutePath() + QLatin1String("/.image_cache/");
    if (folder != QLatin1String("."))
        path += folder + QLatin1Char('/');
    return path + document.fileName() + QLatin1String(".png");
}


void IdeUiWidget::syncDesignConfig(bool initializing) {
    if (!mDesignWidget)
        return;
    // Setting a check mark does not trigger the action: the surface is not called back.
    const auto mark = [](QAction* action, bool on) {
        if (!action)
            return;
        const QSignalBlocker blocker(action);
        action->setChecked(on);
    };
    mark(mShowGridAction, mDesignWidget->showGrid());
    mark(mSnapGridAction, mDesignWidget->snapGrid());
    mark(mSnapObjectAction, mDesignWidget->snapObject());
    mark(mEditLockAction, mDesignWidget->editLock());
    if (initializing)
        return;
    const QSize grid = mDesignWidget->grid();
    sendDownStreamMessage(string_t(u"saveDesignConfig"), {{u"id"_key, getId()},
                                                          {u"showGrid"_key, mDesignWidget->showGrid()},
                                                          {u"snapGrid"_key, mDesignWidget->snapGrid()},
                                                          {u"snapObject"_key, mDesignWidget->snapObject()},
                                                          {u"editLock"_key, mDesignWidget->editLock()},
                                                          {u"gridSize.width"_key, std::int64_t(grid.width())},
                                                          {u"gridSize.height"_key, std::int64_t(grid.height())}});
}

void IdeUiWidget::layoutGridSize() {
    if (!mDesignWidget)
        return;
    QDialog dialog(this);
    dialog.setWindowTitle(tr("Grid Setting"));
    dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* form = new QFormLayout(&dialog);
    const QSize grid = mDesignWidget->grid();
    const auto spin = [&dialog](int value) {
        auto* box = new QSpinBox(&dialog);
        box->setRange(2, 64);
        box->setValue(value);
        return box;
    };
    QSpinBox* width = spin(grid.width());
    QSpinBox* height = spin(grid.height());
    width->setObjectName(QStringLiteral("width"));
    height->setObjectName(QStringLiteral("height"));
    form->addRow(tr("Width"), width);
    form->addRow(tr("Height"), height);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, &dialog);
    buttons->setMinimumWidth(100);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    dialog.resize(160, dialog.sizeHint().height());
    if (dialog.exec() == QDialog::Accepted && mDesignWidget)
        mDesignWidget->setGridSize(QSize(width->value(), height->value()));
}

void IdeUiWidget::updateImageCache() {
    BaseWidget* base = baseWidget();
    RootWidget* root = base ? base->rootWidget() : nullptr;
    if (!root)
        return;
    const QString file = imageCacheFile(getProjectId(), filePath());
    if (file.isEmpty())
        return;
    QDir().mkpath(QFileInfo(file).absolutePath());
    for (QObject* child : root->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // A widget without area (a rebuild in the same actor leaves such) has no picture.
        if (!widget || widget->objectName().startsWith(QLatin1Char('@')) || widget->size().isEmpty())
            continue;
        widget->grab().save(file, "PNG");
        return;
    }
}


} // namespace jex
