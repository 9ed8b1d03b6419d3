/*
 * Pins down how a service message is sorted into a MessageKind and which BubbleKind draws it.
 * Fixture messages go to messageKindOf, which weighs body, ext and side; fixture rows go to
 * bubbleKindOf, whose answer can differ from the kind. Both tests are tables, checked once as
 * received and once as sent. The cases share no state, so their order doesn't matter.
 */
#include "platform/chatkit/MessageBubble.h"
#include "platform/chatkit/ChatMessageModel.h"
#include "tests/platform/chatkit/ChatKitFixtures.h"

#include <gtest/gtest.h>

using namespace chatkit_fixtures;

namespace {

// One ext with the kind expected on each side: received when the desk wrote the message, sent when
// the visitor did.
struct KindCase {
    const char *name;
    QJsonObject ext;
    MessageKind received;
    MessageKind sent;
};

}  // namespace

// The rules in their order; invitations, forms and transfer offers from the visitor stay plain.
TEST(MessageKind, TextMessagesAreClassifiedByTheFirstRuleOfTheirExt)
{
    // insert replaces the value under an existing key, so msgtype holds exactly these two entries.
    // Both could match, and track has to win.
    QJsonObject trackAndOrder = trackExt();
    trackAndOrder.insert("msgtype", QJsonObject{{"track", QJsonObject{}}, {"order", QJsonObject{}}});
    QJsonObject orderAndMenu{{"msgtype", QJsonObject{{"order", QJsonObject{}}, {"choice", QJsonObject{{"list", QJsonArray{}}}}}}};
    // An invitation with a menu added. The items array is empty and the result is still Menu: the
    // array has to be there, but needs no entries.
    QJsonObject menuAndInvitation = invitationExt();
    menuAndInvitation.insert("msgtype", QJsonObject{{"choice", QJsonObject{{"items", QJsonArray{}}}}});
    // A title alone makes no menu; with neither items nor list the message stays Plain.
    QJsonObject choiceWithoutEntries{{"msgtype", QJsonObject{{"choice", QJsonObject{{"title", "x"}}}}}};
    // The emoji key is there but holds no address, so the message stays Plain.
    QJsonObject emojiWithoutUrl{{"msgtype", QJsonObject{{"customMagicEmoji", QJsonObject{}}}}};
    const QList<KindCase> cases = {
        {"none", {}, MessageKind::Plain, MessageKind::Plain},
        {"track", trackExt(), MessageKind::Track, MessageKind::Track},
        {"track before order", trackAndOrder, MessageKind::Track, MessageKind::Track},
        {"order", orderExt(), MessageKind::Order, MessageKind::Order},
        {"order before menu", orderAndMenu, MessageKind::Order, MessageKind::Order},
        {"menu of items", menuExt(true), MessageKind::Menu, MessageKind::Menu},
        {"menu of a list", menuExt(false), MessageKind::Menu, MessageKind::Menu},
        {"a choice without entries", choiceWithoutEntries, MessageKind::Plain, MessageKind::Plain},
        {"menu before invitation", menuAndInvitation, MessageKind::Menu, MessageKind::Menu},
        {"invitation", invitationExt(), MessageKind::Invitation, MessageKind::Plain},
        {"form", formExt(), MessageKind::Form, MessageKind::Plain},
        {"articles", articlesExt(2), MessageKind::Articles, MessageKind::Articles},
        {"big emoji", bigEmojiExt(), MessageKind::BigEmoji, MessageKind::BigEmoji},
        {"emoji without an address", emojiWithoutUrl, MessageKind::Plain, MessageKind::Plain},
        {"transfer offer", transferExt(), MessageKind::TransferHint, MessageKind::Plain},
    };
    // Each ext is classified for both sides, so a rule that depends on the side shows up within
    // one case: a form is Form when received and Plain when sent.
    for (const KindCase &c : cases) {
        EXPECT_EQ(messageKindOf(message(CustomerServiceMessage::Text, false, c.ext)), c.received) << c.name;
        EXPECT_EQ(messageKindOf(message(CustomerServiceMessage::Text, true, c.ext)), c.sent) << c.name << " (sent)";
    }
    // An image with a track ext stays Plain: the body is weighed before the ext.
    EXPECT_EQ(messageKindOf(message(CustomerServiceMessage::Image, false, trackExt())), MessageKind::Plain);
}

// Kind and bubble part ways for sent menus and articles, which keep their kind in the test above
// but are drawn as Text here. Track, order and big emoji keep their own bubble on both sides.
TEST(MessageKind, EachRowGetsTheBubbleOfItsSideAndKind)
{
    struct Case {
        // An int, so that the table can also hold 9, a body that gets no bubble on either side.
        int body;
        QJsonObject ext;
        BubbleKind received;
        BubbleKind sent;
    };
    const QList<Case> cases = {
        {CustomerServiceMessage::Text, {}, BubbleKind::Text, BubbleKind::Text},
        {CustomerServiceMessage::Image, {}, BubbleKind::Image, BubbleKind::Image},
        {CustomerServiceMessage::Video, {}, BubbleKind::Video, BubbleKind::Video},
        {CustomerServiceMessage::Location, {}, BubbleKind::Location, BubbleKind::Location},
        {CustomerServiceMessage::Voice, {}, BubbleKind::Voice, BubbleKind::Voice},
        {CustomerServiceMessage::File, {}, BubbleKind::File, BubbleKind::File},
        {CustomerServiceMessage::Text, trackExt(), BubbleKind::Track, BubbleKind::Track},
        {CustomerServiceMessage::Text, orderExt(), BubbleKind::Order, BubbleKind::Order},
        {CustomerServiceMessage::Text, menuExt(true), BubbleKind::Menu, BubbleKind::Text},
        {CustomerServiceMessage::Text, invitationExt(), BubbleKind::Invitation, BubbleKind::Text},
        {CustomerServiceMessage::Text, formExt(), BubbleKind::Form, BubbleKind::Text},
        {CustomerServiceMessage::Text, articlesExt(1), BubbleKind::Articles, BubbleKind::Text},
        {CustomerServiceMessage::Text, bigEmojiExt(), BubbleKind::BigEmoji, BubbleKind::BigEmoji},
        {CustomerServiceMessage::Text, transferExt(), BubbleKind::TransferHint, BubbleKind::Text},
        {9, {}, BubbleKind::None, BubbleKind::None},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(bubbleKindOf(*model(c.body, false, c.ext)), c.received) << c.body;
        EXPECT_EQ(bubbleKindOf(*model(c.body, true, c.ext)), c.sent) << c.body;
    }
}
