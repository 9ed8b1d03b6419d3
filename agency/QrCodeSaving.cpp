/*
 * Carries a press or a button tap through to a picture in the photo album. Both entries meet in
 * offer(), the sheet's answer comes back as an index, and only the save index reaches save(). The
 * sheet stays open for as long as the user likes, so the object and the image view are both held
 * through guarded pointers.
 */
#include "agency/QrCodeSaving.h"

#include "Common/Common.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/views/Color.h"
#include "platform/views/GestureRecognizer.h"
#include "platform/views/ImageView.h"
#include "ui/CustomAlertView.h"

QrCodeSaving::QrCodeSaving(ImageView *source, QObject *parent) : QObject(parent), m_source(source) {}

void QrCodeSaving::baocunerweima(GestureRecognizer &press)
{
    if (press.state() == GestureRecognizer::State::Began)
        offer();
}

void QrCodeSaving::offer()
{
    // The screen may be gone by the time the sheet is answered; the guarded pointer then reads
    // null and the answer is dropped.
    QPointer<QrCodeSaving> self(this);
    ActionSheet::show({}, willPresentActionSheet(), [self](int index) {
        if (self)
            self->actionSheetClickedButtonAtIndex(index);
    });
}

QList<ActionSheet::Action> QrCodeSaving::willPresentActionSheet()
{
    // The order matters: the answer is matched by position, so the save action has to stay first.
    return {{QStringLiteral("保存二维码"), ActionSheet::Role::Default, Color::rgb(59, 133, 255)},
            {QStringLiteral("取消"), ActionSheet::Role::Cancel, Color::rgb(51, 51, 51)}};
}

void QrCodeSaving::actionSheetClickedButtonAtIndex(int index)
{
    if (index == 0)
        save();
}

void QrCodeSaving::save()
{
    // The guarded pointer turns null once the image view is destroyed, which leaves no picture to
    // save.
    if (!m_source)
        return;
    PhotoAlbum::save(m_source->image(), this, [](const QString &error) {
        if (error.isEmpty())
            Common::showNoNetWorkView(QStringLiteral("保存二维码成功"));
        else
            CustomAlertView::sharedAlert()->alertViewWithTitle(
                QStringLiteral("提示"), QStringLiteral("此应用没有权限访问您的照片,您可以在‘设置’中启用访问"), {});
    });
}
