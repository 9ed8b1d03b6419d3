/*
 * Finds the chat from a navigation stack on every call and keeps no state, so a caller can poll
 * these functions while screens come and go. The chat and the article page are looked for on top
 * of the stack, the form page among what is presented over it. A screen that is not there gives an
 * empty text or false and never a crash, which lets a test wait on the result.
 */
#include "tests/app/ClientChatProbe.h"

#include "customer_service/HArticleWebViewController.h"
#include "customer_service/HDMessageViewController.h"
#include "customer_service/HFormWebViewController.h"
#include "platform/views/NavigationController.h"
#include "platform/views/TableView.h"
#include "platform/views/testing/ViewTesting.h"
#include "platform/web/testing/WebTesting.h"

namespace client_chat_probe {
namespace {

HDMessageViewController *chatOnTop(NavigationController *navigation)
{
    return navigation ? qobject_cast<HDMessageViewController *>(navigation->topViewController()) : nullptr;
}

// What is presented over the screens of `navigation`: a presentation goes to the root.
ViewController *presented(NavigationController *navigation)
{
    ViewController *root = navigation;
    // Climbs from the given controller to the outermost parent. With a stack nested in a tab bar,
    // asking the stack itself could miss the form.
    while (root && root->parentViewController())
        root = root->parentViewController();
    return root ? root->presentedViewController() : nullptr;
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
    // The pointer turns into a bool: true means that a chat was there to take the text, not that
    // the message was delivered.
    return chat;
}

QString lastReceivedText(NavigationController *navigation)
{
    HDMessageViewController *chat = chatOnTop(navigation);
    if (!chat || chat->messsagesSource().isEmpty())
        return {};
    const CustomerServiceClient::Message &last = chat->messsagesSource().last();
    // A message the member sent last gives an empty text, so a caller waiting for an answer does
    // not take its own words for one.
    return last.direction == CustomerServiceClient::Message::Direction::Receive ? last.body.text : QString();
}

bool tapInLastRow(NavigationController *navigation, int tag)
{
    HDMessageViewController *chat = chatOnTop(navigation);
    if (!chat || chat->dataArray().isEmpty())
        return false;
    TableView *table = chat->tableView();
    // Rows count from 0, so with 3 rows the last is row 2. The empty case has returned above,
    // which keeps this from becoming -1.
    const IndexPath last{0, int(chat->dataArray().size()) - 1};
    // The last row may have no cell while it is out of sight, so it is scrolled in and laid out
    // before its cell is looked up.
    table->scrollToRow(last, TableView::ScrollPosition::Bottom, false);
    table->layoutIfNeeded();
    TableViewCell *cell = table->cellForRow(last);
    View *target = cell ? cell->viewWithTag(tag) : nullptr;
    return target && view_testing::tap(target);
}

QString pageText(NavigationController *navigation)
{
    if (!navigation)
        return {};
    // The form is tried first because it covers whatever is on top of the stack. One whose web
    // view does not exist yet reads as empty.
    if (auto *form = qobject_cast<HFormWebViewController *>(presented(navigation)))
        return form->web() ? web_testing::pageText(*form->web()) : QString();
    if (auto *article = qobject_cast<HArticleWebViewController *>(navigation->topViewController()))
        return web_testing::pageText(*article->webView());
    return {};
}

bool closeForm(NavigationController *navigation)
{
    auto *form = qobject_cast<HFormWebViewController *>(presented(navigation));
    if (form)
        form->dismissViewController(false);
    return form;
}

}  // namespace client_chat_probe
