/*
 * Builds the answer as one JSON value: two app records are written out, a third is derived from
 * the second, and all three are put into the answer's lists. Media links are made by appending a
 * path to the base address, so the same answer fits a server on another port. Each call returns a
 * fresh value that the caller may change without affecting later calls.
 */
#pragma once
// The campaign answer of the kit's tests and fuzz seeds: a picture and a video interstitial of one
// app, and two native cards.
#include <nlohmann/json.hpp>
#include <string>

namespace mf::testing {

inline const std::string kKitBase = "https://kit.test/api/v2";

// The campaign answer the fake server gives; tests change it before the kit starts.
inline nlohmann::json KitAnswer(const std::string& base = kKitBase) {
    using json = nlohmann::json;
    // In this library a brace list made up only of pairs that start with a string becomes an
    // object. The lists are therefore spelled json::array, which also keeps a list of one element
    // a list.
    json tank = {{"title", "Tank Rush"},
                 {"link", base + "/go/tank"},
                 {"impression_link", base + "/seen/tank"},
                 {"icon", base + "/media/tank/icon.png"},
                 {"storeId", "com.example.tank"},
                 {"developer", "Example"},
                 {"version", "1.2"},
                 {"rating", 4.5},
                 {"ratingCount", 1200},
                 {"description", "Tanks."},
                 {"placements", json::array({{{"id", 5},
                                              {"type", "interstitial"},
                                              {"layout", "fullscreen"},
                                              {"media",
                                               {{"url_portrait", base + "/media/tank/portrait.png"},
                                                {"url_landscape", base + "/media/tank/landscape.png"},
                                                {"url_video", ""}}}},
                                             {{"id", 7},
                                              {"type", "video"},
                                              {"layout", "FullScreen"},
                                              {"media", {{"url_video", base + "/media/tank/clip.mp4"}}}}})}};
    // Here the link is the four-letter text "null", not a JSON null, and the impression link is
    // empty. Developer, version and description are absent altogether, unlike in the record above.
    json farm = {{"title", "Farm Merge"},
                 {"link", "null"},
                 {"impression_link", ""},
                 {"icon", base + "/media/farm/icon.png"},
                 {"storeId", "com.example.farm"},
                 {"rating", 4.0},
                 {"ratingCount", 10},
                 {"placements", json::array({{{"id", 11}, {"type", "native"}}})}};
    // A deep copy, so what is not overwritten below stays as in the source: the "null" link, the
    // empty impression link, rating 4.0 and count 10.
    json boat = farm;
    boat["title"] = "Boat Merge";
    boat["storeId"] = "com.example.boat";
    boat["icon"] = base + "/media/boat/icon.png";
    boat["placements"] = json::array({{{"id", 12}, {"type", "native"}}});
    return {{"success", true},
            {"results",
             {{"link_click", base + "/click"},
              {"link_redirect", ""},
              {"link_impression", base + "/impression"},
              {"square_videos", json::array()},
              {"natives", json::array({farm, boat})},
              {"interstitials", json::array({tank})}}}};
}

}  // namespace mf::testing
