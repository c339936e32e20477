// The module's registration in the registry of this platform, per user and per machine, and
// the creation of its classes through it.

#include "private_session.h"

#include <merrow/com.h>
#include <merrow/interfaces.h>
#include <merrow/registry.h>

#include <gtest/gtest.h>

#include <QFile>

namespace merrow {
namespace {

namespace registry = norvane::registry;
using registry::Root;

const auto* const kSession = ::testing::AddGlobalTestEnvironment(new test::PrivateSession);

const QString kListenerKey = QStringLiteral("CLSID\\{5E1CFAF3-A502-4A43-81B8-E365B4BF47C5}");
const QString kSenderKey = QStringLiteral("CLSID\\{6A4C3744-89D7-4695-A167-2862D5E3E6CD}");
const QString kEnvironmentKey = QStringLiteral("CLSID\\{630EA529-82BE-4CCA-AD22-15E8FF7E3DC0}");

QString classes(const QString& path) { return QStringLiteral("Software\\Classes\\") + path; }

// Every key below a root, as paths.
QStringList allKeys(Root root, const QString& path = QString()) {
    QStringList keys;
    for (const QString& name : registry::subkeys(root, path)) {
        const QString child = path.isEmpty() ? name : path + QLatin1Char('\\') + name;
        keys << child << allKeys(root, child);
    }
    return keys;
}

// Before any per-user install: the module keeps that switch for the rest of the process.
TEST(ModuleRegistration, OtherCommandLinesRegisterForTheMachine) {
    for (const char16_t* line : {u"users", u"use"}) {
        ASSERT_EQ(DllInstall(true, line), S_OK);
        EXPECT_TRUE(registry::keyExists(Root::LocalMachine, classes(kListenerKey)));
        EXPECT_FALSE(registry::keyExists(Root::CurrentUser, classes(kListenerKey)));
        ASSERT_EQ(DllInstall(false, line), S_OK);
        EXPECT_FALSE(registry::keyExists(Root::LocalMachine, classes(kListenerKey)));
    }
}

TEST(ModuleRegistration, PerUserInstallWritesTheClassesAndUnregisteringRemovesThem) {
    ASSERT_EQ(DllInstall(true, u"USER"), S_OK);
    const QString clsid = QStringLiteral("{6A4C3744-89D7-4695-A167-2862D5E3E6CD}");
    EXPECT_EQ(registry::value(Root::CurrentUser, classes(QStringLiteral("Merrow.TamberEventSender\\CurVer"))).toString(),
              QStringLiteral("Merrow.TamberEventSender.1"));
    EXPECT_EQ(registry::value(Root::ClassesRoot, QStringLiteral("Merrow.TamberEventSender.1\\CLSID")).toString(), clsid);
    EXPECT_EQ(registry::value(Root::ClassesRoot, kSenderKey + QStringLiteral("\\InprocServer32"),
                              QStringLiteral("ThreadingModel"))
                  .toString(),
              QStringLiteral("Apartment"));
    EXPECT_EQ(registry::value(Root::ClassesRoot, kSenderKey + QStringLiteral("\\MiscStatus\\1")).toString(),
              QStringLiteral("132497"));
    EXPECT_TRUE(registry::keyExists(Root::ClassesRoot, kListenerKey + QStringLiteral("\\Programmable")));
    EXPECT_TRUE(registry::subkeys(Root::LocalMachine, QString()).isEmpty()) << "nothing for the machine";
    const QString module =
        registry::value(Root::ClassesRoot, kListenerKey + QStringLiteral("\\InprocServer32")).toString();
    EXPECT_TRUE(module.endsWith(QStringLiteral("/libmerrow64.so"))) << module.toStdString();
    EXPECT_TRUE(QFile::exists(module));

    // Creation goes through the registration.
    ITamberEventSender* sender = nullptr;
    ASSERT_EQ(com::createInstance(CLSID_TamberEventSender, IID_ITamberEventSender, reinterpret_cast<void**>(&sender)),
              S_OK);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    sender->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
    EXPECT_EQ(registry::value(Root::ClassesRoot, QStringLiteral("Merrow.NorvaneEnv\\CurVer")).toString(),
              QStringLiteral("Merrow.NorvaneEnv.1"));
    EXPECT_EQ(registry::value(Root::ClassesRoot, kEnvironmentKey + QStringLiteral("\\ToolboxBitmap32")).toString(),
              module + QStringLiteral(", 105"));
    INorvaneEnv* environment = nullptr;
    ASSERT_EQ(com::createInstance(CLSID_NorvaneEnv, IID_INorvaneEnv, reinterpret_cast<void**>(&environment)), S_OK);
    environment->Release();

    ASSERT_EQ(DllInstall(false, u"user"), S_OK);
    // Nothing written is left; a key without values or subkeys does not outlive them here.
    EXPECT_EQ(allKeys(Root::CurrentUser), QStringList());
    void* none = nullptr;
    EXPECT_EQ(com::createInstance(CLSID_TamberEventSender, IID_ITamberEventSender, &none), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(none, nullptr);
}

TEST(ModuleClassObjects, HandOutTheirClassesOnly) {
    IClassFactory* factory = nullptr;
    EXPECT_EQ(DllGetClassObject(LIBID_MERROWLib, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
              CLASS_E_CLASSNOTAVAILABLE);
    ASSERT_EQ(DllGetClassObject(CLSID_TamberEventListener, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    ITamberEventListener* listener = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_ITamberEventListener, reinterpret_cast<void**>(&listener)), S_OK);
    factory->Release();
    ISupportErrorInfo* errors = nullptr;
    ASSERT_EQ(listener->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&errors)), S_OK);
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_ITamberEventListener), S_OK);
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_ITamberEventSender), S_FALSE);
    errors->Release();
    listener->Release();
}

} // namespace
} // namespace merrow
