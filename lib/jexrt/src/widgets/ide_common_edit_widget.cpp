#include <jexrt/widgets/ide_common_edit_widget.h>

#include "edit_text.h"

#include <jexrt/widgets/code_editor/code_editor.h>
#include <jexrt/widgets/edit_pane.h>
#include <jexrt/widgets/imageviewer.h>

#include <jex/files/regular_file.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPrinter>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace jex {

IdeCommonEditWidget::IdeCommonEditWidget(AppContext& context, const QString& suffix, QWidget* parent)
    : IdeWidget(context, parent), mSuffix(suffix) {}

EditPane* IdeCommonEditWidget::editPane() const {
    return mPane;
}

ImageViewer* IdeCommonEditWidget::imageViewer() const {
    return mImageViewer;
}

QString IdeCommonEditWidget::lexerFileName() const {
    return QStringLiteral("dummy.") + mSuffix;
}

void IdeCommonEditWidget::initialize() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (QImageReader::supportedImageFormats().contains(mSuffix.toLower().toUtf8())) {
        mImageViewer = new ImageViewer(this);
        layout->addWidget(mImageViewer);
        return;
    }
    mPane = new EditPane(nullptr, nullptr);
    layout->addWidget(mPane);
    setFocusProxy(mPane);
    mPane->setEditorLexerByFileName(lexerFileName());
    connect(mPane, &EditPane::textEncodingChanged, this, &IdeCommonEditWidget::textEncodingChanged);
}

void IdeCommonEditWidget::setData(const QByteArray& bytes) {
    mData = bytes;
    if (mPane)
        edit_text::showOpened(this, *mPane, bytes, filePath(), lexerFileName());
    else if (mImageViewer)
        mImageViewer->showImage(QImage::fromData(bytes));
}

void IdeCommonEditWidget::goToSpecificLine(int line) {
    if (mPane)
        mPane->jumpToPosition(mPane->editorView()->getPositionFromLineIndex(line - 1, 0));
}

void IdeCommonEditWidget::setReadOnly(bool readOnly) {
    if (mPane)
        mPane->editorView()->setReadOnly(readOnly);
}

QString IdeCommonEditWidget::getFileFilterString() const {
    return tr("All Files (*.*)");
}

bool IdeCommonEditWidget::print(QPrinter* printer) const {
    if (mPane)
        return mPane->print(printer);
    return mImageViewer && (!printer || mImageViewer->printImage(printer));
}

bool IdeCommonEditWidget::onCloseConfirming() {
    if (!mPane || !mPane->editorView()->isModified())
        return true;
    return edit_text::confirmClose(this, filePath(), [this] { return save(false); });
}

QString IdeCommonEditWidget::askSavePath(const QString& folder, const QString& proposed) {
    QFileDialog dialog(this, QString(), folder, getFileFilterString());
    return edit_text::chosenSavePath(dialog, proposed);
}

bool IdeCommonEditWidget::save(bool force) {
    if (!mPane)
        return true;
    if (!force && !filePath().isEmpty() && !mPane->editorView()->isModified())
        return saved(QString());
    if (filePath().isEmpty()) {
        const QString chosen = askSavePath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                                           QStringLiteral("newfile.") + mSuffix);
        // A cancelled dialog saved nothing: whoever asked (closing the tab) must not go on.
        if (chosen.isEmpty())
            return saved(tr("no file was chosen for it"));
        setFilePath(chosen);
    }
    QString why;
    if (!edit_text::write(filePath(), *mPane, &why))
        return writeFailed(why);
    saved(QString());
    mPane->editorView()->setModified(false);
    updateLastModified();
    return true;
}

bool IdeCommonEditWidget::saveAs(QString& path) {
    if (filePath().isEmpty())
        return save(false);
    if (path.isEmpty()) {
        const QFileInfo current(filePath());
        path = askSavePath(current.absolutePath(), current.fileName());
        return !path.isEmpty();
    }
    setFilePath(path);
    return save(true);
}

bool IdeCommonEditWidget::reload(const QString& textEncoding) {
    if (!mPane)
        return false;
    QString error;
    if (QByteArray bytes; files::readRegularFile(filePath(), bytes, error))
        mData = std::move(bytes);
    const QString encoding = textEncoding.isEmpty() ? mPane->textEncoding() : textEncoding;
    return edit_text::showReloaded(this, *mPane, mData, encoding, filePath(), lexerFileName());
}

void IdeCommonEditWidget::reloadFromFile() {
    if (reload(QString()))
        updateLastModified();
}

void IdeCommonEditWidget::textEncodingChanged(const QString& textEncoding) {
    if (mPane)
        edit_text::changeEncoding(this, *mPane, filePath(), textEncoding,
                                  [this](const QString& encoding) { return reload(encoding); });
}

} // namespace jex
