#pragma once
#include "Common/FatherViewController.h"
#include "agency/ShareResouseModel.h"

#include <optional>

class Button;
class GestureRecognizer;
class ImageView;
class QrCodeSaving;

// The share screen: the operator's invitation QR image, to save into the
// album, and the app's invitation to share. Opened without a signed-in
// member too (a guest's screen asks for no share content and cannot share).
class ShareViewController : public FatherViewController {
    Q_OBJECT
public:
    explicit ShareViewController(QObject *parent = nullptr);

    // The title image, 108 x 24, centred at the top of the navigation view.
    void setNavTitleImg(const QString &imageName);
    // Asks for the QR image's address and loads it.
    void readDataWithUrl();
    void getShareResouse();
    // The share button: refuses a guest, and a screen without share content.
    void disanfangShare();
    void baocunerweima(GestureRecognizer &press);
    void baocunButton();

    // Where the QR image of a "shareqrcode" value is: a whole http or https
    // address as it stands, anything else after the image base.
    static QString qrImageAddress(const QString &shareqrcode);

    const std::optional<ShareResouseModel> &shareModel() const { return m_shareModel; }

    ImageView *zhenErwei = nullptr;
    Button *downBut = nullptr;
    Button *shareBut = nullptr;

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override;

private:
    void buildLayout();
    void loadQrImage(const QString &address);

    std::optional<ShareResouseModel> m_shareModel;
    QrCodeSaving *m_saving = nullptr;
};
