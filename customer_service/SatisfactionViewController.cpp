/*
 * Builds the rating screen and turns one invitation's JSON into a title and tags for the stars
 * chosen. A change of stars runs parseAppraiseTagExt, which fills the tag view; the tag view's
 * selection comes back through chooseTags into m_evaluationTagsArray. commit reads the stars, the
 * comment and that array, hands them to the delegate and leaves through back(). The message model
 * and the delegate should be set before the view loads, because viewDidLoad already reads the
 * invitation for the first degree.
 */
#include "customer_service/SatisfactionViewController.h"

#include "platform/core/LocalizedStrings.h"
#include "platform/chatkit/ChatHint.h"
#include "platform/chatkit/EvaluationTagView.h"
#include "platform/chatkit/StarRateView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Keyboard.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/views/TextView.h"

#include <QVariantMap>

namespace {

const QString controlKind = QStringLiteral("enquiry");
// Where the content goes while the keyboard is up.
const qreal contentTopOverKeyboard = -190;

QString text(const char *key) { return LocalizedStrings::text(QString::fromLatin1(key)); }

// Gives number and text ids one form, so that 12 and "12" both become "12" and can be compared
// with the ids the tag view holds.
QString tagId(const QJsonValue &tag) { return tag.toObject().value(QStringLiteral("id")).toVariant().toString(); }

}  // namespace

void SatisfactionViewController::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setTitle(text("title.satisfaction"));
    auto *titleLabel = new Label(QRectF((Screen::width() - 160) / 2, Screen::isTallScreen() ? 50 : 30, 160, 24));
    titleLabel->setFont(Font::system(16));
    titleLabel->setTextColor(Color::white());
    titleLabel->setTextAlignment(Qt::AlignCenter);
    titleLabel->setText(title());
    navigationView()->addSubview(titleLabel);
    setNavLeftMenuBtn(QStringLiteral("back"));

    view()->setBackgroundColor(Color::rgb(235, 235, 235));
    const qreal width = Screen::width();
    // One container holds everything below the navigation bar, so the keyboard handler can shift
    // it all by moving a single frame. Each view inside is placed from the bottom of the one
    // before: the star row spans 160 to 200 and the commit button 425 to 465. A changed height
    // therefore moves all that follows.
    m_bgView = new View(QRectF(0, contentTop(), width, Screen::height()));
    view()->addSubview(m_bgView);

    m_headImage = new ImageView(QRectF((width - 50) / 2, 20, 50, 50));
    m_headImage->setCornerRadius(25);
    m_headImage->setClipsToBounds(true);
    m_headImage->setBackgroundColor(Color::white());
    m_headImage->setImageNamed(QStringLiteral("img_touxiang_moren_kefu"));
    m_bgView->addSubview(m_headImage);
    m_nickLabel = addCaption(m_headImage->frame().bottom() + 20, "satisfaction.nickname");
    m_textLabel = addCaption(m_nickLabel->frame().bottom() + 20, "satisfaction.message");

    m_starRateView = new StarRateView(QRectF(10, m_textLabel->frame().bottom() + 20, width - 20, 40));
    // The degree goes by the whole stars lit, not by the score's fraction.
    m_starRateView->scoreChanged = [this](double) { parseAppraiseTagExt(m_starRateView->stars()); };
    m_bgView->addSubview(m_starRateView);

    m_evaluateTitle = new Label(QRectF(20, m_starRateView->frame().bottom() + 10, width - 40, 30));
    m_evaluateTitle->setFont(Font::system(16));
    m_evaluateTitle->setTextColor(Color::rgb(255, 165, 0));
    m_evaluateTitle->setTextAlignment(Qt::AlignCenter);
    m_bgView->addSubview(m_evaluateTitle);

    m_evaluationTagView = new EvaluationTagView(QRectF(10, m_evaluateTitle->frame().bottom(), width - 20, 60));
    m_evaluationTagView->selectionChanged = [this](const QList<EvaluationTag> &selected) { chooseTags(selected); };
    m_bgView->addSubview(m_evaluationTagView);

    m_textView = new TextView(QRectF(20, m_evaluationTagView->frame().bottom() + 10, width - 40, 100));
    m_textView->setBackgroundColor(Color::white());
    m_textView->setBorderWidth(0.5);
    m_textView->setBorderColor(Color::rgb(211, 211, 211));
    m_textView->setCornerRadius(5);
    m_textView->setFont(Font::system(15));
    // Return closes the keyboard and adds no line.
    m_textView->setShouldChangeText([this](int, int, const QString &replacement) {
        // Just a lone line break counts as Return; a longer text that contains line breaks is let
        // through.
        if (replacement != QLatin1String("\n"))
            return true;
        m_textView->resignFirstResponder();
        return false;
    });
    m_bgView->addSubview(m_textView);

    m_commitBtn = new Button(QRectF(20, m_textView->frame().bottom() + 15, width - 40, 40));
    m_commitBtn->setCornerRadius(5);
    m_commitBtn->setBackgroundColor(Color::rgb(36, 149, 207));
    m_commitBtn->setTitleColor(Color::white());
    m_commitBtn->setTitle(text("satisfaction.commit"));
    m_commitBtn->setAction([this] { commit(); });
    m_bgView->addSubview(m_commitBtn);

    // Stands as the title when the invitation has no arguments, since parseAppraiseTagExt then
    // returns without touching it; otherwise the next call replaces it with the degree's own name.
    m_evaluateTitle->setText(QStringLiteral("非常满意"));
    parseAppraiseTagExt(StarRateView::numberOfStars);
    NotificationCenter::defaultCenter().addObserver(this, Keyboard::willChangeFrameNotification,
                                                    [this](const QVariant &userInfo) { keyboardFrameWillChange(userInfo); });
}

