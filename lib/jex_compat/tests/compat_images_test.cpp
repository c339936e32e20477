// The library's embedded images, there for scripts once the library is loaded: the list view's
// strip of 61 icons and the tree-branch pictures.

#include <jex_compat/class_groups.h>

#include <QImage>

#include <gtest/gtest.h>

namespace jex {
namespace {

TEST(CompatImages, TheIconStripAndTreeBranchesAreEmbedded) {
    objects::compatible::classGroups();
    const QImage strip(QStringLiteral(":/internal/compat/images/iconlist.png"));
    ASSERT_FALSE(strip.isNull());
    EXPECT_EQ(strip.size(), QSize(976, 16));
    EXPECT_EQ(strip.width() / 61, 16);
    for (const char* name : {"stree-branch-closed-alone", "stree-branch-closed-end", "stree-branch-closed-first",
                             "stree-branch-closed-more", "stree-branch-end", "stree-branch-more",
                             "stree-branch-open-alone", "stree-branch-open-end", "stree-branch-open-first",
                             "stree-branch-open-more", "stree-vline"}) {
        const QImage branch(QStringLiteral(":/internal/compat/images/%1.png").arg(QLatin1String(name)));
        EXPECT_EQ(branch.size(), QSize(19, 16)) << name;
        EXPECT_TRUE(branch.hasAlphaChannel()) << name;
    }
}

} // namespace
} // namespace jex
