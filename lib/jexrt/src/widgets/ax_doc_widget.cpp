// The ActiveX document host without COM: an empty widget that never opens a document.

#include <jexrt/widgets/ax_doc_widget.h>

#include <jex/logging/log.h>

#include <QTextStream>

QAxDocWidget::QAxDocWidget(const QString& control, const QString& documentPath, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), mControl(control), mDocumentPath(documentPath) {}

bool QAxDocWidget::open() {
    jex::Log::w(jex::LogType::Other, [&](QTextStream& s) {
        s << "QAxDocWidget: no COM document host on this platform, control=" << mControl << ", document=" << mDocumentPath;
    });
    return false;
}
