/*
 * Builds and measures the two bubbles that show a list from a message's ext: a menu of choices and
 * a set of articles. makeList and listSize are the way in; listSize works from the model alone,
 * without a bubble. modelChanged reads the same JSON, deletes the old rows and builds new buttons,
 * and layoutSubviews stacks them. The heights listSize adds up and those layoutSubviews uses rest
 * on the same constants and helpers and must change together. A tap goes to the delegate, if there
 * is one.
 */
#include "platform/chatkit/Bubbles.h"
#include "platform/chatkit/LinkText.h"
#include "platform/chatkit/MessageCellDelegate.h"
#include "platform/core/WebAddress.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

constexpr qreal kListWidth = 230;
constexpr qreal kEntryHeight = 32;
constexpr qreal kLeadArticleHeight = 150;
constexpr qreal kArticleHeight = 56;

// One tappable entry of a menu: its text and, for menus of items, its id.
struct MenuEntry {
    QString text;
    QString menuId;
};

QList<MenuEntry> menuEntries(const ChatMessageModel &model)
{
    const QJsonObject choice = bubbles::msgtype(model, QStringLiteral("choice"));
    QList<MenuEntry> entries;
    // "items" wins when both keys are there, even if its array is empty; "list" is then not read.
    if (choice.contains(QStringLiteral("items"))) {
        for (const QJsonValue &item : choice.value(QStringLiteral("items")).toArray()) {
            const QJsonObject object = item.toObject();
            // The id may come as a number or a string, and both end up as text: 42 and "42" give
            // the same menuId.
            const QJsonValue id = object.value(QStringLiteral("id"));
            entries.append({object.value(QStringLiteral("name")).toString(),
                            id.isDouble() ? QString::number(id.toInteger()) : id.toString()});
        }
        return entries;
    }
    // Entries of a plain list are bare strings, so their menuId stays empty.
    for (const QJsonValue &item : choice.value(QStringLiteral("list")).toArray())
        entries.append({item.toString(), {}});
    return entries;
}

QString menuTitle(const ChatMessageModel &model)
{
    const QString title = bubbles::msgtype(model, QStringLiteral("choice")).value(QStringLiteral("title")).toString();
    // Without a title of its own the menu is headed by the message's text.
    return title.isEmpty() ? model.text : title;
}

QJsonArray articles(const ChatMessageModel &model)
{
    return model.message.ext.value(QStringLiteral("msgtype")).toObject().value(QStringLiteral("articles")).toArray();
}

// Used for both the bubble's size and its layout, so the entries start where the measured title
// ends. The width is the whole bubble's; the padding is taken off here.
qreal headingHeight(const ChatMessageModel &model, qreal width)
{
    return LinkText::sizeFor(menuTitle(model), width - 2 * bubbles::kPadding).height();
}

Button *entryButton()
{
    auto *button = new Button;
    button->setTitleColor(Color::rgb(36, 149, 207));
    button->setFont(Font::system(14));
    return button;
}

// A menu: its title, then one tappable line per entry.
class MenuBubble : public MessageBubble {
public:
    MenuBubble() : m_title(new LinkText) { addSubview(m_title); }

protected:
    void modelChanged() override
    {
        m_title->setText(menuTitle(*model()), Qt::black);
        // The title label is kept from message to message, but the entries are rebuilt, as their
        // number and actions differ.
        qDeleteAll(m_entries);
        m_entries.clear();
        for (const MenuEntry &entry : menuEntries(*model())) {
            Button *button = entryButton();
            button->setTitle(entry.text);
            // The entry is captured by value, because the list it comes from is gone by the time
            // of a tap.
            button->setAction([this, entry] {
                if (delegate())
                    delegate()->menuItemChosen(entry.text, entry.menuId);
            });
            addSubview(button);
            m_entries.append(button);
        }
    }

