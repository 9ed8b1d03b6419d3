#pragma once
#include "platform/net/HttpSession.h"

#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

// The API client of lists and forms: GET and form POST with the operator's
// reply envelope, whose sign-out codes it turns into pop-ups itself.
// Every reply reaches the success block, whatever its flag; transport
// failures reach the failure block with a text for the member.
//
// Each request belongs to `context` (the screen that asks) and to the member
// signed in when it was made: when the screen goes first, the request is
// aborted and no block runs; when the member goes, no block runs and the
// request goes on to its end. GET replies reach their
// blocks even after this object is gone, so a caller may make one client per
// request; POST and upload replies only while this object lives too, so a
// caller keeps it until the reply arrives. Each request keeps its own blocks:
// overlapping requests on one object each answer their own caller.
class AFHttpRequestManager : public QObject {
    Q_OBJECT
public:
    using Success = std::function<void(const QJsonValue &reply)>;
    using Failure = std::function<void(const QString &message)>;
    using TextSuccess = std::function<void(const QString &flag)>;

    explicit AFHttpRequestManager(QObject *parent = nullptr);

    void httpGetManager(const QString &url, const QVariantMap &params, QObject *context, Success success,
                        Failure failed);
    void httpPostManager(const QString &url, const QVariantMap &params, QObject *context, Success success,
                         Failure failed);
    // The same for a request that changes something at the server (an order,
    // an account, money): it reaches the server at most once, and a connection
    // that breaks before the answer is a failure with the same text.
    void httpGetOnce(const QString &url, const QVariantMap &params, QObject *context, Success success, Failure failed);
    void httpPostOnce(const QString &url, const QVariantMap &params, QObject *context, Success success,
                      Failure failed);
    // Multipart POST, an upload: sent once, as the requests above. The file
    // part (when given) is named `fileName`, file "aaa.png", type "png".
    // The reply is handed on without envelope handling.
    void HttpPostImgManager(const QString &url, const QVariantMap &params, const std::optional<QByteArray> &formData,
                            const QString &fileName, QObject *context, Success success, Failure failed);
    // Registers the member's customer-service chat account; hands on the text of "flag".
    void httpPostRegistOldHXUser(const QString &userName, QObject *context, TextSuccess success, Failure failed);

    // Asks the customer-service vendor's welcome text; the reply is only logged.
    void getKeFuHuanYingYu(const QString &token, QObject *context, Success success);

    // True when the reply carries a sign-out code (-2, -3, -4), whose pop-up
    // this client shows itself: a form then adds no alert of its own.
    static bool signsOut(const QJsonValue &reply);
    // For a reply that came outside this client (a connection of its own):
    // the pop-ups and sign-out of the sign-out codes, as for a POST; other
    // flags show nothing.
    static void handleSignOutCodes(const QJsonValue &reply);

    static const QString &getFailureText();   // "网络不给力,请检查网络"
    static const QString &postFailureText();  // "亲,网络不给力呦"

private:
    void get(const QString &url, const QVariantMap &params, const HttpRequestOptions &options, QObject *context,
             Success success, Failure failed);
    void post(const QString &url, const QVariantMap &params, const HttpRequestOptions &options, QObject *context,
              Success success, Failure failed);
};
