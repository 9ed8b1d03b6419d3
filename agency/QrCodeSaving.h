#pragma once
#include "platform/views/ActionSheet.h"

#include <QList>
#include <QObject>
#include <QPointer>

class GestureRecognizer;
class ImageView;

// The save-QR flow of a screen's QR image view: a sheet offers "保存二维码"
// and "取消"; saving writes the picture the view shows at that moment into
// the photo album, then toasts "保存二维码成功" or, on any error, asks for
// the photo permission in a "提示" pop-up.
class QrCodeSaving : public QObject {
    Q_OBJECT
public:
    QrCodeSaving(ImageView *source, QObject *parent);

    // A long press on the QR image: the sheet once, when the press begins.
    void baocunerweima(GestureRecognizer &press);
    // The save button: the sheet at once.
    void offer();

    // The sheet's buttons and their colours.
    static QList<ActionSheet::Action> willPresentActionSheet();
    // The sheet's answer: index 0 ("保存二维码") saves.
    void actionSheetClickedButtonAtIndex(int index);

private:
    void save();

    QPointer<ImageView> m_source;
};
