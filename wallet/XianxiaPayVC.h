#pragma once
#include "wallet/TransferFormVC.h"

#include <optional>

class CarouselView;
class DatePicker;
class ImageView;

// The report of a transfer made with a payment wallet (PayType 2 to 6) to
// one of the operator's receiving wallet accounts: the account's number and
// holder with copy buttons, its payment QR pictures in a carousel that can
// save the one on show, the member's name or account in that wallet, the
// date and the amount, checked and sent with "SubmitTransMoney".
class XianxiaPayVC : public TransferFormVC {
    Q_OBJECT
public:
    explicit XianxiaPayVC(QObject *parent = nullptr);

    static constexpr int lastFieldTag = 202;

    // The word of the member's account caption for `payType` (empty outside 1 to 7).
    static QString captionWord(int payType);
    // The screen's title for `payType`.
    static QString titleFor(int payType);

    ScrollView *scrollview1 = nullptr;
    Label *titleLabel = nullptr;
    Label *shouUserLab = nullptr;
    Label *shouNickLab = nullptr;
    Label *zhifuUser = nullptr;
    Label *humingLab = nullptr;
    Label *shuomingLab = nullptr;
    Label *ceshiLab = nullptr;
    Label *xinxiLab = nullptr;
    ImageView *blackIma = nullptr;
    // The QR pictures' place: the carousel stands in it.
    ImageView *erweimaImag = nullptr;
    CarouselView *carousel = nullptr;
    Button *downImage = nullptr;
    ImageView *jiantouIma = nullptr;

    TextField *userText = nullptr;
    TextField *jineText = nullptr;
    TextField *timeText = nullptr;

    // The date overlay, made at its first opening, and its picker.
    View *dateOverlay = nullptr;
    DatePicker *datePicker = nullptr;

    void copyAcc();
    void copyNickName();
    // Opens the date picker under `sender`.
    void selectTime(View *sender);
    // The save action's sheet, from the save button or a long press on the pictures.
    void copyImage();
    void copyImageLong();
    // Checks the form and reports the transfer.
    void tijiaoButton();

protected:
    void viewDidLoad() override;

private:
    void buildAccountBox();
    void buildPictures();
    void buildSectionHeader();
    void closeDatePicker();
    // Writes the picture on show into the photo album.
    void saveCurrentPicture();
    // The first failed check's text (empty for an empty account field of a
    // kind without a text of its own); nothing when every check passed.
    std::optional<QString> failedCheck() const;

    Button *m_copyAcc = nullptr;
    Button *m_copyNick = nullptr;
};
