#pragma once
#include "Common/FatherViewController.h"
#include "platform/net/HttpSession.h"

class Label;

// The home tab root ("首页"). Start-up and every root rebuild make a new one.
// When it loads, and whenever the network comes back, it asks the server's
// configuration and newest version side by side under a loading overlay.
class HallViewController : public FatherViewController {
    Q_OBJECT
public:
    using FatherViewController::FatherViewController;

    // The configuration fills the statistics and the customer-service
    // switch; the version request prompts for a newer version, and its
    // failure offers to reconnect to a server picked afresh.
    void dispatchGroupCheckVersionAndAppInfo();
    void checkNetworkStatusNotification();
    // Options of a newly made plain client: the request time-out, JSON replies.
    static HttpRequestOptions getAHTTPSessionManager();

    // The statistics: registered members, earning rate, total earnings.
    Label *peopleLab = nullptr;
    Label *earningRate = nullptr;
    Label *moneyLab = nullptr;

protected:
    void viewDidLoad() override;

private:
    void applyConfiguration(const QJsonObject &config);
    void offerReconnect();
};
