#pragma once

#include "common/presentation/auth/viewmodels/AuthVM.h"

#include <QString>

#include <memory>

namespace tanvex::common::auth {

// The design-time view model of the auth forms: the form of its holder builder over a
// dependency object that only gives the two toolbar buttons (its navigator does nothing), the
// preview context and a form checker of its own. Its request waits 3 s and succeeds; everything
// else is the base's. The registry never makes one.
class AuthVMTest : public AuthVM {
    Q_OBJECT

public:
    explicit AuthVMTest(const HolderBuilder& holderBuilder, QString name = QStringLiteral("AuthVMTest"));

    coroutines::Task<AuthResult> authAction() override;

    // Its text form: the preview's name.
    [[nodiscard]] QString toString() const { return m_name; }

private:
    QString m_name;
};

// Holder builders of the previews.
[[nodiscard]] AuthVM::HolderBuilder signInBuilder(account::AuthMethod method);
[[nodiscard]] AuthVM::HolderBuilder signUpBuilder(account::AuthMethod method);
[[nodiscard]] AuthVM::HolderBuilder restoreBuilder(account::AuthMethod method);

// The preview objects, one instance each (made on first use, main thread).
[[nodiscard]] const std::shared_ptr<AuthVMTest>& SignInPhoneVMTest();
[[nodiscard]] const std::shared_ptr<AuthVMTest>& SignInEmailVMTest();
[[nodiscard]] const std::shared_ptr<AuthVMTest>& SignUpPhoneVMTest();
[[nodiscard]] const std::shared_ptr<AuthVMTest>& SignUpEmailVMTest();
[[nodiscard]] const std::shared_ptr<AuthVMTest>& RestoreVMPhoneTest();
[[nodiscard]] const std::shared_ptr<AuthVMTest>& RestoreVMEmailTest();
[[nodiscard]] const std::shared_ptr<AuthVMTest>& RestoreCodePhoneVMTest();
[[nodiscard]] const std::shared_ptr<AuthVMTest>& RestoreCodeEmailVMTest();
[[nodiscard]] const std::shared_ptr<AuthVMTest>& RestoreSetNewPasswordPhoneVMTest();
[[nodiscard]] const std::shared_ptr<AuthVMTest>& RestoreSetNewPasswordEmailVMTest();
[[nodiscard]] const std::shared_ptr<AuthVMTest>& ChangeEmailVMTest();
[[nodiscard]] const std::shared_ptr<AuthVMTest>& ChangePasswordVMTest();
[[nodiscard]] const std::shared_ptr<AuthVMTest>& ChangePhoneVMTest();

// The dependency object of the previews: the back and support buttons with the given images and
// no action; a navigator that does nothing.
[[nodiscard]] std::shared_ptr<AuthFlowDependencies> previewAuthFlowDependencies();

} // namespace tanvex::common::auth