// Adds to m_bgView, so that container must exist before the first call.
Label *SatisfactionViewController::addCaption(qreal top, const char *key)
{
    auto *caption = new Label(QRectF(0, top, Screen::width(), 15));
    caption->setFont(Font::system(15));
    caption->setTextColor(Color::rgb(170, 170, 170));
    caption->setTextAlignment(Qt::AlignCenter);
    caption->setText(text(key));
    m_bgView->addSubview(caption);
    return caption;
}

std::optional<QJsonObject> SatisfactionViewController::invitationArguments() const
{
    const QJsonValue weichat = m_messageModel.ext.value(QStringLiteral("weichat"));
    // A missing or wrongly typed level reads as an empty object in Qt's JSON classes, so a gap
    // anywhere on the path ends in the single check below.
    const QJsonValue arguments = weichat.toObject().value(QStringLiteral("ctrlArgs"));
    if (!arguments.isObject())
        return std::nullopt;
    return arguments.toObject();
}

void SatisfactionViewController::parseAppraiseTagExt(int stars)
{
    const std::optional<QJsonObject> arguments = invitationArguments();
    if (!arguments)
        return;
    const QJsonArray degrees = arguments->value(QStringLiteral("evaluationDegree")).toArray();
    // The degrees are listed best first: 5 stars pick index 0 and 2 stars index 3. A position
    // outside the list gives an empty degree, which clears the title and the tags, and commit then
    // asks for no tag.
    const int position = StarRateView::numberOfStars - stars;
    const QJsonObject degree = position >= 0 && position < degrees.size() ? degrees.at(position).toObject() : QJsonObject();
    m_evaluateTitle->setText(degree.value(QStringLiteral("name")).toString());
    // Rebuilt before the tag view gets its new tags, because chooseTags looks up the selected ids
    // in this array.
    m_degreeTags = QJsonArray();
    QList<EvaluationTag> tags;
    for (const QJsonValue &tag : degree.value(QStringLiteral("appraiseTags")).toArray()) {
        if (!tag.isObject())
            continue;
        m_degreeTags.append(tag);
        tags.append({tagId(tag), tag.toObject().value(QStringLiteral("name")).toString()});
    }
    m_evaluationTagView->setTags(tags);
}