    void layoutSubviews() override
    {
        const qreal p = bubbles::kPadding;
        const qreal title = headingHeight(*model(), bounds().width());
        m_title->setFrame(QRectF(p, p, bounds().width() - 2 * p, title));
        // Entries follow the title without gaps: the third one starts 64 points below the title's
        // end.
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            m_entries[i]->setFrame(QRectF(p, p + title + i * kEntryHeight, bounds().width() - 2 * p, kEntryHeight));
    }

private:
    LinkText *m_title;
    QList<Button *> m_entries;
};

// Articles: the first with its picture, the others as lines; each opens its address.
class ArticlesBubble : public MessageBubble {
protected:
    void modelChanged() override
    {
        // Deleting the button is enough for a row: its picture and title were added to it as
        // subviews.
        for (const ArticleRow &row : m_rows)
            delete row.button;
        m_rows.clear();
        const QJsonArray list = articles(*model());
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QJsonObject article = list.at(i).toObject();
            auto *row = new Button;
            // The screen's background tap leaves article rows alone.
            row->setTag(1990);
            auto *title = bubbles::label(i == 0 ? 15 : 14, Qt::black, 2);
            title->setText(article.value(QStringLiteral("title")).toString());
            auto *picture = new ImageView;
            picture->setContentMode(ImageView::ContentMode::AspectFill);
            picture->setClipsToBounds(true);
            picture->setBackgroundColor(Color::rgb(225, 225, 225));
            const QUrl picUrl(article.value(QStringLiteral("picurl")).toString());
            // An article without a usable picture address keeps the grey background set above.
            if (isWebAddress(picUrl))
                picture->setImageUrl(picUrl, Images::named(model()->failImageName));
            row->addSubview(picture);
            row->addSubview(title);
            const QString url = article.value(QStringLiteral("url")).toString();
            row->setAction([this, url] {
                if (delegate())
                    delegate()->articleChosen(url);
            });
            addSubview(row);
            m_rows.append({row, picture, title});
        }
    }

    void layoutSubviews() override
    {
        const qreal p = bubbles::kPadding;
        const qreal w = bounds().width() - 2 * p;
        qreal y = p;
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            const qreal h = i == 0 ? kLeadArticleHeight : kArticleHeight;
            const ArticleRow &row = m_rows[i];
            row.button->setFrame(QRectF(p, y, w, h));
            View *picture = row.picture;
            View *title = row.title;
            if (i == 0) {
                // In the lead row, 150 high, the picture takes the top 106 points and the title
                // runs from 108 to 148.
                picture->setFrame(QRectF(0, 0, w, h - 44));
                title->setFrame(QRectF(0, h - 42, w, 40));
            } else {
                // In the other rows, 56 high, a 44-point square sits at the right edge with 6
                // points above and below; the title stops 8 points short of it.
                picture->setFrame(QRectF(w - 44, 6, 44, 44));
                title->setFrame(QRectF(0, 6, w - 52, 44));
            }
            y += h;
        }
    }

private:
    struct ArticleRow {
        Button *button;
        ImageView *picture;
        Label *title;
    };
    QList<ArticleRow> m_rows;
};

}  // namespace

namespace bubbles {

MessageBubble *makeList(BubbleKind kind)
{
    if (kind == BubbleKind::Menu)
        return new MenuBubble;
    // Any kind but Menu gets the articles bubble, and listSize splits the kinds in the same way.
    return new ArticlesBubble;
}

QSizeF listSize(BubbleKind kind, const ChatMessageModel &model, qreal maxWidth)
{
    const qreal width = qMin(maxWidth, kListWidth);
    // The sum mirrors MenuBubble's layout: padding, title, entries, padding. Three entries add 96
    // points.
    if (kind == BubbleKind::Menu)
        return QSizeF(width, 2 * kPadding + headingHeight(model, width) + menuEntries(model).size() * kEntryHeight);
    const qsizetype count = articles(model).size();
    // Three articles take 150 + 2 * 56 = 262 points plus the padding. The test for zero matters:
    // without it an empty list would still get 150 - 56 = 94 points.
    return QSizeF(width, 2 * kPadding + (count > 0 ? kLeadArticleHeight + (count - 1) * kArticleHeight : 0));
}

}  // namespace bubbles
