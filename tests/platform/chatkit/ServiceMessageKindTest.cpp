/*
 * Checks the ServiceMessageKind given to a message and the BubbleKind chosen for its row. The
 * first test feeds messages with different exts to messageKindOf, including exts that match two
 * rules, to fix the order in which the rules apply. The second passes whole rows to bubbleKindOf
 * and shows where the drawn bubble departs from the kind. Each table entry is tried from both
 * sides, because the same ext may count when the desk sends it and not when the visitor does.
 */
#include "platform/chatkit/MessageBubble.h"
#include "platform/chatkit/ChatMessageModel.h"
#include "tests/platform/chatkit/ChatKitFixtures.h"

#include <gtest/gtest.h>

using namespace chatkit_fixtures;

namespace {

// The ext under test and the result for each direction; name appears in the failure text, with
// (sent) added for the visitor's side.
struct KindCase {
    const char *name;
    QJsonObject ext;
    ServiceMessageKind received;
    ServiceMessageKind sent;
};

}  // namespace

// The rules in their order; invitations, forms and transfer offers from the visitor stay plain.
TEST(ServiceMessageKind, TextMessagesAreClassifiedByTheFirstRuleOfTheirExt)
{
    // The msgtype set here takes the place of any that trackExt() has. Track and order stand side
    // by side with empty objects, so the order of the rules alone decides for Track.
    QJsonObject trackAndOrder = trackExt();
    trackAndOrder.insert("msgtype", QJsonObject{{"track", QJsonObject{}}, {"order", QJsonObject{}}});
    // Order and a choice with a list in one msgtype; the order rule comes before the menu rule.
    QJsonObject orderAndMenu{{"msgtype", QJsonObject{{"order", QJsonObject{}}, {"choice", QJsonObject{{"list", QJsonArray{}}}}}}};
    // Keeps the other keys of the invitation and sets a msgtype with a choice. Menu wins, even
    // though items is empty.
    QJsonObject menuAndInvitation = invitationExt();
    menuAndInvitation.insert("msgtype", QJsonObject{{"choice", QJsonObject{{"items", QJsonArray{}}}}});
    // A choice needs items or list to be a menu. Here it has a title and nothing else, so the
    // result is Plain.
    QJsonObject choiceWithoutEntries{{"msgtype", QJsonObject{{"choice", QJsonObject{{"title", "x"}}}}}};
    // Without an address inside, customMagicEmoji doesn't make a big emoji.
    QJsonObject emojiWithoutUrl{{"msgtype", QJsonObject{{"customMagicEmoji", QJsonObject{}}}}};
    const QList<KindCase> cases = {
        {"none", {}, ServiceMessageKind::Plain, ServiceMessageKind::Plain},
        {"track", trackExt(), ServiceMessageKind::Track, ServiceMessageKind::Track},
        {"track before order", trackAndOrder, ServiceMessageKind::Track, ServiceMessageKind::Track},
        {"order", orderExt(), ServiceMessageKind::Order, ServiceMessageKind::Order},
        {"order before menu", orderAndMenu, ServiceMessageKind::Order, ServiceMessageKind::Order},
        {"menu of items", menuExt(true), ServiceMessageKind::Menu, ServiceMessageKind::Menu},
        {"menu of a list", menuExt(false), ServiceMessageKind::Menu, ServiceMessageKind::Menu},
        {"a choice without entries", choiceWithoutEntries, ServiceMessageKind::Plain, ServiceMessageKind::Plain},
        {"menu before invitation", menuAndInvitation, ServiceMessageKind::Menu, ServiceMessageKind::Menu},
        {"invitation", invitationExt(), ServiceMessageKind::Invitation, ServiceMessageKind::Plain},
        {"form", formExt(), ServiceMessageKind::Form, ServiceMessageKind::Plain},
        {"articles", articlesExt(2), ServiceMessageKind::Articles, ServiceMessageKind::Articles},
        {"big emoji", bigEmojiExt(), ServiceMessageKind::BigEmoji, ServiceMessageKind::BigEmoji},
        {"emoji without an address", emojiWithoutUrl, ServiceMessageKind::Plain, ServiceMessageKind::Plain},
        {"transfer offer", transferExt(), ServiceMessageKind::TransferHint, ServiceMessageKind::Plain},
    };
    // Both calls get the same ext and differ in the sent flag alone, so any difference between the
    // two results comes from the side: a transfer offer is TransferHint from the desk and Plain
    // from the visitor.
    for (const KindCase &c : cases) {
        EXPECT_EQ(messageKindOf(message(CustomerServiceMessage::Text, false, c.ext)), c.received) << c.name;
        EXPECT_EQ(messageKindOf(message(CustomerServiceMessage::Text, true, c.ext)), c.sent) << c.name << " (sent)";
    }
    // The rules for the ext belong to text bodies; the same track ext on an image gives Plain.
    EXPECT_EQ(messageKindOf(message(CustomerServiceMessage::Image, false, trackExt())), ServiceMessageKind::Plain);
}

// A row's bubble follows the body for images, videos, locations, voices and files, and the ext for
// text. Sent menus and articles are the cases to watch: their kind stays Menu or Articles, but the
// visitor's side draws them as Text. Sent invitations, forms and transfer offers are Text as well,
// there because their kind is already Plain.
TEST(ServiceMessageKind, EachRowGetsTheBubbleOfItsSideAndKind)
{
    struct Case {
        // Not an enum value, since the last entry uses 9, which has no bubble and must give None
        // on both sides.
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
