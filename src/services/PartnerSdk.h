#pragma once
// The publishing partner's service links: the customer-service contact shown in the level menu, the
// privacy policy page and the partner's own exit dialog for the back key. The partner's library is
// not on this platform; the local stand-in has no contact (the request fails), shows the privacy
// address in the log and has no exit dialog of its own.
#include <functional>
#include <memory>
#include <string>

class PartnerSdk {
public:
    virtual ~PartnerSdk() = default;
    // Ends with (true, contact text) or (false, "").
    virtual void RequestCustomerContact(std::function<void(bool ok, const std::string& text)> done);
    virtual void ShowPrivacyPolicy();
    virtual bool UseOwnExitDialog() const { return false; }
    virtual void ShowExitDialog() {}

    static constexpr const char* kPrivacyAddress = "https://lornfield.example/privacy";
    // The installed implementation (the stand-in unless a test or platform installs another).
    static PartnerSdk& Get();
    static void Install(std::unique_ptr<PartnerSdk> sdk);
};
