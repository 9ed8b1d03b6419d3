#include "tests/app/ClientChatProbe.h"

#include "customer_service/HDMessageViewController.h"
#include "platform/views/NavigationController.h"

namespace client_chat_probe {
namespace {

HDMessageViewController *chatOnTop(NavigationController *navigation)
{
    return navigation ? qobject_cast<HDMessageViewController *>(navigation->topViewController()) : nullptr;
}

}  // namespace

QString firstSender(NavigationController *navigation)
{
    HDMessageViewController *chat = chatOnTop(navigation);
    return chat && !chat->messsagesSource().isEmpty() ? chat->messsagesSource().first().from : QString();
}

bool send(NavigationController *navigation, const QString &text)
{
    HDMessageViewController *chat = chatOnTop(navigation);
    if (chat)
        chat->sendTextMessage(text);
    return chat;
}

QString lastReceivedText(NavigationController *navigation)
{
    HDMessageViewController *chat = chatOnTop(navigation);
    if (!chat || chat->messsagesSource().isEmpty())
        return {};
    const CustomerServiceClient::Message &last = chat->messsagesSource().last();
    return last.direction == CustomerServiceClient::Message::Direction::Receive ? last.body.text : QString();
}

}  // namespace client_chat_probe
