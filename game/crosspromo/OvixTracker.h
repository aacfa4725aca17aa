#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/HttpClient.h"
#include "game/crosspromo/OvixPlacement.h"

namespace mf {

class OvixDownloader;

// Reports to the kit's server which placements were shown and tapped, and pings the promoted
// apps' own tracking addresses. Ids of a failed impression report are kept and sent again with
// the next one; an id travels in one report at a time.
class OvixTracker : public Component {
  public:
    // Stores the report addresses; one that fails the address check is refused and the last good
    // one kept.
    void SetURLs(const std::string& impression, const std::string& click);
    // Reports a click on a placement (after its store page opened) and pings the app's link.
    void TrackClick(const OvixPlacement& placement);
    void TrackImpression(const OvixPlacement& placement) { TrackImpressions({&placement}); }
    // Reports that these placements were shown, with the ids still owed from failed reports.
    void TrackImpressions(const std::vector<const OvixPlacement*>& placements);

    // Whether an answer accepts the report: a JSON object whose "success" is the boolean true.
    static bool IsAccepted(const HttpResponse& response);
    // The click ping's address: the link with "remote_click_id" added to its query, encoded.
    static std::string ClickPingURL(std::string_view link, std::string_view udid);

    const std::string& impressionURL() const { return impressionURL_; }
    const std::string& clickURL() const { return clickURL_; }
    // Ids owed to the server from failed impression reports (some may be in flight again).
    const std::set<int>& retryImpressionIDs() const { return retryImpressionIDs_; }
    // Ids travelling in an impression report now.
    const std::multiset<int>& inFlightIDs() const { return inFlight_; }

    OvixDownloader* downloader = nullptr;

    void OnDestroy() override;
    const char* TypeName() const override { return "OvixTracker"; }

  private:
    void Ping(const std::string& url);
    void ImpressionAnswered(HttpRequestId id, const HttpResponse& response);

    std::string impressionURL_;
    std::string clickURL_;
    std::set<int> retryImpressionIDs_;
    std::multiset<int> inFlight_;
    // The ids of each impression report in flight.
    std::map<HttpRequestId, std::vector<int>> reports_;
    std::vector<HttpRequestId> others_;
};

}  // namespace mf
