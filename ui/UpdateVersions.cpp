/*
 * Lays out the update card; its button gets no action here, so the owner sets one through
 * quedingBut.
 */
#include "ui/UpdateVersions.h"

#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "ui/PopupParts.h"

UpdateVersions::UpdateVersions() : View(QRectF(0, 0, 280, 120))
{
    setBackgroundColor(Color::white());
    setCornerRadius(4);

    addSubview(PopupParts::headingLabel(QRectF(0, 8, 280, 44), QStringLiteral("发现新版本，请更新")));

    // Centred by equal margins, 35 + 210 + 35 = 280, and ending 10 above the card's bottom edge.
    quedingBut = PopupParts::pictureButton(QRectF(35, 60, 210, 50),
                                           {QStringLiteral("img_gx_lijigengxin"), QStringLiteral("img_gx_lijigengxin_an")});
    addSubview(quedingBut);
}