void SatisfactionViewController::chooseTags(const QList<EvaluationTag> &selected)
{
    // Each tag goes back with its id as the invitation gave it (a number or a text).
    m_evaluationTagsArray = QJsonArray();
    for (const EvaluationTag &chosen : selected) {
        // The tag view knows ids only as text, so the original value is looked up here. A chosen
        // "12" that came as the number 12 goes back as the number. The first match ends the
        // search, so a repeated id adds one entry for each chosen tag, and a chosen id without a
        // match is left out.
        for (const QJsonValue &tag : std::as_const(m_degreeTags)) {
            if (tagId(tag) != chosen.id)
                continue;
            m_evaluationTagsArray.append(QJsonObject{{QStringLiteral("id"), tag.toObject().value(QStringLiteral("id"))},
                                                     {QStringLiteral("name"), chosen.name}});
            break;
        }
    }
}

void SatisfactionViewController::commit()
{
    const std::optional<QJsonObject> invitation = invitationArguments();
    // A tag is required only when the degree offers some. While one is missing the screen stays
    // open; in the other cases it closes, even when there is no delegate or invitation and so
    // nothing is handed over.
    const bool tagMissing = !m_evaluationTagView->tags().isEmpty() && m_evaluationTagsArray.isEmpty();
    if (m_delegate && invitation) {
        if (tagMissing) {
            ChatHint::show(view(), text("select_at_least_one_tag"));
        } else {
            QJsonObject arguments;
            for (const char *key : {"serviceSessionId", "inviteId"}) {
                const QJsonValue value = invitation->value(QString::fromLatin1(key));
                // An id that is absent or null is left out of the arguments instead of being sent
                // as null.
                if (!value.isUndefined() && !value.isNull())
                    arguments.insert(QString::fromLatin1(key), value);
            }
            arguments.insert(QStringLiteral("detail"), m_textView->text());
            // The score goes out as text, so four stars become "4".
            arguments.insert(QStringLiteral("summary"), QString::number(m_starRateView->stars()));
            m_delegate->commitSatisfactionWithControlArguments(arguments, controlKind, m_evaluationTagsArray);
        }
    }
    if (!tagMissing)
        back();
}

void SatisfactionViewController::back()
{
    // The delegate hears of the leaving before the pop starts. After a commit it has already
    // received the rating by then.
    if (m_delegate)
        m_delegate->backFromSatisfactionViewController();
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void SatisfactionViewController::leftMenuBtnClick() { back(); }

void SatisfactionViewController::keyboardFrameWillChange(const QVariant &userInfo)
{
    const QVariantMap info = userInfo.toMap();
    const qreal bottom = view()->bounds().height();
    // A keyboard whose top lies at the view's bottom edge is off screen. With a view 800 high, a
    // move from 800 to 500 is an opening, 500 to 800 a closing, and 500 to 460 a mere change of
    // height that leaves the content where it is. Missing frames read as top 0 and move nothing
    // either.
    const bool startsDown = qFuzzyCompare(info.value(Keyboard::frameBeginKey).toRectF().top(), bottom);
    const bool endsDown = qFuzzyCompare(info.value(Keyboard::frameEndKey).toRectF().top(), bottom);
    qreal top;
    if (startsDown && !endsDown)
        top = contentTopOverKeyboard;
    else if (endsDown)
        top = contentTop();
    else
        return;
    Animation::animate(this, 0.3, [this, top] {
        QRectF frame = m_bgView->frame();
        // The target is an absolute position, so repeated notifications do not add up.
        frame.moveTop(top);
        m_bgView->setFrame(frame);
    });
}
