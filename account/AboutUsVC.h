#pragma once
#include "account/AccountScreen.h"

#include <QJsonValue>

class Button;
class GestureRecognizer;
class ImageView;
class Label;
class QrCodeSaving;

// The about page: the app's version, the operator's web address, QQ and
// WeChat with a copy button each, and the operator's QR image, saved to
// the album from its button or a long press.
class AboutUsVC : public AccountScreen {
    Q_OBJECT
public:
    using AccountScreen::AccountScreen;

    Label *versionLab = nullptr;
    Label *urlLab = nullptr;
    Label *qqLab = nullptr;
    Label *wchatLab = nullptr;
    ImageView *zhenErweima = nullptr;
    ImageView *erweimaImag = nullptr;  // the frame around the QR image
    Button *downBut = nullptr;
    Button *urlCopyBut = nullptr;
    Button *qqCopyBut = nullptr;
    Button *chatCopyBut = nullptr;

    void urlCopy() { copyFrom(urlCopyBut, urlLab); }
    void qqCopy() { copyFrom(qqCopyBut, qqLab); }
    void chatCopy() { copyFrom(chatCopyBut, wchatLab); }
    void erweimaCopy();
    void baocunerweima(GestureRecognizer &press);

protected:
    void viewDidLoad() override;

private:
    void layOut();
    void showVersion();
    void readAbout();
    void aboutAnswered(const QJsonValue &reply);
    void copyFrom(Button *button, Label *label);

    QrCodeSaving *m_saving = nullptr;
};
