#pragma once

// The dialog that asks for a new project's name and folder. The folder follows the name below
// a base folder (at first the user's documents folder); typing a folder gives the name its last
// component; the "..." button picks the base folder. It closes accepted only with both fields
// filled and an absolute folder, and never for the name of a project the folder already holds:
// it says where that project is and offers to open it instead.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace jex::objects::ide {

class QNewProjectDialog : public QDialog {
    Q_OBJECT
public:
    explicit QNewProjectDialog(QWidget* parent = nullptr);

    // The name as typed, without blanks at its ends.
    QString projectName() const;
    // The folder as typed, in native separators, without blanks at its ends.
    QString folder() const;
    // The designer project file the fields name: the folder, "/", the name and ".qdp".
    QString projectFile() const;
    // Whether the dialog closed to open the project the folder already holds (projectFile)
    // rather than to make a new one.
    bool opensExisting() const { return mOpensExisting; }
    // Always ends with a native separator.
    QString baseFolder() const { return mBaseFolder; }
    QLineEdit* nameEdit() const { return mName; }
    QLineEdit* folderEdit() const { return mFolder; }
    QPushButton* browseButton() const { return mBrowse; }

public slots:
    void accept() override;

private slots:
    void clicked(bool checked);
    void nameEdited(const QString& text);
    void pathEdited(const QString& text);

private:
    QLineEdit* mName = nullptr;
    QLineEdit* mFolder = nullptr;
    QString mBaseFolder;
    QPushButton* mBrowse = nullptr;
    bool mOpensExisting = false;
};

} // namespace jex::objects::ide
