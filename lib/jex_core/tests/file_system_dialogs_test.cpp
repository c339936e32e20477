// The file system's dialogs, answered off screen under the runtime's own application object
// (their nested loop is the actor's): where each starts, what it returns, the last dialog
// folder it updates, and a cancel.

#include <jex_core/exceptions/core_errors.h>
#include <jex_core/objects/file_object.h>
#include <jex_core/objects/file_system_object.h>

#include "app_world_support.h"
#include "registered_core_actor.h"
#include "private_home.h"
#include "support/files.h"

#include <jexrt/runtime/property.h>
#include <jexrt/runtime/file_system_manager.h>
#include <jexrt/runtime/method.h>
#include <jexrt/runtime/shell.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <optional>

namespace jex::test {
namespace {

using objects::core::FileObject;
using objects::core::FileSystemObject;

// HOME first: the dialogs look at the user's folders.
const auto* const kHome = ::testing::AddGlobalTestEnvironment(new PrivateHome);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ApplicationWorld);

// Answers the next file dialog that opens: notes the folder it starts in, then chooses the
// paths given (accepting) or cancels when there are none.
class DialogAnswerer {
public:
    explicit DialogAnswerer(QStringList choose) : mChoose(std::move(choose)) {
        QObject::connect(&mPoll, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            mPoll.stop();
            startedIn = dialog->directory().absolutePath();
            title = dialog->windowTitle();
            if (mChoose.isEmpty()) {
                dialog->reject();
                return;
            }
            QStringList quotedNames;
            for (const QString& path : mChoose)
                quotedNames << QLatin1Char('"') + QFileInfo(path).fileName() + QLatin1Char('"');
            dialog->setDirectory(QFileInfo(mChoose.first()).absolutePath());
            dialog->selectFile(mChoose.size() == 1 ? QFileInfo(mChoose.first()).fileName() : quotedNames.join(' '));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        mPoll.start(2);
    }

    QString startedIn;
    QString title;

private:
    QStringList mChoose;
    QTimer mPoll;
};

class FileDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        mActor = std::make_shared<CoreActor>(ApplicationWorld::app());
        ApplicationWorld::app().actorManager().startActor(mActor);
        mScope.emplace(mActor->context().enter());
        mActor->context().setup();
        ASSERT_TRUE(mLast.isValid() && mPick.isValid());
        writeTree(mPick.path(), {{QStringLiteral("a.txt"), "a"}, {QStringLiteral("b.txt"), "bb"}});
        manager().setLastDialogPath(QDir(mLast.path()));
    }
    void TearDown() override {
        mScope.reset();
        const ActorAddress address = mActor->address();
        mActor.reset();
        ApplicationWorld::app().actorManager().unicast(ActorAddress(), address, Parcel(Actor::PH_Actor_Stop));
    }

    FileSystemManager& manager() { return mActor->context().fileSystemManager(); }

    Variant call(const char16_t* member, std::vector<Variant> args) {
        const Method::Accessor method =
            IJEXObject::staticMethod(mActor->context(), FileSystemObject::spec(), symbol_t(string_t(member)), -1);
        EXPECT_TRUE(method);
        return method.invoke(std::move(args), false);
    }

    static std::vector<Variant> texts(std::initializer_list<QString> values) {
        std::vector<Variant> args;
        for (const QString& value : values)
            args.emplace_back(Primitive::String(string_t(value)));
        return args;
    }

    static FileObject& file(const Variant& value) { return *static_cast<FileObject*>(value.object()); }

    std::shared_ptr<CoreActor> mActor;
    std::optional<ActorContextScope> mScope;
    QTemporaryDir mLast;
    QTemporaryDir mPick;
};

TEST_F(FileDialogs, OpenStartsInTheLastFolderAndMovesItToTheChoice) {
    const QString chosen = mPick.path() + QStringLiteral("/b.txt");
    DialogAnswerer answer({chosen});
    const Variant result = call(u"openDialog", texts({QStringLiteral("Pick"), QStringLiteral("Text (*.txt)"),
                                                      QStringLiteral("txt"), QString()}));
    EXPECT_EQ(answer.title, QStringLiteral("Pick"));
    EXPECT_EQ(answer.startedIn, QDir(mLast.path()).absolutePath());
    ASSERT_NE(result.object(), nullptr);
    EXPECT_TRUE(file(result).getFile().isOpen());
    EXPECT_EQ(file(result).getFile().size(), 2) << "the chosen file, opened from its checked descriptor";
    EXPECT_EQ(manager().lastDialogPath(), QDir(mPick.path()));
}

