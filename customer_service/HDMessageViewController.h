#pragma once
#include "Common/FatherViewController.h"

// The service chat over the customer-service chat client, with one chatter.
class HDMessageViewController : public FatherViewController {
    Q_OBJECT
public:
    explicit HDMessageViewController(const QString &conversationChatter, QObject *parent = nullptr);

    QString conversationChatter() const { return m_chatter; }

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override;

private:
    QString m_chatter;
};
