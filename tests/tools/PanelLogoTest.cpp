// The logos the window's left panel reads are the logos as kevmapgen draws them, scaled to the
// panel's size: the shipped pictures are not stale.

#include "Logos.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

namespace kev {
namespace {

TEST(PanelLogoTest, ShippedPanelLogosAreTheDrawnLogosScaled) {
    const struct {
        const char* file;
        QImage drawn;
        QSize size;
    } cases[] = {
        {"logo-left-panel.png", renderLeftLogo(), kLeftLogoPanelSize},
        {"logo-right-panel.png", renderRightLogo(), kRightLogoPanelSize},
    };
    for (const auto& c : cases) {
        const QImage shipped(QStringLiteral(KEV_SOURCE_DIR "/assets/maps/") +
                             QString::fromLatin1(c.file));
        ASSERT_FALSE(shipped.isNull()) << c.file;
        EXPECT_EQ(shipped.size(), c.size) << c.file;
        EXPECT_TRUE(shipped.convertToFormat(QImage::Format_ARGB32) ==
                    panelLogo(c.drawn, c.size).convertToFormat(QImage::Format_ARGB32))
            << c.file << ": run kevmapgen and copy the logos into assets/maps";
    }
}

} // namespace
} // namespace kev