TEST_F(FileDialogs, OpeningManyGivesOneOpenFileEach) {
    DialogAnswerer answer({mPick.path() + QStringLiteral("/a.txt"), mPick.path() + QStringLiteral("/b.txt")});
    std::vector<Variant> args = texts({QStringLiteral("Pick"), QString(), QString(), QString()});
    args.emplace_back(Primitive::Boolean(true));
    const Variant result = call(u"openDialogMulti", std::move(args));
    IJEXObject* array = result.object();
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->property(symbol_t(string_t(u"length")), -1).get().toInteger(), 2);
    std::vector<qint64> sizes;
    for (std::int64_t i = 0; i < 2; ++i) {
        std::vector<Variant> index;
        index.emplace_back(Primitive::Integer(i));
        const Variant element = array->method(symbol_t(string_t(u"[]")), -1).invoke(std::move(index), false);
        const QFileDevice& opened = file(element).getFile();
        EXPECT_TRUE(opened.isOpen());
        sizes.push_back(opened.size());
    }
    EXPECT_EQ(sizes, (std::vector<qint64>{1, 2})) << "in the dialog's order";
    EXPECT_EQ(manager().lastDialogPath(), QDir(mLast.path())) << "noChdir keeps the last folder";
}

TEST_F(FileDialogs, ACancelGivesAFileThatIsNotOpen) {
    DialogAnswerer answer({});
    const Variant result =
        call(u"openDialog", texts({QStringLiteral("Pick"), QString(), QString(), QStringLiteral("relative.txt")}));
    EXPECT_EQ(answer.startedIn, QDir(mLast.path()).absolutePath()) << "a relative start path";
    EXPECT_FALSE(file(result).getFile().isOpen());
    EXPECT_EQ(manager().lastDialogPath(), QDir(mLast.path()));
}

TEST_F(FileDialogs, SavingWithoutOpeningNamesTheFileOnly) {
    const QString chosen = mPick.path() + QStringLiteral("/a.txt");
    DialogAnswerer answer({chosen});
    std::vector<Variant> args = texts({QStringLiteral("Save"), QString(), QString(), QString()});
    args.emplace_back(Primitive::Boolean(true));
    args.emplace_back(Primitive::Boolean(true));
    const Variant result = call(u"saveDialog", std::move(args));
    EXPECT_FALSE(file(result).getFile().isOpen());
    EXPECT_EQ(readBytes(chosen), QByteArray("a")) << "the chosen file is left as it is";
    EXPECT_EQ(manager().lastDialogPath(), QDir(mLast.path())) << "noChdir keeps the last folder";
}

TEST_F(FileDialogs, AFolderDialogStartsInTheLastFolderWhenItsFolderIsMissing) {
    const QString chosen = mPick.path();
    DialogAnswerer answer({chosen});
    const Variant result =
        call(u"folderDialog", texts({QStringLiteral("Folder"), mPick.path() + QStringLiteral("/missing")}));
    EXPECT_EQ(answer.startedIn, QDir(mLast.path()).absolutePath());
    EXPECT_EQ(result.toQString(), QDir::toNativeSeparators(chosen));
    EXPECT_EQ(manager().lastDialogPath(), QDir(mPick.path()));
}

// A start path or default suffix holding a NUL would name another file than the one shown
// (the disk reads a name up to its NUL): the dialog is not shown, the path is refused.
TEST_F(FileDialogs, APathHoldingANulShowsNoDialog) {
    const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    struct Case {
        const char16_t* member;
        std::vector<Variant> args;
    };
    const Case cases[] = {
        {u"openDialog", texts({QStringLiteral("Pick"), QString(), QString(), mPick.path() + QLatin1Char('/') + nul})},
        {u"openDialog", texts({QStringLiteral("Pick"), QString(), nul, QString()})},
        {u"openDialogMulti", texts({QStringLiteral("Pick"), QString(), QString(), nul})},
        {u"saveDialog", texts({QStringLiteral("Save"), QString(), QString(), mPick.path() + QLatin1Char('/') + nul})},
        {u"saveDialog", texts({QStringLiteral("Save"), QString(), nul, QString()})},
        {u"folderDialog", texts({QStringLiteral("Folder"), mPick.path() + QLatin1Char('/') + nul})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.member).toStdString());
        DialogAnswerer answer({});
        bool refused = false;
        try {
            call(c.member, c.args);
        } catch (const jex_exception& e) {
            refused = exceptions::Core::FileSystem::is_General_IncorrectPath(e);
        }
        EXPECT_TRUE(refused);
        EXPECT_TRUE(answer.title.isEmpty()) << "a dialog was shown";
    }
    EXPECT_EQ(manager().lastDialogPath(), QDir(mLast.path()));
}

} // namespace
} // namespace jex::test
