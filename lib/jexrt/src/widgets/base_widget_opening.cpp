// What a tab says while its actor waits for its start script to arrive: the address and a way
// out, over everything else the tab holds, so that the user can tell a slow server from a dead
// tab and give up on it.

#include <jexrt/widgets/base_widget.h>

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace jex {

namespace {

// A key that edits the text of a field, as a line edit takes one: a character (a blank, one
// outside the BMP, which comes as two halves, a format mark), Backspace or a paste. Return,
// Escape, the arrows and the like are the user's commands to what showed before, and are not
// replayed.
bool editsText(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Backspace || event.matches(QKeySequence::Paste))
        return true;
    const QString text = event.text();
    if (text.isEmpty())
        return false;
    const uint first = text.at(0).isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate()
                           ? QChar::surrogateToUcs4(text.at(0), text.at(1))
                           : text.at(0).unicode();
    if (QChar::category(first) == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers held = event.modifiers() & ~Qt::KeypadModifier;
    if (held == Qt::ControlModifier || held == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return QChar::isPrint(first) || QChar::category(first) == QChar::Other_PrivateUse;
}

// The panel holds the keyboard while it shows, an input method's too: what is typed on it is
// kept for the lent page; Escape gives up on the address, as a browser's does.
class OpeningPanel : public QWidget {
public:
    OpeningPanel(BaseWidget* tab, std::function<void(const QKeyEvent&)> keep,
                 std::function<void(const QString&)> keepComposed, std::function<void()> cancel)
        : QWidget(tab), mKeep(std::move(keep)), mKeepComposed(std::move(keepComposed)), mCancel(std::move(cancel)) {
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_InputMethodEnabled);
    }

    void cancel() const {
        if (mCancel)
            mCancel();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            event->accept();
            cancel();
            return;
        }
        if (!editsText(*event)) {
            QWidget::keyPressEvent(event);
            return;
        }
        mKeep(*event);
        event->accept();
    }
    // What an input method composed is kept whole once committed; its preedit shows nowhere.
    void inputMethodEvent(QInputMethodEvent* event) override {
        if (!event->commitString().isEmpty())
            mKeepComposed(event->commitString());
        event->accept();
    }

private:
    std::function<void(const QKeyEvent&)> mKeep;
    std::function<void(const QString&)> mKeepComposed;
    std::function<void()> mCancel;
};

} // namespace

void BaseWidget::showOpening(const QString& address, std::function<void()> cancel) {
    hideOpening();
    auto* panel = new OpeningPanel(
        this, [this](const QKeyEvent& event) { keepTyped({event.key(), event.modifiers(), event.text(), false}); },
        [this](const QString& composed) { keepTyped({0, Qt::NoModifier, composed, true}); }, std::move(cancel));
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
    connect(button, &QPushButton::clicked, panel, [panel] { panel->cancel(); });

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
