// The service chat's input: the toolbar, the cells' events, the menu's
// entries, the transfer request and the rating.
#include "customer_service/HDMessageViewController.h"

void HDMessageViewController::chatToolbarDidChangeFrameToHeight(qreal) {}
void HDMessageViewController::inputTextViewWillBeginEditing() {}
void HDMessageViewController::didSendText(const QString &) {}
void HDMessageViewController::moreViewPhotoAction() {}
void HDMessageViewController::messageCellSelected(const MessageModelPtr &) {}
void HDMessageViewController::statusButtonSelected(const MessageModelPtr &, MessageCell *) {}
void HDMessageViewController::avatarViewSelected(const MessageModelPtr &) {}
void HDMessageViewController::trackSendButtonSelected(const MessageModelPtr &, Button *) {}
void HDMessageViewController::menuItemChosen(const QString &, const QString &) {}
void HDMessageViewController::articleChosen(const QString &) {}
void HDMessageViewController::transferButtonSelected(const Message &) {}
void HDMessageViewController::rateButtonSelected(const Message &) {}
void HDMessageViewController::linkSelected(const Message &, const QUrl &url) { chatTextCellUrlPressed(url); }
void HDMessageViewController::chatTextCellUrlPressed(const QUrl &) {}
void HDMessageViewController::copyMenuAction() {}
void HDMessageViewController::deleteMenuAction() {}
void HDMessageViewController::updateTransferMessageExt(const Message &) {}
void HDMessageViewController::commitSatisfactionWithControlArguments(const QJsonObject &, const QString &,
                                                                     const QJsonArray &)
{
}
void HDMessageViewController::backFromSatisfactionViewController() { m_isSendingEvaluateMessage = false; }
void HDMessageViewController::proximitySensorChanged(bool) {}
ImagePickerController *HDMessageViewController::imagePicker() { return m_imagePicker; }
