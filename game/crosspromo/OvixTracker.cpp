/*
 * Sends click and impression reports to the addresses held by SetURLs, and pings the links of the
 * promoted apps. Both need the downloader, which supplies the common form fields and the device
 * id. Impression ids move between three containers: reports_ holds them per request, inFlight_
 * counts those travelling, and retryImpressionIDs_ keeps those owed until a report is accepted.
 * Clicks and pings are not retried; their request ids are kept so that OnDestroy can cancel them.
 */
#include "game/crosspromo/OvixTracker.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/Shell.h"
#include "game/crosspromo/OvixDownloader.h"
#include "game/crosspromo/OvixLogs.h"
#include "game/crosspromo/OvixTools.h"

namespace mf {
namespace {

using Level = OvixLogs::LogLevel;

// A link may also hold the word "null", which counts as no link.
bool Present(const std::string& link) {
    return !link.empty() && link != "null";
}

}  // namespace

// The two addresses are judged separately, so one bad value does not block the other. An empty
// value is passed over silently while a good address is held, and logged when there is none.
void OvixTracker::SetURLs(const std::string& impression, const std::string& click) {
    if (OvixTools::IsAllowedAddress(impression)) {
        impressionURL_ = impression;
    } else if (!impression.empty() || impressionURL_.empty()) {
        OvixLogs::LogError(
            "The impression report address is not an https address; the last good one is kept");
    }
    if (OvixTools::IsAllowedAddress(click)) {
        clickURL_ = click;
    } else if (!click.empty() || clickURL_.empty()) {
        OvixLogs::LogError("The click report address is not an https address; the last good one is kept");
    }
}

bool OvixTracker::IsAccepted(const HttpResponse& response) {
    if (!response.ok) return false;
    // Parsing with exceptions off gives a discarded value for malformed text, which the next line
    // turns into a refusal. The string "true" or the number 1 under "success" is refused as well.
    nlohmann::json answer = nlohmann::json::parse(response.body, nullptr, false);
    if (answer.is_discarded() || !answer.is_object()) return false;
    auto it = answer.find("success");
    return it != answer.end() && it->is_boolean() && it->get<bool>();
}

// The parameter has to go before the fragment, which is not sent to a server: "p?x=1#top" becomes
// "p?x=1&remote_click_id=ID#top".
std::string OvixTracker::ClickPingURL(std::string_view link, std::string_view udid) {
    std::string url(link.substr(0, link.find('#')));
    std::string fragment(link.find('#') == std::string_view::npos ? std::string_view()
                                                                  : link.substr(link.find('#')));
    // "p" takes '?', "p?x=1" takes '&', and "p?" or "p?x=1&" needs nothing, which '\0' stands for.
    char joint =
        url.find('?') == std::string::npos ? '?' : (url.back() == '?' || url.back() == '&' ? '\0' : '&');
    if (joint) url.push_back(joint);
    url += "remote_click_id=" + PercentEncode(udid);
    return url + fragment;
}

void OvixTracker::Ping(const std::string& url) {
    HttpClient* http = services().http;
    if (!http || !OvixTools::IsAllowedAddress(url)) {
        OvixLogs::LogError("A tracking address is not an https address; it is not pinged");
        return;
    }
    HttpRequest request;
    request.url = url;
    request.maxResponseBytes = 64 << 10;
    // The callback captures nothing, so it does not depend on the tracker still existing.
    others_.push_back(http->Send(std::move(request), [](const HttpResponse& response) {
        if (!response.ok) {
            OvixLogs::LogError("Error " + std::to_string(response.status) + " : " + response.error);
        } else {
            OvixLogs::Log("Click tracking worked", Level::ALL_EVENTS);
        }
    }));
}

void OvixTracker::TrackClick(const OvixPlacement& placement) {
    HttpClient* http = services().http;
    if (!http || !downloader) return;
    OvixLogs::Log("Track click for placement " + placement.name, Level::ALL_EVENTS);
    // A missing report address does not end the call, as the app's own link is pinged separately
    // below.
    if (clickURL_.empty()) {
        OvixLogs::LogError("Click request failed : no click report address");
    } else {
        HttpRequest request;
        request.method = "POST";
        request.url = clickURL_;
        request.form = downloader->GetCommonBody();
        request.form.emplace_back("placementId", std::to_string(placement.ID));
        request.maxResponseBytes = 64 << 10;
        others_.push_back(http->Send(std::move(request), [](const HttpResponse& response) {
            if (!response.ok) {
                OvixLogs::LogError("Error " + std::to_string(response.status) + " : " + response.error);
            } else if (IsAccepted(response)) {
                OvixLogs::Log("Click request worked", Level::ALL_EVENTS);
            } else {
                OvixLogs::LogError("Click request failed");
            }
        }));
    }
    if (Present(placement.GetTrackLink())) Ping(ClickPingURL(placement.GetTrackLink(), downloader->udid));
}

void OvixTracker::TrackImpressions(const std::vector<const OvixPlacement*>& placements) {
    HttpClient* http = services().http;
    if (placements.empty() || !http || !downloader) return;
    // Links are pinged once per list entry and null entries are skipped. Unlike the ids, a failed
    // ping is not owed.
    for (const OvixPlacement* p : placements)
        if (p && Present(p->GetImpressionLink())) Ping(p->GetImpressionLink());
    std::vector<int> ids;
    // A report names each placement once, however often the list holds it.
    for (const OvixPlacement* p : placements)
        if (p && std::find(ids.begin(), ids.end(), p->ID) == ids.end()) ids.push_back(p->ID);
    // The ids owed from failed reports ride along, unless another report carries them now.
    for (int id : retryImpressionIDs_)
        if (!inFlight_.count(id) && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    OvixLogs::Log("Track impression of " + std::to_string(placements.size()) + " placements",
                  Level::ALL_EVENTS);
    if (impressionURL_.empty()) {
        OvixLogs::LogError("Impression tracking failed : no impression report address");
        // The ids stay owed and go out with a later report, once SetURLs has stored an address.
        retryImpressionIDs_.insert(ids.begin(), ids.end());
        return;
    }
    HttpRequest request;
    request.method = "POST";
    request.url = impressionURL_;
    request.form = downloader->GetCommonBody();
    // Ids 7 and 9 are sent as placementIds[0]=7 and placementIds[1]=9.
    for (std::size_t i = 0; i < ids.size(); ++i)
        request.form.emplace_back("placementIds[" + std::to_string(i) + "]", std::to_string(ids[i]));
    request.maxResponseBytes = 64 << 10;
    for (int id : ids) inFlight_.insert(id);
    // The callback is built before Send returns the request id, so it holds a shared slot that is
    // filled right after the call.
    auto shared = std::make_shared<HttpRequestId>(0);
    HttpRequestId sent = http->Send(std::move(request), [this, shared](const HttpResponse& response) {
        ImpressionAnswered(*shared, response);
    });
    *shared = sent;
    // Moved last, because the form and inFlight_ are both filled from ids above.
    reports_[sent] = std::move(ids);
}

void OvixTracker::ImpressionAnswered(HttpRequestId id, const HttpResponse& response) {
    auto it = reports_.find(id);
    if (it == reports_.end()) return;
    // Taken out before the erase, which would destroy the list.
    std::vector<int> ids = std::move(it->second);
    reports_.erase(it);
    // Erasing by iterator removes a single count. A newly shown id is not held back by inFlight_,
    // so it may travel in two reports, and erasing by value would forget both.
    for (int i : ids)
        if (auto f = inFlight_.find(i); f != inFlight_.end()) inFlight_.erase(f);
    if (IsAccepted(response)) {
        OvixLogs::Log("Impression tracking worked", Level::ALL_EVENTS);
        // Owed ids stay in the set while they travel and leave it only here, on acceptance.
        for (int i : ids) retryImpressionIDs_.erase(i);
        return;
    }
    if (!response.ok) {
        OvixLogs::LogError("Error " + std::to_string(response.status) + " : " + response.error);
    } else {
        OvixLogs::LogError("Impression tracking failed");
    }
    retryImpressionIDs_.insert(ids.begin(), ids.end());
}

// Requests are cancelled before the lists holding their ids are cleared. The impression callback
// captures a bare this, so it must not run after the tracker is gone.
void OvixTracker::OnDestroy() {
    if (HttpClient* http = services().http) {
        for (auto& [id, ids] : reports_) http->Cancel(id);
        for (HttpRequestId id : others_) http->Cancel(id);
    }
    reports_.clear();
    others_.clear();
    inFlight_.clear();
}

}  // namespace mf
