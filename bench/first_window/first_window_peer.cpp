// The first window of examples/first_window.jex made by Qt alone: a main window with a tab
// widget holding a red label and a button, the peer of the launcher's first-window time.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* tabs = new QTabWidget;
    auto* form = new QWidget;
    auto* label = new QLabel(QStringLiteral("Hello"), form);
    label->setGeometry(10, 10, 120, 24);
    label->setAutoFillBackground(true);
    label->setStyleSheet(QStringLiteral("background-color: #FF0000"));
    auto* button = new QPushButton(QStringLiteral("OK"), form);
    button->setGeometry(10, 50, 100, 30);
    tabs->addTab(form, QString());
    window.setCentralWidget(tabs);
    window.resize(320, 240);
    window.show();
    return app.exec();
}
