#pragma once

// The dock widget of a docking frame: a plain QDockWidget that tells of every resize, so the
// frame can pass the dock's new size on to the scripts that watch its form.

#include <QDockWidget>
#include <QSize>

namespace jex::objects::ide {

class QJEXDockWidget : public QDockWidget {
    Q_OBJECT

public:
    explicit QJEXDockWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~QJEXDockWidget() override;

signals:
    void resize(QSize size);

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace jex::objects::ide
