// What a tab says while its actor waits for its start script to arrive: the address and a way
// out, over everything else the tab holds, so that the user can tell a slow server from a dead
// tab and give up on it.

#include <jexrt/widgets/base_widget.h>

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace jex {

namespace {

// A key that edits the text of a field: a character (a blank too) or Backspace. Return, Escape,
// the arrows and the like are the user's commands to what showed before, and are not replayed.
bool editsText(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Backspace)
        return true;
    const QString text = event.text();
    return !text.isEmpty() && text.at(0).isPrint();
}

// The panel holds the keyboard while it shows: what is typed on it is kept for the lent page.
class OpeningPanel : public QWidget {
public:
    OpeningPanel(BaseWidget* tab, std::function<void(const QKeyEvent&)> keep)
        : QWidget(tab), mKeep(std::move(keep)) {
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!editsText(*event)) {
            QWidget::keyPressEvent(event);
            return;
        }
        mKeep(*event);
        event->accept();
    }

private:
    std::function<void(const QKeyEvent&)> mKeep;
};

} // namespace

void BaseWidget::showOpening(const QString& address, std::function<void()> cancel) {
    hideOpening();
    auto* panel = new OpeningPanel(this, [this](const QKeyEvent& event) { keepTyped(event); });
    panel->setObjectName(QStringLiteral("openingPanel"));
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, QColor(0x20, 0x20, 0x20));
    panel->setPalette(palette);

    auto* box = new QVBoxLayout(panel);
    box->setContentsMargins(20, 20, 20, 20);
    box->setSpacing(12);
    auto* text = new QLabel(tr("Opening %1 ...").arg(address), panel);
    text->setObjectName(QStringLiteral("openingText"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->addWidget(text);
    auto* button = new QPushButton(tr("Cancel"), panel);
    button->setObjectName(QStringLiteral("openingCancel"));
    button->setFixedSize(80, 28);
    // Once the user put the keyboard on it, Return presses it as a blank does.
    button->setAutoDefault(true);
    box->addWidget(button, 0, Qt::AlignLeft);
    box->addStretch(1);
    connect(button, &QPushButton::clicked, panel, [cancel = std::move(cancel)] {
        if (cancel)
            cancel();
    });

    panel->setGeometry(rect());
    panel->show();
    panel->raise();
    panel->setFocus(Qt::OtherFocusReason);
    mOpening = panel;
}

void BaseWidget::hideOpening() {
    QWidget* panel = mOpening.data();
    if (panel == nullptr)
        return;
    mOpening = nullptr;
    panel->hide();
    // The panel's own button may be what ends it.
    panel->deleteLater();
}

void BaseWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (mOpening)
        mOpening->setGeometry(rect());
}

} // namespace jex
