/*
 * Lets the kit's cell take the model, then sets what depends on the side of the chat. A sent
 * message shows a spinner, a failure button or the read mark by its status; a received one gets
 * the agent's avatar.
 */
#include "customer_service/HDBaseMessageCell.h"

#include "platform/views/ActivityIndicator.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"

void HDBaseMessageCell::setModel(const MessageModelPtr &model)
{
    MessageCell::setModel(model);
    if (model->isSender) {
        // Hidden first, since only the Succeed case may show it again, and a reused cell may still
        // show it from another message.
        hasRead()->setHidden(true);
        switch (CustomerServiceMessage::Status(model->status())) {
        case CustomerServiceMessage::Status::Pending:
        case CustomerServiceMessage::Status::Delivering:
            statusButton()->setHidden(true);
            activity()->setHidden(false);
            activity()->startAnimating();
            break;
        case CustomerServiceMessage::Status::Succeed:
            statusButton()->setHidden(true);
            activity()->stopAnimating();
            hasRead()->setHidden(!model->isAgentRead());
            break;
        case CustomerServiceMessage::Status::Failed:
            activity()->stopAnimating();
            activity()->setHidden(true);
            statusButton()->setHidden(false);
            break;
        }
        return;
    }
    // Whatever a received message carries, the agent shows the default avatar.
    model->avatarImage = QString::fromLatin1(agentAvatar);
    // This changes the model itself, so other holders of the same pointer see it too. showAvatar
    // has to follow the two changes to draw them.
    model->avatarURLPath.clear();
    showAvatar();
}
