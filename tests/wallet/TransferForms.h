/*
 * Gives the transfer form tests their common steps: put an account on the fake desk, open a form
 * on it, submit, then read the toast, the button's state and the recorded reports.
 */
#pragma once
#include "Common/Common.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/TextField.h"
#include "tests/wallet/OfflineTesting.h"
#include "wallet/TransferFormVC.h"

// A transfer form opened on a receiving account of the desk.
class TransferFormTest : public OfflineWalletTest {
protected:
    template <typename Form>
    Form *openForm(const QJsonObject &account, int payType, double max = 50000, double min = 100)
    {
        // The desk has the account, and the form its model, kind and limits, before open() shows
        // it.
        desk.accounts[payType].append(account);
        auto *form = new Form;
        form->model = Accountmodel::withDictionary(account);
        form->payType = payType;
        form->max = max;
        form->min = min;
        return open(form);
    }
    // Taps submit and waits for what follows.
    void submit(TransferFormVC *form)
    {
        // Clears an earlier toast, so that toast() finds only what this tap brought.
        Common::unShowNoNetWork();
        form->submitButton->sendActions(Control::Event::TouchUpInside);
        settle();
    }
    // The toast shown, or nothing.
    static QString toast(const QString &text) { return view_testing::findLabel(text) ? text : QString(); }
    bool submitTakesTouches(const TransferFormVC *form) const
    {
        // Touches and image are checked together, as a sent form changes both.
        return form->submitButton->isUserInteractionEnabled() &&
               Images::nameOf(form->submitButton->backgroundImage()) == TransferFormVC::submitImage;
    }
    QList<RecordedRequest> reports() const { return server.requests(OfflineWalletDesk::submitPath); }
};
