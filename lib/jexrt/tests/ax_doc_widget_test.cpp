// The ActiveX document host where there is no COM: it keeps what it was given, lays out as
// an empty widget and never opens a document.

#include "widgets_app_support.h"

#include <jexrt/widgets/ax_doc_widget.h>

#include <gtest/gtest.h>

#include <QVBoxLayout>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

TEST(AxDocWidget, StaysEmptyAndOpensNothing) {
    QWidget tab;
    auto* layout = new QVBoxLayout(&tab);
    auto* host = new QAxDocWidget(QStringLiteral("{00000000-0000-0000-0000-000000000001}"), QStringLiteral("/tmp/login.jex"), &tab);
    layout->addWidget(host);
    EXPECT_EQ(host->parentWidget(), &tab);
    EXPECT_EQ(host->control(), QStringLiteral("{00000000-0000-0000-0000-000000000001}"));
    EXPECT_EQ(host->documentPath(), QStringLiteral("/tmp/login.jex"));
    EXPECT_FALSE(host->open());
    EXPECT_TRUE(host->children().isEmpty());
}

} // namespace
} // namespace jex::test
