// Runs the kit's impression tracker through arbitrary sequences of impressions, sends and answers
// (accepted, refused, failed, in any order): no report carries an id twice, and every id shown is
// accepted after it was shown or is still owed or in flight. Once every report is answered with
// success nothing is owed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/FakeHttpClient.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/crosspromo/OvixDownloader.h"
#include "game/crosspromo/OvixLogs.h"
#include "game/crosspromo/OvixTracker.h"

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

enum class Answer { Accept, Refuse, Fail };

struct Run {
    mf::FakeHttpClient http;
    std::unique_ptr<mf::Scene> scene;
    mf::OvixTracker* tracker = nullptr;
    Answer next = Answer::Accept;
    // For each id: impressions made since it was last accepted.
    std::map<int, int> owed;

    Run() {
        mf::Services services;
        services.http = &http;
        scene = std::make_unique<mf::Scene>(services);
        mf::GameObject* o = scene->CreateObject("OvixManager");
        auto* downloader = o->AddComponent<mf::OvixDownloader>();
        downloader->udid = "mf0123456789abcdefghijABCDEFGHIJ01";
        downloader->appId = 1;
        tracker = o->AddComponent<mf::OvixTracker>();
        tracker->downloader = downloader;
        tracker->SetURLs("https://kit.test/impression", "https://kit.test/click");
        http.Hold(true);
        http.SetHandler([this](const mf::HttpRequest& request) { return Respond(request); });
    }

    mf::HttpResponse Respond(const mf::HttpRequest& request) {
        std::set<int> ids;
        for (const auto& [name, value] : request.form) {
            if (name.rfind("placementIds[", 0) != 0) continue;
            int id = std::stoi(value);
            Check(ids.insert(id).second);
        }
        mf::HttpResponse r;
        if (next == Answer::Fail) {
            r.status = 500;
            r.error = "HTTP 500";
            return r;
        }
        r.ok = true;
        r.status = 200;
        r.body = next == Answer::Accept ? R"({"success":true})" : R"({"success":false})";
        if (next == Answer::Accept)
            for (int id : ids) owed.erase(id);
        return r;
    }

    void CheckOwed() const {
        for (const auto& [id, count] : owed) {
            (void)count;
            bool pending = tracker->retryImpressionIDs().count(id) || tracker->inFlightIDs().count(id);
            Check(pending);
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    mf::Log::SetEcho(false);
    mf::OvixLogs::SetLevel(mf::OvixLogs::LogLevel::NONE);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Run run;
    std::vector<mf::OvixPlacement> placements(8);
    for (int i = 0; i < 8; ++i) placements[static_cast<std::size_t>(i)].ID = i + 1;
    for (std::size_t i = 0; i + 1 < size && i < 512; i += 2) {
        std::uint8_t op = data[i] % 4;
        std::uint8_t arg = data[i + 1];
        if (op == 0) {
            // An impression of one or two placements.
            std::vector<const mf::OvixPlacement*> shown{&placements[arg % 8]};
            if (arg & 0x80) shown.push_back(&placements[(arg >> 3) % 8]);
            for (const auto* p : shown) ++run.owed[p->ID];
            run.tracker->TrackImpressions(shown);
        } else {
            // An answer to one report in flight.
            std::vector<mf::HttpRequestId> pending = run.http.PendingIds();
            if (pending.empty()) continue;
            run.next = op == 1 ? Answer::Accept : op == 2 ? Answer::Refuse : Answer::Fail;
            run.http.Deliver(pending[arg % pending.size()]);
        }
        run.CheckOwed();
    }
    // Answer everything with success, and let owed ids ride one more report.
    run.next = Answer::Accept;
    for (int round = 0; round < 3; ++round) {
        for (mf::HttpRequestId id : run.http.PendingIds()) run.http.Deliver(id);
        if (!run.tracker->retryImpressionIDs().empty()) {
            run.tracker->TrackImpression(placements[0]);
            ++run.owed[1];
        }
    }
    for (mf::HttpRequestId id : run.http.PendingIds()) run.http.Deliver(id);
    Check(run.tracker->retryImpressionIDs().empty());
    Check(run.tracker->inFlightIDs().empty());
    Check(run.owed.empty());
    mf::Log::Clear();
    return 0;
}
