// A project's XML resource: its pane answers the designer's request for the document with a
// copy of it, on behalf of the document's design-time actor, and the document tells the IDE
// core of every save.

#include "context_support.h"
#include "ide_core_support.h"
#include "widgets_app_support.h"

#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/code_editor/code_editor.h>
#include <jexrt/widgets/ide_xml_widget.h>
#include <jexrt/widgets/xml_pane.h>

#include <support/log_capture.h>

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QTemporaryDir>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

using designer_message::operator""_key;

class IdeXmlWidgetTest : public IdeCoreTest {
protected:
    void SetUp() override {
        IdeCoreTest::SetUp();
        document.initialize();
        document.newFile(symbol_t(string_t(u"res1")), dir.filePath(QStringLiteral("p.qdp")), QStringLiteral("p"),
                         QStringLiteral("res1.xml"), QStringLiteral("<a><b x=\"1\"/></a>"));
        manager().makeWindowActor(ActorAddress(), document.baseWidget(), Actor::InitParams());
    }
    void TearDown() override { stopDesignActors({document.actorAddress()}); }

    static DesignerMessage request(const char16_t* name, bool withParameters = true) {
        DesignerMessage made{{u"command"_key, string_t(u"requestDesigner")}, {u"requestName"_key, string_t(name)}};
        if (withParameters)
            made[u"paramRequest"_key] = DesignerMessage();
        return made;
    }

    QTemporaryDir dir;
    IdeXmlWidget document{ContextWorld::app(), nullptr};
};

TEST_F(IdeXmlWidgetTest, TheDocumentRequestIsAnsweredWithACopyForTheDesignActor) {
    LogRecorder log;
    EXPECT_TRUE(document.onUpStreamMessageReceived(request(u"getXmlDocument")));
    const std::vector<DesignerMessage> answers = sent(u"responseDesignWidget");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(text(answers[0], u"requestName"_key), string_t(u"getXmlDocument"));
    EXPECT_EQ(text(answers[0], u"contextId"_key), string_t(document.actorAddress().toString()));
    const QDomDocument sentDocument = std::any_cast<QDomDocument>(answers[0].at(u"xmlDocument"_key));
    EXPECT_EQ(sentDocument.documentElement().firstChildElement().attribute(QStringLiteral("x")), QStringLiteral("1"));
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Other,
                       QStringLiteral("XmlPane::respondToRequest(): requestName=getXmlDocument")).size(),
              1u);

    // The pane's document changes later; the one sent does not.
    document.xmlPane()->xmlManager().getDocument().documentElement().firstChildElement().setAttribute(
        QStringLiteral("x"), QStringLiteral("2"));
    EXPECT_EQ(sentDocument.documentElement().firstChildElement().attribute(QStringLiteral("x")), QStringLiteral("1"));
}

TEST_F(IdeXmlWidgetTest, OtherRequestsAndMessagesAreNotTheDocumentPanes) {
    LogRecorder log;
    EXPECT_FALSE(document.xmlPane()->setInterContextMessage(request(u"getOther")));
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Other, QStringLiteral("requestName=getOther")).size(), 1u);
    EXPECT_FALSE(document.xmlPane()->setInterContextMessage(request(u"getXmlDocument", false)));
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Other, QStringLiteral("requestName=getXmlDocument")).size(), 0u)
        << "no parameters: not even logged";
    EXPECT_FALSE(document.xmlPane()->setInterContextMessage({{u"command"_key, string_t(u"other")}}));
    EXPECT_FALSE(document.xmlPane()->setInterContextMessage({}));
    DesignerMessage mistyped = request(u"getXmlDocument");
    mistyped[u"requestName"_key] = QStringLiteral("getXmlDocument");
    EXPECT_THROW(document.xmlPane()->setInterContextMessage(mistyped), std::bad_any_cast);
    EXPECT_TRUE(sent(u"responseDesignWidget").empty());

    XmlPane alone(nullptr, nullptr);
    alone.setXmlText(QStringLiteral("<a/>"));
    EXPECT_EQ(alone.editorView()->plainText(), QStringLiteral("<a/>"));
    EXPECT_TRUE(alone.setInterContextMessage(request(u"getXmlDocument"))) << "known, though nobody receives it";
    EXPECT_TRUE(sent(u"responseDesignWidget").empty());
}

TEST_F(IdeXmlWidgetTest, EverySaveParsesTheEditorsTextAndTellsTheCore) {
    const QString path = dir.filePath(QStringLiteral("res1.xml"));
    document.setFilePath(path);
    document.xmlPane()->editorView()->setPlainText(QStringLiteral("<c/>"));
    ASSERT_TRUE(document.save(true));
    EXPECT_EQ(document.xmlPane()->xmlManager().getDocument().documentElement().tagName(), QStringLiteral("c"));
    ASSERT_TRUE(document.save(false)) << "nothing to write";
    const std::vector<DesignerMessage> rebuilds = sent(u"rebuild");
    ASSERT_EQ(rebuilds.size(), 2u);
    EXPECT_EQ(std::any_cast<symbol_t>(rebuilds[0].at(u"id"_key)), symbol_t(string_t(u"res1")));
    EXPECT_EQ(text(rebuilds[0], u"contextId"_key), string_t(document.actorAddress().toString()));
}

} // namespace
} // namespace jex::test
