/*
 * Asks a server whether this build is still accepted and turns the reply into one of four results.
 * Validate gathers the identifier, version and base address, Send posts them as JSON, and Decide
 * maps the finished exchange to a result. Problems found before anything is sent reach the
 * callback inside the Send call; the others arrive through the HTTP client's handler.
 */
#include "services/config/ForceAppUpdater.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/kernel/log.h"
#include "engine/kernel/resources.h"

namespace Utility {
engine::HttpRequest JsonContentWebRequest::CreatePostRequest(const std::string& address, const std::string& json,
                                                             int timeoutSeconds) {
    engine::HttpRequest r;
    r.method = "POST";
    r.url = address;
    r.body = json;
    r.headers.emplace_back("Content-Type", "application/json");
    r.timeoutSeconds = timeoutSeconds;
    return r;
}
}  // namespace Utility

namespace Tarnwick {

namespace {
const std::string kTag = "[AppVersionValidation]";

std::string Trim(const std::string& s) {
    // The unsigned char parameter matters: std::isspace is undefined for negative values, which
    // bytes above 127 can be as plain char.
    auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    auto b = std::find_if_not(s.begin(), s.end(), space);
    auto e = std::find_if_not(s.rbegin(), s.rend(), space).base();
    // For a text of blanks only, b is the end and e the beginning, so the comparison avoids
    // building a string from a reversed range.
    return b < e ? std::string(b, e) : std::string();
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

// The texts must be valid UTF-8, since dump() throws on anything else.
std::string ForceAppUpdater::RequestModel::GetPostRequestBody() const {
    nlohmann::ordered_json j;
    j["bundleID"] = bundleID;
    j["platform"] = platform;
    j["version"] = version;
    return j.dump();
}

// Missing data, a missing key and a value that is not a text all give an empty address, which
// leaves Send with nothing to post to.
std::string ForceAppUpdater::ServerAddress() {
    const nlohmann::json* j = engine::Resources::LoadData("Services/Services");
    if (!j || !j->is_object()) return "";
    auto it = j->find("versionCheckAddress");
    return it != j->end() && it->is_string() ? it->get<std::string>() : "";
}

void ForceAppUpdater::Validate(Callback callback) {
    RequestModel model;
    model.bundleID = engine::Application::Identifier();
    model.version = engine::Application::Version();
    engine::Log::Info(kTag + " bundle id: " + model.bundleID);
    // A local object is enough: the handler that Send registers captures the callback only, not
    // the request object.
    ProcessServerValidationRequest request(model, ServerAddress());
    engine::Log::Info(kTag + " Tarnwick::ForceAppUpdater::ProcessServerValidationRequest");
    request.Send(std::move(callback));
}

void ForceAppUpdater::ProcessServerValidationRequest::Send(Callback callback) {
    const std::string body = _requestModel.GetPostRequestBody();
    engine::Log::Info(kTag + " Try validate with data: " + body);
    // Holds the callback by reference, so it may be used only above the point where the callback
    // is moved away.
    auto fail = [&callback](const std::string& what) {
        engine::Log::Error(kTag + " Failed send request (internal error) " + what);
        if (callback) callback(ResultVersionValidation::InternalError);
    };
    if (!engine::HttpClient::IsSecureAddress(_serverAddress)) return fail("the base address is not https://: " + _serverAddress);
    // The slash is required because ValidationApi is appended as it is and has no leading one.
    // back() needs a non-empty string, so this test relies on coming after the https one.
    if (_serverAddress.back() != '/') return fail("the base address does not end with a slash: " + _serverAddress);
    const engine::HttpRequest request =
        Utility::JsonContentWebRequest::CreatePostRequest(_serverAddress + ValidationApi, body, kTimeoutSeconds);
    // Shared by the handler and the not-sent branch below. Whichever runs first moves the callback
    // out, which keeps it from running twice.
    auto shared = std::make_shared<Callback>(std::move(callback));
    std::string error;
    const bool sent = engine::HttpClient::Send(
        request,
        [shared](const engine::HttpResponse& r) {
            const ResultVersionValidation result = Decide(r);
            // Taken out and cleared before the call, so a repeated run of the handler finds an
            // empty function and does nothing.
            Callback cb = std::move(*shared);
            *shared = nullptr;
            if (cb) cb(result);
        },
        error);
    if (!sent) {
        Callback cb = std::move(*shared);
        engine::Log::Error(kTag + " Failed send request (internal error) " + error);
        if (cb) cb(ResultVersionValidation::InternalError);
    }
}

// The transport result is examined before the text, so the body of a failed exchange is logged but
// never read as a verdict.
ForceAppUpdater::ResultVersionValidation ForceAppUpdater::Decide(const engine::HttpResponse& r) {
    engine::Log::Info(kTag + " " + r.text);
    if (r.result == engine::HttpResponse::Result::ConnectionError) {
        engine::Log::Warning(kTag + " NetworkError: " + r.error);
        return ResultVersionValidation::NetworkError;
    }
    if (r.result == engine::HttpResponse::Result::ProtocolError) {
        engine::Log::Warning(kTag + " HttpError: " + r.error);
        return ResultVersionValidation::InternalError;
    }
    if (r.text == "undefined bundle id") {
        engine::Log::Warning(kTag + " Incorrect bundle id");
        return ResultVersionValidation::InternalError;
    }
    // Case and surrounding blanks are dropped: " True\n" becomes "true" and is accepted.
    const std::string answer = Lower(Trim(r.text));
    if (answer == "false") {
        engine::Log::Info(kTag + " incorrect version");
        return ResultVersionValidation::IncorrectVersion;
    }
    if (answer == "true") {
        engine::Log::Info(kTag + " Version correct");
        return ResultVersionValidation::CorrectVersion;
    }
    // Neither a boolean nor the bundle-id answer: the caller is told rather than left waiting.
    engine::Log::Error(kTag + " Unexpected answer, neither true nor false: " + r.text);
    return ResultVersionValidation::InternalError;
}

}  // namespace Tarnwick
