#pragma once

#include "common/core/network/http/HttpClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <functional>

namespace tanvex::common::account::testing {

// A send interceptor that rewrites the service's replies to one account method ("changeAccount",
// "autoreg", ...), as a service that answers otherwise would: `edit` gets each reply's JSON
// object. Nothing is rewritten while `method` is empty.
class ReplyEdit final : public network::HttpSendInterceptor {
public:
    QString method;
    std::function<void(QJsonObject&)> edit;

    coroutines::Task<network::HttpResponse> intercept(network::HttpSender& sender, network::HttpRequest request,
                                                      network::HttpClient&) override
    {
        const bool edited = !method.isEmpty() && request.url.path().endsWith(u'/' + method);
        const std::function<void(QJsonObject&)> change = edit;
        network::HttpResponse response = co_await sender.execute(std::move(request));
        if (edited) {
            QJsonObject reply = QJsonDocument::fromJson(response.body).object();
            change(reply);
            response.body = QJsonDocument(reply).toJson(QJsonDocument::Compact);
        }
        co_return response;
    }
};

// An edit: the reply's devices, this one among them, are all signed out.
inline void signOutEveryDevice(QJsonObject& reply)
{
    QJsonArray devices;
    for (const QJsonValue& d : reply.value(QStringLiteral("devices")).toArray()) {
        QJsonObject device = d.toObject();
        device.insert(QStringLiteral("logout_status"), true);
        devices.append(device);
    }
    reply.insert(QStringLiteral("devices"), devices);
}

} // namespace tanvex::common::account::testing
