#pragma once
#include "Common/FatherViewController.h"
#include "platform/chatkit/EvaluationTagView.h"
#include "platform/outside/CustomerServiceMessage.h"

#include <QJsonArray>
#include <QJsonObject>
#include <optional>

class Button;
class ImageView;
class Label;
class StarRateView;
class TextView;

// What the rating screen asks of the chat screen that opened it.
class SatisfactionViewControllerDelegate {
public:
    virtual ~SatisfactionViewControllerDelegate() = default;
    // The rating to send: its control arguments ("serviceSessionId",
    // "inviteId", "detail", "summary"), its control kind and the chosen tags.
    virtual void commitSatisfactionWithControlArguments(const QJsonObject &arguments, const QString &type,
                                                        const QJsonArray &evaluationTagsArray) = 0;
    // The rating screen leaves; the invitation may be rated again.
    virtual void backFromSatisfactionViewController() = 0;
};

// Rates the service for one satisfaction invitation: one to five whole stars,
// the tags that the chosen degree offers (one at least when it offers any),
// and a comment. Sends nothing itself: the delegate sends the rating.
class SatisfactionViewController : public FatherViewController {
    Q_OBJECT
public:
    using FatherViewController::FatherViewController;

    // The invitation; set before the screen is shown.
    const CustomerServiceMessage &messageModel() const { return m_messageModel; }
    void setMessageModel(const CustomerServiceMessage &message) { m_messageModel = message; }
    // Not owned; it stays while the screen does.
    SatisfactionViewControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(SatisfactionViewControllerDelegate *delegate) { m_delegate = delegate; }

    // Shows the degree that `stars` (1 to 5; 5 picks the first, best one)
    // stands for, and its tags.
    void parseAppraiseTagExt(int stars);
    // Hands the rating to the delegate, or asks for a tag.
    void commit();
    // Tells the delegate, then pops.
    void back();

    QJsonArray evaluationTagsArray() const { return m_evaluationTagsArray; }
    ImageView *headImage() const { return m_headImage; }
    Label *nickLabel() const { return m_nickLabel; }
    Label *textLabel() const { return m_textLabel; }
    StarRateView *starRateView() const { return m_starRateView; }
    EvaluationTagView *evaluationTagView() const { return m_evaluationTagView; }
    Label *evaluateTitle() const { return m_evaluateTitle; }
    TextView *textView() const { return m_textView; }
    View *bgView() const { return m_bgView; }
    Button *commitBtn() const { return m_commitBtn; }

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override;

private:
    // "weichat" / "ctrlArgs" of the invitation, if it carries them.
    std::optional<QJsonObject> invitationArguments() const;
    void chooseTags(const QList<EvaluationTag> &selected);
    void keyboardFrameWillChange(const QVariant &userInfo);
    Label *addCaption(qreal top, const char *key);

    CustomerServiceMessage m_messageModel;
    SatisfactionViewControllerDelegate *m_delegate = nullptr;
    QJsonArray m_evaluationTagsArray;
    View *m_bgView = nullptr;
    ImageView *m_headImage = nullptr;
    Label *m_nickLabel = nullptr;
    Label *m_textLabel = nullptr;
    StarRateView *m_starRateView = nullptr;
    Label *m_evaluateTitle = nullptr;
    EvaluationTagView *m_evaluationTagView = nullptr;
    // The chosen degree's tags as the invitation gives them.
    QJsonArray m_degreeTags;
    TextView *m_textView = nullptr;
    Button *m_commitBtn = nullptr;
};
