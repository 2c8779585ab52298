#pragma once
// The publisher's version check: a POST of the build's identifier and version to the validation
// endpoint, which answers whether this build is still accepted. It runs on HttpClient, so the frame
// loop never waits; the callback runs once, from a later frame (at once when nothing could be sent).
#include <functional>
#include <string>

#include "engine/platform/http_client.h"

namespace Utility {
struct JsonContentWebRequest {
    // A POST of `json` (UTF-8) with "Content-Type: application/json" and the given time-out.
    static engine::HttpRequest CreatePostRequest(const std::string& address, const std::string& json, int timeoutSeconds);
};
}  // namespace Utility

namespace Tarnwick {

class ForceAppUpdater {
public:
    enum class ResultVersionValidation { CorrectVersion = 0, IncorrectVersion = 1, NetworkError = 2, InternalError = 3 };
    using Callback = std::function<void(ResultVersionValidation)>;

    struct RequestModel {
        std::string bundleID;
        std::string platform = "android";
        std::string version;
        std::string GetPostRequestBody() const;
    };

    class ProcessServerValidationRequest {
    public:
        static constexpr const char* ValidationApi = "api/v1/validate";
        static constexpr int kTimeoutSeconds = 5;
        ProcessServerValidationRequest(RequestModel model, std::string serverAddress)
            : _serverAddress(std::move(serverAddress)), _requestModel(std::move(model)) {}
        void Send(Callback callback);

    private:
        std::string _serverAddress;
        RequestModel _requestModel;
    };

    // The endpoint's base address: "versionCheckAddress" of resources/Services/Services.json.
    static std::string ServerAddress();
    static void Validate(Callback callback);
    // The outcome of a finished exchange (logged as the check logs it).
    static ResultVersionValidation Decide(const engine::HttpResponse& response);
};

}  // namespace Tarnwick
