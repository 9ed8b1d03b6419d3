#pragma once
#include "Common/FatherViewController.h"
#include "wallet/Accountmodel.h"

#include <QList>
#include <functional>

class Button;
class KeyboardAvoidance;
class Label;
class ScrollView;
class TextField;

// What the two forms that report an offline transfer share: the receiving
// account and the channel's limits they are opened with, the form container
// in a scroll view, copy buttons, length limits, the Return-key chain, the
// tap that closes the keyboard, the keyboard avoidance, and the report with
// its reply.
class TransferFormVC : public FatherViewController {
    Q_OBJECT
public:
    // Set by the receiving-account list before the push.
    Accountmodel model;
    int payType = 0;
    double max = 0;
    double min = 0;

    // The form container and its scroll view.
    View *countView = nullptr;
    Button *submitButton = nullptr;

    ScrollView *formScrollView() const { return m_scrollView; }
    // The text fields directly inside the form container, in the order added.
    const QList<TextField *> &formFields() const { return m_fields; }

    // The pictures of the copy and submit buttons.
    static const QString copyImage;
    static const QString copyPressedImage;
    static const QString submitImage;
    static const QString submitGreyImage;

protected:
    explicit TransferFormVC(QObject *parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void leftMenuBtnClick() override;

    // A caption at `top` of the form and a text field beside it, tagged
    // `tag`; `captionLabel` (when given) gets the caption.
    TextField *addField(qreal top, const QString &caption, int tag, Label **captionLabel = nullptr);
    Label *addLabel(const QRectF &frame, qreal pointSize, const QColor &color);
    // A copy button at `frame` that runs `action`.
    Button *addCopyButton(const QRectF &frame, std::function<void()> action);
    // A submit button at `top` that runs `action`.
    void addSubmitButton(qreal top, std::function<void()> action);
    // Sizes the form container for what it holds down to `bottom`.
    void setFormHeight(qreal bottom);
    // Cuts the field's text to its first `limit` characters on every change.
    static void limitLength(TextField *field, int limit);
    // Return moves on to the field tagged one higher; in `lastTag` it closes the keyboard.
    void chainReturnKeys(int lastTag);
    // The copy-button convention: the text on the pasteboard, the button
    // grey for 2 seconds, the toast "复制成功".
    static void copyFrom(Button *button, const QString &text);
    // The placeholder of the amount field: "请填写您此次汇款的金额(min-max)".
    QString amountPlaceholder() const;
    // Chinese characters only (U+4E00 to U+9FA5), or nothing.
    static bool isChineseName(const QString &name);
    // Today in GMT+8 as "yyyy-MM-dd".
    static QString todayText();

    // Sends the report at `url`: the submit button grey and untouchable,
    // then on the reply the success step and emptied fields when "flag" is
    // 1 and, for any reply, the pop-up with its "msg" whose OK gives the
    // button back. The sign-out flags (-2, -3, -4) have the API client's own
    // pop-up: they add none and give the button back at once. A transport
    // failure leaves the button grey and says where to check whether the
    // report arrived. The report is the application's: an accepted
    // one applies `recordAccepted` and shows its pop-up even after the form
    // has gone.
    void submitReport(const QString &url, std::function<void()> recordAccepted = {});
    // The form's own step after an accepted report, before the fields are emptied.
    virtual void reportAccepted() {}
    // A tap on the form outside its fields; the keyboard has been closed.
    virtual void formTapped() {}
    // Whether a tap on `view` counts as a tap on the form.
    virtual bool takesFormTap(View &view) const;

private:
    void giveSubmitBack();

    ScrollView *m_scrollView = nullptr;
    KeyboardAvoidance *m_keyboard = nullptr;
    QList<TextField *> m_fields;
};
