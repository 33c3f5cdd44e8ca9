#pragma once

#include <QString>

namespace tanvex::common::account {

// The user record of an account; every field is text, empty when the service sent none.
class UserModel {
public:
    UserModel() = default;
    UserModel(QString email, QString phone, QString password, QString orderRef, QString corpId, QString token,
              QString clickId, QString gclid, QString trafficSource, QString utmTerm, QString source, QString platform);

    QString email;
    QString phone;
    QString password; // the account password as the service reports it ("tempPwd")
    QString orderRef;
    QString corpId;
    QString token;
    QString clickId;
    QString gclid;
    QString trafficSource;
    QString utmTerm;
    QString source;
    QString platform;

    // `phone` when `email` is empty or only whitespace, else `email`.
    [[nodiscard]] const QString& login() const { return m_login; }

    bool operator==(const UserModel& o) const;

private:
    QString m_login;
};

} // namespace tanvex::common::account
