#pragma once
#include "platform/views/View.h"

#include <QList>
#include <QString>

class Button;
class ImageView;
class Label;
class TextView;

// The content of the mute pop-up, 275 x 440: the member's avatar, nickname
// and user name, four durations, the reason, and the cancel, mute and ban
// buttons. The pop-up fills in the member and wires the three buttons.
class JinYanView : public View {
    Q_OBJECT
public:
    explicit JinYanView(const QRectF &frame = QRectF(0, 0, 275, 440));

    ImageView *faceImg = nullptr;
    Label *nickName = nullptr;
    Label *userLab = nullptr;
    // The chosen duration: "0" an hour, "1" a day, "2" a month, "3" for ever.
    QString timeNum = QStringLiteral("0");
    // "一小时", "一天", "一个月", "永久", in that order.
    QList<Button *> btnArry;
    // The return key ends editing and inserts nothing.
    TextView *liYouTextView = nullptr;
    Button *cancelBtn = nullptr;
    Button *okBtn = nullptr;
    Button *blockedBtn = nullptr;

private:
    void timeBtnClicked(int index);
};
